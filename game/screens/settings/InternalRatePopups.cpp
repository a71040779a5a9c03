/*
 * Runs two popups in a chain: like or dislike in the first opens the second with the prompt id and
 * the answer, and the second sends both with the typed comment as one analytics event. Each Show
 * packs its values into a parameters object that OnPopupInit reads back. Click handlers are added
 * in OnPopupInit and removed in OnPopupClosed by their tokens.
 */
#include "game/screens/settings/InternalRatePopups.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/screens/ScreenMetrics.h"
#include "presentation/ui/UIManager.h"

namespace Game::UI {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopupResult;
using Corvane::UI::UIPopupShowMode;

namespace {
void Open(const char* name, Corvane::UI::UIPopupParametersPtr parameters, Corvane::UI::OnPopupClosedDelegate callback)
{
    // Without a UI manager nothing opens and the callback is dropped without being called.
    if (auto* ui = UIManager::Instance())
        ui->ShowPopup(name, std::move(parameters), std::move(callback), UIPopupShowMode::WaitForPreviousToClose);
}
} // namespace

void InternalRateAskPopup::Show(const std::string& promptId, OnPopupClosedDelegate callback)
{
    auto p = std::make_shared<InternalRateAskPopupParameters>();
    p->PromptId = promptId;
    Open(POPUP_NAME, std::move(p), std::move(callback));
}

void InternalRateAskPopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    UIPopup::OnPopupInit(parameters);
    if (auto p = std::dynamic_pointer_cast<InternalRateAskPopupParameters>(parameters))
        promptId = p->PromptId;
    // The handlers hold a Ref and test it on each click, so a click that arrives after the popup
    // is gone does nothing.
    Engine::Ref<InternalRateAskPopup> self(this);
    if (auto* like = likeButton.get())
        likeToken_ = like->onClick.Add([self] {
            if (auto* s = self.get())
                s->OnLikeButtonClicked();
        });
    if (auto* dislike = dislikeButton.get())
        dislikeToken_ = dislike->onClick.Add([self] {
            if (auto* s = self.get())
                s->OnDislikeButtonClicked();
        });
}

void InternalRateAskPopup::ShowNextPopup(UIPopupResult result)
{
    InternalRateWhyPopup::Show(promptId, result, nullptr);
    // A like closes this popup with No as well, so its close callback cannot tell the two answers
    // apart; the answer travels on in the next popup's parameters.
    ClosePopup(UIPopupResult::No);
}

void InternalRateAskPopup::OnPopupClosed()
{
    if (auto* like = likeButton.get(); like && likeToken_)
        like->onClick.Remove(likeToken_);
    if (auto* dislike = dislikeButton.get(); dislike && dislikeToken_)
        dislike->onClick.Remove(dislikeToken_);
    // Token 0 means that no handler is attached, so a second call removes nothing.
    likeToken_ = dislikeToken_ = 0;
}

void InternalRateAskPopup::OnAndroidBackKey()
{
    if (!closeButton)
        ClosePopup(UIPopupResult::No);
}

void InternalRateWhyPopup::Show(const std::string& promptId, UIPopupResult result, OnPopupClosedDelegate callback)
{
    auto p = std::make_shared<InternalRateWhyPopupParameters>();
    p->PromptId = promptId;
    p->Result = result;
    Open(POPUP_NAME, std::move(p), std::move(callback));
}

void InternalRateWhyPopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    UIPopup::OnPopupInit(parameters);
    sent_ = false;
    if (auto p = std::dynamic_pointer_cast<InternalRateWhyPopupParameters>(parameters)) {
        promptId = p->PromptId;
        res = p->Result;
    }
    // A limit of 0 counts as not set; a limit the template brings is kept.
    if (auto* input = NameInput.get(); input && input->characterLimit() == 0)
        input->SetCharacterLimit(ScreenMetrics::MAX_COMMENT_CHARS);
    Engine::Ref<InternalRateWhyPopup> self(this);
    if (auto* send = sendButton.get())
        sendToken_ = send->onClick.Add([self] {
            if (auto* s = self.get())
                s->OnSendButtonClicked();
        });
}

void InternalRateWhyPopup::OnSendButtonClicked()
{
    if (sent_)
        return;
    // Set before sending and closing, so another click while the popup closes sends no second
    // event. OnPopupInit clears it for the next showing.
    sent_ = true;
    const std::string comment = NameInput ? NameInput->text() : std::string();
    // Only Ok is reported as a like; No and the default None both give false.
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_INTERNAL_RATE,
                             ScreenMetrics::DataForInternalRate(promptId, res == UIPopupResult::Ok, comment));
    ClosePopup(UIPopupResult::None);
}

void InternalRateWhyPopup::OnPopupClosed()
{
    if (auto* send = sendButton.get(); send && sendToken_)
        send->onClick.Remove(sendToken_);
    sendToken_ = 0;
}

void InternalRateWhyPopup::OnAndroidBackKey()
{
    if (!closeButton)
        ClosePopup(UIPopupResult::Cancel);
}

} // namespace Game::UI
