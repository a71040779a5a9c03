#include "game/constructor/ui/WinStagePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/constructor/ui/WinPopupUIParameters.h"
#include "game/contracts/ButtonActions.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::UI {

void WinStagePopup::OnPopupAwake()
{
    OnClickCall(BtnBackToMain, this, &WinStagePopup::onContinue);
    won.Awake(portrait);
}

void WinStagePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    std::string name;
    auto p = std::dynamic_pointer_cast<WinPopupUIParameters>(parameters);
    if (p && p->Win && p->Win->challengeDef)
        name = p->Win->challengeDef->DisplayName().value_or("");
    won.Show(p && p->Win ? p->Win->bpDef : nullptr);
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), {{"name", name}});
}

void WinStagePopup::OnClosing()
{
    won.Remove();
    UIPopup::OnClosing();
}

} // namespace Game::UI
