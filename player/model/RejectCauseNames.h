/*
 * Maps each refusal cause to a string literal spelled like its enumerator, through a switch
 * without a default, so the returned pointer stays valid for the whole run and must not be freed.
 */
#pragma once
// The names of the refusal causes, as logs show them.
#include "player/model/RejectCause.h"

namespace Game::Api::Commands {

inline const char* CauseName(RejectCause cause)
{
    switch (cause) {
    case RejectCause::NotAllowed:
        return "NotAllowed";
    case RejectCause::EmptyName:
        return "EmptyName";
    case RejectCause::ShortName:
        return "ShortName";
    case RejectCause::InvalidAge:
        return "InvalidAge";
    case RejectCause::NotEnoughGems:
        return "NotEnoughGems";
    case RejectCause::NotEnoughCoins:
        return "NotEnoughCoins";
    case RejectCause::IslandLocked:
        return "IslandLocked";
    case RejectCause::StageLocked:
        return "StageLocked";
    case RejectCause::SpotLocked:
        return "SpotLocked";
    case RejectCause::InvalidState:
        return "InvalidState";
    case RejectCause::InvalidCapsuleState:
        return "InvalidCapsuleState";
    }
    // Reached only by a number outside the enumerators, such as 11 cast to RejectCause, because
    // each named case returns above.
    return "Unknown";
}

} // namespace Game::Api::Commands
