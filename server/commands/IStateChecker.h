#pragma once
// The debug build's checks of the player model after a command.
#include <memory>
#include <string>
#include <vector>

namespace Game::Api::Effects {
class IEffect;
}
namespace Game::Logic::Gameplay {
class GameplayData;
namespace GameRules {
class TimeExtension;
}
} // namespace Game::Logic::Gameplay

namespace Game::Api::Commands {

// Coins, gems, experience, inventory items and non-empty capsule slots at one moment.
struct CheckingState
{
    int coins = 0;
    int gems = 0;
    int xp = 0;
    int inventoryCount = 0;
    int capsulesCount = 0;
};

class IStateChecker
{
public:
    using EffectList = std::vector<std::shared_ptr<Effects::IEffect>>;
    virtual ~IStateChecker() = default;
    virtual CheckingState CurrentState() = 0;
    virtual void CheckActivateStage(const CheckingState& previous, const std::string& stageId) = 0;
    virtual void CheckActivateSpot(const CheckingState& previous, const std::string& spotId) = 0;
    virtual void CheckExtendChallengeTime(const CheckingState& previous,
                                          const Logic::Gameplay::GameRules::TimeExtension& extension) = 0;
    virtual void CheckSellModel(const CheckingState& previous, const std::string& modelId) = 0;
    virtual void CheckCollectCapsule(const CheckingState& previous, const EffectList& effects) = 0;
    virtual void CheckPlaceModel(const CheckingState& previous, const EffectList& effects) = 0;
    virtual void CheckCompleteStage(const CheckingState& previous, const EffectList& effects,
                                    const std::string& stageId) = 0;
    virtual void CheckEffectsResult(const CheckingState& previous, const EffectList& effects) = 0;
    // The constructor's checks: no stock left when a challenge is won (current against expected), and the
    // remaining time after extra time was granted against the extension's seconds.
    virtual void CheckVoxelStock(int currentStock, int expectedStock) = 0;
    virtual void CheckRemainingTime(const Logic::Gameplay::GameplayData& gameplayData) = 0;
};

} // namespace Game::Api::Commands
