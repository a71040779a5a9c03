/*
 * Plays a dialogue from slide-in to close. OnPopupInit copies the pages and parks the box and
 * character off to the sides; OnOpeningComplete slides them in, and the end of the box's slide
 * starts the typing. The text component then drives the popup through two events, one for the next
 * page and one for the end. A normal end and a skip both go through OnAllWordsShown, which sends
 * the event and slides everything out before closing.
 */
#include "game/screens/dialogue/DialoguePopup.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/core/AssetsManager.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/dialogue/TextConsoleSimulator.h"

namespace Game::UI {

using Corvane::Utils::Assets::AssetsManager;

namespace {

void SetShown(Engine::Transform* box, Engine::SceneObject* holder, bool shown)
{
    if (box)
        box->gameObject().SetActive(shown);
    if (holder)
        holder->SetActive(shown);
}

} // namespace

void DialoguePopup::OnPopupAwake()
{
    SetShown(DialogueBox.get(), Character.get(), false);
    // The callbacks hold an Engine::Ref and test it when they run, so a click or a finished tween
    // that arrives after the popup is gone does nothing.
    Engine::Ref<DialoguePopup> self(this);
    if (auto* tap = TapButton.get())
        tap->onClick.Add([self] {
            if (auto* s = self.get(); s && s->Text)
                s->Text->ForceAdvance();
        });
    if (auto* skip = SkipButton.get())
        skip->onClick.Add([self] {
            if (auto* s = self.get())
                s->OnSkipButtonClicked();
        });
}

void DialoguePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    UIPopup::OnPopupInit(parameters);
    ending_ = false;
    // Clearing first keeps pages of an earlier dialogue out of this one. If the parameters are of
    // another type, both lists stay empty and OnOpeningComplete logs an error.
    _textsToShow.clear();
    _charsToShow.clear();
    if (auto p = std::dynamic_pointer_cast<DialoguePopupParameters>(parameters)) {
        _dialogueId = p->DialogueId();
        _dialogueType = p->DialogueType();
        _allowSkip = p->AllowSkip();
        for (const DialogueData& page : p->CharsToShow()) {
            _textsToShow.push_back(page.Message());
            _charsToShow.push_back(page);
        }
    }
    // Used when no canvas scaler is found. The width sets how far the two objects are moved aside.
    float width = 1080.0f;
    if (auto* canvas = Engine::SceneObject::Find("Canvas")) {
        auto* scaler = canvas->GetComponent<Engine::UI::CanvasScaler>();
        if (!scaler)
            scaler = canvas->GetComponentInParent<Engine::UI::CanvasScaler>();
        if (scaler)
            width = scaler->referenceResolution.x;
    }
    if (auto* holder = Character.get()) {
        CharFinalPosition = holder->transform().localPosition();
        // The holder starts half a width to the left and the box a full width to the right: at
        // 1080, a holder at x = -200 starts at -740 and a box at 0 starts at 1080.
        CharInitialPosition = CharFinalPosition - glm::vec3(0.5f * width, 0.0f, 0.0f);
        holder->transform().SetLocalPosition(CharInitialPosition);
    }
    if (auto* box = DialogueBox.get()) {
        DialogueBoxFinalPosition = box->localPosition();
        DialogueBoxInitialPosition = DialogueBoxFinalPosition + glm::vec3(width, 0.0f, 0.0f);
        box->SetLocalPosition(DialogueBoxInitialPosition);
    }
    if (auto* old = currentCharacter_.get())
        Engine::Object::Destroy(old);
    currentCharacter_ = nullptr;
    currentCharacterName_.clear();
    currentCharacterAnimator_ = nullptr;
}

void DialoguePopup::OnOpeningComplete()
{
    UIPopup::OnOpeningComplete();
    SetShown(DialogueBox.get(), Character.get(), true);
    if (_charsToShow.empty())
        Engine::Debug::LogError("No character for dialogue");
    else
        OnShowNextWord(0);
    Engine::Ref<DialoguePopup> self(this);
    if (auto* box = DialogueBox.get())
        Engine::Tweener::MoveLocal(box, DialogueBoxFinalPosition, TWEENTIME)
            ->SetEase(Engine::Ease::QuartIn)
            .OnComplete([self] {
                if (auto* s = self.get())
                    s->OnEnterTweenCompleted();
            });
    else
        OnEnterTweenCompleted();
    if (auto* holder = Character.get())
        Engine::Tweener::MoveLocal(&holder->transform(), CharFinalPosition, TWEENTIME)->SetEase(Engine::Ease::QuartIn);
}

void DialoguePopup::OnEnterTweenCompleted()
{
    auto* text = Text.get();
    // A skip during the slide-in sets ending_ first; without this test the typing would start in a
    // popup that is already sliding out.
    if (!text || ending_)
        return;
    // Old subscriptions go before new ones are added, otherwise a second pass would handle each
    // event twice.
    Unsubscribe();
    Engine::Ref<DialoguePopup> self(this);
    allShownToken_ = text->AllWordsShown.Add([self] {
        if (auto* s = self.get())
            s->OnAllWordsShown();
    });
    nextWordToken_ = text->ShowNextWord.Add([self](int index) {
        if (auto* s = self.get())
            s->OnShowNextWord(index);
    });
    text->ShowTexts(_textsToShow);
}

void DialoguePopup::OnShowNextWord(int index)
{
    if (index < 0 || index >= static_cast<int>(_charsToShow.size()))
        return;
    const DialogueData& page = _charsToShow[static_cast<std::size_t>(index)];
    // Consecutive pages with the same character keep the object and only fire the new animation
    // trigger. The comparison uses the requested name, even if the default character stands in for
    // it.
    if (page.Character() != currentCharacterName_) {
        if (auto* old = currentCharacter_.get())
            Engine::Object::Destroy(old);
        CreateCurrentCharacter(page.Character());
    }
    if (auto* character = currentCharacter_.get(); character && Character)
        character->transform().SetParent(&Character->transform(), false);
    if (auto* animator = currentCharacterAnimator_.get())
        animator->SetTrigger(page.Animation());
}

void DialoguePopup::CreateCurrentCharacter(const std::string& characterName)
{
    // Cleared before loading, so a failure below leaves no reference to the previous character.
    currentCharacter_ = nullptr;
    currentCharacterAnimator_ = nullptr;
    currentCharacterName_ = characterName;
    // For a page naming "abc" the path is "Characters/abc"; if that fails, the same folder is
    // tried with DefaultCharacter.
    auto original = AssetsManager::LoadTemplate(CHARACTERS_PATH + characterName);
    if (!original) {
        Engine::Debug::LogFormat("Character {0} not found - using zuvevid_default by default", characterName);
        original = AssetsManager::LoadTemplate(CHARACTERS_PATH + DefaultCharacter);
    }
    if (!original) {
        // Without even the guide the dialogue goes on with its text alone.
        Engine::Debug::LogErrorFormat("Character {0} and the default character are missing: no character shown",
                                      characterName);
        return;
    }
    Engine::SceneObject* made = Engine::Instantiate(original, Character.get());
    if (!made)
        return;
    currentCharacter_ = made;
    currentCharacterAnimator_ = made->GetComponentInChildren<Engine::Animator>(true);
}

void DialoguePopup::OnAllWordsShown(bool skipped)
{
    if (ending_)
        return;
    // Set before anything else, so the event is sent and the exit slide started once per
    // OnPopupInit.
    ending_ = true;
    auto* text = Text.get();
    // On a skip the page number is CurrentText() plus one, so 2 is sent as 3. On a normal end it
    // is FirstPageSkipped(), and without a text component 0.
    const int page = text ? (skipped ? text->CurrentText() + 1 : text->FirstPageSkipped()) : 0;
    const bool userSkipped = skipped || (text && text->UserSkipped());
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_GP_SHOW_DIALOG,
                             ScreenMetrics::DataForShowDialogue(_dialogueId, _dialogueType, userSkipped, page));
    Unsubscribe();
    Engine::Ref<DialoguePopup> self(this);
    if (auto* box = DialogueBox.get())
        Engine::Tweener::MoveLocal(box, DialogueBoxInitialPosition, TWEENTIME)
            ->SetEase(Engine::Ease::QuartIn)
            .OnComplete([self] {
                if (auto* s = self.get())
                    s->OnExitTweenCompleted();
            });
    else
        OnExitTweenCompleted();
    // This slide has no completion handler: the box's slide, of equal length, is what closes the
    // popup.
    if (auto* holder = Character.get())
        Engine::Tweener::MoveLocal(&holder->transform(), CharInitialPosition, TWEENTIME)
            ->SetEase(Engine::Ease::QuartIn);
}

void DialoguePopup::OnSkipButtonClicked()
{
    if (ending_)
        return;
    if (auto* text = Text.get())
        text->ClearAll();
    OnAllWordsShown(true);
}

void DialoguePopup::OnExitTweenCompleted()
{
    SetShown(DialogueBox.get(), Character.get(), false);
    Close();
}

void DialoguePopup::OnAndroidBackKey()
{
    // Where skipping is not allowed, the back key acts like a tap on the dialogue instead of
    // ending it.
    if (_allowSkip)
        OnSkipButtonClicked();
    else if (auto* text = Text.get())
        text->ForceAdvance();
}

void DialoguePopup::Unsubscribe()
{
    if (auto* text = Text.get()) {
        if (allShownToken_)
            text->AllWordsShown.Remove(allShownToken_);
        if (nextWordToken_)
            text->ShowNextWord.Remove(nextWordToken_);
    }
    // Zero means not subscribed, so a repeated call removes nothing.
    allShownToken_ = nextWordToken_ = 0;
}

} // namespace Game::UI
