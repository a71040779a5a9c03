#pragma once
// The question before leaving a challenge: Ok leaves, No (or the back key) stays.
#include "presentation/ui/UIPopup.h"

namespace Game::UI {

class CancelGameConfirmationPopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "CancelGameConfirmationPopup";
    std::string TypeName() const override { return "CancelGameConfirmationPopup"; }

    static void Show(OnPopupClosedDelegate callback);
    void OnAndroidBackKey() override { ClosePopup(Corvane::UI::UIPopupResult::No); }
};

} // namespace Game::UI
