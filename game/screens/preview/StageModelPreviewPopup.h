/*
 * Adds a rebuild button and an island name to the base preview. SetImagesData and UseArrows stay
 * as the base has them, so there is no rarity look and no browsing.
 */
#pragma once
// The preview of a completed stage's model: rebuild it (the stage's replay).
#include "game/screens/preview/ModelPreviewPopup.h"

namespace Game::UI {

class StageModelPreviewPopup : public ModelPreviewPopup
{
public:
    static constexpr const char* POPUP_NAME = "StageModelPreviewPopup";
    std::string TypeName() const override { return "StageModelPreviewPopup"; }

    Engine::Ref<Engine::UI::Button> BtnRebuild;

    void FillTexts() override;
    void GetModelData(const std::string& bpName) override;
    void OnPopupAwake() override;

    void OnRebuild();
    const std::string& ModelIslandName() const { return modelIslandName; }

private:
    static Engine::Routine FetchStageBlueprint(Engine::Ref<StageModelPreviewPopup> self, std::string blueprintId,
                                               int version);
    // The id of the island whose stage has the model's blueprint; empty when no stage matches.
    std::string modelIslandName;
};

} // namespace Game::UI
