/*
 * Fills the popup from the effects of a win: a model effect sets the rarity look, a capsule effect
 * sets the prize icon, and with no capsule the empty icon and the not-won text take its place.
 * Waking hands the raw image to the portrait, initialising shows the won blueprint in it, and
 * closing removes it. The continue button and the back key share one path, which raises the loader
 * block and then closes the popup.
 */
#include "game/constructor/ui/WinRandomPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "foundation/core/AssetsManager.h"
#include "game/constructor/ui/WinPopupUIParameters.h"
#include "game/contracts/ButtonActions.h"
#include "game/contracts/RarityLook.h"
#include "player/effects/AddCapsule.h"
#include "player/effects/AddModel.h"
#include "player/model/CapsuleSlot.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::UI {

void WinRandomPopup::OnPopupAwake()
{
    OnClickCall(okButton, this, &WinRandomPopup::onContinue);
    if (auto* blocker = LoaderBlockGO.get())
        blocker->SetActive(false);
    // The single glow object is used only when the list came in empty, so a filled list stays as
    // it was given.
    if (exceptionalGlow && exceptionalUI.empty())
        exceptionalUI.push_back(exceptionalGlow);
    won.Awake(portrait);
}

void WinRandomPopup::SetHexUIByRarity(Game::PlayerData::ModelRarity rarity)
{
    if (rarity == Game::PlayerData::ModelRarity::EXCEPTIONAL)
        for (const auto& ref : exceptionalUI)
            if (auto* o = ref.get())
                o->SetActive(true);
    if (auto* look = gameObject().GetComponent<IRarityLook>())
        look->SetImagesGradients(rarity, true);
}

void WinRandomPopup::onContinue()
{
    // The blocker goes up before the popup starts to close.
    if (auto* blocker = LoaderBlockGO.get())
        blocker->SetActive(true);
    Close();
}

void WinRandomPopup::OnClosing()
{
    won.Remove();
    UIPopup::OnClosing();
}

void WinRandomPopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    // Text, image and flag go back to their starting state first, so a popup initialised again
    // does not keep the last win's result.
    if (auto* text = TextCapsuleNotWon.get())
        text->SetActive(false);
    if (auto* image = prizeCapsuleImg.get())
        image->gameObject().SetActive(true);
    capsuleWon = false;
    std::string name;
    // Parameters of another type give null here; the popup then shows the empty capsule, an empty
    // name and no blueprint.
    auto p = std::dynamic_pointer_cast<WinPopupUIParameters>(parameters);
    if (p && p->Win) {
        for (const auto& effect : p->Win->effects) {
            if (auto* model = dynamic_cast<Game::Api::Effects::AddModel*>(effect.get())) {
                if (model->Model())
                    SetHexUIByRarity(model->Model()->Rarity());
            } else if (auto* capsule = dynamic_cast<Game::Api::Effects::AddCapsule*>(effect.get())) {
                if (capsule->Capsule())
                    if (auto* image = prizeCapsuleImg.get())
                        image->SetSprite(capsule->Capsule()->GetChestIconCurrentState());
                // The flag follows the effect itself, so it is set even when the effect carries no
                // capsule to take an icon from.
                capsuleWon = true;
            }
        }
        if (p->Win->challengeDef)
            name = p->Win->challengeDef->DisplayName().value_or("");
    }
    if (!capsuleWon) {
        if (auto* text = TextCapsuleNotWon.get())
            text->SetActive(true);
        if (auto* image = prizeCapsuleImg.get())
            image->SetSprite(Game::PlayerData::CapsuleSlot::GetChestIconState(
                Game::PlayerData::CapsuleSlotStatus::EMPTY, Game::PlayerData::CapsuleRarity::NONE));
    }
    won.Show(p && p->Win ? p->Win->bpDef : nullptr);
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), {{"name", name}});
}

} // namespace Game::UI
