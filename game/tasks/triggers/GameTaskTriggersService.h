#pragma once
// The game's trigger service: run counts live in the player's server-kept preferences.
#include <string>

#include "tasks/engine/triggers/TaskTriggersService.h"

namespace Game::TaskTiggers {

class GameTaskTriggersService : public Corvane::TaskTriggers::TaskTriggersService
{
public:
    // Becomes the engine's trigger service instance once it is shared (see Create).
    GameTaskTriggersService() = default;
    // A new service installed as the engine's instance.
    static std::shared_ptr<GameTaskTriggersService> Create();

    // The player preference as an integer; the default when missing or not a number.
    int GetInt(const std::string& key, int defaultValue) override;
    // Through the command facade: the local model changes at once and the server is told.
    void SetInt(const std::string& key, int value) override;
};

} // namespace Game::TaskTiggers
