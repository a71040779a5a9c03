/*
 * Builds the constructor's templates in code: voxels, nodes, floor pieces, the level holder, the
 * colour palette, the gameplay screen and its popups. Register ties resource paths to builder
 * functions, which receive a root object and add components and children to it. The builders share
 * small helpers for cubes, labels, buttons and boxes, and wire the parts together by storing them
 * in the fields of the controlling component. Register belongs before
 * BaseVoxelConstructor::Initialize, which loads some of these paths.
 */
#include "game/constructor/ConstructorTemplates.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UITweener.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/AnimationEventListener.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorItemAnimator.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/CancelGameConfirmationPopup.h"
#include "game/constructor/ui/FixedText.h"
#include "game/constructor/ui/GameInfo.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/GlitchScreen2.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/MovilText.h"
#include "game/constructor/ui/NoMoreGemsPopup.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/constructor/ui/ZuvevidFaceColor.h"
#include "game/constructor/voxels/AnimPlaceVoxel.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/constructor/voxels/VoxelNodeController.h"
#include "game/screens/gameplay/MiniMap.h"
#include "game/screens/popups/TextPopupParameters.h"
#include "presentation/widgets/TextLocalization.h"

namespace Game::Logic::Gameplay::Constructor {

using Engine::SceneObject;
using Engine::UI::RectTransform;

namespace {

// Ends in a slash because names are appended directly. It must agree with the template paths in
// BaseVoxelConstructor.h.
const std::string GAMEPLAY = "Templates/Screens/Gameplay/";

SceneObject* Child(const std::string& name, SceneObject* parent)
{
    return SceneObject::Create(name, parent);
}

// Returns the renderer, not the object, so that callers can store it in a field or reach its
// transform.
Engine::MeshRenderer* Cube(const std::string& name, SceneObject* parent)
{
    return Child(name, parent)->AddComponent<Engine::MeshRenderer>();
}

// Register uses this one builder for three platform names under two prefixes, so a change here
// reaches six paths.
void Platform(SceneObject& root)
{
    Cube("model", &root);
}

RectTransform* Rect(SceneObject* o)
{
    // The cast is unchecked, so the object must have a RectTransform. Callers here pass objects
    // made by RectTransform::CreateObject; one made by Child would not do.
    return static_cast<RectTransform*>(&o->transform());
}

Engine::UI::RichText* Label(const std::string& name, SceneObject* parent, const std::string& tid, glm::vec2 position,
                            glm::vec2 size)
{
    SceneObject* o = RectTransform::CreateObject(name, parent);
    Rect(o)->SetSizeDelta(size);
    Rect(o)->SetAnchoredPosition(position);
    auto* text = o->AddComponent<Engine::UI::RichText>();
    // Text takes no pointer hits, so a tap on a button's label goes to the button beneath it.
    text->raycastTarget = false;
    text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    // With an empty id no localization component is added, as for Dialogues and TimeTxt, whose
    // text objects are handed to GameInfo instead.
    if (!tid.empty())
        o->AddComponent<Corvane::Localization::StyledTextComponentLocalization>()->localizationId = tid;
    return text;
}

Engine::UI::Button* MakeButton(const std::string& name, SceneObject* parent, const std::string& tid, glm::vec2 position,
                               bool active = true)
{
    SceneObject* o = RectTransform::CreateObject(name, parent);
    Rect(o)->SetSizeDelta(glm::vec2(320.0f, 120.0f));
    Rect(o)->SetAnchoredPosition(position);
    o->AddComponent<Engine::UI::Image>();
    auto* button = o->AddComponent<Engine::UI::Button>();
    // Buttons without a text id, such as BombButton and BackButton, get no label and show just
    // their image.
    if (!tid.empty())
        Label("Label", o, tid, glm::vec2(0.0f), glm::vec2(300.0f, 100.0f));
    // Done last, when the button is complete. The lose popup uses it to start its two add-time
    // buttons switched off.
    o->SetActive(active);
    return button;
}

SceneObject* Box(SceneObject& root)
{
    // The root needs a RectTransform before a UI child is laid out under it.
    RectTransform::Ensure(root);
    SceneObject* box = RectTransform::CreateObject("Box", &root);
    Rect(box)->SetSizeDelta(glm::vec2(900.0f, 800.0f));
    box->AddComponent<Engine::UI::Image>();
    return box;
}

SceneObject* Blocker(SceneObject& root)
{
    SceneObject* blocker = RectTransform::CreateObject("LoaderBlock", &root);
    // Anchors at (0, 0) and (1, 1) tie the blocker to the root's corners, so it follows the root's
    // size.
    Rect(blocker)->SetAnchorMin(glm::vec2(0.0f));
    Rect(blocker)->SetAnchorMax(glm::vec2(1.0f));
    // Fully transparent, so the blocker is not seen, yet its image can still catch taps meant for
    // the buttons below while it is active.
    blocker->AddComponent<Engine::UI::Image>()->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    blocker->SetActive(false);
    return blocker;
}

// A popup of a title and a message of fixed text ids, and Ok and No.
void QuestionPopup(SceneObject& root, Corvane::UI::UIPopup* popup, const std::string& titleId,
                   const std::string& messageId, const std::string& okId, const std::string& noId)
{
    SceneObject* box = Box(root);
    Label("Title", box, titleId, glm::vec2(0.0f, 280.0f), glm::vec2(800.0f, 100.0f));
    Label("Message", box, messageId, glm::vec2(0.0f, 40.0f), glm::vec2(800.0f, 320.0f));
    // The two buttons stand 380 apart and are 320 wide, which leaves a gap of 60 between them.
    popup->okButton = MakeButton("Ok", box, okId, glm::vec2(-190.0f, -280.0f));
    popup->noButton = MakeButton("No", box, noId, glm::vec2(190.0f, -280.0f));
}

// The collider sits on the root, the cubes under container and the spheres under a child of their
// own. Switching the container off therefore hides the cubes without touching the collider or the
// spheres.
void Voxel(SceneObject& root)
{
    auto* voxel = root.AddComponent<VoxelController>();
    voxel->voxelCollider = root.AddComponent<Engine::BoxCollider>();
    SceneObject* container = Child("container", &root);
    voxel->container = container;
    voxel->cubeOK = Cube("cubeOK", container);
    voxel->cubeError = Cube("cubeError", container);
    SceneObject* pop = Child("cubeAnim", container);
    Cube("model", pop);
    voxel->cubeAnim = pop->AddComponent<AnimPlaceVoxel>();
    // The animated cube has its own object and starts inactive, so it is not drawn until that
    // object is switched on.
    pop->SetActive(false);
    voxel->sphereContainer = Child("spheres", &root);
}

void Node(SceneObject& root)
{
    root.AddComponent<VoxelNodeController>();
    auto* collider = root.AddComponent<Engine::SphereCollider>();
    // The collider and the visible sphere share the point 0.5 along local z, so change both
    // together. Turning the root moves them as one: a quarter turn about y takes (0, 0, 0.5) to
    // (0.5, 0, 0).
    collider->SetCenter(glm::vec3(0.0f, 0.0f, 0.5f));
    collider->SetRadius(0.2f);
    SceneObject* sphere = Child("sphere", &root);
    sphere->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.5f));
    sphere->transform().SetLocalScale(glm::vec3(0.3f));
    sphere->AddComponent<Engine::MeshRenderer>();
}

void Floor(SceneObject& root)
{
    auto* floor = root.AddComponent<FloorVoxelController>();
    SceneObject* container = Child("container", &root);
    floor->container = container;
    // Flattened to a fifth of its height on the model itself, so the container and the spheres
    // keep their own scale.
    Cube("model", container)->transform().SetLocalScale(glm::vec3(1.0f, 0.2f, 1.0f));
    floor->sphereContainer = Child("spheres", &root);
}

void Level(SceneObject& root)
{
    // No component here keeps hold of these two objects, so other code can reach them only through
    // the hierarchy; keep their names and nesting.
    SceneObject* holder = Child("PlataforAnim", &root);
    // Hidden platforms are parked here: out of sight, but still active.
    Child("invisible", holder)->transform().SetLocalScale(glm::vec3(0.0f));
}

void Palette(SceneObject& root)
{
    auto* menu = root.AddComponent<Menu::VoxelColorsMenu>();
    SceneObject* camera = Child("Camera", &root);
    camera->AddComponent<Engine::Camera>();
    menu->myCamera = camera;
    SceneObject* holder = Child("animHolder", &root);
    // Only the time and the curve of the slide are set here, not its end points.
    auto* slide = holder->AddComponent<Engine::UI::TweenPosition>();
    slide->duration = 0.5f;
    slide->ease = Engine::Ease::QuartOut;
    menu->animHolder = &holder->transform();
    SceneObject* container = Child("container", holder);
    SceneObject* listObject = Child("List", container);
    auto* list = listObject->AddComponent<Menu::Scrolleable3DList>();
    // The list's container is its own parent object, which in turn lies under animHolder, so the
    // slide carries the whole list along.
    list->container = &container->transform();
    menu->List = list;
}

void ListItem(SceneObject& root)
{
    auto* animator = root.AddComponent<Engine::Animator>();
    // The loader has to be registered before the Load below asks for an AnimatorController.
    Engine::AnimatorController::RegisterLoader();
    // If nothing is loaded, the item is still built, with an animator that has no controller.
    if (auto controller =
            Corvane::Utils::Assets::AssetsManager::Load<Engine::AnimatorController>(GAMEPLAY + "ListItemAnimator"))
        animator->SetRuntimeAnimatorController(controller);
    auto* events = root.AddComponent<Game::Utils::AnimationEventListener>();
    auto* cubes = root.AddComponent<Menu::VoxelColorItemAnimator>();
    cubes->Animator = animator;
    cubes->eventListener = events;
    // Pointers to the four fields let one loop fill them; their order must match the cube names.
    Engine::Ref<Engine::MeshRenderer>* slots[] = {&cubes->Cube1, &cubes->Cube2, &cubes->Cube3, &cubes->Cube4};
    for (int i = 0; i < 4; ++i) {
        // Names count from 1 and positions from 0: Cube1 sits at y = 0 and Cube4 at 3 * 0.6 = 1.8.
        Engine::MeshRenderer* cube = Cube("Cube" + std::to_string(i + 1), &root);
        cube->transform().SetLocalPosition(glm::vec3(0.0f, static_cast<float>(i) * 0.6f, 0.0f));
        *slots[i] = cube;
    }
    auto* item = root.AddComponent<Menu::VoxelColorItem>();
    // The collider sits on a child object, so its hit-area component needs parent to lead back to
    // the item.
    SceneObject* hit = Child("HitArea", &root);
    hit->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(2.5f, 3.0f, 2.5f));
    hit->AddComponent<Menu::VoxelColorItemHitArea>()->parent = item;
}

void Screen(SceneObject& root)
{
    RectTransform::Ensure(root);
    auto* screen = root.AddComponent<Game::UI::GameplayScreen>();
    screen->bombButton = MakeButton("BombButton", &root, "", glm::vec2(-420.0f, 860.0f));
    screen->backButton = MakeButton("BackButton", &root, "", glm::vec2(420.0f, 860.0f));

    SceneObject* panel = RectTransform::CreateObject("GameInfo", &root);
    Rect(panel)->SetSizeDelta(glm::vec2(1080.0f, 400.0f));
    auto* slide = panel->AddComponent<Engine::UI::TweenPosition>();
    slide->duration = 0.5f;
    slide->ease = Engine::Ease::QuartOut;
    auto* info = panel->AddComponent<Game::UI::GameInfo>();
    screen->gameInfoUI = info;

    Engine::UI::RichText* message = Label("Dialogues", panel, "", glm::vec2(0.0f, -500.0f), glm::vec2(900.0f, 120.0f));
    // Added to the label's own object, so that it sits beside the RichText it goes with.
    info->Dialogues = message->gameObject().AddComponent<Game::UI::MovilText>();
    Engine::UI::RichText* fixed = Label("Info", panel, "TID_gameplay_info", glm::vec2(0.0f), glm::vec2(900.0f, 120.0f));
    info->Info = fixed->gameObject().AddComponent<Game::UI::FixedText>();
    Engine::UI::RichText* time = Label("TimeTxt", panel, "", glm::vec2(380.0f, 140.0f), glm::vec2(240.0f, 90.0f));
    info->TimeTxt = time;
    auto* pulse = time->gameObject().AddComponent<Engine::UI::TweenScale>();
    pulse->from = glm::vec3(1.0f);
    pulse->to = glm::vec3(1.2f);
    pulse->duration = 0.5f;
    // The scale runs from 1 to 1.2 in half a second and back in another half, one beat a second.
    pulse->style = Engine::UI::UITweenStyle::PingPong;
    // The pulse starts switched off; GameInfo gets it through TimeTweening and can enable it from
    // there.
    pulse->SetEnabled(false);
    info->TimeTweening = pulse;

    SceneObject* face = RectTransform::CreateObject("Face", panel);
    Rect(face)->SetAnchoredPosition(glm::vec2(-400.0f, 140.0f));
    auto* faceColor = face->AddComponent<Game::UI::ZuvevidFaceColor>();
    // The face's own image is the single entry in the list of parts to be coloured.
    faceColor->faceParts.emplace_back(face->AddComponent<Engine::UI::Image>());
    info->ZuvevidFace = faceColor;
    // Builds one antenna light under the face and returns its fade. The lambda is called only
    // while Screen runs, so capturing face by reference is enough.
    auto antenna = [&](const char* name) {
        SceneObject* light = RectTransform::CreateObject(name, face);
        light->AddComponent<Engine::UI::Image>();
        light->AddComponent<Engine::UI::CanvasGroup>();
        auto* alpha = light->AddComponent<Engine::UI::TweenAlpha>();
        alpha->from = 0.0f;
        alpha->to = 1.0f;
        alpha->duration = 0.4f;
        return alpha;
    };
    info->AntennaErrorAlphaGroup = antenna("AntennaError");
    info->AntennaOnAlphaGroup = antenna("AntennaOn");

    // The platforms of a large model, one toggle each, one on at a time.
    SceneObject* map = RectTransform::CreateObject("MiniMap", &root);
    Rect(map)->SetAnchoredPosition(glm::vec2(-420.0f, 640.0f));
    auto* group = map->AddComponent<Engine::UI::ToggleGroup>();
    auto* mini = map->AddComponent<Game::UI::MiniMap>();
    // The toggle callbacks capture this Ref and test it, so one that fires after the map is gone
    // does nothing.
    Engine::Ref<Game::UI::MiniMap> miniRef(mini);
    for (int i = 0; i < 4; ++i) {
        SceneObject* cell = RectTransform::CreateObject("plat" + std::to_string(i), map);
        Rect(cell)->SetSizeDelta(glm::vec2(60.0f));
        // The cells fill column by column: 0 at (0, 0), 1 at (0, -70), 2 at (70, 0) and 3 at (70,
        // -70). A step of 70 with cells of 60 leaves gaps of 10.
        Rect(cell)->SetAnchoredPosition(
            glm::vec2(static_cast<float>(i / 2) * 70.0f, static_cast<float>(i % 2) * -70.0f));
        cell->AddComponent<Engine::UI::Image>();
        auto* toggle = cell->AddComponent<Engine::UI::Toggle>();
        toggle->SetGroup(group);
        // The first platform is selected from the start, without a notification, so building the
        // screen does not count as a choice.
        if (i == 0)
            toggle->SetIsOnWithoutNotify(true);
        // A switch changes two toggles, the old one to off and the new one to on. Reacting to on
        // alone gives one OnPlatformSelected per switch.
        toggle->onValueChanged.Add([miniRef](bool on) {
            if (auto* m = miniRef.get(); m && on)
                m->OnPlatformSelected();
        });
    }
}

void LosePopupTemplate(SceneObject& root)
{
    SceneObject* box = Box(root);
    auto* popup = root.AddComponent<Game::UI::LosePopup>();
    Label("Title", box, "TID_lose_title", glm::vec2(0.0f, 300.0f), glm::vec2(800.0f, 100.0f));
    Label("Message", box, "TID_lose_text", glm::vec2(0.0f, 120.0f), glm::vec2(800.0f, 200.0f));
    // Both ways to add time start inactive, so until the popup turns one on the player sees only
    // BtnBackToMain.
    popup->BtnAddTimeGems =
        MakeButton("BtnAddTimeGems", box, "TID_lose_add_time_gems", glm::vec2(-190.0f, -120.0f), false);
    popup->BtnAddTimeVideo =
        MakeButton("BtnAddTimeVideo", box, "TID_lose_add_time_video", glm::vec2(190.0f, -120.0f), false);
    popup->BtnBackToMain = MakeButton("BtnBackToMain", box, "TID_lose_give_up", glm::vec2(0.0f, -300.0f));
    // Made after the box, so it comes later among the root's children and lies over the buttons
    // when it is switched on.
    popup->LoaderBlockGO = Blocker(root);
}

void WinStageTemplate(SceneObject& root)
{
    SceneObject* box = Box(root);
    auto* popup = root.AddComponent<Game::UI::WinStagePopup>();
    Label("Title", box, "TID_win_title", glm::vec2(0.0f, 300.0f), glm::vec2(800.0f, 100.0f));
    Label("Name", box, "TID_win_stage_text", glm::vec2(0.0f, 180.0f), glm::vec2(800.0f, 100.0f));
    SceneObject* portrait = RectTransform::CreateObject("Portrait", box);
    Rect(portrait)->SetSizeDelta(glm::vec2(400.0f));
    portrait->AddComponent<Engine::UI::Image>();
    // The popup is given just this button and the blocker; the name label and the portrait stay
    // reachable through the hierarchy by their object names.
    popup->BtnBackToMain = MakeButton("BtnBackToMain", box, "TID_win_continue", glm::vec2(0.0f, -300.0f));
    popup->LoaderBlockGO = Blocker(root);
}

void WinRandomTemplate(SceneObject& root)
{
    SceneObject* box = Box(root);
    auto* popup = root.AddComponent<Game::UI::WinRandomPopup>();
    Label("Title", box, "TID_win_title", glm::vec2(0.0f, 300.0f), glm::vec2(800.0f, 100.0f));
    Label("Name", box, "TID_win_random_text", glm::vec2(0.0f, 180.0f), glm::vec2(800.0f, 100.0f));
    SceneObject* prize = RectTransform::CreateObject("Capsule", box);
    Rect(prize)->SetSizeDelta(glm::vec2(200.0f));
    Rect(prize)->SetAnchoredPosition(glm::vec2(0.0f, -60.0f));
    popup->prizeCapsuleImg = prize->AddComponent<Engine::UI::Image>();
    // Label returns the text component, while the popup switches the whole object, hence the step
    // to gameObject.
    popup->TextCapsuleNotWon =
        &Label("NoCapsule", box, "TID_win_no_capsule", glm::vec2(0.0f, -180.0f), glm::vec2(800.0f, 80.0f))
             ->gameObject();
    // This text and the glow below start hidden, so the plain look of the popup is an ordinary
    // capsule won; the other outcomes are switched on through the popup's fields.
    popup->TextCapsuleNotWon->SetActive(false);
    SceneObject* exceptional = RectTransform::CreateObject("ExceptionalGlow", box);
    exceptional->AddComponent<Engine::UI::Image>();
    exceptional->SetActive(false);
    popup->exceptionalUI.emplace_back(exceptional);
    popup->okButton = MakeButton("Ok", box, "TID_win_continue", glm::vec2(0.0f, -300.0f));
    popup->LoaderBlockGO = Blocker(root);
}

void GlitchTemplate(SceneObject& root)
{
    RectTransform::Ensure(root);
    root.AddComponent<Game::UI::GlitchScreen2>();
    // Opaque black on the root itself; this screen has no children.
    root.AddComponent<Engine::UI::Image>()->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace

void ConstructorTemplates::Register()
{
    using Engine::Resources;
    Resources::RegisterTemplate(GAMEPLAY + "EmptyLevel", Level);
    for (const char* name : {"plataforma10x10", "plataforma10x11", "plataforma11x11"}) {
        // Each platform gets two paths, for example Templates/Screens/Gameplay/plataforma10x10 and
        // Templates/plataforma10x10, so either way of asking for it works.
        Resources::RegisterTemplate(GAMEPLAY + name, Platform);
        Resources::RegisterTemplate(std::string("Templates/") + name, Platform);
    }
    // These three names must match VOXEL_TEMPLATE, NODE_TEMPLATE and FLOOR_TEMPLATE, or the
    // constructor's loads will not find these builders.
    Resources::RegisterTemplate(GAMEPLAY + "Voxel", Voxel);
    Resources::RegisterTemplate(GAMEPLAY + "VoxelNode", Node);
    Resources::RegisterTemplate(GAMEPLAY + "FloorVoxel", Floor);
    Resources::RegisterTemplate(GAMEPLAY + "TilesSelectionUI", Palette);
    Resources::RegisterTemplate(GAMEPLAY + "ListItem", ListItem);
    Resources::RegisterTemplate("UI/Screens/GameplayScreen", Screen);
    Resources::RegisterTemplate("UI/Screens/GlitchScreen2", GlitchTemplate);
    Resources::RegisterTemplate("UI/Popups/LosePopup", LosePopupTemplate);
    Resources::RegisterTemplate("UI/Popups/WinStagePopup", WinStageTemplate);
    Resources::RegisterTemplate("UI/Popups/WinRandomPopup", WinRandomTemplate);
    // A lambda is used because QuestionPopup also needs the popup component and the text ids,
    // while a builder receives only the root.
    Resources::RegisterTemplate("UI/Popups/CancelGameConfirmationPopup", [](SceneObject& root) {
        // Called before the popup component is added; the same call inside Box then finds the
        // RectTransform in place.
        RectTransform::Ensure(root);
        auto* popup = root.AddComponent<Game::UI::CancelGameConfirmationPopup>();
        QuestionPopup(root, popup, "TID_cancel_game_title", "TID_cancel_game_text", "TID_yes", "TID_no");
    });
    Resources::RegisterTemplate("UI/Popups/NoMoreGemsPopup", [](SceneObject& root) {
        RectTransform::Ensure(root);
        auto* popup = root.AddComponent<Game::UI::NoMoreGemsPopup>();
        // Ok leads to the shop here, as its text id says, so okButton is the buying choice and
        // noButton the refusal.
        QuestionPopup(root, popup, "NO_GEMS", "TID_no_more_gems_text", "TID_go_to_shop", "TID_no");
    });
}

} // namespace Game::Logic::Gameplay::Constructor
