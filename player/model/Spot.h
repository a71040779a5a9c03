#pragma once
// A place on an island where a won model is put on show.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "player/model/EnumNames.h"
#include "player/model/JsonReader.h"
#include "player/model/WorldEvents.h"

namespace Game::PlayerData {

class Stage;
class InventoryItem;

enum class SpotState
{
    Deactivated = 0,
    Activated = 1,
};

inline constexpr const EnumNameTable<SpotState, 2>& SpotStateNames = ActivationStateNames<SpotState>;

class Spot
{
public:
    using ActivateSpotEventArgs = Data::Player::World::Events::ActivateSpotEventArgs;
    using PlaceItemEventArgs = Data::Player::World::Events::PlaceItemEventArgs;

    // Throws DataFormatException for an unknown state name. The owner is bound by the stage.
    Spot(int number, const Json* data);
    Spot(const Spot&) = delete;
    Spot& operator=(const Spot&) = delete;

    bool IsLocked() const;
    bool IsEmpty() const { return !ModelId || ModelId->empty(); }
    bool IsActivated() const { return State == SpotState::Activated; }

    void Activate();
    // Puts the item's model on the spot (replacing any model there), then placedItem.
    void PlaceItem(const std::shared_ptr<InventoryItem>& item);

    // The owning stage; null once the stage is gone (a spot of an older document).
    std::shared_ptr<PlayerData::Stage> Stage() const { return stage_.lock(); }
    void Bind(const std::shared_ptr<PlayerData::Stage>& owner) { stage_ = owner; }

    std::string Id;
    int Number;
    SpotState State = SpotState::Deactivated;
    int ActivationCost = 0;
    std::optional<std::string> ModelId;
    std::optional<std::string> DisplayName;
    std::optional<std::string> BlueprintId;
    int BlueprintVersion = 0;

    Engine::Event<Spot*, const ActivateSpotEventArgs&> spotActivated;
    Engine::Event<Spot*, const PlaceItemEventArgs&> placedItem;

private:
    std::weak_ptr<PlayerData::Stage> stage_;
};

} // namespace Game::PlayerData
