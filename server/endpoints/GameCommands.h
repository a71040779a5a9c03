/*
 * Models each server call of the game as a command object holding the ids or values it needs.
 * Commands that put a bare id in the path inherit CreateRequest from IdCommandVoid or
 * IdEffectsCommand and supply only Path and Args. Those that change the player's world override
 * Validate to refuse a bad call and PreProcess to apply the change locally, and PreProcess must
 * only run after Validate has accepted. Reading commands override MapResponse instead, and
 * GetPlayerStateCommand passes its result on to the facade in PostProcess.
 */
#pragma once
// Player state, world, inventory, capsule, blueprint and challenge commands.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/TimeExtension.h"
#include "player/model/PlayerState.h"
#include "server/commands/Command.h"

namespace Game::Api::Commands {

using PlayerStatePtr = std::shared_ptr<States::PlayerState>;
using BlueprintPtr = std::shared_ptr<GameData::BlueprintDefinition>;
using BlueprintList = std::vector<BlueprintPtr>;
using ChallengePtr = std::shared_ptr<GameData::ChallengeDefinition>;

// Takes no arguments, since the url placeholders name the user. The state that MapResponse reads
// reaches the player facade in PostProcess.
class GetPlayerStateCommand : public Command<PlayerStatePtr>
{
public:
    std::string ToString() const override { return "GetPlayerStateCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    // A document that cannot be read is handled like a server error: the reload popup, then a restart.
    PlayerStatePtr MapResponse(const Json& response) override;
    void PostProcess(PlayerStatePtr& data) override;
};

// A PUT with the empty JSON object to a path with one or two ids.
class IdCommandVoid : public CommandVoid
{
public:
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

protected:
    // The url template: {0} and {1} are filled from Args, while {userId} and {accessToken} are not
    // part of that list.
    virtual std::string Path() const = 0;
    // The order must match the numbers in Path, because the ids are placed by position.
    virtual std::vector<std::string> Args() const = 0;
};

// Sends the same PUT as IdCommandVoid, but for calls that answer with effects such as prizes. The
// two bases share no code, so a change to one CreateRequest does not reach the other.
class IdEffectsCommand : public EffectsCommand<>
{
public:
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

protected:
    virtual std::string Path() const = 0;
    virtual std::vector<std::string> Args() const = 0;
};

// Opens an island that is known, still deactivated and not locked. No cost is checked or deducted
// in this command.
class ActivateIslandCommand : public IdCommandVoid
{
public:
    explicit ActivateIslandCommand(std::string islandId) : islandId(std::move(islandId)) {}
    std::string ToString() const override { return "ActivateIslandCommand"; }
    bool WaitForResponse() const override { return false; }
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/islands/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {islandId}; }
    std::string islandId;
};

class ActivateStageCommand : public IdCommandVoid
{
public:
    explicit ActivateStageCommand(std::string stageId) : stageId(std::move(stageId)) {}
    std::string ToString() const override { return "ActivateStageCommand"; }
    bool WaitForResponse() const override { return false; }
    // Refuses an unknown, already active, locked or unaffordable stage.
    ValidationPtr Validate() override;
    // Activates the stage and deducts its ActivationCost in coins; the stage must have passed
    // Validate.
    void PreProcess() override;
    // A subclass can replace the payment rule alone and keep the other checks of Validate.
    // PreProcess still deducts ActivationCost in coins unless it is overridden too.
    virtual bool ValidatePayment(const PlayerData::Stage& stage) const;

protected:
    std::string Path() const override { return "users/{userId}/stages/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {stageId}; }
    std::string stageId;
};

// Buys a spot with coins. The tests run in the order unknown, wrong state, locked, too few coins,
// and the first that fails gives the cause.
class ActivateSpotCommand : public IdCommandVoid
{
public:
    explicit ActivateSpotCommand(std::string spotId) : spotId(std::move(spotId)) {}
    std::string ToString() const override { return "ActivateSpotCommand"; }
    bool WaitForResponse() const override { return false; }
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/spots/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {spotId}; }
    std::string spotId;
};

// Marks the stage complete locally in PreProcess. Validate tests only that the stage exists, not
// its state.
class CompleteStageCommand : public IdEffectsCommand
{
public:
    explicit CompleteStageCommand(std::string stageId) : stageId(std::move(stageId)) {}
    std::string ToString() const override { return "CompleteStageCommand"; }
    // An unknown stage is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/stages/{0}/complete?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {stageId}; }
    std::string stageId;
};

// Moves one unit of a model from the inventory to a spot on the map. PreProcess makes both local
// changes, so the model and the spot must both have been found by Validate.
class PlaceModelCommand : public IdEffectsCommand
{
public:
    PlaceModelCommand(std::string modelId, std::string spotId) : modelId(std::move(modelId)), spotId(std::move(spotId))
    {}
    std::string ToString() const override { return "PlaceModelCommand"; }
    // An unknown spot, or a model the inventory holds no unit of, is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/inventory/{0}/place/{1}?access_token={accessToken}"; }
    // Model first, spot second: "m1" and "s2" give inventory/m1/place/s2. Swapping them would
    // still compile, as both are strings.
    std::vector<std::string> Args() const override { return {modelId, spotId}; }
    std::string modelId;
    std::string spotId;
};

// Trades one unit of a model for coins. The price is looked up by the item's rarity and is not
// sent, as the request carries only the model id.
class SellModelCommand : public IdCommandVoid
{
public:
    explicit SellModelCommand(std::string modelId) : modelId(std::move(modelId)) {}
    std::string ToString() const override { return "SellModelCommand"; }
    bool WaitForResponse() const override { return false; }
    // A model the inventory holds no unit of, or one without a sell price, is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/inventory/{0}/sell?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {modelId}; }
    std::string modelId;
};

// Starts a capsule that is still inactive; another status is refused with InvalidCapsuleState and
// an unknown id with NotAllowed.
class ActivateCapsuleCommand : public IdCommandVoid
{
public:
    explicit ActivateCapsuleCommand(std::string capsuleId) : capsuleId(std::move(capsuleId)) {}
    std::string ToString() const override { return "ActivateCapsuleCommand"; }
    bool WaitForResponse() const override { return false; }
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/capsules/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {capsuleId}; }
    std::string capsuleId;
};

// Finishes a capsule early for gems. Validate refuses an unknown capsule itself and leaves the
// status and balance checks to GetPlayerValidations.
class AccelerateCapsuleCommand : public IdEffectsCommand
{
public:
    explicit AccelerateCapsuleCommand(std::string capsuleId) : capsuleId(std::move(capsuleId)) {}
    std::string ToString() const override { return "AccelerateCapsuleCommand"; }
    ValidationPtr Validate() override;
    void PreProcess() override;
    // An empty result means no objection. A subclass may override the check, but Validate acts
    // only on InvalidCapsuleState and NotEnoughGems, so another cause returned here would not stop
    // the command.
    virtual std::optional<RejectCause> GetPlayerValidations(const PlayerData::CapsuleSlot& capsule) const;

protected:
    std::string Path() const override { return "users/{userId}/capsules/{0}/accelerate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {capsuleId}; }
    std::string capsuleId;
};

// Collects the capsule locally in PreProcess, while the answer brings its effects.
class CollectCapsuleCommand : public IdEffectsCommand
{
public:
    explicit CollectCapsuleCommand(std::string capsuleId) : capsuleId(std::move(capsuleId)) {}
    std::string ToString() const override { return "CollectCapsuleCommand"; }
    bool WaitForResponse() const override { return false; }
    // An unknown capsule is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/capsules/{0}/collect?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {capsuleId}; }
    std::string capsuleId;
};

// Fetches one blueprint by its id; the id is an argument of the url and there is no body.
class GetBlueprintCommand : public Command<BlueprintPtr>
{
public:
    explicit GetBlueprintCommand(std::string blueprintId) : blueprintId(std::move(blueprintId)) {}
    std::string ToString() const override { return "GetBlueprintCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    BlueprintPtr MapResponse(const Json& response) override;

private:
    std::string blueprintId;
};

// Fetches several blueprints in one call, with the ids as repeated query parameters. The result
// may be empty, and its length is not compared with the number of ids.
class GetBlueprintsCommand : public Command<BlueprintList>
{
public:
    explicit GetBlueprintsCommand(std::vector<std::string> blueprintsIds) : blueprintsIds(std::move(blueprintsIds)) {}
    std::string ToString() const override { return "GetBlueprintsCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    BlueprintList MapResponse(const Json& response) override;
    // Gives the address CreateRequest uses, with the ids in the order they were passed, duplicates
    // included.
    std::string Url() const;

private:
    std::vector<std::string> blueprintsIds;
};

// Asks for the player's challenge without naming a model, unlike GetCustomChallengeCommand, and
// reads the answer as a random challenge.
class GetRandomChallengeCommand : public Command<ChallengePtr>
{
public:
    std::string ToString() const override { return "GetRandomChallengeCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    ChallengePtr MapResponse(const Json& response) override;
};

class CompleteChallengeCommand : public EffectsCommand<>
{
public:
    CompleteChallengeCommand(bool success, int seconds) : success(success), seconds(seconds) {}
    std::string ToString() const override { return "CompleteChallengeCommand"; }
    // Depends on the instance: a win answers true, a loss false.
    bool WaitForResponse() const override { return success; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    // Leaves the effects as they are and only asks the facade to check the player state.
    void PostProcess(EffectList& data) override;

private:
    bool success;
    int seconds;
};

// Validate must run before PreProcess, which takes the cost from the player's gems without testing
// the extension or the balance again.
class ExtendChallengeTimeCommand : public CommandVoid
{
public:
    explicit ExtendChallengeTimeCommand(std::optional<Logic::Gameplay::GameRules::TimeExtension> extension)
        : extension(std::move(extension))
    {}
    std::string ToString() const override { return "ExtendChallengeTimeCommand"; }
    bool WaitForResponse() const override { return false; }
    ValidationPtr Validate() override;
    void PreProcess() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    // Holds the cost that is checked and deducted; it is not written into the request, whose body
    // is an empty object.
    std::optional<Logic::Gameplay::GameRules::TimeExtension> extension;
};

} // namespace Game::Api::Commands
