#include "game/constructor/ui/WinStagePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/constructor/ui/ButtonActions.h"
#include "game/constructor/ui/WinPopupUIParameters.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::UI {

void WinStagePopup::OnPopupAwake()
{
    OnClickCall(BtnBackToMain, this, &WinStagePopup::onContinue);
}

void WinStagePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    std::string name;
    if (auto p = std::dynamic_pointer_cast<WinPopupUIParameters>(parameters))
        if (p->Win && p->Win->challengeDef)
            name = p->Win->challengeDef->DisplayName().value_or("");
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), {{"name", name}});
}

} // namespace Game::UI
