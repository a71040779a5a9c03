#pragma once
// The inventory panel of the map tab: the player's models in three rarity tabs; a tap previews a model
// or, while the main screen is editing, picks it for a spot.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/screens/main/MainSubScreen.h"
#include "player/metrics/MetricTypes.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::Data::Player::Inventory {
enum class ModelRarity;
} // namespace Game::Data::Player::Inventory
namespace Game::PlayerData {
class InventoryItem;
using Data::Player::Inventory::ModelRarity;
} // namespace Game::PlayerData

namespace Game::UI {

class InventoryRarityTabs;

// What the panel asks of the Main state, exchangeable for tests.
struct InventoryHooks
{
    std::function<void(const std::string& blueprintId, const std::string& popupName,
                       const std::vector<std::string>& blueprintIdList)>
        previewModel;
    std::function<void(const std::string& blueprintId)> inventoryItemSelected;
    std::function<void()> editionCanceled;
    static InventoryHooks& Current();
    static void Reset();
};

class InventorySubScreen : public MainVerticalSubScreen
{
public:
    using ItemPtr = std::shared_ptr<PlayerData::InventoryItem>;
    static constexpr const char* TAP_ON_INV_ITEM_SOUND = "Select_model";
    static constexpr const char* PREVIEW_POPUP = "InventoryModelPreviewPopup";
    static constexpr const char* EVENT_INV_SELECT_MODEL = Metrics::MetricEvents::EVENT_INV_SELECT_MODEL;
    static constexpr int MIN_ITEMS_NEEDED = 0;
    static constexpr int MAX_ITEMS_NEEDED = 3;

    std::string TypeName() const override { return "InventorySubScreen"; }
    std::string Name() const override { return "Inventory"; }

    Engine::Ref<InventoryRarityTabs> rarityTabs;
    std::map<PlayerData::ModelRarity, std::vector<ItemPtr>> itemsPerRarity;
    std::vector<std::string> itemsBlueprintId;

    void OnInit() override;
    void Open(Action callback) override;
    void Close(Action callback) override;
    void onCloseButtonClick() override;
    void Destroy() override;
    void OnItemTap(const ItemPtr& item);
    void OnPlaceItem(const ItemPtr& item);
    void RefreshViewState() { RebuildIds(); }

    // Owned models first, then the later inventory position first; short lists padded with dummies.
    static void OrderItems(std::vector<ItemPtr>& items);

private:
    void FillItems();
    void OnItemCreated(Engine::SceneObject* cell, PlayerData::ModelRarity rarity);
    void RebuildIds();
    void RefreshTitle();
    Corvane::Localization::LabelValues replace;
    Corvane::Localization::LabelList localizationLabels;
    Engine::Subscription inventoryChanged;
};

} // namespace Game::UI
