#pragma once
// What a tap on a capsule slot does: activate, open at once for gems after a confirmation, or collect.
#include <memory>

#include "player/model/CapsuleSlot.h"
#include "player/model/PlayerCapsules.h"

namespace Game::PlayerData {

class CapsuleTapFlows
{
public:
    static constexpr const char* TITLE_CAPSULE = "CAPSULE";
    static constexpr const char* MESSAGE_CAPSULE = "TID_popup_open_capsule_text";

    // The entry points of the slot views, by the status they show.
    // An inactive slot while another capsule opens is opened at once for gems instead.
    static void TryActivate(PlayerCapsules& capsules, int slotId);
    static void TryAccelerate(PlayerCapsules& capsules, int slotId);
    static void TryOpen(PlayerCapsules& capsules, int slotId);

    // The flows of one slot.
    static void TryActivate(const std::shared_ptr<CapsuleSlot>& slot);
    static void TryCollect(const std::shared_ptr<CapsuleSlot>& slot);
    static void TryAccelerate(const std::shared_ptr<CapsuleSlot>& slot);
};

} // namespace Game::PlayerData
