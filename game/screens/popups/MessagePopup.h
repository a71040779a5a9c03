#pragma once
// The information popup with one button: Ok from its button, Cancel on the back key.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RichText.h"
#include "game/screens/popups/TextPopupParameters.h"
#include "presentation/ui/UIPopup.h"

namespace Game::UI {

class MessagePopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "MessagePopup";

    std::string TypeName() const override { return "MessagePopup"; }

    // The message label of the template.
    Engine::Ref<Engine::UI::RichText> messageText;

    // Each opens the popup over whatever is open and returns at once.
    static void Show(const std::string& titleId, const std::string& messageId, OnPopupClosedDelegate callback);
    static void Show(const std::string& titleId, const std::string& messageId,
                     const Corvane::Localization::LabelValues& replace, OnPopupClosedDelegate callback);
    static void Show(const std::string& titleId, const std::string& message, const std::vector<std::string>& param,
                     OnPopupClosedDelegate callback);

    // Makes the template file "UI/Popups/MessagePopup" loadable: registers the types it uses.
    static void RegisterTemplate();

    void OnAndroidBackKey() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
};

} // namespace Game::UI
