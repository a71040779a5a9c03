/*
 * Pairs an inventory item with a map spot, in whichever order the player picks them, and sends the
 * command that places the model. The chosen item and spot are kept between calls; once both are
 * known, PlaceItem checks them against the current player data. Screens, popups and the map are
 * reached through replaceable handlers, which Defaults connects to the running game. Placing,
 * failing and cancelling all clear the choice and leave editing mode.
 */
#include "game/map/ModelPlacing.h"

#include "engine/log/Debug.h"
#include "game/contracts/GameFlow.h"
#include "game/contracts/GamePopups.h"
#include "game/map/MapScroll.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/Spot.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/CommandsManager.h"

namespace Game::Map {

namespace {
// Gives null when there is no UI manager, no such active screen, or a screen that doesn't
// implement the contract, so callers test the result.
IMapMainScreen* ActiveMainScreen()
{
    auto* ui = Corvane::UI::UIManager::Instance();
    return ui ? dynamic_cast<IMapMainScreen*>(ui->GetActiveScreen("MainScreen")) : nullptr;
}
} // namespace

ModelPlacing& ModelPlacing::Instance()
{
    static ModelPlacing placing = Defaults();
    return placing;
}

// Assigns over the existing object, so pointers to it, such as the one RegisterTypes installs,
// stay valid. The handlers go back to their defaults and any choice in progress is dropped.
void ModelPlacing::Reset()
{
    Instance() = Defaults();
}

ModelPlacing ModelPlacing::Defaults()
{
    ModelPlacing p;
    // Looks the map up on each call, so no pointer to a scene component is kept after its scene
    // has gone.
    p.mapScroll = []() -> MapScroll* {
        auto* main = Logic::GameFlow::Main();
        return main ? dynamic_cast<MapScroll*>(main->MapScroll()) : nullptr;
    };
    p.setEditing = [](bool editing) {
        if (auto* screen = ActiveMainScreen())
            screen->SetEditingMode(editing);
    };
    p.openInventory = [] {
        if (auto* screen = ActiveMainScreen())
            screen->OpenInventoryPanel();
    };
    // The handler is captured by value because the popup may answer after this function has
    // returned. Any result other than Ok is passed on as false.
    p.confirm = [](const std::string& title, const std::string& message, ConfirmCallback done) {
        UI::GamePopups::Confirmation(title, message, [done](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult result) {
            if (done)
                done(result == Corvane::UI::UIPopupResult::Ok);
        });
    };
    p.showPreview = [](const std::string& blueprintId, const std::string& popup,
                       const std::optional<std::vector<std::string>>& list) {
        // With no main object nobody would report the end of the preview, so it is reported here.
        // It goes through Instance because p is only a local being returned.
        if (auto* main = Logic::GameFlow::Main())
            main->PreviewModel(blueprintId, popup, list);
        else
            Instance().PreviewDone();
    };
    return p;
}

void ModelPlacing::SpotsSelection(bool state)
{
    if (auto* scroll = mapScroll ? mapScroll() : nullptr)
        scroll->SwitchAllIslandSpotsState(state);
}

void ModelPlacing::OnInventoryItemSelected(const std::string& item)
{
    _itemToPlace = item;
    // A spot tapped earlier completes the pair, so the item is placed at once. Otherwise editing
    // starts and the spots are switched on to wait for a tap.
    if (_spotToPlace) {
        PlaceItem();
        return;
    }
    if (setEditing)
        setEditing(true);
    SpotsSelection(true);
}

void ModelPlacing::OnFreeSpotTap(const std::shared_ptr<PlayerData::Spot>& spot)
{
    // Stored before the branches because PlaceItem and the replacement popup's answer read it from
    // here. The spot must not be null, since it is dereferenced below.
    _spotToPlace = spot;
    bool inHand = _itemToPlace.has_value();
    if (inHand && spot->IsEmpty()) {
        PlaceItem();
    } else if (inHand) {
        OpenReplaceItemPopUpAndPlace();
    } else if (spot->IsEmpty()) {
        modelSelection = ModelSelection::LOCATE;
        OpenInventory();
    } else {
        PreviewModel(spot->BlueprintId.value_or(""), "SpotModelPreviewPopup", std::nullopt);
    }
}

void ModelPlacing::OpenReplaceItemPopUpAndPlace()
{
    if (!confirm) {
        Engine::Debug::LogWarning("No confirmation popup to replace the model");
        return;
    }
    // A refusal clears nothing: the item stays in hand, and tapping another spot replaces the
    // remembered one.
    confirm("REPLACE_MODEL", "REPLACE_MODEL", [](bool ok) {
        if (ok)
            Instance().PlaceItem();
    });
}

void ModelPlacing::OpenInventory()
{
    if (setEditing)
        setEditing(true);
    if (openInventory)
        openInventory();
}

void ModelPlacing::OnReplaceItem()
{
    modelSelection = ModelSelection::REPLACE;
    OpenInventory();
}

void ModelPlacing::OnEditionCanceled()
{
    Clear();
    if (setEditing)
        setEditing(false);
    SpotsSelection(false);
}

void ModelPlacing::OnSpotPreviewClosed()
{
    _spotToPlace = nullptr;
}

void ModelPlacing::Clear()
{
    _itemToPlace.reset();
    _spotToPlace = nullptr;
    modelSelection = ModelSelection::NONE;
}

void ModelPlacing::PlaceItem()
{
    auto& player = PlayerData::Player::Instance();
    std::shared_ptr<PlayerData::InventoryItem> item;
    if (_itemToPlace)
        item = player.Inventory()->GetItemByBlueprintId(*_itemToPlace);
    // Fetches the spot again by its id and compares the objects. If the map was refilled, the same
    // id can lead to a new object, and placing stops instead of using the old one.
    auto spot = _spotToPlace ? player.Map()->GetSpot(_spotToPlace->Id) : nullptr;
    if (!item || item->Quantity() <= 0 || !spot || spot != _spotToPlace) {
        // The item was sold or the map was refilled meanwhile.
        Engine::Debug::Log("Cannot place model " + _itemToPlace.value_or("(none)") + " on spot " +
                           (_spotToPlace ? _spotToPlace->Id : std::string("(none)")) + ": " +
                           (!item || item->Quantity() <= 0 ? "the model is no longer in the inventory"
                                                           : "the spot is no longer on the map"));
        EndEditing();
        return;
    }
    if (!spot->IsActivated()) {
        // The item can be dereferenced here: without a chosen item the lookup is skipped, and the
        // check above has already returned.
        Engine::Debug::LogWarning("Cannot place model " + *_itemToPlace + " on spot " + spot->Id +
                                  ": the spot is not bought");
        EndEditing();
        return;
    }
    // The command's callback may run later, so it holds the inventory weakly: it neither keeps the
    // inventory alive nor touches it once it is gone.
    std::weak_ptr<PlayerData::PlayerInventory> inventory = player.Inventory();
    Api::Commands::CommandsManager::Instance()->PlaceModel(item->ModelId(), spot->Id, [inventory](const auto&) {
        if (auto inv = inventory.lock())
            inv->UnseenItems(0);
    });
    EndEditing();
}

void ModelPlacing::EndEditing()
{
    // The choice is cleared before the handlers run, so whatever they call back into finds nothing
    // selected.
    Clear();
    if (setEditing)
        setEditing(false);
    SpotsSelection(false);
}

// Returns false only when another preview is still loading. True means the request was taken, even
// if no handler is set to show it.
bool ModelPlacing::PreviewModel(const std::string& blueprintId, const std::string& popup,
                                std::optional<std::vector<std::string>> blueprintIdList)
{
    if (previewLoading) {
        Engine::Debug::Log("A model preview is already loading; " + blueprintId + " ignored");
        return false;
    }
    // Set before the handler runs, because the default one may call PreviewDone before it returns;
    // setting it afterwards would mark a finished preview as loading.
    previewLoading = true;
    if (showPreview)
        showPreview(blueprintId, popup, blueprintIdList);
    else
        previewLoading = false;
    return true;
}

} // namespace Game::Map
