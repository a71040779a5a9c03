// The player's session: the game played through touches alone, at the points where the player sees the buttons,
// stages, nodes and palette items (from the canvases' layout and the cameras). It reads the game's state to
// choose where to tap and to check what a tap did, and never calls the game to make progress.
#include "app/AutoPlaySession.h"
#include "app/AutoPlayWaits.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/BuildingLookups.h"
#include "app/PointerPlay.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/constructor/voxels/VoxelNodeController.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateMain.h"
#include "game/map/StageController.h"
#include "game/screens/dialogue/DialoguePopup.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/main/ShopSubScreen.h"
#include "game/screens/profile/AgeSelectorScroller.h"
#include "game/screens/profile/AvatarPictures.h"
#include "game/screens/profile/FillUserProfilePopup.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/Voxel.h"
#include "player/challenges/RulesManager.h"
#include "player/challenges/TimeLimitRule.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerPreferences.h"
#include "player/model/PlayerProfile.h"
#include "player/model/Stage.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"

namespace Game::Program {

namespace {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopup;
using Logic::Gameplay::Constructor::GameVoxelConstructor;
using Logic::Gameplay::Constructor::VoxelController;

// How long a random challenge that ends on time is played by taps, and how much faster its clock then runs.
constexpr double kRandomTapSeconds = 40;
constexpr float kRandomRunOutScale = 20.0f;

UIManager* Ui()
{
    return UIManager::IsReady() ? UIManager::Instance() : nullptr;
}

UIPopup* OpenPopupOf(const std::string& type)
{
    if (auto* ui = Ui())
        for (UIPopup* popup : ui->ActivePopups())
            if (popup->TypeName() == type && popup->State() == Corvane::UI::UIState::Open)
                return popup;
    return nullptr;
}

// The top popup open, if any.
UIPopup* TopPopup()
{
    UIPopup* top = nullptr;
    if (auto* ui = Ui())
        for (UIPopup* popup : ui->ActivePopups())
            if (popup->State() == Corvane::UI::UIState::Open)
                top = popup;
    return top;
}

Logic::GameState StateNow()
{
    auto* logic = Logic::GameLogic::IsReady() ? Logic::GameLogic::Instance() : nullptr;
    return logic ? logic->State() : Logic::GameState::Loading;
}

Logic::GameStateMain* MainStateNow()
{
    return Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateMain() : nullptr;
}

UI::MainScreen* MainScreenNow()
{
    auto* ui = Ui();
    return ui ? ui->GetActiveScreen<UI::MainScreen>(UI::MainScreen::SCREEN_NAME) : nullptr;
}

bool MapFree()
{
    auto* main = MainStateNow();
    auto* screen = MainScreenNow();
    auto* ui = Ui();
    return StateNow() == Logic::GameState::Main && main && screen && ui && !main->ChallengeStarting() &&
           main->PostChallengeActionsFinished() && !ui->AnyPopupActive() && !screen->InventoryOrChestScreensOpen();
}

bool Playing()
{
    auto* c = Building::Constructor();
    return c && c->IsPlaying() && c->BluePrintDefinition() && Building::Palette();
}

bool WinPopupOpen()
{
    return OpenPopupOf(UI::WinStagePopup::POPUP_NAME) || OpenPopupOf(UI::WinRandomPopup::POPUP_NAME);
}

bool TriggerRan(const std::string& name)
{
    auto preferences = Facades::PlayerFacade::Instance().GetPreferences();
    return preferences && preferences->GetString("taskTrigger-" + name).has_value();
}

const Engine::SceneObject* ObjectOf(const Engine::Component* c)
{
    return c ? &c->gameObject() : nullptr;
}

// The palette item's tap area of a colour.
const Engine::SceneObject* PaletteItem(const std::string& color)
{
    auto* menu = Building::Palette();
    auto* item = menu && menu->List ? menu->List->ItemOfColor(color) : nullptr;
    return item
               ? ObjectOf(item->gameObject().GetComponentInChildren<Logic::Gameplay::Menu::VoxelColorItemHitArea>(true))
               : nullptr;
}

// The buttons a player would take to go on from a popup, the usual ones first.
std::vector<const Engine::SceneObject*> WaysOn(UIPopup& popup)
{
    std::vector<const Engine::SceneObject*> out;
    auto add = [&out](const Engine::Ref<Engine::UI::Button>& b) {
        if (auto* button = b.get(); button && button->IsInteractable())
            out.push_back(&button->gameObject());
    };
    if (auto* dialogue = dynamic_cast<UI::DialoguePopup*>(&popup))
        add(dialogue->TapButton);
    // Back to the map, not more time for gems.
    if (auto* win = dynamic_cast<UI::WinStagePopup*>(&popup))
        add(win->BtnBackToMain);
    if (auto* lose = dynamic_cast<UI::LosePopup*>(&popup))
        add(lose->BtnBackToMain);
    add(popup.okButton);
    add(popup.closeButton);
    add(popup.noButton);
    return out;
}

// The stage's view on the map.
Map::StageController* StageView(const std::string& id)
{
    auto* triggers = TaskTriggers::GameTaskTriggersManager::GetInstance();
    return dynamic_cast<Map::StageController*>(triggers ? triggers->FindAnimableComponent(id) : nullptr);
}

// A screen point, on a grid, where a press reaches the world object or one of its children.
std::optional<glm::vec2> WorldPointWithin(const Engine::SceneObject& root)
{
    if (auto p = Pointer::WorldPointOn(root))
        return p;
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    const int step = std::max(6, std::min(w, h) / 45);
    for (int y = step / 2; y < h; y += step)
        for (int x = step / 2; x < w; x += step) {
            const glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
            auto* hit = Pointer::WorldObjectAt(p);
            if (hit && (hit == &root || hit->transform().IsChildOf(&root.transform())) &&
                !Engine::Input::IsScreenPointOverUI(p))
                return p;
        }
    return std::nullopt;
}

// Where on the screen a palette item of a missing colour lies that no tap reaches (off the screen's edge), seen
// by the camera that draws the palette.
std::optional<float> OffScreenItemX(const std::vector<const GameData::VoxelDefinition*>& missing)
{
    for (const auto* v : missing) {
        const Engine::SceneObject* item = PaletteItem(v->Color());
        if (!item || !item->activeInHierarchy() || Pointer::WorldPointOn(*item))
            continue;
        for (Engine::Camera* cam : Engine::Camera::allCameras())
            if (!cam->targetTexture() && (cam->cullingMask() & (1 << (item->layer() & 31))))
                return cam->WorldToScreenPoint(item->transform().position()).x;
    }
    return std::nullopt;
}

} // namespace

const std::vector<AutoPlaySession::StepEntry>& AutoPlaySession::PlayerSteps()
{
    static const std::vector<StepEntry> steps{
        {"start-up to the profile", &AutoPlaySession::PlayerStartUp},
        {"tutorial with a wrong voxel undone", &AutoPlaySession::PlayerTutorial},
        {"first story stage won by taps", &AutoPlaySession::PlayerFirstStage},
        {"random challenge played by taps", &AutoPlaySession::PlayerRandomChallenge},
        {"each panel opened and closed", &AutoPlaySession::PlayerPanels},
        {"client model equals the server state", &AutoPlaySession::Compare},
    };
    return steps;
}

Engine::Routine AutoPlaySession::TapOn(const Engine::SceneObject* element, std::string what)
{
    std::optional<glm::vec2> point;
    // A control that has just appeared may still be sliding in or covered by a closing blocker.
    Engine::Ref<Engine::SceneObject> target(const_cast<Engine::SceneObject*>(element));
    auto find = [&target] {
        const Engine::SceneObject* e = target.get();
        if (!e)
            return std::optional<glm::vec2>();
        return e->GetComponent<Engine::UI::RectTransform>() ? Pointer::PointOn(*e) : WorldPointWithin(*e);
    };
    for (Deadline until(5); !(point = find());) {
        if (until.Passed()) {
            Fail("no tap reaches " + what);
            co_return;
        }
        co_yield nullptr;
    }
    Engine::Debug::Log("Player: tap on " + what + " at " + std::to_string(static_cast<int>(point->x)) + "," +
                       std::to_string(static_cast<int>(point->y)));
    AUTO_RUN(Pointer::Tap(*point));
}

Engine::Routine AutoPlaySession::TapThroughUntil(std::function<bool()> condition, double seconds, std::string what)
{
    Deadline lastTap(0);
    for (Deadline until(seconds); !condition();) {
        if (until.Passed()) {
            Fail("waited " + std::to_string(static_cast<int>(seconds)) + " s for " + what);
            co_return;
        }
        UIPopup* popup = TopPopup();
        if (popup && lastTap.Passed() && !dynamic_cast<UI::FillUserProfilePopup*>(popup)) {
            for (const Engine::SceneObject* way : WaysOn(*popup))
                if (auto p = Pointer::PointOn(*way)) {
                    AUTO_RUN(Pointer::Tap(*p));
                    break;
                }
            // A page of a dialogue is read before the next tap.
            lastTap = Deadline(0.4);
        }
        co_yield nullptr;
    }
}

Engine::Routine AutoPlaySession::PlayerStartUp()
{
    int splashFrames = 0;
    for (Deadline until(60); !OpenPopupOf(UI::FillUserProfilePopup::POPUP_NAME);) {
        if (until.Passed()) {
            Fail("the profile was not asked for within 60 s");
            co_return;
        }
        auto* ui = Ui();
        if (ui && (ui->GetActiveScreen("GameSplashScreen") || ui->GetActiveScreen("CorvaneSplashScreen")) &&
            ++splashFrames == 10)
            Shot("player-splash");
        // The guide's welcome is read with taps.
        if (auto* dialogue = dynamic_cast<UI::DialoguePopup*>(OpenPopupOf(UI::DialoguePopup::POPUP_NAME))) {
            if (dialogue->TapButton)
                if (auto p = Pointer::PointOn(dialogue->TapButton->gameObject())) {
                    AUTO_RUN(Pointer::Tap(*p));
                    AUTO_PAUSE(0.4);
                }
        }
        co_yield nullptr;
    }
    // Each tap finds the popup again: it is the game's to close.
    auto profile = [] {
        return dynamic_cast<UI::FillUserProfilePopup*>(OpenPopupOf(UI::FillUserProfilePopup::POPUP_NAME));
    };
    auto part = [&profile](auto member) -> const Engine::SceneObject* {
        auto* popup = profile();
        return popup ? ObjectOf((popup->*member).get()) : nullptr;
    };
    // Its parts appear one after another.
    AUTO_PAUSE(3.0);
    AUTO_RUN(TapOn(part(&UI::FillUserProfilePopup::NameInput), "the name field"));
    AUTO_WAIT(profile() && profile()->NameInput && profile()->NameInput->isFocused(), 3,
              "the name field to take the keyboard");
    Engine::Input::InjectText("Player");
    AUTO_PAUSE(0.3);
    AUTO_RUN(TapOn(part(&UI::FillUserProfilePopup::FemaleCheck), "the gender toggle"));
    AUTO_PAUSE(0.6);
    {
        auto* avatars = profile() ? profile()->avatarIdSelector.get() : nullptr;
        if (avatars && avatars->AvatarIdsToggles.size() > 2)
            AUTO_RUN(TapOn(ObjectOf(avatars->AvatarIdsToggles[2].get()), "an avatar"));
    }
    AUTO_PAUSE(0.6);
    for (int i = 0; i < 3; ++i) {
        auto* age = profile() ? profile()->ageContainer.get() : nullptr;
        AUTO_RUN(TapOn(age ? ObjectOf(age->RightBtn.get()) : nullptr, "the age's next button"));
        AUTO_PAUSE(0.6);
    }
    Shot("player-profile");
    AUTO_RUN(TapOn(part(&UI::FillUserProfilePopup::ConfirmButton), "the profile's confirm button"));
    auto& facade = Facades::PlayerFacade::Instance();
    AUTO_WAIT(facade.HasSetProfile() && facade.GetProfile() && facade.GetProfile()->Name() == "Player", 15,
              "the typed profile to be stored");
    AUTO_WAIT(!OpenPopupOf(UI::FillUserProfilePopup::POPUP_NAME), 10, "the profile popup to close");
    Engine::Debug::Log("Player: profile Player sent");
}

Engine::Routine AutoPlaySession::BuildByTaps(std::string what)
{
    int placed = 0, turns = 0, turnsOnLayer = 0;
    for (Deadline until(240); !WinPopupOpen();) {
        if (until.Passed()) {
            Fail(what + " was not won within 240 s (" + std::to_string(placed) + " voxels placed)");
            co_return;
        }
        // Hints and dialogues over the model are read first.
        if (TopPopup()) {
            AUTO_RUN(TapThroughUntil([] { return !TopPopup() || WinPopupOpen(); }, 30, "the hints over " + what));
            continue;
        }
        GameVoxelConstructor* c = Building::Constructor();
        if (!Playing()) {
            co_yield nullptr;
            continue;
        }
        std::vector<const GameData::VoxelDefinition*> missing;
        for (const auto& v : c->BluePrintDefinition()->VoxelsDef())
            if (auto* slot = c->ControllerAt(v.Position()); slot && !slot->IsVisible())
                missing.push_back(&v);
        // Layer by layer from the floor, the far side of each first: a voxel placed in front would hide the
        // nodes behind it.
        const Engine::Camera* eye = Engine::Camera::main();
        const glm::vec3 from = eye ? eye->transform().position() : glm::vec3(0.0f);
        auto away = [&](const GameData::VoxelDefinition* v) {
            auto* slot = c->ControllerAt(v->Position());
            return slot ? glm::distance(slot->transform().position(), from) : 0.0f;
        };
        // Within a layer the middle first: voxels around it would wall its nodes in.
        glm::vec3 middle(0.0f);
        for (const auto* v : missing)
            middle += v->Position() / static_cast<float>(missing.size());
        auto out = [&](const GameData::VoxelDefinition* v) {
            const glm::vec3 d = v->Position() - middle;
            return std::round(std::sqrt(d.x * d.x + d.z * d.z));
        };
        std::sort(missing.begin(), missing.end(), [&](auto* a, auto* b) {
            return std::tuple(a->Position().y, out(a), -away(a)) < std::tuple(b->Position().y, out(b), -away(b));
        });
        if (missing.empty()) {
            co_yield nullptr;
            continue;
        }
        bool tapped = false;
        for (const auto* v : missing) {
            // The lowest layer is finished first, the camera turned to reach its far side; a voxel above comes
            // first only when the layer stays out of reach.
            if (v->Position().y > missing.front()->Position().y && turnsOnLayer < 12)
                break;
            // The colour in hand first: a palette item out of sight is skipped for now.
            if (c->SelectedColor() != v->Color()) {
                const Engine::SceneObject* item = PaletteItem(v->Color());
                auto p = item ? Pointer::WorldPointOn(*item) : std::nullopt;
                if (!p)
                    continue;
                AUTO_RUN(Pointer::Tap(*p));
                if (Building::Constructor() != c || !Playing()) {
                    tapped = true;
                    break;
                }
                if (c->SelectedColor() != v->Color())
                    continue;
            }
            // The nodes show for the colour in hand.
            Utils::ClickeableSceneObject* node = Building::NodeToward(*c, v->Position());
            auto p = node ? Pointer::WorldPointOn(node->gameObject()) : std::nullopt;
            if (!p)
                continue;
            AUTO_RUN(Pointer::Tap(*p));
            tapped = true;
            turnsOnLayer = turns = 0;
            if (Building::Constructor() == c && Playing())
                if (auto* slot = c->ControllerAt(v->Position()); slot && slot->IsVisible())
                    ++placed;
            break;
        }
        if (!tapped) {
            // Nothing in reach: a colour out of sight on the palette is scrolled in with a swipe along its bar,
            // else a swipe over the model turns the camera.
            const float w = static_cast<float>(Engine::Screen::width()),
                        h = static_cast<float>(Engine::Screen::height());
            std::optional<float> hidden = OffScreenItemX(missing);
            if (hidden && turns % 2 == 0) {
                ++turns;
                const float dx = *hidden > w * 0.5f ? -w * 0.5f : w * 0.5f;
                AUTO_RUN(Pointer::Drag(glm::vec2(w * 0.5f, h * 0.05f), glm::vec2(w * 0.5f + dx, h * 0.05f), 10));
                AUTO_PAUSE(0.5);
                continue;
            }
            ++turnsOnLayer;
            if (++turns > 40) {
                Shot("player-unreachable");
                Fail("no missing voxel of " + what + " could be reached with a tap (" + std::to_string(placed) +
                     " placed, " + std::to_string(missing.size()) + " missing)");
                co_return;
            }
            // Mostly round the model; now and then a look from higher up, into the gaps.
            if (turns % 3 == 0)
                AUTO_RUN(Pointer::Drag(glm::vec2(w * 0.5f, h * 0.75f), glm::vec2(w * 0.5f, h * 0.4f), 10))
            else
                AUTO_RUN(Pointer::Drag(glm::vec2(w * 0.15f, h * 0.6f), glm::vec2(w * 0.85f, h * 0.6f), 10))
            AUTO_PAUSE(0.3);
        }
    }
    Engine::Debug::Log("Player: " + what + " built with " + std::to_string(placed) + " taps on nodes");
}

Engine::Routine AutoPlaySession::PlayerTutorial()
{
    AUTO_RUN(TapThroughUntil(Playing, 60, "the tutorial's model"));
    // The guide's first words over the model are read first.
    AUTO_PAUSE(1.0);
    AUTO_RUN(TapThroughUntil([] { return !TopPopup() && Playing(); }, 30, "the guide's words over the model"));
    GameVoxelConstructor* c = Building::Constructor();
    // A missing voxel a node reaches, and a colour in stock that is not its own.
    const Building::WrongPlacement placement = Building::FindWrongPlacement(*c, *Building::Palette());
    VoxelController* target = placement.target;
    Utils::ClickeableSceneObject* node = placement.node;
    const std::string wrong = placement.colour;
    if (!target) {
        Fail("the tutorial's model offers no wrong colour to place");
        co_return;
    }
    auto* item = Building::Palette()->List->ItemOfColor(wrong);
    const int stock = item->CurrentStock();
    AUTO_RUN(TapOn(PaletteItem(wrong), "the palette's " + wrong));
    if (c->SelectedColor() != wrong) {
        Fail("a tap on the palette's " + wrong + " did not take that colour");
        co_return;
    }
    AUTO_RUN(TapOn(&node->gameObject(), "the node of a missing voxel"));
    AUTO_PAUSE(0.8);
    if (!target->IsVisible() || target->IsCorrect()) {
        Fail("the wrong voxel was not placed");
        co_return;
    }
    Shot("player-tutorial-wrong-voxel");
    // Held, it comes off and its colour goes back to the stock: the tutorial can still be won.
    std::optional<glm::vec2> on = Pointer::WorldPointOn(target->gameObject());
    if (!on) {
        Fail("no press reaches the wrong voxel");
        co_return;
    }
    AUTO_RUN(Pointer::Hold(*on, 0.9));
    AUTO_PAUSE(0.8);
    if (target->IsVisible() || item->CurrentStock() != stock) {
        Fail("the wrong voxel held did not come off with its colour back in stock");
        co_return;
    }
    Shot("player-tutorial-wrong-voxel-undone");
    Engine::Debug::Log("Player: a wrong voxel in the tutorial placed and held away");
    AUTO_RUN(BuildByTaps("the tutorial's model"));
    AUTO_PAUSE(0.6);
    Shot("player-tutorial-won");
    AUTO_RUN(TapThroughUntil([] { return TriggerRan("TutorialFirstStage") && MapFree(); }, 60,
                             "the map after the tutorial"));
    AUTO_PAUSE(1.0);
    Shot("player-map");
}

Engine::Routine AutoPlaySession::PlayerFirstStage()
{
    std::shared_ptr<PlayerData::Stage> stage;
    if (auto map = Facades::PlayerFacade::Instance().GetPlayer().Map())
        for (const auto& island : map->Islands())
            for (const auto& s : island->Stages)
                if (!stage)
                    stage = s;
    if (!stage || stage->State != PlayerData::StageState::Activated) {
        Fail("the first stage is not open to play");
        co_return;
    }
    AUTO_RUN(TapThroughUntil(MapFree, 30, "the map"));
    Map::StageController* view = StageView(stage->Id);
    std::optional<glm::vec2> at = view ? WorldPointWithin(view->gameObject()) : std::nullopt;
    if (!at) {
        Fail("no tap reaches " + stage->Id + " on the map");
        co_return;
    }
    Engine::Debug::Log("Player: tap on " + stage->Id);
    AUTO_RUN(Pointer::Tap(*at));
    AUTO_RUN(TapThroughUntil(Playing, 30, stage->Id + " to start"));
    Shot("player-stage");
    AUTO_RUN(BuildByTaps(stage->Id));
    AUTO_PAUSE(0.6);
    Shot("player-stage-won");
    AUTO_RUN(TapThroughUntil(MapFree, 60, "the map after " + stage->Id));
    if (stage->State != PlayerData::StageState::Completed)
        Fail(stage->Id + " is not completed after its win");
    AUTO_PAUSE(1.0);
    Shot("player-map-stage-won");
}

Engine::Routine AutoPlaySession::PlayerRandomChallenge()
{
    AUTO_RUN(TapThroughUntil([] { return MapFree() && Facades::PlayerFacade::Instance().RandomChallengeAvailable(); },
                             30, "a random challenge on the map"));
    AUTO_RUN(TapOn(ObjectOf(MainScreenNow()->map->randomGamePlayButton.get()), "the random challenge's button"));
    AUTO_RUN(TapThroughUntil(Playing, 30, "the random challenge to start"));
    Shot("player-random");
    // Built to its win, or the time runs out first: either way it ends on the map. A big model outlasts a clock of
    // several minutes: after a while of taps the player stops and the rest of that clock runs sped up (a challenge
    // that starts again when its time runs out is built to its win).
    auto endsOnTime = [] {
        GameVoxelConstructor* c = Building::Constructor();
        return c && c->RulesManager() &&
               c->RulesManager()->GetRuleByType<Logic::Gameplay::GameRules::TimeLimitRule>() != nullptr;
    };
    {
        Engine::Routine build = BuildByTaps("the random challenge");
        for (Deadline tapping(kRandomTapSeconds);
             build.MoveNext() && !OpenPopupOf(UI::LosePopup::POPUP_NAME) && !(tapping.Passed() && endsOnTime());)
            co_yield nullptr;
    }
    if (outcome == Outcome::Failed)
        co_return;
    if (!WinPopupOpen() && !OpenPopupOf(UI::LosePopup::POPUP_NAME)) {
        // The finger leaves the screen without a tap, should the taps have stopped with it down.
        Engine::Input::InjectTouchCancel(0);
        Engine::Debug::Log("Player: no more taps; the rest of the random challenge's clock runs sped up");
        Engine::Time::SetTimeScale(kRandomRunOutScale);
        AUTO_WAIT(WinPopupOpen() || OpenPopupOf(UI::LosePopup::POPUP_NAME), 60, "the random challenge's clock");
        Engine::Time::SetTimeScale(1.0f);
    }
    AUTO_PAUSE(0.6);
    Shot(WinPopupOpen() ? "player-random-won" : "player-random-lost");
    AUTO_RUN(TapThroughUntil(MapFree, 60, "the map after the random challenge"));
}

Engine::Routine AutoPlaySession::PlayerPanels()
{
    AUTO_RUN(TapThroughUntil(MapFree, 30, "the map"));
    auto* screen = MainScreenNow();
    auto* tab = screen ? screen->map.get() : nullptr;
    if (!tab) {
        Fail("the main screen has no map tab");
        co_return;
    }
    auto panelOpen = [](const Engine::Ref<UI::MainSubScreen>& panel) {
        auto* p = panel.get();
        return p && p->IsActive() && !p->IsClosing();
    };
    struct Panel
    {
        const char* name;
        const Engine::SceneObject* button;
        std::function<bool()> open;
        std::function<const Engine::SceneObject*()> close;
    };
    auto closeOf = [](const Engine::Ref<UI::MainSubScreen>& panel) -> const Engine::SceneObject* {
        auto* p = panel.get();
        return p && p->closeButton ? ObjectOf(p->closeButton.get()) : nullptr;
    };
    auto settings = [] { return OpenPopupOf("SettingsPopup"); };
    const std::vector<Panel> panels{
        {"inventory", ObjectOf(tab->inventoryButton.get()), [=] { return panelOpen(tab->inventory); },
         [=] { return closeOf(tab->inventory); }},
        {"shop", ObjectOf(tab->shopButton.get()), [=] { return screen->CurrentTab() == UI::MainScreen::Tabs::SHOP; },
         [=] { return screen->shop ? ObjectOf(screen->shop->closeButton.get()) : nullptr; }},
        {"capsules", ObjectOf(tab->chestsButton.get()), [=] { return panelOpen(tab->chests); },
         [=] { return closeOf(tab->chests); }},
        {"settings", ObjectOf(tab->menuButton.get()), [=] { return settings() != nullptr; },
         [=] { return settings() ? ObjectOf(settings()->closeButton.get()) : nullptr; }},
    };
    for (const Panel& panel : panels) {
        AUTO_RUN(TapOn(panel.button, std::string("the dock's ") + panel.name + " button"));
        AUTO_WAIT(panel.open(), 5, std::string("the ") + panel.name + " to open");
        AUTO_PAUSE(1.0);
        Shot(std::string("player-") + panel.name);
        AUTO_RUN(TapOn(panel.close(), std::string("the ") + panel.name + "'s close button"));
        AUTO_WAIT(!panel.open(), 5, std::string("the ") + panel.name + " to close");
        AUTO_RUN(TapThroughUntil(MapFree, 10, "the map after the " + std::string(panel.name)));
        AUTO_PAUSE(0.5);
        Engine::Debug::Log(std::string("Player: the ") + panel.name + " opened and closed with taps");
    }
}

} // namespace Game::Program
