/*
 * Compares the player's state after a command with the state worked out from a snapshot taken
 * before it, and raises an alarm in debug builds when they differ. A caller takes CurrentState
 * first, runs the command, then passes the snapshot to the check for that command. A check either
 * derives one number from a cost or replays the effects over a copy of the snapshot. Both ways end
 * in CheckResult, which compares text.
 */
#include "game/flow/CheckStateManager.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/log/Debug.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/TimeExtension.h"
#include "player/effects/AddCoins.h"
#include "player/effects/AddGems.h"
#include "player/effects/RemoveCoins.h"
#include "player/effects/RemoveGems.h"
#include "player/effects/SetLevel.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/InventoryItem.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"

namespace Game::Logic {

using Api::Commands::CheckingState;
using Facades::PlayerFacade;
namespace Fx = Api::Effects;

// The table is indexed by the enum's number, so its order must follow CheckType. A new type needs
// its name at the same position, or the read runs past the array.
const char* CheckStateManager::CheckTypeName(CheckType type)
{
    static const char* names[] = {"Capsules", "Coins", "Gems", "Xp", "Models", "StageState", "Stock", "Time"};
    return names[static_cast<int>(type)];
}

const std::shared_ptr<CheckStateManager>& CheckStateManager::Instance()
{
    static const std::shared_ptr<CheckStateManager> instance = std::make_shared<CheckStateManager>();
    return instance;
}

int CheckStateManager::currentCoins()
{
    return PlayerFacade::Instance().GetSoftCoins();
}
int CheckStateManager::currentGems()
{
    return PlayerFacade::Instance().GetHardCoins();
}
int CheckStateManager::currentXp()
{
    return PlayerFacade::Instance().GetUserXp();
}
int CheckStateManager::currentInventoryCount()
{
    return PlayerFacade::Instance().GetInventoryItemsQuantity();
}
int CheckStateManager::currentNotEmptyCapsules()
{
    return static_cast<int>(PlayerFacade::Instance().GetNotEmptyCapsules().size());
}

CheckingState CheckStateManager::CurrentState()
{
    CheckingState state;
    state.coins = currentCoins();
    state.gems = currentGems();
    state.xp = currentXp();
    state.inventoryCount = currentInventoryCount();
    state.capsulesCount = currentNotEmptyCapsules();
    return state;
}

// The expected value is the old one less the cost: 100 before and a cost of 30 expect 70, while a
// cost of -30 expects 130.
void CheckStateManager::CheckCost(CheckType type, int before, int now, int cost)
{
    Engine::Debug::Log(Engine::Format("before {0} - now {1} - cost {2}", before, now, cost));
    CheckResult(type, now, before - cost);
}

// The cost comes from the player's own stage record, so an unknown stage id skips the check
// without a message.
void CheckStateManager::CheckActivateStage(const CheckingState& previous, const std::string& stageId)
{
    if (auto stage = PlayerFacade::Instance().GetMapStage(stageId))
        CheckCost(CheckType::Coins, previous.coins, PlayerFacade::Instance().GetSoftCoins(), stage->ActivationCost);
}

void CheckStateManager::CheckActivateSpot(const CheckingState& previous, const std::string& spotId)
{
    if (auto spot = PlayerFacade::Instance().GetMapSpot(spotId))
        CheckCost(CheckType::Coins, previous.coins, PlayerFacade::Instance().GetSoftCoins(), spot->ActivationCost);
}

void CheckStateManager::CheckExtendChallengeTime(const CheckingState& previous,
                                                 const Logic::Gameplay::GameRules::TimeExtension& extension)
{
    CheckCost(CheckType::Gems, previous.gems, PlayerFacade::Instance().GetHardCoins(), extension.Cost());
}

// The price depends on the item's rarity, so nothing is checked when the model id finds no item or
// the rarity has no price.
void CheckStateManager::CheckSellModel(const CheckingState& previous, const std::string& modelId)
{
    auto item = PlayerFacade::Instance().GetItemByModelId(modelId);
    if (!item)
        return;
    const auto price = PlayerFacade::Instance().GetItemSellPrice(item->Rarity());
    if (!price)
        return;
    // A sale adds its price: the cost is negative.
    CheckCost(CheckType::Coins, previous.coins, PlayerFacade::Instance().GetSoftCoins(), -*price);
}

// CheckEffectsResult has no case that lowers the inventory count, so the placed model is taken off
// beforehand. With 5 models and one AddModel effect, 5 - 1 + 1 = 5 are expected.
void CheckStateManager::CheckPlaceModel(const CheckingState& previous, const EffectList& effects)
{
    CheckingState expected = previous;
    expected.inventoryCount -= 1;
    CheckEffectsResult(expected, effects);
}

// The collected capsule is taken off the snapshot first, because the effects can only add
// capsules. With 3 filled ones and one AddCapsule effect, 3 are still expected.
void CheckStateManager::CheckCollectCapsule(const CheckingState& previous, const EffectList& effects)
{
    CheckingState expected = previous;
    expected.capsulesCount -= 1;
    CheckEffectsResult(expected, effects);
}

// Accelerating is expected to use up the capsule just as collecting does. Gems paid for it must be
// in the list as RemoveGems, or the gem comparison fails.
void CheckStateManager::CheckAccelerateCapsule(const CheckingState& previous, const EffectList& effects)
{
    CheckCollectCapsule(previous, effects);
}

// The stage state and the effects are checked separately, so one call can report several failures.
// An unknown stage id skips only the state part.
void CheckStateManager::CheckCompleteStage(const CheckingState& previous, const EffectList& effects,
                                           const std::string& stageId)
{
    if (auto stage = PlayerFacade::Instance().GetMapStage(stageId)) {
        const auto name = PlayerData::StageStateNames[static_cast<std::size_t>(stage->State)].first;
        CheckResult(CheckType::StageState, std::string(name), "Completed");
    }
    CheckEffectsResult(previous, effects);
}

// Replays the effects on a copy of the snapshot, then compares all five values with the live
// state. A value that no effect touches must therefore be unchanged, and an effect type without a
// case here counts as no change.
void CheckStateManager::CheckEffectsResult(const CheckingState& previous, const EffectList& effects)
{
    CheckingState expected = previous;
    for (const auto& effect : effects) {
        const Fx::IEffect* e = effect.get();
        if (!e)
            continue;
        // Coins and gems add up over the list: 100 coins with AddCoins 50 and RemoveCoins 20
        // expect 130. SetLevel instead carries the resulting xp, so the last one in the list wins.
        if (const auto* add = dynamic_cast<const Fx::AddCoins*>(e))
            expected.coins += add->Coins();
        else if (const auto* remove = dynamic_cast<const Fx::RemoveCoins*>(e))
            expected.coins -= remove->Coins();
        else if (const auto* gems = dynamic_cast<const Fx::AddGems*>(e))
            expected.gems += gems->Gems();
        else if (const auto* spent = dynamic_cast<const Fx::RemoveGems*>(e))
            expected.gems -= spent->Gems();
        else if (const auto* level = dynamic_cast<const Fx::SetLevel*>(e))
            expected.xp = level->Xp();
        else if (const auto* named = dynamic_cast<const Fx::Effect*>(e)) {
            // These effects are told apart by name alone, and each counts as exactly one model or
            // capsule.
            if (named->Name() == "AddModel")
                expected.inventoryCount += 1;
            else if (named->Name() == "AddCapsule")
                expected.capsulesCount += 1;
        }
    }
    const CheckingState now = CurrentState();
    CheckResult(CheckType::Coins, now.coins, expected.coins);
    CheckResult(CheckType::Gems, now.gems, expected.gems);
    CheckResult(CheckType::Xp, now.xp, expected.xp);
    CheckResult(CheckType::Models, now.inventoryCount, expected.inventoryCount);
    CheckResult(CheckType::Capsules, now.capsulesCount, expected.capsulesCount);
}

void CheckStateManager::CheckEffects(const CheckingState& previous, const EffectList& effects)
{
    CheckEffectsResult(previous, effects);
}

void CheckStateManager::CheckVoxelStock(int currentStock, int expectedStock)
{
    CheckResult(CheckType::Stock, currentStock, expectedStock);
}

void CheckStateManager::CheckRemainingTime(const Logic::Gameplay::GameplayData& gameplayData)
{
    // Elapsed time is rounded down to whole seconds before the subtraction, so a limit of 90 with
    // 60.4 elapsed leaves 90 - 60 = 30.
    const int current =
        static_cast<int>(gameplayData.TimeLimit - std::floor(static_cast<double>(gameplayData.ElapsedTime)));
    // After an extension the time left should equal the extension itself, 30 in that example if it
    // grants 30 seconds. Without one, zero is expected.
    const int expected = gameplayData.Extension ? static_cast<int>(gameplayData.Extension->Time().TotalSeconds()) : 0;
    CheckResult(CheckType::Time, current, expected);
}

void CheckStateManager::CheckResult(CheckType type, int current, int expected)
{
    CheckResult(type, std::to_string(current), std::to_string(expected));
}

// The other overload turns its numbers into text and ends here too. On a mismatch the order is
// log, input off, popup.
void CheckStateManager::CheckResult(CheckType type, const std::string& current, const std::string& expected)
{
    // Only debug builds go further; elsewhere the callers still do their reads and sums, but the
    // result is dropped.
    if (!Engine::Application::isDebugBuild())
        return;
    if (current == expected) {
        Engine::Debug::Log(Engine::Format("Check {0} result OK", CheckTypeName(type)));
        return;
    }
    Engine::Debug::LogError(
        Engine::Format("Check {0} result Fail: got {1} - expected {2}", CheckTypeName(type), current, expected));
    // A standard exception from the task is logged and swallowed, so that the popup below still
    // appears.
    try {
        Corvane::Tasks::TaskConfiguredManager::Instance().Execute("SetInputEnabled", {{"enable", false}}, "");
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Input could not be switched off: ") + e.what());
    }
    ShowErrorPopup(type, current, expected);
}

void CheckStateManager::ShowErrorPopup(CheckType type, const std::string& current, const std::string& expected)
{
    Corvane::Localization::LabelValues values;
    values["current"] = current;
    values["expected"] = expected;
    values["checkType"] = CheckTypeName(type);
    // The null callback means that nothing here reacts when the popup closes.
    UI::MessagePopup::Show("ERROR", "CHECK_STATE_FAIL", values, nullptr);
}

} // namespace Game::Logic
