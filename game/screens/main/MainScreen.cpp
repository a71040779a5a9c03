/*
 * Runs the hub screen: it builds the shop and map tabs, lays them out as pages of a slide view,
 * and routes buttons, the back key and challenge starts. OnAwake wires clicks and slide events,
 * OnInit makes the tabs and subscribes to the player's data, Update keeps layout, dragging and
 * timers current, and OnClose drops the data subscriptions and destroys the tabs. Delayed work
 * waits in one list filled by RunAfter, and transitionRun tells a waiting challenge start whether
 * it is still the current one. Challenge starts, edit cancelling and quitting go through
 * replaceable hooks.
 */
#include "game/screens/main/MainScreen.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/AssetsManager.h"
#include "game/contracts/FlowServices.h"
#include "game/contracts/FlowTasks.h"
#include "game/contracts/GameFlow.h"
#include "game/contracts/GlitchScreenParameters.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/main/ChestItem.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/main/ShopSubScreen.h"
#include "game/screens/main/UserUI.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "game/screens/widgets/SlideViewScrollRect.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"

namespace Game::UI {

using Corvane::UI::UIManager;
using Game::PlayerData::Player;

namespace {

MainScreenHooks Defaults()
{
    MainScreenHooks h;
    // GameFlow::Main is asked at each call, not when the hooks are built, so these hooks do
    // nothing while it returns null and find a state that appears later.
    h.playRandomLevel = [] {
        if (auto* main = Logic::GameFlow::Main())
            main->PlayRandomLevel();
    };
    h.playCustomLevel = [](const std::string& id) {
        if (auto* main = Logic::GameFlow::Main())
            main->PlayCustomLevel(id);
    };
    h.editionCanceled = [] {
        if (auto* main = Logic::GameFlow::Main())
            main->OnEditionCanceled();
    };
    h.randomChallengeAvailable = [] { return Player::Instance().NextRandomChallenge != nullptr; };
    h.autoComplete = [] { return Logic::FlowServices::Get().AutoComplete(); };
    h.quit = [] { Engine::Application::Quit(); };
    return h;
}

template <typename Hook, typename... Args> void Call(const Hook& hook, Args&&... args)
{
    // An unset hook is skipped, because calling an empty std::function throws.
    if (hook)
        hook(std::forward<Args>(args)...);
}

void SetShown(const Engine::Ref<Engine::UI::Button>& button, bool shown)
{
    if (auto* b = button.get())
        b->gameObject().SetActive(shown);
}

} // namespace

MainScreenHooks& MainScreenHooks::Current()
{
    // Built on first use and shared from then on. Reset assigns into this same object, so
    // references handed out earlier stay valid.
    static MainScreenHooks hooks = Defaults();
    return hooks;
}

void MainScreenHooks::Reset()
{
    Current() = Defaults();
}

void MainScreen::OnAwake()
{
    // The handlers hold a Ref instead of a bare this and look it up at each call, so a click or
    // slide event does nothing once the Ref yields null.
    Engine::Ref<MainScreen> self(this);
    auto wire = [self](const Engine::Ref<Engine::UI::Button>& button, void (MainScreen::*member)()) {
        if (auto* b = button.get())
            b->onClick.Add([self, member] {
                if (auto* s = self.get())
                    (s->*member)();
            });
    };
    wire(addCoinsButton, &MainScreen::onAddCoinsClick);
    wire(addGemsButton, &MainScreen::onAddGemsClick);
    if (auto* slide = slideScrollRect.get()) {
        slide->ListenForDragEvents();
        changingToken = slide->changingSubScreen.Add([self](int next) {
            if (auto* s = self.get())
                s->ChangingSubScreen(next);
        });
    }
}

void MainScreen::OnInit(const Corvane::UI::UIBaseParametersPtr& parameters)
{
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_NAV_VIEW_MAP);
    // Indexes are set only when the slide view has none, so values it already holds are kept.
    if (auto* slide = slideScrollRect.get(); slide && slide->tabsIndexes.empty())
        slide->SetTabsIndexs({int(Tabs::SHOP), int(Tabs::MAIN)});
    if (!slideScrollRect)
        Engine::Debug::LogError("The main screen has no slide view for its tabs");
    // The tabs have to exist before the calls below: KeepTabsPlaced lays them out, and the random
    // button and the dock are reached through the map tab.
    CreateTabs();
    // Zero forces a fresh layout and sends PlaceTabs into its first-time branch, which starts on
    // MAIN.
    placedWidth = 0.0f;
    KeepTabsPlaced();
    UpdateRandomButtonState();
    Player& player = Player::Instance();
    // This subscription and the two below capture this directly, so they must not outlive the open
    // screen; OnClose resets the members that hold them.
    randomReceived =
        Engine::Subscription(player.RandomChallengeReceived, [this](auto&&...) { UpdateRandomButtonState(); });
    if (auto* b = loaderBlocker.get())
        b->SetActive(false);
    Mode(MainScreenMode::IDLE);
    if (auto capsules = player.Capsules())
        unseenCapsules =
            Engine::Subscription(capsules->UnseenCapsulesChanged, [this] { RefreshMapChestNotification(); });
    if (auto items = player.Inventory())
        unseenInventory = Engine::Subscription(items->UnseenInventoryChanged,
                                               [this](auto&&...) { RefreshMapInventoryNotification(); });
    RegisterRewardObjects(true);
    UIScreen::OnInit(parameters);
}

void MainScreen::OnClose()
{
    randomReceived = {};
    unseenCapsules = {};
    unseenInventory = {};
    // A new number makes a challenge start from before the close fail its check, and clearing the
    // list drops the waiting timers as well.
    ++transitionRun;
    delayedRuns.clear();
    RegisterRewardObjects(false);
    if (auto* slide = slideScrollRect.get()) {
        slide->StopListeningForDragEvents();
        slide->changingSubScreen.Remove(changingToken);
    }
    changingToken = 0;
    if (auto* s = shop.get())
        s->Destroy();
    if (auto* m = map.get())
        m->Destroy();
}

void MainScreen::RegisterRewardObjects(bool add)
{
    // Adding and removing walk the same pair of objects, so what OnInit registers is what OnClose
    // takes out. A missing object or an unset hook is skipped.
    const auto& hooks = ChestItemHooks::Current();
    for (auto [object, id] :
         {std::pair{rewardsFxHolder.get(), REWARDS_FX_HOLDER}, {capsulesCoinsIcon.get(), COINS_ICON}}) {
        if (!object)
            continue;
        if (add && hooks.registerObject)
            hooks.registerObject(*object, id);
        else if (!add && hooks.unregisterObject)
            hooks.unregisterObject(*object);
    }
}

void MainScreen::Update()
{
    KeepTabsPlaced();
    // Worked out afresh each frame, so whoever blocks dragging has no state to restore here.
    // Editing, the forced switch, an open panel or a scrolling map is each enough to block it.
    dragEnabled =
        mode != MainScreenMode::EDITING && forceScrollEnabled && !InventoryOrChestScreensOpen() && !mapScrolling;
    if (auto* slide = slideScrollRect.get())
        slide->OnUpdateScrollState(dragEnabled);
    const float dt = Engine::Time::deltaTime();
    // Due callbacks are moved out before the first one runs, because a callback may call RunAfter,
    // and a push into delayedRuns during the walk could invalidate the iterator. An entry with
    // 0.05 seconds left in a frame of 0.06 ends at -0.01 and is due.
    std::vector<std::function<void()>> due;
    for (auto it = delayedRuns.begin(); it != delayedRuns.end();) {
        if ((it->left -= dt) <= 0) {
            due.push_back(std::move(it->run));
            it = delayedRuns.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& run : due)
        run();
}

void MainScreen::RunAfter(float seconds, std::function<void()> run)
{
    delayedRuns.push_back(DelayedRun{seconds, std::move(run)});
}

void MainScreen::Mode(MainScreenMode value)
{
    mode = value;
    // Without a map tab only the mode is stored. With one, the dock shows in IDLE alone and the
    // cancel button in EDITING alone.
    auto* m = map.get();
    if (auto* d = m ? m->dock.get() : nullptr)
        d->SetActive(mode == MainScreenMode::IDLE);
    if (m)
        SetShown(m->cancelEditionButton, mode == MainScreenMode::EDITING);
}

bool MainScreen::PanelOpen(const MainSubScreen* panel)
{
    return panel && panel->IsActive();
}

MainSubScreen* MainScreen::Panel(bool capsules) const
{
    // Null comes back when the map tab or the wanted panel is missing. PanelOpen accepts that null
    // as not open, while callers that open a panel check it themselves.
    auto* m = map.get();
    if (!m)
        return nullptr;
    return capsules ? m->chests.get() : m->inventory.get();
}

bool MainScreen::InventoryOrChestScreensOpen() const
{
    auto* m = map.get();
    return m && m->InventoryOrChestScreensOpen();
}

MainScreen::Tabs MainScreen::CurrentTab() const
{
    auto* slide = slideScrollRect.get();
    // MAIN is the fallback, both without a slide view and for a page that is not SHOP.
    if (!slide)
        return Tabs::MAIN;
    return slide->IsCurrentTab(int(Tabs::SHOP)) ? Tabs::SHOP : Tabs::MAIN;
}

bool MainScreen::IsMapActive() const
{
    auto* slide = slideScrollRect.get();
    const bool dragging = slide && slide->Scroll && slide->Scroll->Dragging;
    return CurrentTab() == Tabs::MAIN && !InventoryOrChestScreensOpen() && !dragging;
}

void MainScreen::CreateTabs()
{
    auto* slide = slideScrollRect.get();
    // Without a slide view the pages go under the screen itself, so the tabs still exist although
    // PlaceTabs will not lay them out.
    Engine::SceneObject* pages = slide ? &slide->gameObject() : &gameObject();
    // Parented in page order: SHOP is the left tab.
    auto make = [pages](const char* path) -> Engine::SceneObject* {
        auto tabTemplate = Corvane::Utils::Assets::AssetsManager::LoadTemplate(path);
        return tabTemplate ? Engine::Instantiate(tabTemplate, pages) : nullptr;
    };
    // A tab still referenced is kept, so a repeated OnInit does not make a second one. If the
    // template or its component is missing, the Ref stays empty and the rest of the screen works
    // around it with null checks.
    if (!shop) {
        auto* object = make(SHOP_TAB);
        if (auto* component = object ? object->GetComponent<ShopSubScreen>() : nullptr)
            shop = Engine::Ref<ShopSubScreen>(component);
        else
            Engine::Debug::LogError(std::string("Cannot make the shop tab ") + SHOP_TAB);
    }
    if (!map) {
        auto* object = make(MAP_TAB);
        if (auto* component = object ? object->GetComponent<MapScreen>() : nullptr) {
            object->SetName("Map");
            map = Engine::Ref<MapScreen>(component);
        } else {
            Engine::Debug::LogError(std::string("Cannot make the map tab ") + MAP_TAB);
        }
    }
    if (auto* m = map.get())
        m->parentMainScreen = Engine::Ref<MainScreen>(this);
}

float MainScreen::TabWidth() const
{
    auto* own = dynamic_cast<Engine::UI::RectTransform*>(&transform());
    if (own && own->rect().width > 0.0f)
        return own->rect().width;
    // A screen not stretched over a canvas: a tab is the canvas wide, or the screen.
    auto* canvas = gameObject().GetComponentInParent<Engine::UI::Canvas>();
    auto* root = canvas ? canvas->rootCanvas() : nullptr;
    if (auto* rect = root ? root->rectTransform() : nullptr; rect && rect->rect().width > 0.0f)
        return rect->rect().width;
    // Screen pixels are divided by the root canvas's scale factor to get canvas units: 1080 pixels
    // at a factor of 2 give 540. Without a root canvas, or with a factor of 0 or less, the divisor
    // is 1, which also avoids dividing by zero.
    return float(Engine::Screen::width()) / (root && root->scaleFactor() > 0.0f ? root->scaleFactor() : 1.0f);
}

bool MainScreen::PlaceTabs()
{
    auto* slide = slideScrollRect.get();
    const float width = TabWidth();
    // placedWidth is left alone on this return, so KeepTabsPlaced tries again in the next frame
    // while the width is 0.
    if (!slide || width <= 0.0f)
        return false;
    // Side by side, one screen wide each, in page order.
    Engine::SceneObject* mapTab = map ? &map->gameObject() : nullptr;
    std::pair<Engine::SceneObject*, Tabs> pages[] = {{shop ? &shop->gameObject() : nullptr, Tabs::SHOP},
                                                     {mapTab, Tabs::MAIN}};
    for (auto [page, index] : pages) {
        auto* rect = page ? dynamic_cast<Engine::UI::RectTransform*>(&page->transform()) : nullptr;
        if (!rect)
            continue;
        // Centred pivots: the panels slide to their page's centre.
        rect->SetAnchorMin({0, 0});
        // With both anchors on the parent's left edge and spread over its full height, the x size
        // delta is the page width itself and a y delta of 0 fills the height.
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({width, 0});
        // The added half page puts the centred pivot in the middle of its page: at a width of
        // 1000, SHOP (0) sits at 500 and MAIN (1) at 1500.
        rect->SetAnchoredPosition({width * (float(int(index)) + 0.5f), 0});
    }
    // The content is the pages wide (the view's own width plus one page per further tab).
    if (auto* content = dynamic_cast<Engine::UI::RectTransform*>(&slide->transform()))
        content->SetSizeDelta({width * float(slide->totalScreenTabs - 1), 0.0f});
    // A stored width of 0 marks the first layout. On later ones the scroll position is corrected
    // only while no drag or snap is running, as both move the view themselves.
    if (placedWidth <= 0.0f) {
        // Starts on MAIN: the shop is not told it hides before it was ever shown.
        slide->UpdateSelectedTab(int(Tabs::MAIN));
        slide->ForceScrollToStartingTab(int(Tabs::MAIN));
    } else if (auto* scroll = slide->Scroll.get(); scroll && !scroll->Dragging && !slide->Snapping())
        // A new size: the view stays on its page.
        scroll->SetHorizontalNormalizedPosition(slide->ScrollTarget());
    // Stored last, since the branch above reads the old value to tell a first layout from a
    // resize.
    placedWidth = width;
    return true;
}

void MainScreen::KeepTabsPlaced()
{
    auto* slide = slideScrollRect.get();
    // A matching width ends the call, so running this every frame costs little more than the width
    // lookup. The comparison is exact, and even a tiny change in width lays the pages out again.
    if (!slide || (placedWidth > 0.0f && TabWidth() == placedWidth))
        return;
    // The pager waits for its pages: its first frame would snap to the page under a view of no size.
    if (PlaceTabs())
        slide->SetEnabled(true);
    else
        slide->SetEnabled(false);
}

void MainScreen::ChangingSubScreen(int nextScreenIdx)
{
    // Told before the move: the tab being left or the SHOP tab about to show.
    auto* s = shop.get();
    if (!s)
        return;
    if (CurrentTab() == Tabs::SHOP)
        s->OnHide();
    else if (nextScreenIdx == int(Tabs::SHOP))
        s->OnShow();
}

void MainScreen::SlideTo(Tabs next)
{
    if (auto* slide = slideScrollRect.get())
        slide->GoToScreen(int(next));
}

void MainScreen::onInventoryButtonClick()
{
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_NAV_VIEW_INVENTORY);
    if (auto* panel = Panel(false))
        panel->Open(nullptr);
}

void MainScreen::OpenChestsSubScreen()
{
    // The panel is checked before anything is sent, so a missing one produces neither the metric
    // nor the event. Listeners get the panel's name as soon as Open returns, without a callback
    // from it.
    auto* panel = Panel(true);
    if (!panel)
        return;
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_NAV_VIEW_CAPSULES);
    panel->Open(nullptr);
    OnShowSubScreen.Invoke(panel->Name());
}

void MainScreen::onShopButtonClick()
{
    if (CurrentTab() == Tabs::SHOP)
        return;
    Engine::Ref<MainScreen> self(this);
    // The click is replayed after a panel has closed, and each replay checks from the top again.
    // With both panels open, the chests close first, then the inventory, and only the third pass
    // sends the metric and slides.
    auto again = [self] {
        if (auto* s = self.get())
            s->onShopButtonClick();
    };
    // A panel already closing still gets the callback: it is chained after the running close.
    for (auto* panel : {Panel(true), Panel(false)}) {
        if (!PanelOpen(panel))
            continue;
        if (panel->IsClosing())
            panel->ChainCloseCallback(again);
        else
            panel->Close(again);
        return;
    }
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_NAV_VIEW_SHOP);
    SlideTo(Tabs::SHOP);
}

void MainScreen::onMenuButtonClick()
{
    if (auto* ui = UIManager::Instance())
        ui->ShowPopup("SettingsPopup", Corvane::UI::OnPopupClosedDelegate{},
                      Corvane::UI::UIPopupShowMode::KeepPrevious);
}

void MainScreen::onCancelEditionButtonClick()
{
    // The hook runs before the mode changes, so the screen still counts as editing while the Main
    // state handles the cancel.
    Call(MainScreenHooks::Current().editionCanceled);
    Mode(MainScreenMode::IDLE);
}

bool MainScreen::RandomChallengeAvailable() const
{
    // An unset hook counts as no challenge, which also greys out the random button through
    // UpdateRandomButtonState.
    const auto& hook = MainScreenHooks::Current().randomChallengeAvailable;
    return hook && hook();
}

void MainScreen::UpdateRandomButtonState()
{
    if (auto* b = map ? map->randomGamePlayButton.get() : nullptr)
        b->SetInteractable(RandomChallengeAvailable());
}

void MainScreen::SetInputEnabled(bool enable)
{
    Logic::FlowTasks::Execute("SetInputEnabled", Corvane::Tasks::TaskRecord{{"enable", enable}});
}

void MainScreen::onRandomChallengeButtonClick()
{
    auto* ui = UIManager::Instance();
    if (InventoryOrChestScreensOpen() || !RandomChallengeAvailable() || (ui && ui->AnyPopupActive()))
        return;
    // Input goes off before the transition begins. This screen turns it on again only for an
    // auto-completed or failed start; after a normal play() it leaves input off.
    SetInputEnabled(false);
    DoTransitionAndPlay([] { Call(MainScreenHooks::Current().playRandomLevel); });
}

void MainScreen::onCustomChallengeButtonClick(const std::string& modelId)
{
    // Unlike a random start, this one is allowed while a panel is open; an active popup is what
    // stops it, and without a UIManager that check is passed over.
    auto* ui = UIManager::Instance();
    if (ui && ui->AnyPopupActive())
        return;
    SetInputEnabled(false);
    // The id is captured by copy, because play() can run seconds later, when the caller's string
    // may be gone.
    DoTransitionAndPlay([modelId] { Call(MainScreenHooks::Current().playCustomLevel, modelId); });
}

void MainScreen::DoTransitionAndPlay(std::function<void()> play)
{
    const auto& auto_ = MainScreenHooks::Current().autoComplete;
    // Auto-completion skips the glitch screen and both delays, so play() has finished when this
    // method returns. The random button is then refreshed, since play() may have used up the
    // challenge.
    if (auto_ && auto_()) {
        // Runs the asked-for action and gives input back.
        play();
        SetInputEnabled(true);
        UpdateRandomButtonState();
        return;
    }
    // Both delayed steps compare this number before acting. If run 1 is waiting when another start
    // raises transitionRun to 2, run 1 stops at its next check and only run 2 can play.
    const int run = ++transitionRun;
    Engine::Ref<MainScreen> self(this);
    // A delay of 0 still waits for an Update pass, so the blocker and the glitch screen do not
    // appear inside the click itself.
    RunAfter(0.0f, [self, run, play = std::move(play)] {
        auto* s = self.get();
        if (!s || s->transitionRun != run)
            return;
        if (auto* b = s->loaderBlocker.get())
            b->SetActive(true);
        if (auto* ui = UIManager::Instance())
            ui->ShowScreen("GlitchScreen2", std::make_shared<GlitchScreen2Parameters>(),
                           Corvane::UI::UIScreenShowMode::KeepPrevious);
        // play() comes no sooner than 2 seconds of game time after the glitch screen is asked for.
        // The run is checked again here, as a failure or a newer start can fall within that wait.
        s->RunAfter(GLITCH_MIN_TIME, [self, run, play] {
            if (auto* s2 = self.get(); s2 && s2->transitionRun == run)
                play();
        });
    });
}

void MainScreen::OnChallengeStartFailed()
{
    // Raised first, so that a start still waiting in delayedRuns cannot play after its failure was
    // handled.
    ++transitionRun;
    if (auto* ui = UIManager::Instance())
        if (auto* glitch = ui->GetActiveScreen("GlitchScreen2"))
            glitch->Close();
    if (auto* b = loaderBlocker.get())
        b->SetActive(false);
    SetInputEnabled(true);
}

void MainScreen::ShowGlitchAndContinue(float duration)
{
    Engine::Ref<MainScreen> self(this);
    // No run number is taken, so a challenge start does not cancel this one; OnClose still drops
    // it with the other timers. The closing step captures nothing because it works through
    // UIManager and the screen's name alone.
    RunAfter(0.0f, [self, duration] {
        auto* s = self.get();
        if (!s)
            return;
        if (auto* ui = UIManager::Instance())
            ui->ShowScreen("GlitchScreen2", std::make_shared<GlitchScreen2Parameters>(),
                           Corvane::UI::UIScreenShowMode::KeepPrevious);
        s->RunAfter(duration, [] {
            if (auto* ui = UIManager::Instance())
                if (auto* glitch = ui->GetActiveScreen("GlitchScreen2"))
                    glitch->Close();
        });
    });
}

void MainScreen::CloseSubScreens()
{
    // One call closes one panel at most, the chests before the inventory.
    if (auto* c = Panel(true); PanelOpen(c))
        c->Close(nullptr);
    else if (auto* i = Panel(false); PanelOpen(i))
        i->Close(nullptr);
}

void MainScreen::AnimXP(int from, int to)
{
    if (auto* hud = gameObject().GetComponentInChildren<UserUI>(true))
        hud->AnimXPChange(from, to);
}

void MainScreen::RefreshMapInventoryNotification()
{
    if (auto* m = map.get())
        m->RefreshInventoryNotificationValue(true);
}

void MainScreen::RefreshMapChestNotification()
{
    if (auto* m = map.get())
        m->RefreshChestNotificationValue(true);
}

void MainScreen::PauseNotifications()
{
    if (auto* m = map.get())
        m->PauseNotifications();
}

void MainScreen::OnButtonPress(const std::string& name)
{
    Engine::Debug::Log("Button " + name + " pressed");
    // The random button has a task of its own. Other buttons share one task that is started
    // without arguments, so their name reaches the log but not the task.
    Logic::FlowTasks::Execute(name == "ButtonRandom" ? "ButtonRandomPressed" : "ButtonPressed", {});
}

void MainScreen::OnAndroidBackKey()
{
    // Each press takes one step back, in a fixed order: editing, the inventory, the chests, then
    // the exit question on MAIN or a slide from SHOP to MAIN. Each branch returns, so later checks
    // can rely on the earlier states being over.
    if (mode == MainScreenMode::EDITING) {
        onCancelEditionButtonClick();
        return;
    }
    if (auto* i = Panel(false); PanelOpen(i)) {
        i->Close(nullptr);
        return;
    }
    if (auto* c = Panel(true); PanelOpen(c)) {
        c->Close(nullptr);
        return;
    }
    if (CurrentTab() == Tabs::MAIN) {
        // Only an Ok result quits; closing the popup in another way leaves the player on the map.
        ConfirmationPopup::Show("BACK", "CONFIRM_EXIT", [](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult result) {
            if (result == Corvane::UI::UIPopupResult::Ok)
                Call(MainScreenHooks::Current().quit);
        });
        return;
    }
    SlideTo(Tabs::MAIN);
}

} // namespace Game::UI
