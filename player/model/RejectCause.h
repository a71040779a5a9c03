#pragma once
// Why a command's local rule check refuses it.
namespace Game::Api::Commands {

enum class RejectCause
{
    NotAllowed = 0,
    EmptyName = 1,
    ShortName = 2,
    InvalidAge = 3,
    NotEnoughGems = 4,
    NotEnoughCoins = 5,
    IslandLocked = 6,
    StageLocked = 7,
    SpotLocked = 8,
    InvalidState = 9,
    InvalidCapsuleState = 10,
};

// The cause's name, as logs show it.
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
    return "Unknown";
}

} // namespace Game::Api::Commands
