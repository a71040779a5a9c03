/*
 * Draws one capsule slot from a ChestSlotView and turns taps into requests. OnInit hooks the
 * view's onChanged to Render, which selects the state view for the shown status, sets the icon,
 * plays a new animation and keeps following the slot's opening event. In the other direction, the
 * button calls OnTap on the state views bound to it, and the current one passes the slot id on. An
 * opened capsule leads to ShowRewardFx, which runs the reward task and makes the wait blocker
 * visible again at its end.
 */
#include "game/screens/main/ChestItem.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/contracts/FlowServices.h"
#include "game/contracts/FlowTasks.h"
#include "game/contracts/MapContracts.h"
#include "game/screens/main/ChestSlots.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "server/commands/ClientServices.h"
#include "server/endpoints/CapsuleTapFlows.h"

namespace Game::UI {

using PlayerData::CapsuleSlotStatus;

// One instance shared by all items. Its functions are empty until assigned, so callers test each
// one before the call.
ChestItemHooks& ChestItemHooks::Current()
{
    static ChestItemHooks hooks;
    return hooks;
}

namespace {

void SetText(const Engine::Ref<Engine::UI::RichText>& label, const std::string& text)
{
    if (auto* t = label.get())
        t->SetText(text);
}

// The collect and open-at-once requests made the wait blocker transparent.
void RestoreWaitBlocker()
{
    Api::Commands::ClientServices::SetWaitBlockerVisibility(true);
}

Engine::Routine RestoreWaitBlockerNextFrame()
{
    co_yield nullptr;
    RestoreWaitBlocker();
}

} // namespace

void UIChestStatus::OnInitState(ChestContainer& container)
{
    // Taken at every call, even when the button is already bound, so the view follows its latest
    // container.
    container_ = Engine::Ref<ChestContainer>(&container);
    // A second listener would make one tap act twice. The empty view gets none.
    if (bound_ || !IsFull())
        return;
    bound_ = true;
    if (auto* b = ChestBtn.get()) {
        Engine::Ref<UIChestStatus> self(this);
        b->onClick.Add([self] {
            if (auto* s = self.get())
                s->OnTap();
        });
    }
}

void UIChestStatus::OnSetSceneObjectState(Status slotStatus)
{
    const bool shown = slotStatus == status;
    gameObject().SetActive(shown);
    if (auto* t = timerHolder.get())
        t->SetActive(shown);
}

void UIChestStatus::Show(const ChestSlotView& view)
{
    SetText(RewardTxt, view.Reward());
    // The inactive view shows the full duration and the active one the time left; both come from
    // Times(). A completed capsule has only its reward text.
    if (status == Status::INACTIVE || status == Status::ACTIVE) {
        SetText(DurationTxt, view.Times().duration);
        SetText(TimeUnitsTxt, view.Times().units);
    }
    if (status == Status::ACTIVE)
        SetText(CostToForceFinish, view.Cost());
}

void UIChestStatus::OnTap()
{
    auto* container = container_.get();
    // Several views may share one button: only the one shown answers.
    if (!container || container->CurrentChestState() != this || !container->View())
        return;
    const auto& slot = container->View()->SharedSlot();
    auto capsules = PlayerData::Player::Instance().Capsules();
    if (!slot || !capsules)
        return;
    // The sound comes before the request. Active and completed slots share the opening sound.
    Map::PlayMapSound(status == Status::INACTIVE ? ACTIVATE_CAPSULE_SOUND : OPEN_CAPSULE_SOUND);
    auto& services = Logic::FlowServices::Get();
    // With AutoComplete on, the capsule is opened whatever its status, and none of the requests
    // below is sent.
    if (services.AutoComplete()) {
        services.OpenCapsule(*capsules, slot->SlotId());
        return;
    }
    switch (status) {
    case Status::INACTIVE:
        PlayerData::CapsuleTapFlows::TryActivate(*capsules, slot->SlotId());
        break;
    case Status::ACTIVE:
        PlayerData::CapsuleTapFlows::TryAccelerate(*capsules, slot->SlotId());
        break;
    case Status::COMPLETED:
        PlayerData::CapsuleTapFlows::TryOpen(*capsules, slot->SlotId());
        break;
    case Status::EMPTY:
        break;
    }
}

void ChestContainer::OnDestroy()
{
    UnregisterButtons();
    // The subscription goes first, while watched_ still keeps the slot and its event alive.
    opened_ = {};
    watched_.reset();
    // The view's callback holds this item weakly: an item made in its place keeps its own.
}

void ChestContainer::OnInit(ChestSlotView& view)
{
    // A plain pointer, so the view must outlive this item's use of it.
    view_ = &view;
    Engine::Ref<ChestContainer> self(this);
    // Replaces an earlier callback: a view reports to one item at a time.
    view.onChanged = [self] {
        if (auto* s = self.get())
            s->Render();
    };
    if (!animator)
        animator = Engine::Ref<Engine::Animator>(gameObject().GetComponentInChildren<Engine::Animator>(true));
    for (auto& state : ChestStates)
        if (auto* s = state.get())
            s->OnInitState(*this);
    Render();
}

void ChestContainer::RegisterButtons()
{
    auto& hooks = ChestItemHooks::Current();
    // The flag makes repeated calls harmless, which the panel relies on as it registers from
    // several places. Without a hook it stays false, so a later call can still register.
    if (registered_ || !hooks.registerObject)
        return;
    registered_ = true;
    // The name becomes the id, so the object must have its slot name before this runs.
    const std::string& name = gameObject().name();
    hooks.registerObject(gameObject(), name);
    for (auto& child : animableChildren)
        if (auto* c = child.get())
            hooks.registerObject(*c, c->name() + name);
}

void ChestContainer::UnregisterButtons()
{
    auto& hooks = ChestItemHooks::Current();
    if (!registered_ || !hooks.unregisterObject)
        return;
    registered_ = false;
    hooks.unregisterObject(gameObject());
    for (auto& child : animableChildren)
        if (auto* c = child.get())
            hooks.unregisterObject(*c);
}

bool ChestContainer::IsChestStateEmpty() const
{
    // An item that has not been given a view yet counts as empty.
    return !view_ || view_->ShownStatus() == CapsuleSlotStatus::EMPTY;
}

void ChestContainer::Render()
{
    if (!view_)
        return;
    const CapsuleSlotStatus status = view_->ShownStatus();
    // Stays null when no state view has this status; CurrentChestState() is then null and taps are
    // ignored.
    UIChestStatus* next = nullptr;
    for (auto& state : ChestStates)
        if (auto* s = state.get()) {
            // Told to every state view, not just the matching one, so that the previous one hides.
            s->OnSetSceneObjectState(status);
            if (s->status == status)
                next = s;
        }
    current_ = Engine::Ref<UIChestStatus>(next);
    if (next)
        next->Show(*view_);
    if (auto* icon = ChestIconImage.get()) {
        auto* slot = view_->Slot();
        icon->SetSprite(slot ? slot->GetChestIconCurrentState()
                             : PlayerData::CapsuleSlot::GetChestIconState(CapsuleSlotStatus::EMPTY,
                                                                          PlayerData::CapsuleRarity::NONE));
    }
    const std::string& anim = view_->LastAnim();
    // Render runs at every update of an active slot, so playing without this check would restart
    // the animation each time. After "Activate" has played once, the following updates carry the
    // same name and are skipped. The name is remembered even if the animator lacks that state.
    if (anim != lastPlayed_) {
        lastPlayed_ = anim;
        if (auto* a = animator.get(); a && a->HasState(0, anim))
            a->Play(anim);
    }
    WatchOpening();
}

void ChestContainer::WatchOpening()
{
    // Followed for as long as the item shows the slot: the opening is announced around the slot's change to
    // empty, and its effect must not depend on which comes first.
    const auto& slot = view_ ? view_->SharedSlot() : nullptr;
    // Repeated renders of the same slot keep the existing subscription.
    if (slot == watched_)
        return;
    // Leaves the old slot's event before the assignment below may release that slot.
    opened_ = {};
    watched_ = slot;
    if (!slot)
        return;
    Engine::Ref<ChestContainer> self(this);
    opened_ = Engine::Subscription(slot->CapsuleOpened, [self](PlayerData::CapsuleSlot*) {
        if (auto* s = self.get())
            s->ShowRewardFx();
    });
}

void ChestContainer::ShowRewardFx()
{
    Corvane::Tasks::TaskRecord record;
    auto& hooks = ChestItemHooks::Current();
    Engine::SceneObject* root = hooks.findObject ? hooks.findObject("RewardsFxHolder") : nullptr;
    // Without a registered holder the task still runs, with an empty root value.
    record.Set("root", root ? Engine::Reflect::Value(Engine::Reflect::EngineRef{Engine::Ref<Engine::Object>(root)})
                            : Engine::Reflect::Value());
    record.Set("sourcePos", transform().position());
    record.Set("targetPosName", std::string("CapsulesCoinsIcon"));
    record.Set("soundId", std::string("coinsReward"));
    auto status = Logic::FlowTasks::Execute("ShowRewardIconFx", record);
    if (status) {
        // Captures nothing of this item, so the blocker comes back even if the item is destroyed
        // before the effect ends.
        status->AddEndCallback([](const Corvane::Tasks::ITaskPtr&) { RestoreWaitBlocker(); });
        return;
    }
    // No effect to wait for: the look comes back in the next frame, after the request that changed it.
    StartRoutine(RestoreWaitBlockerNextFrame());
}

} // namespace Game::UI
