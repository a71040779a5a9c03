/*
 * Plugs the server client into modules that know only their own interfaces or function hooks.
 * Install() sets four hooks: the blueprints source, the blueprint preloader, the player's services
 * and the current challenge services. Requests that need the commands manager look it up on each
 * call, so Install() itself does not need one to exist. When none is found, the blueprint and
 * challenge requests report "exception" through their failure callback, if one was given.
 */
#include "server/commands/ServerClientSetup.h"

#include "player/blueprints/BlueprintsManager.h"
#include "player/challenges/ChallengeServices.h"
#include "player/model/Player.h"
#include "server/commands/ClientServices.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/IBlueprintPreloader.h"
#include "server/commands/ServerPlayerServices.h"

namespace Game::Api::Commands {

namespace {
// Blueprints through the commands manager.
class CommandsBlueprintsSource : public Blueprints::IBlueprintsSource
{
public:
    // onSuccess is called without a check when the answer arrives, so callers must pass a real
    // function; onFail may be empty.
    void GetBlueprint(const std::string& id, std::function<void(const Blueprints::BlueprintPtr&)> onSuccess,
                      Blueprints::FailCallback onFail) override
    {
        // Commands() has already reported a missing manager by the time it returns null, so there
        // is no else branch here; adding one would report the failure twice.
        if (auto* commands = Commands(onFail))
            commands->GetBlueprint(
                id, [onSuccess](const BlueprintPtr& b) { onSuccess(b); }, Forward(onFail));
    }
    void GetBlueprints(const std::vector<std::string>& ids,
                       std::function<void(const std::vector<Blueprints::BlueprintPtr>&)> onSuccess,
                       Blueprints::FailCallback onFail) override
    {
        if (auto* commands = Commands(onFail))
            commands->GetBlueprints(
                ids, [onSuccess](const BlueprintList& list) { onSuccess(list); }, Forward(onFail));
    }

private:
    // The commands manager, or none after failing the request.
    static CommandsManager* Commands(const Blueprints::FailCallback& onFail)
    {
        auto* commands = CommandsManager::Instance();
        if (!commands && onFail)
            onFail("exception", "No commands manager");
        return commands;
    }
    static std::function<void(const std::string&, const std::string&)> Forward(Blueprints::FailCallback onFail)
    {
        // Holds its own copy of onFail, because the answer may come after the caller's function
        // object is gone. The wrapper is itself never empty, so the empty case is handled inside
        // it.
        return [onFail](const std::string& c, const std::string& m) {
            if (onFail)
                onFail(c, m);
        };
    }
};
} // namespace

void ServerClientSetup::Install()
{
    Blueprints::BlueprintsManager::SetSource(std::make_shared<CommandsBlueprintsSource>());
    BlueprintPreloader() = [](const std::string& id, int version) {
        // A preload is only a hint: without a blueprints manager it is dropped, and nobody is
        // told.
        if (Blueprints::BlueprintsManager::IsAvailable())
            if (auto* manager = Blueprints::BlueprintsManager::Instance())
                manager->GetBlueprintDefinition(id, version);
    };
    // The services object is handed over with both of its function members unset, so
    // CheckTriggers() and SetInitialUserProperties() do nothing until they are assigned.
    PlayerData::Player::Instance().SetServices(std::make_shared<ServerPlayerServices>());
    // Bound by reference so that the assignments below land in the object Current() returns and
    // not in a copy.
    auto& challenges = GameData::ChallengeServices::Current();
    challenges.CompleteStage = [](const std::string& stageId, std::function<void(const EffectList&)> onSuccess,
                                  GameData::ChallengeServices::Fail onFail) {
        if (auto* commands = CommandsManager::Instance())
            commands->CompleteStage(stageId, onSuccess, onFail);
        else if (onFail)
            onFail("exception", "No commands manager");
    };
    challenges.CompleteChallenge = [](bool win, int seconds, std::function<void(const EffectList&)> onSuccess,
                                      GameData::ChallengeServices::Fail onFail) {
        if (auto* commands = CommandsManager::Instance())
            commands->CompleteChallenge(win, seconds, onSuccess, onFail);
        else if (onFail)
            onFail("exception", "No commands manager");
    };
    challenges.SetWaitBlockerVisibility = [](bool visible) { ClientServices::SetWaitBlockerVisibility(visible); };
}

} // namespace Game::Api::Commands
