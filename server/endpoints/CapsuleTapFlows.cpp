/*
 * Decides what a tap on a capsule slot does: start its timer, offer to open it for gems, or
 * collect it. The public entry points find the slot by number and ignore an unknown one, then the
 * overloads taking a slot act on its status. Timers are read first where a stale status would
 * choose the wrong action. Commands go through the commands manager, and a passing validation
 * sends the metrics event and, for an opening, raises CapsuleOpened.
 */
#include "server/endpoints/CapsuleTapFlows.h"

#include "player/metrics/MetricsDataGenerator.h"
#include "server/commands/ClientServices.h"
#include "server/commands/CommandsManager.h"

namespace Game::PlayerData {

using Api::Commands::ClientServices;
using Api::Commands::CommandsManager;
using Api::Commands::PopupResult;
using Api::Commands::ValidationPtr;

namespace {
std::shared_ptr<CapsuleSlot> SlotOf(PlayerCapsules& capsules, int slotId)
{
    auto it = capsules.Capsules().find(slotId);
    return it == capsules.Capsules().end() ? nullptr : it->second;
}
// Reacts only to a passing check; the slot is held weakly, a refill may replace it.
Api::Commands::ValidationCallback OnValidation(const std::shared_ptr<CapsuleSlot>& slot, const char* eventName,
                                               bool opened)
{
    // eventName is kept as a bare pointer, so it must outlive the callback, as a constant does.
    std::weak_ptr<CapsuleSlot> weak = slot;
    return [weak, eventName, opened](const ValidationPtr& validation) {
        auto s = weak.lock();
        if (!s || !validation->Success())
            return;
        // Sent before CapsuleOpened, so the event describes the slot before any listener reacts.
        ClientServices::SendEvent(eventName, Metrics::MetricsDataGenerator::DataForCapsule(*s));
        if (opened)
            s->CapsuleOpened.Invoke(s.get());
    };
}
// A timer read of the opening slots, as their views make once a second: a capsule whose time is up
// completes now, so the tap goes where the server's clock says.
void ReadTimers(PlayerCapsules& capsules)
{
    // TimeForCompletion() is called for its effect on the status; the returned time is not needed.
    for (const auto& [slotId, slot] : capsules.Capsules())
        if (slot->Status() == CapsuleSlotStatus::ACTIVE)
            slot->TimeForCompletion();
}
} // namespace

void CapsuleTapFlows::TryActivate(PlayerCapsules& capsules, int slotId)
{
    auto slot = SlotOf(capsules, slotId);
    if (!slot)
        return;
    // Must precede the test below, or a capsule whose time has just run out would still count as
    // opening and block this one.
    ReadTimers(capsules);
    // While some capsule is opening, the tapped one cannot start its timer, so the tap offers to
    // open it for gems instead.
    if (capsules.FirstActiveCapsule())
        TryAccelerate(slot);
    else
        TryActivate(slot);
}

void CapsuleTapFlows::TryAccelerate(PlayerCapsules& capsules, int slotId)
{
    if (auto slot = SlotOf(capsules, slotId))
        TryAccelerate(slot);
}

void CapsuleTapFlows::TryOpen(PlayerCapsules& capsules, int slotId)
{
    if (auto slot = SlotOf(capsules, slotId))
        TryCollect(slot);
}

void CapsuleTapFlows::TryActivate(const std::shared_ptr<CapsuleSlot>& slot)
{
    auto* commands = CommandsManager::Instance();
    // A slot without an id has no capsule to name in a request.
    if (!commands || !slot->Id())
        return;
    commands->ActivateCapsule(*slot->Id(),
                              OnValidation(slot, Metrics::MetricEvents::EVENT_CINV_ACTIVATE_CAPSULE, false));
}

void CapsuleTapFlows::TryCollect(const std::shared_ptr<CapsuleSlot>& slot)
{
    if (slot->Status() == CapsuleSlotStatus::ACTIVE) {
        // This and the call back from TryAccelerate() cannot loop: that one returns here only for
        // a COMPLETED slot, which passes both status tests.
        TryAccelerate(slot);
        return;
    }
    if (slot->Status() != CapsuleSlotStatus::COMPLETED)
        return;
    auto* commands = CommandsManager::Instance();
    if (!commands || !slot->Id())
        return;
    commands->CollectCapsule(*slot->Id(), OnValidation(slot, Metrics::MetricEvents::EVENT_CINV_OPEN_CAPSULE, true),
                             nullptr);
    // Called as soon as the collect call returns, not from one of its callbacks.
    ClientServices::SetWaitBlockerVisibility(false);
}

void CapsuleTapFlows::TryAccelerate(const std::shared_ptr<CapsuleSlot>& slot)
{
    auto* commands = CommandsManager::Instance();
    if (!commands || !slot->Id())
        return;
    // Refreshes the status first, so the player is not asked to pay for a capsule that has
    // finished by itself.
    if (slot->Status() == CapsuleSlotStatus::ACTIVE)
        slot->TimeForCompletion();
    // Open already: what is left is collecting it.
    if (slot->Status() == CapsuleSlotStatus::COMPLETED) {
        TryCollect(slot);
        return;
    }
    // Copied so that the confirmation refers to the capsule whose price was shown, whatever the
    // slot holds later.
    std::string id = *slot->Id();
    if (ClientServices::AutoComplete()) {
        // Without a validation callback, this path sends no metrics event and does not raise
        // CapsuleOpened.
        commands->AccelerateCapsule(id, nullptr, nullptr);
        return;
    }
    if (slot->ShouldShowConfirmationPopup()) {
        // A slot without an acceleration cost shows a price of 0. The figure is for display only
        // and is not passed to the command.
        int price = slot->GetAccelerationCost() ? slot->GetAccelerationCost()->Calculate(slot->TimeForCompletion()) : 0;
        std::weak_ptr<CapsuleSlot> weak = slot;
        ClientServices::ShowConfirmation(
            TITLE_CAPSULE, MESSAGE_CAPSULE, {std::to_string(price)}, [weak, id](PopupResult result) {
                // The popup may stay open for a while, so the slot and the manager are looked up
                // again; if either is gone, an Ok does nothing.
                auto s = weak.lock();
                auto* manager = CommandsManager::Instance();
                if (result != PopupResult::Ok || !s || !manager)
                    return;
                manager->AccelerateCapsule(id, OnValidation(s, Metrics::MetricEvents::EVENT_CINV_ACCEL_CAPSULE, true),
                                           nullptr);
                ClientServices::SetWaitBlockerVisibility(false);
            });
        return;
    }
    // Reached when the slot does not call for a confirmation: the player is offered the shop
    // instead.
    if (auto& popups = ClientServices::Popups()) {
        popups->ShowNoMoreGems([](PopupResult result) {
            if (result == PopupResult::Ok)
                if (auto& p = ClientServices::Popups())
                    p->OpenShopTab();
        });
    }
}

} // namespace Game::PlayerData
