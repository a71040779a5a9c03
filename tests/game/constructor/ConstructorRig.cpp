/*
 * Builds a playable construction game for the tests and drives it by taps. SetUp installs
 * services, managers, the test tasks and a facade host; Build then makes the level, constructor
 * and palette, and StartGame opens the screen and starts play. The caller sets "step" before
 * SetUp, and steps frames until the constructor is ready between Build and StartGame. Taps call
 * the press and release handlers directly and step frames between them. The task journal is shared
 * by the whole process, while the host and the frame hook point back at the rig until TearDown.
 */
#include "tests/game/constructor/ConstructorRig.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/InputManager.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GamePlayScreenParameters.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/constructor/voxels/VoxelNodeController.h"
#include "game/flow/ConstructorWiring.h"
#include "game/flow/ServiceWiring.h"
#include "player/facades/GameplayFacade.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/subtasks/AbstractSubTask.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tests/game/support/UIScene.h"

namespace ConstructorTests {

using namespace Game::Logic::Gameplay;
using Corvane::Tasks::AbstractSubTask;
using Corvane::Tasks::SubTaskTypes;

std::vector<std::string>& TaskJournal()
{
    // Built on first use and kept for the life of the process, so entries outlive a test until the
    // next SetUp clears them.
    static std::vector<std::string> journal;
    return journal;
}

// Counts exact matches only. Input switches are journalled with their value, so
// "SetInputEnabled:true" can be counted but a plain "SetInputEnabled" gives 0.
int CountTask(const std::string& name)
{
    int n = 0;
    for (const auto& entry : TaskJournal())
        n += entry == name;
    return n;
}

namespace {

// Records "name" in the journal.
class RecordSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<RecordSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    bool AtOnce() const override { return true; }
    Engine::Routine Update() override
    {
        // A script that gives no name leaves "?" in the journal. The routine never yields, so the
        // entry is written in its first run.
        TaskJournal().push_back(TryGetParameterValue<std::string>("name", "?"));
        co_return;
    }
};

// Switches the world-object input, as the game's input subtask does.
class SetInputSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<SetInputSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    bool AtOnce() const override { return true; }
    Engine::Routine Update() override
    {
        bool enable = GetParameterValue<bool>("enable");
        // Journalled before the manager is looked up, so the switch is recorded even when the
        // scene has no input manager.
        TaskJournal().push_back(enable ? "SetInputEnabled:true" : "SetInputEnabled:false");
        if (auto* input = Game::Inputs::InputManager::Instance())
            input->SetInputEnabled(enable);
        co_return;
    }
};

// The "Test.Constructor" names must match the ones SetUp registers. TimeAlert and
// FinishChallengeWon accept their parameters but record only their own name, and ButtonPressed has
// an empty group, so it can run without leaving an entry.
const char* TEST_TASKS = R"(
task SetInputEnabled { params { bool enable = true; } group consecutive { Test.Constructor.SetInput(enable: enable); } }
task TimeAlert { params { object target; } group consecutive { Test.Constructor.Record(name: "TimeAlert"); } }
task ChangePlatform { group consecutive { Test.Constructor.Record(name: "ChangePlatform"); } }
task FinishChallengeWon { params { string effect; } group consecutive { Test.Constructor.Record(name: "FinishChallengeWon"); } }
task PlaceVoxel { group consecutive { Test.Constructor.Record(name: "PlaceVoxel"); } }
task PlaceVoxelWrong { group consecutive { Test.Constructor.Record(name: "PlaceVoxelWrong"); } }
task ButtonPressed { group consecutive { } }
)";

// The gameplay state as the facade sees it.
class TestHost : public Game::Facades::IGameplayHost
{
public:
    // Keeps a reference and asks the rig anew on each call. The host can therefore be installed
    // before Build has made anything, but the rig must outlive it.
    explicit TestHost(ConstructorRig& rig) : rig_(rig) {}
    // Null until Build has made a constructor. After that the pointer is this host under another
    // type: good as a non-null token, never to be dereferenced as a game state.
    Game::Logic::GameStateGamePlay* GameStateGamePlay() override
    {
        // The facade only hands the pointer back to this host.
        return rig_.constructor() ? reinterpret_cast<Game::Logic::GameStateGamePlay*>(this) : nullptr;
    }
    Constructor::BaseVoxelConstructor* Constructor(Game::Logic::GameStateGamePlay&) override
    {
        return rig_.constructor();
    }
    GameplayData* GameStateData(Constructor::BaseVoxelConstructor& c) override
    {
        // The facade passes the base type; a constructor of another kind has no game data here and
        // gives null.
        auto* game = dynamic_cast<GameVoxelConstructor*>(&c);
        return game ? game->GameStateData() : nullptr;
    }
    Menu::VoxelColorsMenu* Menu(Game::Logic::GameStateGamePlay&) override { return rig_.menu(); }
    Game::UI::GameplayScreen* ActiveGameplayScreen() override { return rig_.screen(); }
    // A win shown through the host opens nothing, while a loss below opens a real popup that a
    // test can press.
    void ShowWinPopup(std::string_view, std::shared_ptr<Game::UI::WinPopupParameters>) override {}
    Game::UI::LosePopup* ShowLosePopup(std::shared_ptr<Game::UI::LosePopupParameters> parameters) override
    {
        auto* ui = Corvane::UI::UIManager::Instance();
        if (!ui)
            return nullptr;
        return dynamic_cast<Game::UI::LosePopup*>(
            ui->ShowPopup("LosePopup", parameters, Corvane::UI::UIPopupShowMode::KeepPrevious));
    }
    void SetScreenAlertVisible(Game::UI::GameplayScreen& screen, bool visible) override
    {
        screen.SetAlertVisible(visible);
    }
    void SetCameraAlertVisible(Game::Logic::GameStateGamePlay&, bool) override {}

private:
    ConstructorRig& rig_;
};

} // namespace

// The document stores depth as y and height as z, so both the size and the positions swap the two
// axes. A 2 x 2 x 1 model gets size x 2, y 1, z 2, and the voxel {1, 1, 0, 1} is written as
// "1|0|1" with colour index 1 into the palette.
std::shared_ptr<Game::GameData::BlueprintDefinition> MakeBlueprint(const std::string& name, int w, int h, int d,
                                                                   const std::vector<std::string>& palette,
                                                                   const std::vector<VoxelSpec>& voxels, int fixedRows)
{
    Game::PlayerData::Json doc = {{"id", name},
                                  {"version", 1},
                                  {"fixedRows", fixedRows},
                                  {"size", {{"x", w}, {"y", d}, {"z", h}}},
                                  {"palette", palette}};
    // Made an array explicitly, so a model without voxels still carries an empty list.
    Game::PlayerData::Json list = Game::PlayerData::Json::array();
    for (const VoxelSpec& v : voxels)
        list.push_back({{"position", std::to_string(v.x) + "|" + std::to_string(v.z) + "|" + std::to_string(v.y)},
                        {"color", v.color}});
    doc["voxels"] = list;
    return std::make_shared<Game::GameData::BlueprintDefinition>(doc);
}

// The colour index is the layer modulo the palette size: with two colours, layers 0, 1 and 2 get
// colours 0, 1 and 0. The palette needs at least one colour because its size is the divisor.
std::shared_ptr<Game::GameData::BlueprintDefinition> MakeBox(const std::string& name, int w, int h, int d,
                                                             const std::vector<std::string>& palette, int fixedRows)
{
    std::vector<VoxelSpec> voxels;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            for (int z = 0; z < d; ++z)
                voxels.push_back({x, y, z, static_cast<int>(y % static_cast<int>(palette.size()))});
    return MakeBlueprint(name, w, h, d, palette, voxels, fixedRows);
}

void ConstructorRig::SetUp()
{
    // The registry is shared by the process while SetUp runs for each test, so the subtask types
    // are registered only the first time.
    static bool registered = false;
    if (!registered) {
        registered = true;
        auto& registry = Engine::Reflect::Registry::Instance();
        registry.Register<RecordSubTask>("Test.Constructor.Record");
        registry.Register<SetInputSubTask>("Test.Constructor.SetInput");
    }
    TaskJournal().clear();
    Game::Logic::ServiceWiring::Install();
    Constructor::ConstructorWiring::Install();
    Game::Testing::MakeUIScene();
    Engine::SceneObject::Create("Input")->AddComponent<Game::Inputs::InputManager>();
    Game::Inputs::InputManager::Instance();
    Engine::SceneObject::Create("Tasks")->AddComponent<Corvane::Tasks::TaskManager>();
    // The factory and the settings are singletons. Both are emptied before parsing so that no task
    // of an earlier test stays beside the ones defined here.
    Corvane::Tasks::TaskFactory::Instance().ClearCache();
    Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
    // The overlay has to be in place before the parser reads that path.
    Engine::Resources::SetOverlayText("Data/test-task-config", TEST_TASKS);
    Corvane::Tasks::Settings::TaskSettingsParser parser("Data/test-task-config");
    parser.ParseNow();
    // The host and the hook below both keep this rig's address, so the rig must stay where it is
    // until TearDown.
    Game::Facades::GameplayFacade::SetHost(std::make_shared<TestHost>(*this));
    // The gameplay state's per-frame step.
    updateHook_ = Engine::Application::AddFrameHook(Engine::FramePhase::AfterUpdate, [this] {
        if (GameVoxelConstructor* c = constructor(); c && c->IsPlaying())
            c->UpdateGame();
    });
}

void ConstructorRig::TearDown()
{
    // The hook and the host go first, since both would otherwise reach into a rig that is about to
    // be destroyed.
    Engine::Application::RemoveFrameHook(Engine::FramePhase::AfterUpdate, updateHook_);
    Game::Facades::GameplayFacade::SetHost(nullptr);
    Corvane::Tasks::TaskFactory::Instance().ClearCache();
    Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
}

void ConstructorRig::StepSeconds(float seconds)
{
    // Rounds to the nearest frame at 60 per second: 0.4 s is 24 frames and 1.6 s is 96. A time
    // that rounds to zero, such as 0.005 s, still steps one frame.
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    Step(frames < 1 ? 1 : frames);
}

GameVoxelConstructor* ConstructorRig::Build(std::shared_ptr<Game::GameData::BlueprintDefinition> blueprint,
                                            std::shared_ptr<Game::GameData::ChallengeDefinition> challenge)
{
    using Corvane::Utils::Assets::AssetsManager;
    Engine::SceneObject* level =
        Engine::Instantiate(AssetsManager::LoadTemplate("Templates/Screens/Gameplay/EmptyLevel"));
    level_ = level;
    auto* constructor = level->AddComponent<GameVoxelConstructor>();
    constructor_ = constructor;
    constructor->Initialize(
        blueprint, challenge, [this](Game::Logic::GameStateParameterPtr p) { finished.push_back(std::move(p)); },
        level);
    Engine::SceneObject* palette =
        Engine::Instantiate(AssetsManager::LoadTemplate("Templates/Screens/Gameplay/TilesSelectionUI"));
    auto* menu = palette->GetComponent<Menu::VoxelColorsMenu>();
    menu_ = menu;
    menu->IsCameraEnabled(false);
    // A refused constructor is still returned, but its palette list is not filled and its model is
    // not started. Callers can check IsRefused on it.
    if (!constructor->IsRefused()) {
        menu->List->SetupColorPalette(blueprint->Palette(), blueprint->PaletteStock(),
                                      constructor->GetPaletteOrder(*blueprint));
        constructor->InitializeVoxelModel();
    }
    return constructor;
}

void ConstructorRig::StartGame()
{
    GameVoxelConstructor* c = constructor();
    menu()->IsCameraEnabled(true);
    // Takes back the readiness that the caller waited for before this call.
    c->ReadyToStartPlaying(false);
    auto parameters = std::make_shared<Game::UI::GamePlayScreenParameters>(
        c->RulesManager(), [c] { c->OnBackToMain(); }, [c] { c->OnBombPressed(); }, [c] { c->StopGame(); },
        [c] { c->ResumeGame(); });
    auto* ui = Corvane::UI::UIManager::Instance();
    // Stored before the lines below, which read it back through screen(). A screen of another type
    // would leave it null.
    screen_ = dynamic_cast<Game::UI::GameplayScreen*>(
        ui->ShowScreen("GameplayScreen", parameters, Corvane::UI::UIScreenShowMode::ClosePrevious));
    c->GameplayScreen(screen());
    c->StartRoutine(c->WaitAndShowHud(0));
    menu()->StartGame();
    c->StartGame(screen());
    // The palette slides in and selects its first colour after 1.5 s.
    StepSeconds(1.6f);
}

// Gives None both before Build and while the constructor has no game data, so a test's state check
// fails instead of reading through null.
GameplayState ConstructorRig::State() const
{
    auto* c = constructor();
    return c && c->GameStateData() ? c->GameStateData()->State : GameplayState::None;
}

Menu::VoxelColorItem* ConstructorRig::Item(const std::string& color) const
{
    return menu() ? menu()->List->ItemOfColor(color) : nullptr;
}

// The press lasts one frame, which lets the object update while it is down. The frame after the
// release lets the result of the tap take effect before the caller looks.
void ConstructorRig::Tap(Game::Utils::ClickeableSceneObject* target)
{
    target->OnMouseDown();
    Step();
    target->OnMouseUp();
    Step();
}

void ConstructorRig::Hold(Game::Utils::ClickeableSceneObject* target)
{
    target->OnMouseDown();
    // 36 frames with the press down, against the single frame of Tap.
    StepSeconds(0.6f);
    target->OnMouseUp();
    Step();
}

// A colour missing from the palette is ignored, and the earlier selection stays in hand.
void ConstructorRig::SelectColor(const std::string& color)
{
    Menu::VoxelColorItem* item = Item(color);
    if (!item)
        return;
    // The tap handler sits on a child of the item, so the item itself is not the target.
    auto* hit = item->gameObject().GetComponentInChildren<Menu::VoxelColorItemHitArea>(true);
    Tap(hit);
}

VoxelController* ConstructorRig::At(const glm::vec3& position) const
{
    return constructor()->ControllerAt(position);
}

// True means that a node was tapped, not that the voxel is correct. Shown neighbours are tried
// first, then the floor.
bool ConstructorRig::PlaceAt(const glm::vec3& position)
{
    GameVoxelConstructor* c = constructor();
    auto findNode = [&](const std::vector<Engine::Ref<Constructor::VoxelNodeController>>& nodes)
        -> Constructor::VoxelNodeController* {
        // A node counts only if it is visible, active in the scene and leads to the wanted slot; a
        // hidden one could not be tapped by a player.
        for (const auto& ref : nodes)
            if (auto* node = ref.get(); node && node->Visible() && node->gameObject().activeInHierarchy() &&
                                        node->NeighborDefinition && node->NeighborDefinition->Position() == position)
                return node;
        return nullptr;
    };
    for (const auto& [side, step] : Voxel::Direction()) {
        // Steps back from the target: for (1, 1, 0) and the step (0, 1, 0) the neighbour is (1, 0,
        // 0), whose upward node leads to the target.
        VoxelController* neighbour = c->ControllerAt(position - step);
        if (!neighbour || !neighbour->IsVisible())
            continue;
        if (auto* node = findNode(neighbour->Nodes())) {
            Tap(node);
            return true;
        }
    }
    for (const auto& ref : c->FloorVoxels()) {
        auto* floor = ref.get();
        // The floor tile lies one below the slot it serves, so (0, 0, 0) is reached from the tile
        // at (0, -1, 0).
        if (!floor || floor->VoxelPosition != position - glm::vec3(0, 1, 0))
            continue;
        if (auto* node = floor->Node(); node && node->Visible()) {
            Tap(node);
            return true;
        }
    }
    // Nothing was tapped and no frame was stepped.
    return false;
}

} // namespace ConstructorTests
