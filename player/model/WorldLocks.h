#pragma once
// The lock test that islands and stages share.
#include <string>
#include <vector>

namespace Game::PlayerData::WorldLocks {

// The player's level reaches the required one.
bool HasRequiredLevel(int requiredLevel);
// Every required stage exists and is Completed.
bool HasRequiredStages(const std::vector<std::string>& requiredStagesIds);
// Locked while still deactivated with a requirement unmet; never when locks are ignored.
bool IsLocked(bool deactivated, int requiredLevel, const std::vector<std::string>& requiredStagesIds);

} // namespace Game::PlayerData::WorldLocks
