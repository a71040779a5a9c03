/*
 * Collects the id and version pairs of the blueprints in the player's inventory and map, hands
 * them to the blueprint manager and waits for its result. That result is kept in a member so that
 * Progress can follow the work while Update is suspended. A failed result is only logged, so the
 * task still completes.
 */
#include "game/flow/loading/tasks/CacheBlueprintsLoadingTask.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/InventoryItem.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"

namespace Game::Loading::Tasks {

float CacheBlueprintsLoadingTask::Progress() const
{
    // Needed for a run that found no manager: it completes without a result and would otherwise
    // report 0.
    if (State() == TaskState::Completed)
        return 1.0f;
    return result ? result->Progress() : 0.0f;
}

std::vector<std::pair<std::string, int>> CacheBlueprintsLoadingTask::GetBlueprintsIdentifiers()
{
    std::vector<std::pair<std::string, int>> list;
    // Id and version are compared together: ("a", 1), ("a", 2), ("a", 1) leaves two entries, in
    // that order.
    auto add = [&list](std::string id, int version) {
        std::pair<std::string, int> identifier(std::move(id), version);
        if (std::find(list.begin(), list.end(), identifier) == list.end())
            list.push_back(std::move(identifier));
    };
    PlayerData::Player& player = PlayerData::Player::Instance();
    if (const auto& inventory = player.Inventory())
        for (const auto& item : inventory->Items())
            if (item)
                add(item->BlueprintId(), item->BlueprintVersion());
    const auto& map = player.Map();
    if (!map)
        return list;
    for (const auto& island : map->Islands())
        for (const auto& stage : island->Stages)
            if (stage->State == PlayerData::StageState::Completed)
                add(stage->BlueprintId, stage->BlueprintVersion);
    // A second pass rather than one merged loop, so that the blueprints of completed stages on all
    // islands come before those on any spot.
    for (const auto& island : map->Islands())
        for (const auto& stage : island->Stages)
            if (stage->State != PlayerData::StageState::Deactivated)
                for (const auto& spot : stage->Spots)
                    if (spot && !spot->IsEmpty() && spot->BlueprintId)
                        add(*spot->BlueprintId, spot->BlueprintVersion);
    return list;
}

Engine::Routine CacheBlueprintsLoadingTask::Update()
{
    auto list = GetBlueprintsIdentifiers();
    auto* manager = Blueprints::BlueprintsManager::Instance();
    // Without a manager the routine ends normally, which counts as completed and lets dependents
    // start.
    if (!manager)
        co_return;
    result = manager->PrepareBlueprintsTextures(list);
    if (!result->IsDone())
        co_yield result;
    if (result->Success())
        Engine::Debug::LogFormat("{0} blueprint textures in cache", result->Data());
    else
        Engine::Debug::LogErrorFormat("Error caching blueprints textures: {0} - {1}", result->ErrorCode(),
                                      result->ErrorMessage());
}

} // namespace Game::Loading::Tasks
