#pragma once
// Putting inventory models on the map's spots: the model in hand and the spot chosen, in either order,
// the replace confirmation, and model previews.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/contracts/MapContracts.h"

namespace Game::PlayerData {
class Spot;
}

namespace Game::Map {

class MapScroll;

class ModelPlacing : public IModelPlacing
{
public:
    using ConfirmCallback = std::function<void(bool ok)>;

    static ModelPlacing& Instance();
    // Back to the screens and the Main state of the running game, nothing chosen.
    static void Reset();

    void OnInventoryItemSelected(const std::string& item) override;
    void OnFreeSpotTap(const std::shared_ptr<PlayerData::Spot>& spot);
    void OnReplaceItem() override;
    void OnEditionCanceled() override;
    // The spot preview closed without Replace: the spot is no longer chosen.
    void OnSpotPreviewClosed() override;
    // Leaving the Main state forgets the editing.
    void Clear();
    // Nothing chosen, the main screen idle and the spots back to their own look.
    void EndEditing();
    // Asks for the preview; a second one while one is loading is ignored (false).
    bool PreviewModel(const std::string& blueprintId, const std::string& popup,
                      std::optional<std::vector<std::string>> blueprintIdList);
    // The preview asked for has been shown (or has failed).
    void PreviewDone() { previewLoading = false; }

    const std::optional<std::string>& ItemToPlace() const { return _itemToPlace; }
    const std::shared_ptr<PlayerData::Spot>& SpotToPlace() const { return _spotToPlace; }
    bool PreviewLoading() const { return previewLoading; }

    // What the placing asks of the screens; exchangeable for tests.
    std::function<void(bool editing)> setEditing;
    std::function<void()> openInventory;
    std::function<void(const std::string& title, const std::string& message, ConfirmCallback)> confirm;
    std::function<void(const std::string& blueprintId, const std::string& popup,
                       const std::optional<std::vector<std::string>>& list)>
        showPreview;
    std::function<MapScroll*()> mapScroll;

private:
    static ModelPlacing Defaults();
    void PlaceItem();
    void OpenReplaceItemPopUpAndPlace();
    void OpenInventory();
    void SpotsSelection(bool state);

    std::optional<std::string> _itemToPlace;
    std::shared_ptr<PlayerData::Spot> _spotToPlace;
    bool previewLoading = false;
};

} // namespace Game::Map
