#pragma once
// The win popup of a random challenge: the model won with its portrait, its rarity look and the capsule prize.
#include <vector>

#include "engine/core/Object.h"
#include "game/constructor/ui/WinPortrait.h"
#include "player/model/InventoryItem.h"
#include "presentation/ui/UIPopup.h"

namespace Engine::UI {
class Image;
class RawImage;
} // namespace Engine::UI

namespace Game::UI {

class WinRandomPopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "WinRandomPopup";
    std::string TypeName() const override { return "WinRandomPopup"; }

    void OnAndroidBackKey() override { onContinue(); }
    void OnPopupAwake() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
    void OnClosing() override;
    void onContinue();
    bool CapsuleWon() const { return capsuleWon; }
    // The exceptional-only objects for an exceptional model, then the popup's rarity gradients.
    void SetHexUIByRarity(Game::PlayerData::ModelRarity rarity);

    Engine::Ref<Engine::SceneObject> LoaderBlockGO;
    Engine::Ref<Engine::UI::Image> prizeCapsuleImg;
    Engine::Ref<Engine::SceneObject> TextCapsuleNotWon;
    std::vector<Engine::Ref<Engine::SceneObject>> exceptionalUI;
    // The template's exceptional-only object, added to exceptionalUI when the popup wakes.
    Engine::Ref<Engine::SceneObject> exceptionalGlow;
    Engine::Ref<Engine::UI::RawImage> portrait;
    // The won model's portrait in the raw image above.
    WinPortrait won;

private:
    bool capsuleWon = false;
};

} // namespace Game::UI
