/*
 * Opens a notice in three ways, with plain text ids, with label values to replace, or with a list
 * of parameters, and all three end in the same OpenTextPopup call. The texts travel in a parameter
 * object that OnPopupInit reads to fill the labels.
 */
#include "game/screens/popups/MessagePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "game/screens/ScreenTypes.h"

namespace Game::UI {

using Corvane::UI::UIPopupResult;

void MessagePopup::Show(const std::string& titleId, const std::string& messageId, OnPopupClosedDelegate callback)
{
    OpenTextPopup(POPUP_NAME, MakeTextParameters<MessagePopupParameters>(titleId, messageId), std::move(callback));
}

void MessagePopup::Show(const std::string& titleId, const std::string& messageId,
                        const Corvane::Localization::LabelValues& replace, OnPopupClosedDelegate callback)
{
    auto p = MakeTextParameters<MessagePopupParameters>(titleId, messageId);
    // Must be set before the next line, which moves the pointer away and leaves p empty.
    p->replace = replace;
    OpenTextPopup(POPUP_NAME, std::move(p), std::move(callback));
}

void MessagePopup::Show(const std::string& titleId, const std::string& message, const std::vector<std::string>& param,
                        OnPopupClosedDelegate callback)
{
    OpenTextPopup(POPUP_NAME, MakeFormattedParameters<MessagePopupParameters>(titleId, message, param),
                  std::move(callback));
}

void MessagePopup::OnAndroidBackKey()
{
    ClosePopup(UIPopupResult::Cancel);
}

void MessagePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    // Parameters that are null or not text parameters fail the cast, and the labels are then not
    // filled in.
    if (auto p = std::dynamic_pointer_cast<TextPopupParameters>(parameters))
        FillPopupTexts(gameObject(), messageText.get(), *p);
}

void MessagePopup::RegisterTemplate()
{
    RegisterTypes(Engine::Reflect::Registry::Instance());
}

} // namespace Game::UI
