#pragma once
// The in-game rating: InternalRateAskPopup asks like or dislike, then InternalRateWhyPopup takes a
// comment and sends it to analytics.
#include <string>

#include "engine/core/Object.h"
#include "presentation/ui/UIPopup.h"

namespace Engine::UI {
class Button;
class InputField;
} // namespace Engine::UI

namespace Game::UI {

class InternalRateAskPopupParameters : public Corvane::UI::UIPopupParameters
{
public:
    std::string PromptId;
};

class InternalRateWhyPopupParameters : public Corvane::UI::UIPopupParameters
{
public:
    std::string PromptId;
    Corvane::UI::UIPopupResult Result = Corvane::UI::UIPopupResult::None;
};

class InternalRateAskPopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "InternalRateAskPopup";
    std::string TypeName() const override { return "InternalRateAskPopup"; }

    Engine::Ref<Engine::UI::Button> likeButton;
    Engine::Ref<Engine::UI::Button> dislikeButton;
    std::string promptId;

    static void Show(const std::string& promptId, OnPopupClosedDelegate callback);

    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
    void OnPopupClosed() override;
    // Ignored, unless the template gives no close button: then the back key closes with No.
    void OnAndroidBackKey() override;

    void OnLikeButtonClicked() { ShowNextPopup(Corvane::UI::UIPopupResult::Ok); }
    void OnDislikeButtonClicked() { ShowNextPopup(Corvane::UI::UIPopupResult::No); }
    void ShowNextPopup(Corvane::UI::UIPopupResult result);

private:
    Engine::EventToken likeToken_ = 0, dislikeToken_ = 0;
};

class InternalRateWhyPopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "InternalRateWhyPopup";
    std::string TypeName() const override { return "InternalRateWhyPopup"; }

    Engine::Ref<Engine::UI::Button> sendButton;
    Engine::Ref<Engine::UI::InputField> NameInput;
    std::string promptId;
    Corvane::UI::UIPopupResult res = Corvane::UI::UIPopupResult::None;

    static void Show(const std::string& promptId, Corvane::UI::UIPopupResult result, OnPopupClosedDelegate callback);

    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
    void OnPopupClosed() override;
    // Ignored, unless the template gives no close button: then the back key closes without sending.
    void OnAndroidBackKey() override;
    void OnSendButtonClicked();

private:
    Engine::EventToken sendToken_ = 0;
    bool sent_ = false;
};

} // namespace Game::UI
