#pragma once
// Debug builds: after each command that moves currency, experience, models or capsules, the player model
// against what the command's rules and the server's effects say it should be.
#include <memory>
#include <string>

#include "server/commands/IStateChecker.h"

namespace Game::Logic {

class CheckStateManager : public Api::Commands::IStateChecker
{
public:
    enum class CheckType
    {
        Capsules = 0,
        Coins = 1,
        Gems = 2,
        Xp = 3,
        Models = 4,
        StageState = 5,
        Stock = 6,
        Time = 7,
    };
    static const char* CheckTypeName(CheckType type);

    static const std::shared_ptr<CheckStateManager>& Instance();

    // A snapshot of the player now, and its five quantities one by one.
    Api::Commands::CheckingState CurrentState() override;
    static int currentCoins();
    static int currentGems();
    static int currentXp();
    static int currentInventoryCount();
    static int currentNotEmptyCapsules();

    void CheckActivateStage(const Api::Commands::CheckingState& previous, const std::string& stageId) override;
    void CheckActivateSpot(const Api::Commands::CheckingState& previous, const std::string& spotId) override;
    void CheckExtendChallengeTime(const Api::Commands::CheckingState& previous,
                                  const Logic::Gameplay::GameRules::TimeExtension& extension) override;
    void CheckSellModel(const Api::Commands::CheckingState& previous, const std::string& modelId) override;
    void CheckCollectCapsule(const Api::Commands::CheckingState& previous, const EffectList& effects) override;
    void CheckAccelerateCapsule(const Api::Commands::CheckingState& previous, const EffectList& effects);
    void CheckPlaceModel(const Api::Commands::CheckingState& previous, const EffectList& effects) override;
    void CheckCompleteStage(const Api::Commands::CheckingState& previous, const EffectList& effects,
                            const std::string& stageId) override;
    void CheckEffectsResult(const Api::Commands::CheckingState& previous, const EffectList& effects) override;
    void CheckEffects(const Api::Commands::CheckingState& previous, const EffectList& effects);
    // The palette's remaining stock when a challenge is won (expected 0).
    void CheckVoxelStock(int currentStock, int expectedStock) override;
    // After extra time: the time limit less the elapsed whole seconds against the extension's seconds.
    void CheckRemainingTime(const Logic::Gameplay::GameplayData& gameplayData) override;

    // Logs the result; a mismatch turns the input off and shows the error popup.
    void CheckResult(CheckType type, int current, int expected);
    void CheckResult(CheckType type, const std::string& current, const std::string& expected);
    static void ShowErrorPopup(CheckType type, const std::string& current, const std::string& expected);

private:
    void CheckCost(CheckType type, int before, int now, int cost);
};

} // namespace Game::Logic
