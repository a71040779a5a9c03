/*
 * Sorts the player's inventory into per-rarity lists and feeds them to the rarity tabs. OnInit
 * builds the tabs, does the first FillItems and subscribes to inventory changes, which run
 * FillItems again. The tabs ask for cell content through OnItemCreated, and a tap comes back
 * through OnItemTap, which places the model while the main screen is editing and previews it
 * otherwise. itemsPerRarity is shared with the tabs by pointer, so its lists are refilled in
 * place. Preview, selection and cancelling go through the replaceable InventoryHooks.
 */
#include "game/screens/main/InventorySubScreen.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "game/contracts/FlowTasks.h"
#include "game/contracts/GameFlow.h"
#include "game/contracts/MapContracts.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/main/InventoryItemView.h"
#include "game/screens/main/InventoryRarityTabs.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/ui/UIManager.h"

namespace Game::UI {

using Game::Map::IModelPlacing;
using PlayerData::ModelRarity;
using PlayerData::Player;

namespace {

constexpr ModelRarity kRarities[] = {ModelRarity::COMMON, ModelRarity::RARE, ModelRarity::EXCEPTIONAL};

InventoryHooks Defaults()
{
    InventoryHooks h;
    h.previewModel = [](const std::string& id, const std::string& popup, const std::vector<std::string>& list) {
        if (auto* main = Logic::GameFlow::Main())
            main->PreviewModel(id, popup, list);
    };
    h.inventoryItemSelected = [](const std::string& id) { IModelPlacing::Current().OnInventoryItemSelected(id); };
    h.editionCanceled = [] { IModelPlacing::Current().OnEditionCanceled(); };
    return h;
}

MainScreen* ActiveMainScreen()
{
    auto* ui = Corvane::UI::UIManager::Instance();
    return ui ? dynamic_cast<MainScreen*>(ui->GetActiveScreen(MainScreen::SCREEN_NAME)) : nullptr;
}

std::string Text(const std::string& tid)
{
    using Game::Localization::GameLocalizationManager;
    auto* texts = GameLocalizationManager::IsAvailable() ? GameLocalizationManager::Instance() : nullptr;
    // Without the localization manager the text id itself is shown.
    return texts ? texts->getText(tid) : tid;
}

} // namespace

InventoryHooks& InventoryHooks::Current()
{
    static InventoryHooks hooks = Defaults();
    return hooks;
}

void InventoryHooks::Reset()
{
    Current() = Defaults();
}

void InventorySubScreen::OrderItems(std::vector<ItemPtr>& items)
{
    // Owned items come first, then the higher index: indices 0, 1 and 2 with quantities 2, 0 and 1
    // end up as 2, 0, 1.
    std::stable_sort(items.begin(), items.end(), [](const ItemPtr& a, const ItemPtr& b) {
        const bool ownedA = a->Quantity() > 0, ownedB = b->Quantity() > 0;
        if (ownedA != ownedB)
            return ownedA;
        return a->Index() > b->Index();
    });
    // Padding comes after the sort because the comparator dereferences the entries it is given.
    // The null entries become dummy cells in InventoryItemView::Setup. An empty list is not
    // padded, so its size still tells that the tab has no models.
    if (items.size() > static_cast<std::size_t>(MIN_ITEMS_NEEDED) &&
        items.size() < static_cast<std::size_t>(MAX_ITEMS_NEEDED))
        items.resize(MAX_ITEMS_NEEDED, nullptr);
}

void InventorySubScreen::OnInit()
{
    // Indexing creates the entry for each rarity, so the loops in FillItems cover all three even
    // when no item has that rarity.
    for (ModelRarity rarity : kRarities)
        itemsPerRarity[rarity].clear();
    auto* tabs = rarityTabs.get();
    // The pages have to exist before FillItems, which refreshes the lists inside them.
    if (tabs)
        tabs->Init();
    auto inventory = Player::Instance().Inventory();
    // A missing inventory or price gives "0".
    auto price = [&](ModelRarity r) {
        return std::to_string(inventory ? inventory->GetItemSellPrice(r).value_or(0) : 0);
    };
    // Kept as a member because RefreshTitle changes only tab_title and applies the whole set
    // again.
    replace = {{"normalCost", price(ModelRarity::COMMON)},
               {"rareCost", price(ModelRarity::RARE)},
               {"epicCost", price(ModelRarity::EXCEPTIONAL)},
               {"tab_title", Text("tid_model_plural")}};
    localizationLabels = Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), replace);
    FillItems();
    if (inventory) {
        inventory->UnseenItems(0);
        Engine::Ref<InventorySubScreen> self(this);
        inventoryChanged = Engine::Subscription(inventory->Changed, [self] {
            if (auto* s = self.get())
                s->FillItems();
        });
    }
    MainVerticalSubScreen::OnInit();
}

void InventorySubScreen::FillItems()
{
    // This also drops the null padding of the last fill, which must not reach OrderItems again.
    for (auto& [rarity, list] : itemsPerRarity)
        list.clear();
    if (auto inventory = Player::Instance().Inventory()) {
        int counter = 0;
        for (const auto& item : inventory->Items()) {
            if (!item)
                continue;
            // Numbers the non-null items in inventory order, so OrderItems puts later entries
            // first within each group.
            item->Index(counter++);
            itemsPerRarity[item->Rarity()].push_back(item);
        }
    }
    for (auto& [rarity, list] : itemsPerRarity)
        OrderItems(list);
    auto* tabs = rarityTabs.get();
    if (!tabs)
        return;
    Engine::Ref<InventorySubScreen> self(this);
    tabs->RefreshItems(&itemsPerRarity, [self](Engine::SceneObject* cell, ModelRarity rarity) {
        if (auto* s = self.get())
            s->OnItemCreated(cell, rarity);
    });
    // Set at every fill: a tab emptied or filled since the first open shows it right.
    for (ModelRarity rarity : kRarities)
        tabs->SetTabTextState(rarity, static_cast<int>(itemsPerRarity[rarity].size()));
}

void InventorySubScreen::OnItemCreated(Engine::SceneObject* cell, ModelRarity rarity)
{
    auto* view = cell ? cell->GetComponent<InventoryItemView>() : nullptr;
    if (!view)
        return;
    const auto& list = itemsPerRarity[rarity];
    // CurrentIndex starts at -1 and is written by ScrollCellIndex, so a cell without a valid
    // position is left alone.
    const int idx = view->CurrentIndex;
    if (idx < 0 || idx >= static_cast<int>(list.size()))
        return;
    Engine::Ref<InventorySubScreen> self(this);
    view->Setup(list[static_cast<std::size_t>(idx)], [self](const ItemPtr& item) {
        if (auto* s = self.get())
            s->OnItemTap(item);
    });
}

void InventorySubScreen::RebuildIds()
{
    // Holds the whole inventory in its own order, across rarities and without the tabs' sorting;
    // OnItemTap passes it to the preview.
    itemsBlueprintId.clear();
    if (auto inventory = Player::Instance().Inventory())
        for (const auto& item : inventory->Items())
            if (item)
                itemsBlueprintId.push_back(item->BlueprintId());
}

void InventorySubScreen::RefreshTitle()
{
    const char* tid = "tid_model_plural";
    switch (IModelPlacing::Current().modelSelection) {
    case IModelPlacing::ModelSelection::REPLACE:
        tid = "TID_popup_replace_model_title";
        break;
    case IModelPlacing::ModelSelection::LOCATE:
        tid = "TID_place_model";
        break;
    case IModelPlacing::ModelSelection::NONE:
        break;
    }
    replace["tab_title"] = Text(tid);
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(localizationLabels, replace);
}

void InventorySubScreen::Open(Action callback)
{
    MainVerticalSubScreen::Open(std::move(callback));
    RebuildIds();
    RefreshTitle();
    // The panel opens on the first tab; with that one empty, on the first that has models.
    if (auto* tabs = rarityTabs.get(); tabs && itemsPerRarity[kRarities[0]].empty())
        for (ModelRarity rarity : kRarities)
            if (!itemsPerRarity[rarity].empty()) {
                tabs->StartOnTab(rarity);
                break;
            }
}

void InventorySubScreen::Close(Action callback)
{
    // Stops a second call from repeating the cleanup below while a close is running.
    if (IsClosing())
        return;
    if (Blueprints::BlueprintsManager::IsAvailable())
        Blueprints::BlueprintsManager::Instance()->ClearTextureCache();
    if (auto inventory = Player::Instance().Inventory())
        inventory->UnseenItems(0);
    // Cleared so that the next Open does not show the replace or place title, unless the mode is
    // set again.
    IModelPlacing::Current().modelSelection = IModelPlacing::ModelSelection::NONE;
    MainVerticalSubScreen::Close(std::move(callback));
}

void InventorySubScreen::onCloseButtonClick()
{
    if (const auto& cancel = InventoryHooks::Current().editionCanceled)
        cancel();
    if (auto* main = ActiveMainScreen(); main && main->IsCurrentModeEditing())
        main->Mode(MainScreen::MainScreenMode::IDLE);
    Close(nullptr);
}

void InventorySubScreen::Destroy()
{
    if (initialized) {
        // Unsubscribed before the lists are emptied, so a later inventory change does not fill
        // them again.
        inventoryChanged = {};
        for (auto& [rarity, list] : itemsPerRarity)
            list.clear();
    }
    MainVerticalSubScreen::Destroy();
}

void InventorySubScreen::OnItemTap(const ItemPtr& item)
{
    if (!item)
        return;
    Logic::FlowTasks::Execute("ButtonPressed", {});
    auto* main = ActiveMainScreen();
    if (main && main->IsCurrentModeEditing()) {
        OnPlaceItem(item);
    } else if (const auto& preview = InventoryHooks::Current().previewModel) {
        preview(item->BlueprintId(), PREVIEW_POPUP, itemsBlueprintId);
    }
    PlaySoundFx(TAP_ON_INV_ITEM_SOUND);
}

void InventorySubScreen::OnPlaceItem(const ItemPtr& item)
{
    // A model with none left cannot be placed, though a tap still previews it outside editing.
    if (!item || item->Quantity() <= 0)
        return;
    ScreenMetrics::SendEvent(EVENT_INV_SELECT_MODEL,
                             Metrics::MetricsDataGenerator::DataForInventoriedItem(item->ModelId()));
    auto map = Player::Instance().Map();
    // Either kind of spot will do: 0 empty and 2 completed passes, 0 and 0 leads to the message.
    if (map && map->SpotsEmpty() + map->SpotsCompleted() != 0) {
        // Runs before Close, which resets modelSelection to NONE, so the hook can still see the
        // current mode.
        if (const auto& selected = InventoryHooks::Current().inventoryItemSelected)
            selected(item->BlueprintId());
        Close(nullptr);
    } else {
        MessagePopup::Show("OUCH", "NO_FREESLOTS", nullptr);
    }
}

} // namespace Game::UI
