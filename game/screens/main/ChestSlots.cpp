/*
 * Keeps the display data of the capsule slots and the panel that shows them. ChestsSubScreen
 * creates the items and ties each to a ChestSlotView; ChestSlots::Enable then binds the views to
 * the player's slots. A slot's state event, or the per-frame Update of an active slot, recomputes
 * the texts and calls Changed, on which the item redraws. Views are bound when the panel is
 * enabled and unbound when it is disabled, while item registration ends in Close or Destroy.
 */
#include "game/screens/main/ChestSlots.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Debug.h"
#include "foundation/core/AssetsManager.h"
#include "game/screens/main/ChestItem.h"
#include "player/model/AccelerationCost.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "presentation/localization/LocalizationManager.h"

namespace Game::UI {

using PlayerData::CapsuleSlotStatus;

TextLookup DefaultTextLookup()
{
    return [](const std::string& id) {
        using Corvane::Localization::LocalizationManager;
        // Looked up at each call, so the function may be made before the manager exists. Without
        // one the id itself is shown.
        auto* lm = LocalizationManager::IsAvailable() ? LocalizationManager::Instance() : nullptr;
        return lm ? lm->GetText(id) : id;
    };
}

ChestTimeTexts ChestTimeTextsFor(Utils::TimeSpan span, bool inactive, const TextLookup& text)
{
    // Whole days would be lost from the hours component: show the total hours.
    const int hours = static_cast<int>(span.Ticks() / Utils::TimeSpan::TicksPerHour);
    const int minutes = span.Minutes();
    const int seconds = span.Seconds();
    auto unit = [&](char letter) { return text(std::string("TID_timeunit_") + letter); };
    auto one = [&](int n, char u) { return ChestTimeTexts{std::to_string(n), unit(u)}; };
    // Numbers and units use the same order and line break: 26 h 5 min gives "26\n5" beside the
    // texts for h and m.
    auto two = [&](int a, char ua, int b, char ub) {
        return ChestTimeTexts{std::to_string(a) + "\n" + std::to_string(b), unit(ua) + "\n" + unit(ub)};
    };
    // An inactive 45 min 0 s shows just 45 with m. A running countdown keeps both lines, 45 and 0,
    // so it does not switch layout at each full minute.
    if (hours <= 0)
        return seconds == 0 && inactive ? one(minutes, 'm') : two(minutes, 'm', seconds, 's');
    // Seconds are dropped from one hour up: an inactive 3 h 0 min 10 s shows 3 with h.
    return minutes == 0 && inactive ? one(hours, 'h') : two(hours, 'h', minutes, 'm');
}

std::string ChestRewardText(const PlayerData::CapsuleSlot& slot)
{
    if (!slot.Contents())
        return {};
    const auto& c = *slot.Contents();
    // Equal bounds give one number: 20 and 20 show "20", 20 and 50 show "20 - 50".
    if (c.MinCoins() == c.MaxCoins())
        return std::to_string(c.MinCoins());
    return std::to_string(c.MinCoins()) + " - " + std::to_string(c.MaxCoins());
}

std::string ChestSlotView::StateAnimName(Status status)
{
    switch (status) {
    case Status::INACTIVE:
        return "Inactive";
    case Status::ACTIVE:
        return "Active";
    case Status::COMPLETED:
        return "Ready";
    case Status::EMPTY:
        break;
    }
    return "Empty";
}

std::string ChestSlotView::TransitionAnimName(Status to, Status from)
{
    switch (to) {
    case Status::EMPTY:
        // Emptied from COMPLETED means a normal collect; from another status the slot was opened
        // ahead of its time.
        return from == Status::COMPLETED ? "Open" : "Accelerate";
    case Status::ACTIVE:
        return "Activate";
    case Status::COMPLETED:
        return "Completed";
    case Status::INACTIVE:
        break;
    }
    // No transition of its own: the state's name.
    return StateAnimName(to);
}

void ChestSlotView::Bind(SlotPtr slot, TextLookup text)
{
    // Leaves the former slot's event first, so that it can no longer change this view.
    Unbind();
    slot_ = std::move(slot);
    text_ = std::move(text);
    shown_ = slot_ ? slot_->Status() : Status::EMPTY;
    // The next state change then names its transition from the state bound here.
    last_ = shown_;
    if (slot_) {
        // Capturing this is sound because the subscription is a member and the destructor unbinds.
        changed_ =
            Engine::Subscription(slot_->CapsuleStateChanged, [this](PlayerData::CapsuleSlot*) { OnStateChanged(); });
        Engine::Debug::Log("Chest status " +
                           std::string(PlayerData::EnumName(PlayerData::CapsuleSlotStatusNames, shown_)));
    }
    Refresh();
    // The resting name, not a transition: a capsule completed while the panel was hidden appears
    // as "Ready" without playing "Completed". It must be set before Changed, as the item reads it
    // in the callback.
    lastAnim_ = StateAnimName(shown_);
    Changed();
}

void ChestSlotView::Unbind()
{
    // No Changed call follows: the item keeps its last look, and Update does nothing until the
    // next Bind.
    changed_ = {};
    slot_.reset();
}

void ChestSlotView::OnStateChanged()
{
    if (!slot_)
        return;
    shown_ = slot_->Status();
    // Needs the previous status, so last_ is overwritten only afterwards. INACTIVE to ACTIVE gives
    // "Activate".
    lastAnim_ = TransitionAnimName(shown_, last_);
    last_ = shown_;
    Refresh();
    Changed();
}

void ChestSlotView::Refresh()
{
    // An active slot's time and cost stay empty until the next Update fills them.
    times_ = {};
    cost_.clear();
    reward_ = slot_ && shown_ != Status::EMPTY ? ChestRewardText(*slot_) : std::string();
    if (slot_ && shown_ == Status::INACTIVE && slot_->AccelerationTime())
        times_ = ChestTimeTextsFor(*slot_->AccelerationTime(), true, text_);
}

void ChestSlotView::Update()
{
    if (!slot_ || shown_ != Status::ACTIVE)
        return;
    // Reading the time left completes a capsule whose time is up (and changes the view).
    const Utils::TimeSpan left = slot_->TimeForCompletion();
    // The read above may have run OnStateChanged, which has already refreshed the view; going on
    // would put countdown texts on a completed capsule.
    if (shown_ != Status::ACTIVE)
        return;
    if (const auto& cost = slot_->GetAccelerationCost())
        cost_ = std::to_string(cost->Calculate(left));
    times_ = ChestTimeTextsFor(left, false, text_);
    Changed();
}

ChestSlots::ChestSlots()
{
    // Index 0 gets the id "Chest1", index 3 "Chest4", the same names the panel gives its items.
    for (int i = 0; i < SLOTS; ++i)
        views_[static_cast<size_t>(i)] = std::make_unique<ChestSlotView>("Chest" + std::to_string(i + 1));
}

void ChestSlots::Enable(PlayerData::PlayerCapsules& capsules, TextLookup text)
{
    const auto& slots = capsules.Capsules();
    for (int i = 0; i < SLOTS; ++i) {
        // A holder with fewer slots shows the empty view for the missing ones.
        auto it = slots.find(i);
        View(i).Bind(it != slots.end() ? it->second : nullptr, text);
    }
}

void ChestSlots::Disable()
{
    for (auto& v : views_)
        v->Unbind();
}

void ChestSlots::Update()
{
    for (auto& v : views_)
        v->Update();
}

namespace {
PlayerData::PlayerCapsules* Capsules()
{
    return PlayerData::Player::Instance().Capsules().get();
}
} // namespace

void ChestsSubScreen::OnInit()
{
    if (auto* c = Capsules())
        c->UnseenCapsules(0);
    // The items come first, so each view has its onChanged set when Enable binds it below.
    CreateAndInitChests();
    MainVerticalSubScreen::OnInit();
    // Made while the panel is already enabled: bound here the first time.
    if (auto* c = Capsules(); c && gameObject().activeInHierarchy()) {
        slots.Enable(*c);
        RegisterItems(true);
    }
}

void ChestsSubScreen::CreateAndInitChests()
{
    auto* parent = ChestsContainer.get();
    if (!parent)
        return;
    auto item = Corvane::Utils::Assets::AssetsManager::LoadTemplate(CHEST_ITEM);
    if (!item) {
        Engine::Debug::LogError(std::string("Missing template ") + CHEST_ITEM);
        return;
    }
    for (int i = 0; i < ChestSlots::SLOTS; ++i) {
        auto& slot = chestSlots[static_cast<size_t>(i)];
        // A repeated call replaces the earlier item instead of adding a second one beside it.
        if (auto* old = slot.get())
            Engine::Object::Destroy(&old->gameObject());
        auto* object = Engine::Instantiate(item, parent);
        auto* container = object ? object->GetComponent<ChestContainer>() : nullptr;
        if (!container) {
            Engine::Debug::LogError(std::string("No ChestContainer in ") + CHEST_ITEM);
            continue;
        }
        const std::string id = "Chest" + std::to_string(i + 1);
        // Named before any registration, because RegisterButtons builds its ids from this name.
        object->SetName(id);
        // Ties item i to view i for good; later bindings only exchange the slot behind the view.
        container->OnInit(slots.View(i));
        slot = Engine::Ref<ChestContainer>(container);
    }
}

ChestContainer* ChestsSubScreen::Item(int i) const
{
    // Null for an index outside 0 to 3, and for an item that was not made.
    return i >= 0 && i < ChestSlots::SLOTS ? chestSlots[static_cast<size_t>(i)].get() : nullptr;
}

void ChestsSubScreen::RegisterItems(bool on)
{
    // Items that do not exist are passed over, so this may run before they are created.
    for (auto& item : chestSlots)
        if (auto* c = item.get()) {
            if (on)
                c->RegisterButtons();
            else
                c->UnregisterButtons();
        }
}

void ChestsSubScreen::Open(Action callback)
{
    MainVerticalSubScreen::Open(std::move(callback));
    // Opened again during its close: still enabled, so registered here.
    if (Initialized() && gameObject().activeInHierarchy())
        RegisterItems(true);
}

void ChestsSubScreen::Close(Action callback)
{
    MainVerticalSubScreen::Close(std::move(callback));
    if (auto* c = Capsules())
        c->UnseenCapsules(0);
    // Ends only the registration. The views stay bound until OnDisable, so the items follow their
    // slots while the closing panel is still enabled.
    RegisterItems(false);
}

void ChestsSubScreen::Destroy()
{
    // Done before the base class tears the panel down, while the items can still be reached.
    RegisterItems(false);
    MainVerticalSubScreen::Destroy();
}

void ChestsSubScreen::OnEnable()
{
    // Bound and registered again at every showing, so a reopened panel follows the slots and answers taps.
    if (!Initialized())
        return;
    if (auto* c = Capsules())
        slots.Enable(*c);
    RegisterItems(true);
}

void ChestsSubScreen::OnDisable()
{
    // Drops the slot subscriptions, so state changes no longer reach the hidden panel; OnEnable
    // reads the current states afresh.
    slots.Disable();
}

void ChestsSubScreen::Update()
{
    slots.Update();
}

} // namespace Game::UI
