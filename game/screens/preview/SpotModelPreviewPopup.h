/*
 * Adds a replace button and a rarity look to the base preview. UseArrows keeps the base's false,
 * so the popup stays with the model it was opened for.
 */
#pragma once
// The preview of the model standing on a spot: replace it with another from the inventory.
#include "game/screens/preview/ModelPreviewPopup.h"

namespace Game::UI {

class RarityHexUIGradient;

class SpotModelPreviewPopup : public ModelPreviewPopup
{
public:
    static constexpr const char* POPUP_NAME = "SpotModelPreviewPopup";
    static constexpr const char* NO_MODELS_SOUND_FX_NAME = "Stage_blocked";
    std::string TypeName() const override { return "SpotModelPreviewPopup"; }

    Engine::Ref<Engine::UI::Button> BtnReplace;
    Engine::Ref<Engine::SceneObject> rarityShines;
    Engine::Ref<RarityHexUIGradient> rarityGradient;

    void FillTexts() override;
    void GetModelData(const std::string& bpName) override;
    void SetImagesData(const std::shared_ptr<PlayerData::InventoryItem>& item) override;
    void OnPopupAwake() override;
    void OnClosing() override;

    void OnReplace();
    int ModelQty() const { return modelQty; }

private:
    // True once OnReplace has found models in the inventory; OnClosing then leaves out its
    // OnSpotPreviewClosed call.
    bool replacing = false;
};

} // namespace Game::UI
