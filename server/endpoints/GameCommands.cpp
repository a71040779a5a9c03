/*
 * Implements the checks, local changes, requests and answer readers of the game commands. In a
 * command that changes the world, Validate looks an object up in the player facade and names a
 * cause of refusal, and PreProcess looks it up again and changes it. The second lookup is not
 * tested for null, so PreProcess depends on Validate having accepted the command. The reading
 * commands skip both steps and turn the JSON answer into an object for the caller.
 */
#include "server/endpoints/GameCommands.h"

#include "engine/log/Debug.h"
#include "engine/net/WebRequest.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Island.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "server/commands/ClientServices.h"

namespace Game::Api::Commands {

using PlayerData::CapsuleSlotStatus;
using Utils::Http::HttpRequestFactory;

namespace {
JsonObject Empty()
{
    return JsonObject::object();
}
} // namespace

std::shared_ptr<Utils::Http::IHttpRequest> GetPlayerStateCommand::CreateRequest()
{
    return HttpRequestFactory::Get(GetUrl("users/{userId}/state?access_token={accessToken}"));
}

PlayerStatePtr GetPlayerStateCommand::MapResponse(const Json& response)
{
    try {
        return std::make_shared<States::PlayerState>(States::PlayerState::FromDocument(response));
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Unreadable player state: ") + e.what());
        // The popup result is ignored, so the app restarts whichever way the popup reports back.
        ClientServices::ShowMessage("ERROR", "ERROR_RELOAD", [](PopupResult) { ClientServices::RestartApp(); });
        // Rethrown so that no missing state is returned; PostProcess dereferences the pointer
        // without a test.
        throw;
    }
}

void GetPlayerStateCommand::PostProcess(PlayerStatePtr& data)
{
    playerFacade.InitializePlayerState(*data);
}

std::shared_ptr<Utils::Http::IHttpRequest> IdCommandVoid::CreateRequest()
{
    JsonObject body = Empty();
    // The subclass supplies the path and its ids; Args()[0] fills {0} and Args()[1] fills {1}.
    return HttpRequestFactory::Put(GetUrl(Path(), Args()), &body);
}

std::shared_ptr<Utils::Http::IHttpRequest> IdEffectsCommand::CreateRequest()
{
    JsonObject body = Empty();
    return HttpRequestFactory::Put(GetUrl(Path(), Args()), &body);
}

ValidationPtr ActivateIslandCommand::Validate()
{
    // The order of the tests decides the reported cause: an island that is both locked and no
    // longer deactivated gives InvalidState, not IslandLocked.
    auto island = playerFacade.GetMapIsland(islandId);
    if (!island)
        return Reject(RejectCause::NotAllowed);
    if (island->State != PlayerData::IslandState::Deactivated)
        return Reject(RejectCause::InvalidState);
    if (island->IsLocked())
        return Reject(RejectCause::IslandLocked);
    return Validation::Ok();
}

void ActivateIslandCommand::PreProcess()
{
    playerFacade.GetMapIsland(islandId)->Activate();
}

bool ActivateStageCommand::ValidatePayment(const PlayerData::Stage& stage) const
{
    // A balance equal to the cost is enough: 100 coins pay for a stage costing 100, 99 do not.
    return playerFacade.GetSoftCoins() >= stage.ActivationCost;
}

ValidationPtr ActivateStageCommand::Validate()
{
    auto stage = playerFacade.GetMapStage(stageId);
    if (!stage)
        return Reject(RejectCause::NotAllowed);
    // An active or completed stage is not bought again.
    if (stage->State != PlayerData::StageState::Deactivated)
        return Reject(RejectCause::InvalidState);
    // The lock is tested before the price, so a player short of coins sees StageLocked on a locked
    // stage.
    if (stage->IsLocked())
        return Reject(RejectCause::StageLocked);
    if (!ValidatePayment(*stage))
        return Reject(RejectCause::NotEnoughCoins);
    return Validation::Ok();
}

void ActivateStageCommand::PreProcess()
{
    auto stage = playerFacade.GetMapStage(stageId);
    stage->Activate();
    // The cost is passed negated: a stage costing 150 changes the coins by -150.
    playerFacade.UpdateCoins(-stage->ActivationCost);
}

ValidationPtr ActivateSpotCommand::Validate()
{
    auto spot = playerFacade.GetMapSpot(spotId);
    if (!spot)
        return Reject(RejectCause::NotAllowed);
    if (spot->State != PlayerData::SpotState::Deactivated)
        return Reject(RejectCause::InvalidState);
    if (spot->IsLocked())
        return Reject(RejectCause::SpotLocked);
    // Follows the same rule as a stage: only a balance below the cost is refused, an equal one
    // passes.
    if (playerFacade.GetSoftCoins() < spot->ActivationCost)
        return Reject(RejectCause::NotEnoughCoins);
    return Validation::Ok();
}

void ActivateSpotCommand::PreProcess()
{
    auto spot = playerFacade.GetMapSpot(spotId);
    spot->Activate();
    playerFacade.UpdateCoins(-spot->ActivationCost);
}

ValidationPtr CompleteStageCommand::Validate()
{
    return playerFacade.GetMapStage(stageId) ? Validation::Ok() : Reject(RejectCause::NotAllowed);
}

void CompleteStageCommand::PreProcess()
{
    playerFacade.GetMapStage(stageId)->Complete();
}

ValidationPtr PlaceModelCommand::Validate()
{
    auto item = playerFacade.GetItemByModelId(modelId);
    // An item can be known with no unit left, so its quantity is tested as well as the lookup. The
    // null test must come first, as Quantity is read through the pointer.
    if (!item || item->Quantity() <= 0 || !playerFacade.GetMapSpot(spotId))
        return Reject(RejectCause::NotAllowed);
    return Validation::Ok();
}

void PlaceModelCommand::PreProcess()
{
    // Fetched before the unit is removed, because the spot still needs the item afterwards.
    auto item = playerFacade.GetItemByModelId(modelId);
    playerFacade.RemoveItem(item);
    playerFacade.GetMapSpot(spotId)->PlaceItem(item);
}

ValidationPtr SellModelCommand::Validate()
{
    auto item = playerFacade.GetItemByModelId(modelId);
    // The price is an optional, so this refuses a rarity that has no price, while a price of zero
    // passes.
    if (!item || item->Quantity() <= 0 || !playerFacade.GetItemSellPrice(item->Rarity()))
        return Reject(RejectCause::NotAllowed);
    return Validation::Ok();
}

void SellModelCommand::PreProcess()
{
    // The item is looked up before its unit is removed; the price follows its rarity.
    auto item = playerFacade.GetItemByModelId(modelId);
    playerFacade.RemoveItem(item);
    // Validate has already refused a missing price; should the lookup come back empty here, zero
    // coins are added instead of reading an empty optional.
    playerFacade.UpdateCoins(playerFacade.GetItemSellPrice(item->Rarity()).value_or(0));
}

ValidationPtr ActivateCapsuleCommand::Validate()
{
    auto capsule = playerFacade.GetCapsule(capsuleId);
    if (!capsule)
        return Reject(RejectCause::NotAllowed);
    // Only an inactive capsule can be started, so a second activation of a capsule that has left
    // that status is refused.
    if (capsule->Status() != CapsuleSlotStatus::INACTIVE)
        return Reject(RejectCause::InvalidCapsuleState);
    return Validation::Ok();
}

void ActivateCapsuleCommand::PreProcess()
{
    // executionTime is inherited from the command base, so the activation is tied to the command's
    // time and not to a clock read here.
    playerFacade.GetCapsule(capsuleId)->Activate(executionTime);
}

std::optional<RejectCause> AccelerateCapsuleCommand::GetPlayerValidations(const PlayerData::CapsuleSlot& capsule) const
{
    // The rule itself lives in PlayerCapsules; this method adds the player's current balance and
    // passes the result on.
    return PlayerData::PlayerCapsules::ValidateCapsuleAcceleration(&capsule, playerFacade.GetHardCoins());
}

ValidationPtr AccelerateCapsuleCommand::Validate()
{
    auto capsule = playerFacade.GetCapsule(capsuleId);
    if (!capsule)
        return Reject(RejectCause::NotAllowed);
    auto cause = GetPlayerValidations(*capsule);
    // Only these two causes stop the command; a different cause is let through. An empty optional
    // compares unequal to both, so having no cause needs no separate test.
    if (cause == RejectCause::InvalidCapsuleState || cause == RejectCause::NotEnoughGems)
        return Reject(*cause);
    return Validation::Ok();
}

void AccelerateCapsuleCommand::PreProcess()
{
    playerFacade.GetCapsule(capsuleId)->Accelerate();
}

ValidationPtr CollectCapsuleCommand::Validate()
{
    // The lookup alone decides here; the capsule's status is not consulted.
    return playerFacade.GetCapsule(capsuleId) ? Validation::Ok() : Reject(RejectCause::NotAllowed);
}

void CollectCapsuleCommand::PreProcess()
{
    playerFacade.GetCapsule(capsuleId)->Collect();
}

std::shared_ptr<Utils::Http::IHttpRequest> GetBlueprintCommand::CreateRequest()
{
    // Unlike the player commands, this path has no {userId} or {accessToken} placeholder.
    return HttpRequestFactory::Get(GetUrl("blueprints/{0}", {blueprintId}));
}

BlueprintPtr GetBlueprintCommand::MapResponse(const Json& response)
{
    return std::make_shared<GameData::BlueprintDefinition>(response);
}

std::string GetBlueprintsCommand::Url() const
{
    std::string url = GetUrl("blueprints");
    // Each id becomes a parameter of its own: "a1" and "b2" append "&id=a1&id=b2". Escaping keeps
    // an & inside an id from starting a new parameter. The leading & expects the url to have a
    // query part already.
    for (const std::string& id : blueprintsIds)
        url += "&id=" + Engine::WebRequest::EscapeURL(id);
    return url;
}

std::shared_ptr<Utils::Http::IHttpRequest> GetBlueprintsCommand::CreateRequest()
{
    return HttpRequestFactory::Get(Url());
}

BlueprintList GetBlueprintsCommand::MapResponse(const Json& response)
{
    BlueprintList list;
    // An answer that is not an array gives an empty list and no error, so callers cannot tell it
    // from an answer without blueprints.
    if (!response.is_array())
        return list;
    // Blueprints keep the order of the answer, which need not be matched against the order of the
    // requested ids here.
    for (const Json& element : response)
        list.push_back(std::make_shared<GameData::BlueprintDefinition>(element));
    return list;
}

std::shared_ptr<Utils::Http::IHttpRequest> GetRandomChallengeCommand::CreateRequest()
{
    return HttpRequestFactory::Get(GetUrl("users/{userId}/challenge?access_token={accessToken}"));
}

ChallengePtr GetRandomChallengeCommand::MapResponse(const Json& response)
{
    return std::make_shared<GameData::RandomChallengeDefinition>(&response);
}

std::shared_ptr<Utils::Http::IHttpRequest> CompleteChallengeCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    // The flag is sent as the text "true" or "false", not as a JSON boolean, and the seconds
    // likewise as text.
    body["success"] = success ? "true" : "false";
    body["seconds"] = std::to_string(seconds);
    return HttpRequestFactory::Put(GetUrl("users/{userId}/challenge?access_token={accessToken}"), &body);
}

void CompleteChallengeCommand::PostProcess(EffectList&)
{
    // The effects are left untouched, and the check makes no difference between a won and a lost
    // challenge.
    playerFacade.CheckPlayerState();
}

ValidationPtr ExtendChallengeTimeCommand::Validate()
{
    // A missing extension has to be refused before the next test dereferences it.
    if (!extension)
        return Reject(RejectCause::NotAllowed);
    if (playerFacade.GetHardCoins() < extension->Cost())
        return Reject(RejectCause::NotEnoughGems);
    return Validation::Ok();
}

void ExtendChallengeTimeCommand::PreProcess()
{
    // Reads the optional without a test, relying on Validate; a cost of 10 lowers the gems by 10.
    playerFacade.UpdateGems(-extension->Cost());
}

std::shared_ptr<Utils::Http::IHttpRequest> ExtendChallengeTimeCommand::CreateRequest()
{
    JsonObject body = Empty();
    return HttpRequestFactory::Post(GetUrl("users/{userId}/challenge/extendTime?access_token={accessToken}"), &body);
}

} // namespace Game::Api::Commands
