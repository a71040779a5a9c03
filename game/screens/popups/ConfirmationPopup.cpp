/*
 * Opens a yes-or-no question by packing its texts into a parameter object, which OnPopupInit later
 * unpacks into the popup's labels. The answer reaches the caller through the callback handed over
 * on opening.
 */
#include "game/screens/popups/ConfirmationPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "game/screens/ScreenTypes.h"

namespace Game::UI {

using Corvane::UI::UIPopupResult;

void ConfirmationPopup::Show(const std::string& titleId, const std::string& messageId, OnPopupClosedDelegate callback)
{
    OpenTextPopup(POPUP_NAME, MakeTextParameters<ConfirmationPopupParameters>(titleId, messageId), std::move(callback));
}

void ConfirmationPopup::Show(const std::string& titleId, const std::string& message,
                             const std::vector<std::string>& param, OnPopupClosedDelegate callback)
{
    OpenTextPopup(POPUP_NAME, MakeFormattedParameters<ConfirmationPopupParameters>(titleId, message, param),
                  std::move(callback));
}

void ConfirmationPopup::OnAndroidBackKey()
{
    ClosePopup(UIPopupResult::No);
}

void ConfirmationPopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    // The cast to the shared base type accepts its derived parameter types; null or unrelated
    // parameters give null, and the texts are then not filled in.
    if (auto p = std::dynamic_pointer_cast<TextPopupParameters>(parameters))
        FillPopupTexts(gameObject(), messageText.get(), *p);
}

void ConfirmationPopup::RegisterTemplate()
{
    RegisterTypes(Engine::Reflect::Registry::Instance());
}

} // namespace Game::UI
