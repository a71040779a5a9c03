/*
 * Shows a model of the inventory with its quantity and sell price, and lets the player place it or
 * sell one. The base's ShowModel calls GetModelData, FillTexts and SetImagesData in that order:
 * the first stores the id and the quantity that the next ones and the buttons rely on. A sale runs
 * from OnSell through the confirmation popup to SellConfirmed, which then calls the same three
 * again to bring the popup up to date.
 */
#include "game/screens/preview/InventoryModelPreviewPopup.h"

#include "game/screens/widgets/RarityGradients.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "game/contracts/ButtonActions.h"
#include "game/contracts/MapContracts.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/facades/PlayerFacade.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerStats.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/ClientServices.h"
#include "server/commands/CommandsManager.h"

namespace Game::UI {

void InventoryModelPreviewPopup::OnPopupAwake()
{
    ModelPreviewPopup::OnPopupAwake();
    OnClickCall(BtnSell, this, &InventoryModelPreviewPopup::OnSell);
    OnClickCall(BtnPlace, this, &InventoryModelPreviewPopup::OnPlace);
}

void InventoryModelPreviewPopup::GetModelData(const std::string& name)
{
    // Set when a model is really shown, so both buttons act on what the player sees. The base's
    // currentBlueprintId already changes when a load is only asked for.
    bpName = name;
    ReadInventoryItem(name);
}

void InventoryModelPreviewPopup::FillTexts()
{
    RefreshItemLabels();
    // ReadInventoryItem gives quantity 0 for a model that is not held, so that case turns the
    // buttons off too.
    for (auto* button : {BtnPlace.get(), BtnSell.get()})
        if (button)
            button->SetInteractable(modelQty > 0);
}

void InventoryModelPreviewPopup::SetImagesData(const std::shared_ptr<PlayerData::InventoryItem>& item)
{
    if (auto* shines = rarityShines.get())
        shines->SetActive(item && item->Rarity() == PlayerData::ModelRarity::EXCEPTIONAL && item->Quantity() > 0);
    // Without an item the gradient keeps its last look, while the shines above are switched off.
    if (auto* gradient = rarityGradient.get(); gradient && item)
        gradient->SetImagesGradients(item->Rarity(), item->Quantity() > 0);
}

void InventoryModelPreviewPopup::OnPlace()
{
    Engine::Debug::Log("Place");
    Api::Commands::ClientServices::SendEvent(Metrics::MetricEvents::EVENT_INV_SELECT_MODEL,
                                             Metrics::MetricsDataGenerator::DataForInventoriedItem(bpName));
    auto map = PlayerData::Player::Instance().Map();
    // Completed spots count as room as well: 0 empty and 2 completed give 2, and placing goes on.
    // Only a sum of 0 or a missing map leads to the message.
    if (map && map->SpotsEmpty() + map->SpotsCompleted() != 0) {
        // The id is copied first, so nothing after Close reads this popup's fields.
        const std::string model = bpName;
        Close();
        Map::IModelPlacing::Current().OnInventoryItemSelected(model);
        if (auto* ui = Corvane::UI::UIManager::Instance())
            if (auto* main = dynamic_cast<MainScreen*>(ui->GetActiveScreen("MainScreen")))
                main->CloseSubScreens();
        return;
    }
    MessagePopup::Show("OUCH", "NO_FREESLOTS", nullptr);
}

void InventoryModelPreviewPopup::OnSell()
{
    Engine::Debug::Log("Sell");
    // The quantity may have changed since the popup showed it.
    auto item = Facades::PlayerFacade::Instance().GetItemByModelId(bpName);
    // Nothing is left to sell, so no question is asked; the refresh shows the new quantity and
    // disables the buttons.
    if (!item || item->Quantity() <= 0) {
        GetModelData(bpName);
        FillTexts();
        SetImagesData(item);
        return;
    }
    // A rarity without a sell price is offered for 0.
    const int price = Facades::PlayerFacade::Instance().GetItemSellPrice(item->Rarity()).value_or(0);
    // The answer comes later, so the callback holds a Ref and does nothing if that has become
    // null. The id is captured too: the model sold is the one the question was about, whatever the
    // popup shows by then.
    Engine::Ref<InventoryModelPreviewPopup> self(this);
    const std::string modelId = item->ModelId();
    ConfirmationPopup::Show("SELL", "TID_popup_sell_text", {std::to_string(price)},
                            [self, modelId](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult result) {
                                if (result != Corvane::UI::UIPopupResult::Ok)
                                    return;
                                if (auto* me = self.get())
                                    me->SellConfirmed(modelId);
                            });
}

void InventoryModelPreviewPopup::SellConfirmed(const std::string& modelId)
{
    Engine::Debug::Log("Sell item " + modelId);
    // Looked up again, because the stock may have changed while the question was open.
    auto item = Facades::PlayerFacade::Instance().GetItemByModelId(modelId);
    auto* commands = Api::Commands::CommandsManager::Instance();
    if (!item || item->Quantity() <= 0 || !commands) {
        Engine::Debug::LogWarning("Sell item " + modelId + ": nothing left to sell");
    } else {
        // Runs before the sale command, so the coins sent with a first-sale event are read before
        // this sale is issued.
        RegisterModelSold(modelId);
        commands->SellModel(modelId, nullptr);
        Api::Commands::ClientServices::SendEvent(Metrics::MetricEvents::EVENT_INV_SELL_MODEL,
                                                 Metrics::MetricsDataGenerator::DataForInventoriedItem(modelId));
    }
    // The quantity, the buttons and the look follow the sale at once, and the model is shown again.
    GetModelData(bpName);
    FillTexts();
    SetImagesData(Facades::PlayerFacade::Instance().GetItemByModelId(bpName));
    RefreshCurrentModel();
}

void InventoryModelPreviewPopup::RegisterModelSold(const std::string& modelId)
{
    auto& player = PlayerData::Player::Instance();
    auto stats = player.Stats();
    if (!stats)
        return;
    if (IsFirstModelSold(stats->SoldModelsCount())) {
        auto map = player.Map();
        auto wallet = player.wallet();
        // Without a map or a wallet the event still goes out, with 0 in place of the missing
        // value.
        Api::Commands::ClientServices::SendEvent(
            Metrics::MetricEvents::EVENT_FIRST_MODEL_SOLD,
            Metrics::MetricsDataGenerator::DataForFirstModelSold(map ? map->MaxIslandReached() : 0, modelId,
                                                                 wallet ? wallet->Coins() : 0));
    }
    // Raised only after the check above: the first sale finds 0 and sends the event, the second
    // finds 1 and sends none.
    stats->IncrementSoldModels();
}

} // namespace Game::UI
