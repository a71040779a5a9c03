/*
 * Chooses a rule class by the "id" text and hands "properties" to that class's Create. The
 * disabling rules ignore the properties; the time rules are given them to read. Callers have to
 * expect null for an id that matches nothing.
 */
#include "player/challenges/GameRule.h"

#include "engine/log/Debug.h"
#include "player/challenges/DisableBombRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "player/challenges/TimeLimitResetRule.h"
#include "player/challenges/TimeLimitRule.h"

namespace Game::GameData {

using namespace Logic::Gameplay::GameRules;
using PlayerData::JsonReader;

std::shared_ptr<IGameRule> GameRule::CreateRule(const PlayerData::Json* ruleData)
{
    const PlayerData::Json* id = JsonReader::Child(ruleData, "id");
    const PlayerData::Json* properties = JsonReader::Object(ruleData, "properties");
    // The type test comes first because get_ref throws when the value is not a string.
    if (id != nullptr && id->is_string()) {
        const std::string& name = id->get_ref<const std::string&>();
        if (name == TIME_TRIAL)
            return TimeLimitRule::Create(properties);
        if (name == TIME_TRIAL_RESET)
            return TimeLimitResetRule::Create(properties);
        if (name == DISABLE_CANCEL)
            return DisableCancelRule::Create(properties);
        if (name == DISABLE_BOMB)
            return DisableBombRule::Create(properties);
        if (name == DISABLE_DELETE)
            return DisableDeleteVoxelRule::Create(properties);
    }
    // Reached for a missing id, one that is not text, and an unknown name alike.
    Engine::Debug::LogError("Invalid rule data");
    return nullptr;
}

} // namespace Game::GameData
