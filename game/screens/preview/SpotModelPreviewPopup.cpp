/*
 * Shows the model standing on a spot, with its data read from the inventory, and starts its
 * replacement. OnReplace and OnClosing share one flag, which tells a close that leads to a
 * replacement from one that gives up the chosen spot.
 */
#include "game/screens/preview/SpotModelPreviewPopup.h"

#include "game/screens/widgets/RarityGradients.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "game/contracts/ButtonActions.h"
#include "game/contracts/MapContracts.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/PlayerInventory.h"

namespace Game::UI {

void SpotModelPreviewPopup::OnPopupAwake()
{
    // The base connects the back button and makes the portrait's texture, so it has to be called
    // from here.
    ModelPreviewPopup::OnPopupAwake();
    OnClickCall(BtnReplace, this, &SpotModelPreviewPopup::OnReplace);
}

void SpotModelPreviewPopup::GetModelData(const std::string& name)
{
    ReadInventoryItem(name);
}

void SpotModelPreviewPopup::FillTexts()
{
    RefreshItemLabels();
}

void SpotModelPreviewPopup::SetImagesData(const std::shared_ptr<PlayerData::InventoryItem>& item)
{
    // The model stands on the spot: its look does not depend on what is left in the inventory.
    if (auto* shines = rarityShines.get())
        shines->SetActive(item && item->Rarity() == PlayerData::ModelRarity::EXCEPTIONAL);
    if (auto* gradient = rarityGradient.get(); gradient && item)
        gradient->SetImagesGradients(item->Rarity(), item->Quantity() > 0);
}

void SpotModelPreviewPopup::OnReplace()
{
    auto inventory = PlayerData::Player::Instance().Inventory();
    // With no models to choose from, the popup stays open and only the sound and the message
    // follow.
    if (inventory && inventory->ModelsInInventory() != 0) {
        // Set before Close, because OnClosing reads it and would otherwise report the spot as no
        // longer chosen just as OnReplaceItem is about to run.
        replacing = true;
        Close();
        Map::IModelPlacing::Current().OnReplaceItem();
        return;
    }
    Map::PlayMapSound(NO_MODELS_SOUND_FX_NAME);
    MessagePopup::Show("OUCH", "NO_MODELS", nullptr);
}

void SpotModelPreviewPopup::OnClosing()
{
    // Closed without Replace: the spot whose model was shown is no longer chosen.
    if (!replacing)
        Map::IModelPlacing::Current().OnSpotPreviewClosed();
    ModelPreviewPopup::OnClosing();
}

} // namespace Game::UI
