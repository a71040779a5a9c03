// The session's taps on the interface: a tap where a panel or popup covers a stage of the map reaches the
// panel, never the stage behind it. The taps go in as a finger would give them, at the screen points where
// the map's camera sees a stage.
#include "app/AutoPlaySession.h"
#include "app/AutoPlayWaits.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "app/BuildingLookups.h"
#include "app/PointerPlay.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/constructor/voxels/VoxelNodeController.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateMain.h"
#include "game/map/StageController.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/settings/LangsSubMenu.h"
#include "game/screens/settings/SettingsPopup.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/Voxel.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"

namespace Game::Program {

namespace {

using Corvane::UI::UIManager;

// Gives null while the manager isn't ready, so a lookup made in the first frames finds nothing
// instead of asking for an instance.
UIManager* Ui()
{
    return UIManager::IsReady() ? UIManager::Instance() : nullptr;
}

Logic::GameStateMain* Main()
{
    return Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateMain() : nullptr;
}

// A missing screen and a screen of another type both end as null through the cast, which lets a
// wait poll this every frame.
UI::MainScreen* MainScreenShown()
{
    auto* ui = Ui();
    return ui ? dynamic_cast<UI::MainScreen*>(ui->GetActiveScreen(UI::MainScreen::SCREEN_NAME)) : nullptr;
}

// A popup in any state but Open counts as absent. Waits for a popup to be gone therefore also ask
// AnyPopupActive, which covers more than this lookup does.
Corvane::UI::UIPopup* Popup(const std::string& type)
{
    if (auto* ui = Ui())
        for (auto* popup : ui->ActivePopups())
            if (popup->TypeName() == type && popup->State() == Corvane::UI::UIState::Open)
                return popup;
    return nullptr;
}

// Whether a stage started (or is starting) since the map showed.
bool StageStarted()
{
    auto* logic = Logic::GameLogic::IsReady() ? Logic::GameLogic::Instance() : nullptr;
    // Leaving the Main state is itself the sign that a stage took over. Logic that isn't ready
    // counts the same way, so the wait for a free map goes on until the map is really there.
    if (!logic || logic->State() != Logic::GameState::Main)
        return true;
    auto* main = Main();
    // Catches a stage that is on its way while the logic's state still reads Main.
    return main && main->ChallengeStarting();
}

// The screen points, on a grid, where the world's hit test finds a stage of the map: the ray of the top
// camera that draws the point hits a stage's collider.
std::vector<glm::vec2> StagePoints()
{
    std::vector<glm::vec2> out;
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    // The grid's step is a fortieth of the shorter side, at least 8 pixels. At 1920 by 1080 it is
    // 27, so the points start at 13 and then 40, giving 71 columns and 40 rows. At 320 by 240 the
    // fortieth would be 6, and 8 is used.
    const int step = std::max(8, std::min(w, h) / 40);
    for (int y = step / 2; y < h; y += step)
        for (int x = step / 2; x < w; x += step) {
            glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
            // The collider may sit on a child of the stage, so the search goes up through the
            // parents.
            if (auto* hit = Pointer::WorldObjectAt(p); hit && hit->GetComponentInParent<Map::StageController>())
                out.push_back(p);
        }
    return out;
}

// Over the interface, on nothing a tap would use (a button, a toggle): the panel's own empty space.
bool OverInterfaceOnly(const glm::vec2& p)
{
    if (!Engine::Input::IsScreenPointOverUI(p))
        return false;
    auto hits = Engine::UI::EventSystem::RaycastAll(p);
    // Only the front hit matters, as it lies on top. Looking up its parents makes a label inside a
    // button count as the button, so the point is refused and the tap can't set off the panel's
    // own controls.
    return !hits.empty() && hits.front().gameObject &&
           !hits.front().gameObject->GetComponentInParent<Engine::UI::Selectable>();
}

using Logic::Gameplay::Constructor::GameVoxelConstructor;
using Logic::Gameplay::Constructor::VoxelController;

} // namespace

Engine::Routine AutoPlaySession::WrongVoxelUndone()
{
    // The guide's first words over the model are read first.
    for (Deadline pause(1.5); !pause.Passed();)
        co_yield nullptr;
    // The popup is looked up anew each round, because another dialogue may follow the one just
    // closed. After 5 s the loop ends without failing, and the checks below decide whether play
    // can go on.
    for (Deadline until(5); Popup("DialoguePopup");) {
        if (auto* dialogue = Popup("DialoguePopup"))
            dialogue->OnOkButtonClicked();
        if (until.Passed())
            break;
        for (Deadline pause(0.5); !pause.Passed();)
            co_yield nullptr;
    }
    GameVoxelConstructor* c = Building::Constructor();
    auto* menu = Building::Palette();
    if (!c || !menu || !c->IsPlaying() || !c->BluePrintDefinition()) {
        Fail("the tutorial's model is not in play");
        co_return;
    }
    // A missing voxel that a node reaches, and a colour in stock that is not its own.
    const Building::WrongPlacement placement = Building::FindWrongPlacement(*c, *menu);
    VoxelController* target = placement.target;
    Utils::ClickeableSceneObject* node = placement.node;
    const std::string wrong = placement.colour;
    // A null target is no failure: with a single colour there is no wrong one to place, so the
    // step is reported as not available.
    if (!target) {
        NotAvailable("the tutorial's model has one colour only");
        co_return;
    }
    auto* item = menu->List->ItemOfColor(wrong);
    // Read before the colour is used, so the last check can compare with it: with 5 in stock here,
    // 5 must be there again after the voxel comes off.
    const int stock = item->CurrentStock();
    if (auto* hit = item->gameObject().GetComponentInChildren<Logic::Gameplay::Menu::VoxelColorItemHitArea>(true))
        hit->OnTap();
    co_yield nullptr;
    node->OnTap();
    for (Deadline pause(0.8); !pause.Passed();)
        co_yield nullptr;
    // Passing needs a voxel that is visible and not correct. Invisible means the tap placed
    // nothing; correct means the colour was not a wrong one.
    if (!target->IsVisible() || target->IsCorrect()) {
        Fail("the wrong voxel was not placed");
        co_return;
    }
    // Taken before the hold, while the wrong voxel is still on the model.
    Shot("tutorial-wrong-voxel");
    // Held, it comes off and its colour goes back to the stock: the tutorial can still be won.
    target->OnHold();
    for (Deadline pause(0.8); !pause.Passed();)
        co_yield nullptr;
    if (target->IsVisible() || item->CurrentStock() != stock) {
        Fail("the wrong voxel of the tutorial could not be taken off");
        co_return;
    }
    Shot("tutorial-wrong-voxel-undone");
    Engine::Debug::Log("Autoplay: a wrong voxel in the tutorial placed and taken off");
}

void AutoPlaySession::GlitchShot()
{
    auto* ui = Ui();
    auto* glitch = ui ? ui->GetActiveScreen("GlitchScreen2") : nullptr;
    if (!glitch || glitch->State() != Corvane::UI::UIState::Open) {
        // -1 stands for "not open", so the next opening counts its frames from the start.
        glitchOpenSince = -1;
        return;
    }
    // A moment after it opened: its text drawn.
    if (glitchOpenSince < 0)
        glitchOpenSince = Engine::Time::frameCount();
    else if (Engine::Time::frameCount() - glitchOpenSince >= 20)
        Shot("glitch");
}

Engine::Routine AutoPlaySession::TapsOnTheInterface()
{
    for (Deadline until(30); !(MainScreenShown() && Ui() && !Ui()->AnyPopupActive() && !StageStarted());) {
        if (until.Passed()) {
            Fail("the map was not free within 30 s");
            co_return;
        }
        co_yield nullptr;
    }
    for (Deadline pause(1.0); !pause.Passed();)
        co_yield nullptr;
    // Gathered once, while nothing covers the map, and used for every cover below. The points hold
    // only as long as the map keeps its scroll position.
    const std::vector<glm::vec2> stagePoints = StagePoints();
    if (stagePoints.empty()) {
        NotAvailable("the map shows no stage to tap through to");
        co_return;
    }

    // The functions look their screen or popup up on each call, so no pointer to one is kept
    // across frames.
    struct Cover
    {
        const char* name;
        std::function<void()> open;
        std::function<bool()> isOpen;
        std::function<void()> close;
    };
    auto panelOpen = [](const Engine::Ref<UI::MainSubScreen>& panel) {
        auto* p = panel.get();
        return p && p->IsActive() && !p->IsClosing();
    };
    auto settings = [] { return dynamic_cast<UI::SettingsPopup*>(Popup("SettingsPopup")); };
    const std::vector<Cover> covers = {
        {"the profile popup",
         [] {
             Ui()->ShowPopup("FillUserProfilePopup", Corvane::UI::OnPopupClosedDelegate{},
                             Corvane::UI::UIPopupShowMode::KeepPrevious);
         },
         [] { return Popup("FillUserProfilePopup") != nullptr; },
         [] {
             if (auto* p = Popup("FillUserProfilePopup"))
                 p->OnCloseButtonClicked();
         }},
        {"the capsules panel",
         [] {
             if (auto* b = MainScreenShown()->map->chestsButton.get())
                 b->Press();
         },
         [panelOpen] { return MainScreenShown() && panelOpen(MainScreenShown()->map->chests); },
         [] {
             if (auto* p = MainScreenShown()->map->chests.get())
                 p->Close(nullptr);
         }},
        {"the settings", [] { MainScreenShown()->onMenuButtonClick(); }, [settings] { return settings() != nullptr; },
         [settings] {
             if (auto* p = settings())
                 p->OnCloseButtonClicked();
         }},
        {"the language list", [] { MainScreenShown()->onMenuButtonClick(); },
         [settings] {
             auto* p = settings();
             auto* list = p ? p->LangSelection.get() : nullptr;
             // A list still in its tween is not open yet, so the taps fall on it at rest.
             return list && list->IsActive() && !list->IsPlayingTween();
         },
         [settings] {
             if (auto* p = settings())
                 p->OnCloseButtonClicked();
         }},
    };
    for (const Cover& cover : covers) {
        cover.open();
        // For the language list this loop also clicks the language button, but only while the list
        // is neither active nor in its tween, so the click isn't repeated during the animation.
        for (Deadline until(5); !cover.isOpen();) {
            if (until.Passed()) {
                Fail(std::string(cover.name) + " did not open");
                co_return;
            }
            // The language list opens once the settings popup has.
            if (std::string(cover.name) == "the language list")
                if (auto* p = settings();
                    p && p->LangSelection && !p->LangSelection->IsActive() && !p->LangSelection->IsPlayingTween())
                    p->OnLanguageClick();
            co_yield nullptr;
        }
        for (Deadline settle(0.6); !settle.Passed();)
            co_yield nullptr;
        int taps = 0;
        for (const glm::vec2& p : stagePoints) {
            // Three taps are enough for a cover. A cover that a tap has closed gets no more, since
            // the next tap would reach the bare map and rightly start a stage.
            if (taps == 3 || !cover.isOpen())
                break;
            if (!OverInterfaceOnly(p))
                continue;
            // The finger stays down for two frames, so that press and release are seen in
            // different frames.
            Engine::Input::InjectTouchBegin(0, p);
            co_yield nullptr;
            co_yield nullptr;
            Engine::Input::InjectTouchEnd(0);
            for (int i = 0; i < 10; ++i)
                co_yield nullptr;
            ++taps;
        }
        // A stage may start a little after the tap, so the verdict waits.
        for (Deadline settle(1.0); !settle.Passed();)
            co_yield nullptr;
        if (StageStarted()) {
            Fail("a tap on " + std::string(cover.name) + " started a stage behind it");
            co_return;
        }
        // Without a tap the check above proves nothing, so a cover with no usable point over a
        // stage fails.
        if (taps == 0) {
            Fail(std::string(cover.name) + " covers no stage of the map");
            co_return;
        }
        Engine::Debug::Log("Autoplay: " + std::to_string(taps) + " taps on " + cover.name +
                           " over a stage; none started");
        cover.close();
        // The cover must be closed and no popup active, or the next cover would open over the
        // remains of this one.
        for (Deadline until(5); cover.isOpen() || (Ui() && Ui()->AnyPopupActive());) {
            if (until.Passed()) {
                Fail(std::string(cover.name) + " did not close");
                co_return;
            }
            co_yield nullptr;
        }
        for (Deadline settle(0.6); !settle.Passed();)
            co_yield nullptr;
    }
}

} // namespace Game::Program
