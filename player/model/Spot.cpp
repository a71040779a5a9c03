/*
 * Builds a spot from its JSON, tells whether it is locked, and changes it by activation or by
 * placing an item. Both changes write the fields first and then invoke an event, so handlers see
 * the new values. The lock is not stored but worked out from the owning stage on each call.
 */
#include "player/model/Spot.h"

#include "player/facades/TriggersFacade.h"
#include "player/model/InventoryItem.h"
#include "player/model/Stage.h"
#include "player/model/WorldReading.h"
#include "player/settings/GameSettings.h"

namespace Game::PlayerData {

Spot::Spot(int number, const Json* data) : Number(number)
{
    Id = JsonReader::String(data, "id");
    State = WorldReading::ReadState(data, SpotStateNames, "spot");
    ActivationCost = JsonReader::Int(JsonReader::Child(data, "state"), "activationCost");
    if (const Json* model = JsonReader::Child(data, "model")) {
        ModelId = JsonReader::OptionalString(model, "id");
        DisplayName = JsonReader::OptionalString(model, "displayName");
        BlueprintId = JsonReader::OptionalString(model, "blueprintId");
        BlueprintVersion = JsonReader::Int(model, "blueprintVersion");
    }
}

bool Spot::IsLocked() const
{
    if (Settings::GameSettings::DebugIgnoreLocks())
        return false;
    // Without a living stage the spot counts as locked; under an Activated or Completed stage it
    // is open, whatever its own state.
    auto owner = Stage();
    return owner == nullptr || owner->State == StageState::Deactivated;
}

void Spot::Activate()
{
    State = SpotState::Activated;
    spotActivated.Invoke(this, ActivateSpotEventArgs(this));
    Facades::TriggersFacade().CheckTriggers();
}

void Spot::PlaceItem(const std::shared_ptr<InventoryItem>& item)
{
    if (!item)
        return;
    // Taken before ModelId is overwritten, since IsEmpty reads that field and would otherwise
    // report on the new model.
    const bool wasEmpty = IsEmpty();
    ModelId = item->ModelId();
    DisplayName = item->DisplayName();
    BlueprintId = item->BlueprintId();
    BlueprintVersion = item->BlueprintVersion();
    placedItem.Invoke(this, PlaceItemEventArgs(item, this, wasEmpty));
}

} // namespace Game::PlayerData
