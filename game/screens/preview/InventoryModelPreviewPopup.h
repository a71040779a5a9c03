#pragma once
// The preview of an inventory model: place it on a spot or sell one, browsing the whole inventory.
#include "game/screens/preview/ModelPreviewPopup.h"

namespace Game::UI {

class RarityHexUIGradient;

class InventoryModelPreviewPopup : public ModelPreviewPopup
{
public:
    static constexpr const char* POPUP_NAME = "InventoryModelPreviewPopup";
    std::string TypeName() const override { return "InventoryModelPreviewPopup"; }

    Engine::Ref<Engine::UI::Button> BtnPlace;
    Engine::Ref<Engine::UI::Button> BtnSell;
    Engine::Ref<Engine::SceneObject> rarityShines;
    Engine::Ref<RarityHexUIGradient> rarityGradient;

    bool UseArrows() const override { return true; }
    void FillTexts() override;
    void GetModelData(const std::string& bpName) override;
    void SetImagesData(const std::shared_ptr<PlayerData::InventoryItem>& item) override;
    void OnPopupAwake() override;

    void OnPlace();
    void OnSell();
    // The sold-models statistic of a sale, with its first-sale event.
    void RegisterModelSold(const std::string& modelId);
    void UpdateStats(const std::string& modelId) { RegisterModelSold(modelId); }
    static bool IsFirstModelSold(int count) { return count == 0; }

    int ModelQty() const { return modelQty; }
    int ModelCost() const { return modelCost; }

private:
    void SellConfirmed(const std::string& modelId);
};

} // namespace Game::UI
