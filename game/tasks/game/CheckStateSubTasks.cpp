/*
 * Checks that compare the player's capsules, coins, map and level with values given by a script,
 * plus two steps that read such values out. A check's CheckState builds an expected and a current
 * text, hands them to Keep for the report, and returns the verdict. Numeric tests are mostly
 * optional and are joined with "and", so one mismatch fails the check. Update must clear the kept
 * texts before the base class starts evaluating, or a new run would report the previous one.
 */
#include "game/tasks/game/CheckStateSubTasks.h"

#include <climits>

#include "engine/core/Format.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/EnumNames.h"
#include "player/model/Stage.h"

namespace Game::Tasks::CheckState {

using Corvane::Tasks::Value;
using Facades::PlayerFacade;

namespace {
std::string Text(const std::optional<int>& v)
{
    return v ? std::to_string(*v) : std::string();
}
// A test that is given and 0 or more.
bool Given(const std::optional<int>& v)
{
    return v && *v >= 0;
}
// Removes every occurrence, searching again from the start after each cut. The part must not be
// empty: an empty one is found at position 0 each time and the loop would not end.
std::string Without(std::string text, const std::string& part)
{
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
    return text;
}
// Uses the enum value as an index, so the name table has to list the states in enum order,
// starting from 0.
std::string StateName(PlayerData::StageState state)
{
    return std::string(PlayerData::StageStateNames[static_cast<std::size_t>(state)].first);
}
} // namespace

void GameCheckStateSubTask::Bind(Engine::Reflect::ClassBuilder<GameCheckStateSubTask>& b)
{
    Corvane::Tasks::SubTaskTypes::BindLeaf<Corvane::Tasks::AbstractMelkoCheckStateSubTask>(b);
}

// This is a plain function that returns the base's coroutine, not a coroutine itself. The resets
// therefore happen at the call, before the first evaluation can run.
Engine::Routine GameCheckStateSubTask::Update()
{
    built_ = false;
    current_.clear();
    expected_.clear();
    return AbstractMelkoCheckStateSubTask::Update();
}

void GameCheckStateSubTask::Keep(std::string expected, std::string current)
{
    // CheckState may run repeatedly while a check is retried; only the first pair of texts gets
    // past this test until Update lowers the flag.
    if (built_)
        return;
    built_ = true;
    expected_ = std::move(expected);
    current_ = std::move(current);
}

// A parameter that is absent and one that cannot be read as an int look the same to the caller:
// the exception is swallowed and the test counts as not given.
std::optional<int> GameCheckStateSubTask::WholeNumber(const std::string& name) const
{
    if (!HasParameterValue(name))
        return std::nullopt;
    try {
        return GetParameterValue<int>(name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string CheckCapsuleStateSubTask::CheckTaskName() const
{
    return "CheckCapsules";
}

bool CheckCapsuleStateSubTask::CheckState()
{
    const auto inactive = WholeNumber("inactive");
    const auto active = WholeNumber("active");
    const auto completed = WholeNumber("completed");
    // A count of -1 switches its test off, so it is blanked in the report: with -1, 2 and nothing
    // given, the text reads "inactive: ", "active: 2" and "completed: " joined by dashes.
    std::string expected = Without(
        Engine::Format("inactive: {0} - active: {1} - completed: {2}", Text(inactive), Text(active), Text(completed)),
        "-1");
    // The indexes stand for inactive, active and completed, in that order. Empty slots and other
    // statuses are counted nowhere.
    int counts[3] = {0, 0, 0};
    for (const auto& [slot, capsule] : PlayerFacade::Instance().GetCapsules()) {
        if (!capsule)
            continue;
        switch (capsule->Status()) {
        case PlayerData::CapsuleSlotStatus::INACTIVE:
            ++counts[0];
            break;
        case PlayerData::CapsuleSlotStatus::ACTIVE:
            ++counts[1];
            break;
        case PlayerData::CapsuleSlotStatus::COMPLETED:
            ++counts[2];
            break;
        default:
            break;
        }
    }
    Keep(expected, Engine::Format("inactive: {0} - active: {1} - completed: {2}", counts[0], counts[1], counts[2]));
    // A test that is absent or negative passes by itself. With only active given as 2, the result
    // depends on counts[1] alone, while a given 0 does demand that no capsule has that status.
    return (!Given(inactive) || *inactive == counts[0]) && (!Given(active) || *active == counts[1]) &&
           (!Given(completed) || *completed == counts[2]);
}

std::string CheckCurrencySubTask::CheckTaskName() const
{
    return "CheckCurrency";
}

bool CheckCurrencySubTask::CheckState()
{
    const auto sc = WholeNumber("sc");
    const auto minSc = WholeNumber("minSc");
    const auto maxSc = WholeNumber("maxSc");
    const auto hc = WholeNumber("hc");
    std::string expected =
        Engine::Format("sc: {0} - hc: {1} - minSc: {2} - maxSc: {3}", Text(sc), Text(hc), Text(minSc), Text(maxSc));
    const int coins = PlayerFacade::Instance().GetSoftCoins();
    const int gems = PlayerFacade::Instance().GetHardCoins();
    bool ok = true;
    if (Given(sc))
        ok = ok && coins == *sc;
    if (Given(hc))
        ok = ok && gems == *hc;
    // Both bounds are inclusive: with minSc 100 and maxSc 200, balances of 100 and 200 pass and
    // 201 fails. They apply together with an exact sc if that is given too.
    if (Given(minSc))
        ok = ok && coins >= *minSc;
    if (Given(maxSc))
        ok = ok && coins <= *maxSc;
    Keep(expected, Engine::Format("sc: {0} - hc: {1}", coins, gems));
    return ok;
}

std::string CheckMapSubTask::CheckTaskName() const
{
    return "CheckMap";
}

bool CheckMapSubTask::CheckState()
{
    const std::string stageId = TryGetParameterValue<std::string>("stageId", "");
    const std::string stageState = TryGetParameterValue<std::string>("stageState", "");
    std::string expected = Engine::Format("stage: {0} - state: {1}", stageId, stageState);
    // With no stage id or no state there is nothing to compare, so the check passes without
    // looking at the map.
    if (stageId.empty() || stageState.empty()) {
        Keep(expected, std::string());
        return true;
    }
    auto stage = PlayerFacade::Instance().GetMapStage(stageId);
    // An unknown stage fails the check, and the report shows the requested id with a blank state.
    if (!stage) {
        Keep(expected, Engine::Format("stage: {0} - state: {1}", stageId, std::string()));
        return false;
    }
    Keep(expected, Engine::Format("stage: {0} - state: {1}", stage->Id, StateName(stage->State)));
    return PlayerData::EqualsIgnoreCase(StateName(stage->State), stageState);
}

std::string CheckUserLevelSubTask::CheckTaskName() const
{
    return "CheckUserLevel";
}

bool CheckUserLevelSubTask::CheckState()
{
    const int xp = WholeNumber("xp").value_or(0);
    const int minXp = WholeNumber("minXp").value_or(0);
    const int maxXp = WholeNumber("maxXp").value_or(INT_MAX);
    const auto level = WholeNumber("level");
    std::string expected =
        Engine::Format("level: {0}  - xp: {1} - minXp: {2} - maxXp: {3}", Text(level), xp, minXp, maxXp);
    const int experience = PlayerFacade::Instance().GetUserXp();
    const int userLevel = PlayerFacade::Instance().GetUserLevel();
    Keep(expected, Engine::Format("xp: {0} - level: {1}", experience, userLevel));
    // The lower bound is inclusive and the upper one exclusive, unlike the coin bounds: with minXp
    // 100 and maxXp 200, 100 passes and 200 does not.
    bool ok = minXp <= experience && experience < maxXp;
    if (xp >= 0)
        ok = ok && experience == xp;
    // A level of 0 counts as not given here, whereas the capsule and currency tests treat 0 as a
    // real expectation.
    if (level && *level > 0)
        ok = ok && userLevel == *level;
    return ok;
}

Engine::Routine GetCurrencyStateSubTask::Update()
{
    // The parameter serves as the output slot: a balance is written only if the script declared a
    // value under that name.
    if (HasParameterValue("sc"))
        TrySetParameterValue("sc", Value(PlayerFacade::Instance().GetSoftCoins()));
    if (HasParameterValue("hc"))
        TrySetParameterValue("hc", Value(PlayerFacade::Instance().GetHardCoins()));
    co_yield nullptr;
}

Engine::Routine GetStageCostSubTask::Update()
{
    const std::string stageId = GetParameterValue<std::string>("stageId");
    auto stage = PlayerFacade::Instance().GetMapStage(stageId);
    // An unknown stage leaves scCost untouched, so a value preset by the script survives.
    if (stage && HasParameterValue("scCost"))
        TrySetParameterValue("scCost", Value(stage->ActivationCost));
    co_yield nullptr;
}

} // namespace Game::Tasks::CheckState
