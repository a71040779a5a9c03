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

} // namespace Game::Api::Commands
