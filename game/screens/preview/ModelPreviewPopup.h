#pragma once
// Base of the model preview popups: one model as a turning portrait with its name and data, arrows that
// browse a list of blueprint ids (wrapping round), and the portrait's removal when the popup closes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "presentation/ui/UIPopup.h"

namespace Engine {
class RenderTexture;
}
namespace Engine::UI {
class Button;
class RawImage;
} // namespace Engine::UI
namespace Game::GameData {
class BlueprintDefinition;
}
namespace Game::PlayerData {
class InventoryItem;
}
namespace Game::Data::Player::Inventory {
enum class ModelRarity;
}
namespace Game::Views {
class IModelPortrait;
}

namespace Game::UI {

class ModelPreviewPopup : public Corvane::UI::UIPopup
{
public:
    // The preview popups' portrait stands at this index (the win popups' at 0).
    static constexpr int PORTRAIT_INDEX = 1;
    static constexpr int TEXTURE_SIZE = 512;

    std::string TypeName() const override { return "ModelPreviewPopup"; }

    Engine::Ref<Engine::UI::Button> BtnBackToMain;
    Engine::Ref<Engine::UI::Button> BtnNext;
    Engine::Ref<Engine::UI::Button> BtnPrevious;
    Engine::Ref<Engine::UI::RawImage> portrait;
    // Made at the popup's creation unless the template gives one.
    std::shared_ptr<Engine::RenderTexture> texture;

    virtual bool UseArrows() const { return false; }
    virtual void FillTexts() {}
    virtual void GetModelData(const std::string&) {}
    virtual void SetImagesData(const std::shared_ptr<PlayerData::InventoryItem>&) {}

    void OnPopupAwake() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
    void OnClosing() override;
    void OnAndroidBackKey() override { onContinue(); }

    void ShowModel(const std::shared_ptr<GameData::BlueprintDefinition>& bpDef);
    // Loads the definition and shows it; a failure is logged and the model shown stays.
    void ShowModel(const std::string& blueprintId);
    void OnNext();
    void OnPrevious();
    void RefreshCurrentModel();
    void onContinue() { Close(); }

    const std::string& CurrentBlueprintId() const { return currentBlueprintId; }
    int CurrentIdx() const { return currentIdx; }
    const std::vector<std::string>& BlueprintsIdList() const { return blueprintsIdList; }
    Views::IModelPortrait* Preview() const;
    const std::string& ModelName() const { return modelName; }
    const std::string& ModelRarity() const { return modelRarity; }
    // The blueprint the portrait shows now.
    const std::string& ShownBlueprintId() const { return shownBlueprintId; }

    // "COMMON", "RARE" or "EXCEPTIONAL".
    static std::string RarityName(Data::Player::Inventory::ModelRarity rarity);
    // The rarity as the player reads it ("TID_rarity_" and the name in lower case); empty for none.
    static std::string RarityText(const std::string& rarityName);

protected:
    // Fills the popup's labels from the named values.
    void RefreshLabels(const std::vector<std::pair<std::string, std::string>>& values);
    // The inventory's quantity, name, rarity and sell price of the model (its id as name when not held).
    void ReadInventoryItem(const std::string& name);
    // The quantity, cost, rarity and name labels from what ReadInventoryItem read.
    void RefreshItemLabels();

    int modelQty = 0;
    int modelCost = 0;
    std::string modelName;
    std::string modelRarity;
    std::string bpName;

private:
    static Engine::Routine LoadAndShow(Engine::Ref<ModelPreviewPopup> self, std::string blueprintId, int request);
    void Browse(int step);

    Engine::Ref<Engine::Component> preview;
    int currentIdx = 0;
    std::vector<std::string> blueprintsIdList;
    std::string currentBlueprintId;
    std::string shownBlueprintId;
    // Every load asked for has a number; only the newest one's answer is shown.
    int loadRequest = 0;
};

} // namespace Game::UI
