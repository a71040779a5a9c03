/*
 * Compares the user's level and the states of the required stages, read afresh through
 * PlayerFacade, with what an island or stage demands.
 */
#include "player/model/WorldLocks.h"

#include <algorithm>

#include "player/facades/PlayerFacade.h"
#include "player/model/Stage.h"
#include "player/settings/GameSettings.h"

namespace Game::PlayerData::WorldLocks {

bool HasRequiredLevel(int requiredLevel)
{
    return Facades::PlayerFacade().GetUserLevel() >= requiredLevel;
}

bool HasRequiredStages(const std::vector<std::string>& requiredStagesIds)
{
    Facades::PlayerFacade facade;
    // An empty list yields true; an id for which GetMapStage returns null counts as unmet.
    return std::all_of(requiredStagesIds.begin(), requiredStagesIds.end(), [&](const std::string& id) {
        auto stage = facade.GetMapStage(id);
        return stage != nullptr && stage->State == StageState::Completed;
    });
}

bool IsLocked(bool deactivated, int requiredLevel, const std::vector<std::string>& requiredStagesIds)
{
    if (Settings::GameSettings::DebugIgnoreLocks() || !deactivated)
        return false;
    // At level 4 with a required level of 5 the result is true and the stages are not looked up.
    return !HasRequiredLevel(requiredLevel) || !HasRequiredStages(requiredStagesIds);
}

} // namespace Game::PlayerData::WorldLocks
