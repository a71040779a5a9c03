/*
 * Connects the map tab's buttons to the main screen and keeps its two badges in step with the
 * player's unseen capsules and items. A click goes through a handler added in Awake to a method
 * here, which passes it on to parentMainScreen and does nothing for the main screen while that is
 * null. Badge values are read from the player model at each refresh, not stored. The handlers'
 * tokens are kept in wired so that Destroy or OnDestroy can take them off again.
 */
#include "game/screens/main/MapScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/screens/components/SmallComponents.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"

namespace Game::UI {

using Game::PlayerData::Player;

namespace {

int UnseenCapsules()
{
    auto capsules = Player::Instance().Capsules();
    return capsules ? capsules->UnseenCapsules() : 0;
}

int UnseenItems()
{
    auto items = Player::Instance().Inventory();
    return items ? items->UnseenItems() : 0;
}

bool Open(const Engine::Ref<MainSubScreen>& panel)
{
    // A missing panel counts as closed. A panel that is sliding out still counts as open, because
    // its active flag drops only when the close finishes.
    auto* p = panel.get();
    return p && p->IsActive();
}

} // namespace

void NotificationsCounter::Awake()
{
    if (!text)
        text = gameObject().GetComponentInChildren<Engine::UI::RichText>(true);
    gameObject().SetActive(false);
}

void NotificationsCounter::SetValue(int value, bool force)
{
    if (!paused || force) {
        gameObject().SetActive(value > 0);
        if (auto* t = text.get())
            t->SetText(std::to_string(value));
    }
    // The pause ends here even when the value was skipped, so it holds back just one unforced
    // value.
    paused = false;
}

void NotificationsCounter::PauseValue(int value)
{
    // With 3 unseen the badge shows 2, the next unforced SetValue(3) is skipped and the one after
    // it shows 3. With 1 unseen the badge is hidden. The flag is set last because SetValue clears
    // it.
    SetValue(value - 1, true);
    paused = true;
}

void MapScreen::Awake()
{
    Engine::Ref<MapScreen> self(this);
    const std::pair<Engine::Ref<Engine::UI::Button>, void (MapScreen::*)()> buttons[6] = {
        {randomGamePlayButton, &MapScreen::onRandomChallengeButtonClick},
        {inventoryButton, &MapScreen::onInventoryButtonClick},
        {chestsButton, &MapScreen::onChestsButtonClick},
        {menuButton, &MapScreen::onMenuButtonClick},
        {shopButton, &MapScreen::onShopButtonClick},
        {cancelEditionButton, &MapScreen::onCancelEditionButtonClick},
    };
    for (int i = 0; i < 6; ++i) {
        // A button that is not set leaves its slot with token 0, which Unwire skips.
        auto* b = buttons[i].first.get();
        if (!b)
            continue;
        auto member = buttons[i].second;
        wired[i] = Wired{buttons[i].first, b->onClick.Add([self, member] {
                             if (auto* s = self.get())
                                 (s->*member)();
                         })};
    }
    firstFrame = true;
}

void MapScreen::Update()
{
    if (!firstFrame)
        return;
    firstFrame = false;
    // Unforced, so a badge paused before the first frame keeps its lowered number, and this
    // refresh uses up the pause.
    RefreshChestNotificationValue(false);
    RefreshInventoryNotificationValue(false);
}

void MapScreen::OnDestroy()
{
    Unwire();
}

void MapScreen::Unwire()
{
    for (auto& w : wired) {
        if (auto* b = w.button.get(); b && w.token)
            b->onClick.Remove(w.token);
        // Clearing the slot makes a second call harmless, as when OnDestroy follows Destroy.
        w = Wired{};
    }
}

void MapScreen::Destroy()
{
    Unwire();
    for (auto* panel : {inventory.get(), chests.get()})
        if (panel)
            panel->Destroy();
}

void MapScreen::RefreshChestNotificationValue(bool force)
{
    if (auto* c = chestsNotis.get())
        c->SetValue(UnseenCapsules(), force);
}

void MapScreen::RefreshInventoryNotificationValue(bool force)
{
    if (auto* i = inventoryNotis.get())
        i->SetValue(UnseenItems(), force);
}

void MapScreen::PauseNotifications()
{
    if (auto* c = chestsNotis.get())
        c->PauseValue(UnseenCapsules());
    if (auto* i = inventoryNotis.get())
        i->PauseValue(UnseenItems());
}

bool MapScreen::InventoryOrChestScreensOpen() const
{
    return Open(inventory) || Open(chests);
}

void MapScreen::onRandomChallengeButtonClick()
{
    if (auto* figure = hypercubeAnimator.get())
        figure->ForceSpecialAnim();
    if (auto* parent = parentMainScreen.get())
        parent->onRandomChallengeButtonClick();
}

void MapScreen::onInventoryButtonClick()
{
    if (auto* parent = parentMainScreen.get())
        parent->onInventoryButtonClick();
}

void MapScreen::onChestsButtonClick()
{
    if (auto* parent = parentMainScreen.get())
        parent->OpenChestsSubScreen();
}

void MapScreen::onMenuButtonClick()
{
    if (auto* parent = parentMainScreen.get())
        parent->onMenuButtonClick();
}

void MapScreen::onShopButtonClick()
{
    if (auto* parent = parentMainScreen.get())
        parent->onShopButtonClick();
}

void MapScreen::onCancelEditionButtonClick()
{
    if (auto* parent = parentMainScreen.get())
        parent->onCancelEditionButtonClick();
}

} // namespace Game::UI
