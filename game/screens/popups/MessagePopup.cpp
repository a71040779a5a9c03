#include "game/screens/popups/MessagePopup.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "presentation/ui/UIManager.h"

namespace Game::UI {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopupResult;
using Corvane::UI::UIPopupShowMode;

void MessagePopup::Open(std::shared_ptr<MessagePopupParameters> p, OnPopupClosedDelegate callback)
{
    if (UIManager* manager = UIManager::Instance())
        manager->ShowPopup(POPUP_NAME, std::move(p), std::move(callback), UIPopupShowMode::KeepPrevious);
}

void MessagePopup::Show(const std::string& titleId, const std::string& messageId, OnPopupClosedDelegate callback)
{
    auto p = std::make_shared<MessagePopupParameters>();
    p->titleId = titleId;
    p->messageId = messageId;
    Open(std::move(p), std::move(callback));
}

void MessagePopup::Show(const std::string& titleId, const std::string& messageId,
                        const Corvane::Localization::LabelValues& replace, OnPopupClosedDelegate callback)
{
    auto p = std::make_shared<MessagePopupParameters>();
    p->titleId = titleId;
    p->messageId = messageId;
    p->replace = replace;
    Open(std::move(p), std::move(callback));
}

void MessagePopup::Show(const std::string& titleId, const std::string& message, const std::vector<std::string>& param,
                        OnPopupClosedDelegate callback)
{
    auto p = std::make_shared<MessagePopupParameters>();
    p->titleId = titleId;
    p->messageText = message;
    p->param = param;
    Open(std::move(p), std::move(callback));
}

void MessagePopup::OnAndroidBackKey()
{
    ClosePopup(UIPopupResult::Cancel);
}

void MessagePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    if (auto p = std::dynamic_pointer_cast<TextPopupParameters>(parameters))
        FillPopupTexts(gameObject(), messageText.get(), *p);
}

void MessagePopup::RegisterTemplate()
{
    Engine::Resources::RegisterTemplate(std::string("UI/Popups/") + POPUP_NAME, [](Engine::SceneObject& root) {
        PopupTemplateParts parts = BuildTextPopupTemplate(root, {"Ok"});
        auto* popup = root.AddComponent<MessagePopup>();
        popup->messageText = parts.message;
        popup->okButton = parts.buttons[0]->GetComponent<Engine::UI::Button>();
    });
}

} // namespace Game::UI
