#include "game/screens/popups/ConfirmationPopup.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "presentation/ui/UIManager.h"

namespace Game::UI {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopupResult;
using Corvane::UI::UIPopupShowMode;

void ConfirmationPopup::Open(std::shared_ptr<ConfirmationPopupParameters> p, OnPopupClosedDelegate callback)
{
    if (UIManager* manager = UIManager::Instance())
        manager->ShowPopup(POPUP_NAME, std::move(p), std::move(callback), UIPopupShowMode::KeepPrevious);
}

void ConfirmationPopup::Show(const std::string& titleId, const std::string& messageId, OnPopupClosedDelegate callback)
{
    auto p = std::make_shared<ConfirmationPopupParameters>();
    p->titleId = titleId;
    p->messageId = messageId;
    Open(std::move(p), std::move(callback));
}

void ConfirmationPopup::Show(const std::string& titleId, const std::string& message,
                             const std::vector<std::string>& param, OnPopupClosedDelegate callback)
{
    auto p = std::make_shared<ConfirmationPopupParameters>();
    p->titleId = titleId;
    p->messageText = message;
    p->param = param;
    Open(std::move(p), std::move(callback));
}

void ConfirmationPopup::OnAndroidBackKey()
{
    ClosePopup(UIPopupResult::No);
}

void ConfirmationPopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    if (auto p = std::dynamic_pointer_cast<TextPopupParameters>(parameters))
        FillPopupTexts(gameObject(), messageText.get(), *p);
}

void ConfirmationPopup::RegisterTemplate()
{
    Engine::Resources::RegisterTemplate(std::string("UI/Popups/") + POPUP_NAME, [](Engine::SceneObject& root) {
        PopupTemplateParts parts = BuildTextPopupTemplate(root, {"Ok", "No"});
        auto* popup = root.AddComponent<ConfirmationPopup>();
        popup->messageText = parts.message;
        popup->okButton = parts.buttons[0]->GetComponent<Engine::UI::Button>();
        popup->noButton = parts.buttons[1]->GetComponent<Engine::UI::Button>();
    });
}

} // namespace Game::UI
