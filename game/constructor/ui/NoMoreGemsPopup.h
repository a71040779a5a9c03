#pragma once
// Tells the player that gems are missing; Ok leads to the shop.
#include "presentation/ui/UIPopup.h"

namespace Game::UI {

class NoMoreGemsPopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "NoMoreGemsPopup";
    std::string TypeName() const override { return "NoMoreGemsPopup"; }

    // Closed with None at once when the popup cannot open.
    static void Show(OnPopupClosedDelegate callback);
    void OnAndroidBackKey() override { ClosePopup(Corvane::UI::UIPopupResult::No); }
};

} // namespace Game::UI
