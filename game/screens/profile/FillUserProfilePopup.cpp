/*
 * Runs the form that collects a name, gender, avatar and age and sends them as a new profile.
 * OnPopupInit clears the form and then either starts the staged intro or, without that component,
 * makes the controls ready at once. OnConfirm gathers the values and hands them to
 * CommandsManager, whose validation answer closes the popup or shows what is wrong. The intro
 * switches the controls on step by step, through animation end events or directly where an
 * animator is absent. The accepted_ flag keeps an accepted form from being sent again.
 */
#include "game/screens/profile/FillUserProfilePopup.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Utf8.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/popups/MessagePopup.h"
#include "game/screens/profile/AgeSelectorScroller.h"
#include "game/screens/profile/AvatarPictures.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/Validation.h"

namespace Game::UI {

using Api::Commands::CommandsManager;
using Api::Commands::RejectCause;
using PlayerData::UserGender;

void FillUserProfilePopup::OnPopupAwake()
{
    Engine::Ref<FillUserProfilePopup> self(this);
    if (auto* confirm = ConfirmButton.get())
        confirm->onClick.Add([self] {
            if (auto* s = self.get())
                s->OnConfirm();
        });
    if (auto* input = NameInput.get())
        input->onValidateInput = [self](const std::string&, int, char32_t added) -> char32_t {
            auto* s = self.get();
            // Zero stands for a rejected character, the same value ValidateInput gives for one the
            // checker refuses.
            return s ? s->ValidateInput(added) : 0;
        };
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_CONV_SHOW_REG);
}

void FillUserProfilePopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    UIPopup::OnPopupInit(parameters);
    accepted_ = false;
    if (auto* input = NameInput.get()) {
        // Clears the name without raising onValueChanged, so opening the popup neither plays the
        // typing sound nor counts as an edit.
        input->SetTextWithoutNotify("");
        // The popup can be initialised more than once. Without removing the former handler each
        // keystroke would play the sound once per opening.
        if (nameChangedToken_)
            input->onValueChanged.Remove(nameChangedToken_);
        Engine::Ref<FillUserProfilePopup> self(this);
        nameChangedToken_ = input->onValueChanged.Add([self](const std::string& text) {
            if (auto* s = self.get())
                s->NameImputChanged(text);
        });
    }
    usernameChecker.Initialize();
    if (auto* intro = GetComponent<FillUserProfileTutorialAnimations>()) {
        // From here the intro calls the same Init methods as the other branch, but spread over
        // time.
        intro->StartAnimations(this);
    } else {
        InitGenderToggles();
        InitGenderIdsToggles();
        if (auto* wheel = ageContainer.get())
            wheel->StartScrollAnimation();
        TurnOnConfirmationBtn();
    }
}

void FillUserProfilePopup::OnDestroy()
{
    if (auto* input = NameInput.get(); input && nameChangedToken_)
        input->onValueChanged.Remove(nameChangedToken_);
    // Zero means that no handler is registered.
    nameChangedToken_ = 0;
    UIPopup::OnDestroy();
}

char32_t FillUserProfilePopup::ValidateInput(char32_t addedChar) const
{
    std::string utf8;
    // The checker takes UTF-8 text, so the code point is encoded first; U+00E9, for example,
    // becomes two bytes.
    Engine::UI::Utf8::Append(utf8, addedChar);
    return usernameChecker.IsCharacterAccepted(utf8) ? addedChar : U'\0';
}

void FillUserProfilePopup::NameImputChanged(const std::string&)
{
    PlaySoundFx(INPUT_TEXT_SOUND);
    // The name is being mended: it is no longer shown as at fault.
    SetNormalNameData();
}

UserGender FillUserProfilePopup::GetAvatarGender() const
{
    // Only the female toggle is asked; if it is off or absent the answer is MALE. AvatarIdSelector
    // relies on this to notice a switch.
    return FemaleCheck && FemaleCheck->isOn() ? UserGender::FEMALE : UserGender::MALE;
}

void FillUserProfilePopup::OnConfirm()
{
    if (accepted_)
        return;
    auto* commands = CommandsManager::IsAvailable() ? CommandsManager::Instance() : nullptr;
    if (!commands)
        return;
    const std::string name = NameInput ? NameInput->text() : std::string();
    // The wheel updates its age while it moves, so a confirm during a glide sends the age near the
    // centre at that moment.
    const int age = ageContainer ? ageContainer->CurrentSelectedAge() : 0;
    const auto avatar =
        avatarIdSelector ? avatarIdSelector->GetCurrentGenderAvatarId() : PlayerData::UserAvatar::AVATAR_A;
    Engine::Ref<FillUserProfilePopup> self(this);
    commands->CreateProfile(
        name, GetAvatarGender(), age, avatar,
        [self](const Api::Commands::ValidationPtr& v) {
            if (auto* s = self.get(); s && v)
                s->OnValidation(*v);
        },
        [] { OnSuccess(); });
}

void FillUserProfilePopup::OnValidation(const Api::Commands::Validation& validation)
{
    if (validation.Success()) {
        // One entry only: a second tap before the popup has gone sends nothing more.
        accepted_ = true;
        if (auto* confirm = ConfirmButton.get())
            confirm->SetInteractable(false);
        Close();
        return;
    }
    // After a rejection the popup stays open and accepted_ stays false, so the player can confirm
    // again. Only the name causes mark the name field; the age cause just shows a message.
    switch (validation.Cause()) {
    case RejectCause::EmptyName:
        ShowMessagePopupError("USERNAME_EMPTY", true);
        break;
    case RejectCause::ShortName:
        ShowMessagePopupError("USERNAME_MINIMUM", true);
        break;
    case RejectCause::InvalidAge:
        ShowMessagePopupError("USERAGE_MINIMUM", false);
        break;
    default:
        break;
    }
}

void FillUserProfilePopup::OnSuccess()
{
    ScreenMetrics::OnUserProfileUpdated();
    ScreenMetrics::SendEvent(ScreenMetrics::EVENT_CONV_USER_REG);
}

void FillUserProfilePopup::ShowMessagePopupError(const std::string& error, bool isErrorOnName)
{
    MessagePopup::Show("ERROR", error, nullptr);
    if (isErrorOnName)
        SetErrorNameData();
}

namespace {
void ColourField(Engine::UI::InputField* input, const Engine::Color& colour)
{
    if (!input)
        return;
    // An empty name shows the placeholder instead of the text, so both are coloured for the error
    // to be visible.
    if (auto* placeholder = input->placeholder())
        placeholder->SetColor(colour);
    if (auto* text = input->textComponent())
        text->SetColor(colour);
}
} // namespace

void FillUserProfilePopup::SetErrorNameData()
{
    ColourField(NameInput.get(), ErrorNameColor);
    if (auto* label = NameLabel.get())
        label->SetColor(ErrorNameColor);
    if (auto* background = ErrorNameBackground.get())
        background->SetActive(true);
}

// Undoes SetErrorNameData. The label and the field have different normal colours, so each gets its
// own back.
void FillUserProfilePopup::SetNormalNameData()
{
    ColourField(NameInput.get(), InputNormalColor);
    if (auto* label = NameLabel.get())
        label->SetColor(NameLabelColor);
    if (auto* background = ErrorNameBackground.get())
        background->SetActive(false);
}

void FillUserProfilePopup::InitGenderToggles()
{
    if (auto* male = MaleCheck.get())
        male->SetIsOn(true);
    if (auto* female = FemaleCheck.get())
        female->SetIsOn(false);
    if (auto* selector = avatarIdSelector.get()) {
        selector->SetUp();
        // Called explicitly because SetAvatarsGender returns early when the gender is already
        // MALE, as on the first opening, and would leave the female picture uncovered.
        selector->SetTogglesBackgroundState();
    }
    TurnOnAllToggles();
}

void FillUserProfilePopup::TurnOnAllToggles()
{
    if (auto* male = MaleCheck.get())
        male->SetInteractable(true);
    if (auto* female = FemaleCheck.get())
        female->SetInteractable(true);
    if (auto* selector = avatarIdSelector.get())
        selector->TurnOnAllToggles();
}

void FillUserProfilePopup::InitGenderIdsToggles()
{
    if (auto* selector = avatarIdSelector.get()) {
        // In the intro this can run before InitGenderToggles, depending on which animation ends
        // first, so both make sure the selector is ready.
        selector->SetUp();
        selector->SetCurrentAvatarIdSelected();
    }
}

void FillUserProfilePopup::TurnOnConfirmationBtn()
{
    // The intro may reach this after the form was accepted; the button then has to stay off.
    if (auto* confirm = ConfirmButton.get(); confirm && !accepted_)
        confirm->SetInteractable(true);
}

void FillUserProfilePopup::PlaySoundFx(const std::string& audioClip)
{
    PlayInterfaceSound(audioClip);
}

// ---- FillUserProfileItemAnimation ----

bool FillUserProfileItemAnimation::OnAnimationEvent(const Engine::AnimationEvent& e)
{
    // The event name in the animation clip has to match exactly; any other event is reported as
    // not handled.
    if (e.functionName != "AnimationFinish")
        return false;
    AnimationFinish();
    return true;
}

// ---- FillUserProfileTutorialAnimations ----

void FillUserProfileTutorialAnimations::StartAnimations(FillUserProfilePopup* popup)
{
    // Set before SetAnimationsEvents, which copies this reference into its callbacks.
    fillUserProfilePopup = popup;
    SetAnimationsEvents();
    // Ends an intro still running from an earlier opening, so that two never overlap.
    StopAllRoutines();
    StartRoutine(StartAnimation());
}

void FillUserProfileTutorialAnimations::TurnOnAnimators(const std::vector<Engine::Animator*>& animators)
{
    for (Engine::Animator* animator : animators)
        if (animator)
            animator->SetEnabled(true);
}

void FillUserProfileTutorialAnimations::OnDisable()
{
    StopAllRoutines();
}

void FillUserProfileTutorialAnimations::Bind(Engine::Animator* animator, std::function<void()> onEnd)
{
    if (!animator)
        return;
    auto* item = animator->GetComponent<FillUserProfileItemAnimation>();
    // An existing item is reused, so binding again replaces its callback instead of adding a
    // second component.
    if (!item)
        item = animator->gameObject().AddComponent<FillUserProfileItemAnimation>();
    item->animationFinish = std::move(onEnd);
}

// With an animator the end callback is left to the clip's event, as set by Bind. Without one it
// runs at once, so the controls still get switched on.
void FillUserProfileTutorialAnimations::Begin(Engine::Animator* animator, const std::function<void()>& onEnd)
{
    if (animator)
        TurnOnAnimators({animator});
    else if (onEnd)
        onEnd();
}

void FillUserProfileTutorialAnimations::SetAnimationsEvents()
{
    Engine::Ref<FillUserProfilePopup> popup = fillUserProfilePopup;
    // Kept as members because StartAnimation also needs them, as the fallback it gives to Begin.
    genderEnd_ = [popup] {
        if (auto* p = popup.get())
            p->InitGenderToggles();
    };
    genderIdEnd_ = [popup] {
        if (auto* p = popup.get())
            p->InitGenderIdsToggles();
    };
    okEnd_ = [popup] {
        if (auto* p = popup.get())
            p->TurnOnConfirmationBtn();
    };
    Bind(EnterNameAnimation.get(), [] {});
    Bind(ToggleGenderAnimation.get(), genderEnd_);
    Bind(ToggleGenderIdAnimation.get(), genderIdEnd_);
    Bind(OkBtn.get(), okEnd_);
}

// Starts the name at one STEP, the gender and avatar toggles at two, the age wheel at three and
// the OK button at four. The waits are fixed and do not depend on a clip having ended.
Engine::Routine FillUserProfileTutorialAnimations::StartAnimation()
{
    co_yield Engine::WaitForSeconds{STEP};
    Begin(EnterNameAnimation.get(), nullptr);
    co_yield Engine::WaitForSeconds{STEP};
    Begin(ToggleGenderIdAnimation.get(), genderIdEnd_);
    Begin(ToggleGenderAnimation.get(), genderEnd_);
    co_yield Engine::WaitForSeconds{STEP};
    // Looked up after the wait and tested, since the popup may have gone in the meantime.
    if (auto* popup = fillUserProfilePopup.get())
        if (auto* wheel = popup->ageContainer.get())
            wheel->StartScrollAnimation();
    co_yield Engine::WaitForSeconds{STEP};
    Begin(OkBtn.get(), okEnd_);
}

} // namespace Game::UI
