#pragma once
// The yes-or-no popup: Ok (confirmed) or No from its buttons, No on the back key.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RichText.h"
#include "game/screens/popups/TextPopupParameters.h"
#include "presentation/ui/UIPopup.h"

namespace Game::UI {

class ConfirmationPopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "ConfirmationPopup";

    std::string TypeName() const override { return "ConfirmationPopup"; }

    Engine::Ref<Engine::UI::RichText> messageText;

    static void Show(const std::string& titleId, const std::string& messageId, OnPopupClosedDelegate callback);
    static void Show(const std::string& titleId, const std::string& message, const std::vector<std::string>& param,
                     OnPopupClosedDelegate callback);

    // Makes the template file "UI/Popups/ConfirmationPopup" loadable: registers the types it uses.
    static void RegisterTemplate();

    void OnAndroidBackKey() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
};

} // namespace Game::UI
