#pragma once
// The sign-up profile popup: a name of accepted characters, a gender, one of six avatars of that
// gender and an age; its parts appear one after another, and a valid entry is sent once and closes it.
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/screens/profile/UsernameCharacterChecker.h"
#include "player/model/PlayerProfile.h"
#include "presentation/ui/UIPopup.h"

namespace Engine {
class Animator;
namespace UI {
class Button;
class InputField;
class RichText;
class Toggle;
} // namespace UI
} // namespace Engine

namespace Game::Api::Commands {
class Validation;
}

namespace Game::UI {

class AgeSelectorScroller;
class AvatarIdSelector;

class FillUserProfilePopup : public Corvane::UI::UIPopup
{
public:
    static constexpr const char* POPUP_NAME = "FillUserProfilePopup";
    static inline const std::string INPUT_TEXT_SOUND = "Cube_OK";

    std::string TypeName() const override { return "FillUserProfilePopup"; }

    Engine::Ref<AgeSelectorScroller> ageContainer;
    Engine::Ref<AvatarIdSelector> avatarIdSelector;
    Engine::Ref<Engine::UI::Button> ConfirmButton;
    Engine::Ref<Engine::UI::Toggle> MaleCheck;
    Engine::Ref<Engine::UI::Toggle> FemaleCheck;
    UsernameCharacterChecker usernameChecker;
    Engine::Ref<Engine::UI::InputField> NameInput;
    Engine::Ref<Engine::UI::RichText> NameLabel;
    Engine::Ref<Engine::SceneObject> ErrorNameBackground;
    Engine::Color ErrorNameColor{0.9f, 0.2f, 0.2f, 1.0f};
    Engine::Color InputNormalColor{0.2f, 0.2f, 0.2f, 1.0f};
    Engine::Color NameLabelColor{0.3f, 0.3f, 0.3f, 1.0f};

    void OnPopupAwake() override;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override;
    // Ignored: the profile must be filled in.
    void OnAndroidBackKey() override {}
    void OnDestroy() override;

    char32_t ValidateInput(char32_t addedChar) const;
    void NameImputChanged(const std::string& text);
    PlayerData::UserGender GetAvatarGender() const;
    void OnConfirm();
    void OnValidation(const Api::Commands::Validation& validation);
    static void OnSuccess();
    void ShowMessagePopupError(const std::string& error, bool isErrorOnName);
    void SetErrorNameData();
    void SetNormalNameData();
    void InitGenderToggles();
    void TurnOnAllToggles();
    void InitGenderIdsToggles();
    void TurnOnConfirmationBtn();
    static void PlaySoundFx(const std::string& audioClip);

    // A valid entry was accepted: later confirmations are ignored.
    bool Accepted() const { return accepted_; }

private:
    Engine::EventToken nameChangedToken_ = 0;
    bool accepted_ = false;
};

// An animated item of the profile form: its animation calls AnimationFinish at its end.
class FillUserProfileItemAnimation : public Engine::Behaviour, public Engine::AnimationEventReceiver
{
public:
    std::string TypeName() const override { return "FillUserProfileItemAnimation"; }
    std::function<void()> animationFinish;
    void AnimationFinish()
    {
        if (animationFinish)
            animationFinish();
    }
    bool OnAnimationEvent(const Engine::AnimationEvent& e) override;
};

// The form's intro: every 0.5 s the next part comes in (name, gender and avatars, age wheel, confirm).
class FillUserProfileTutorialAnimations : public Engine::Behaviour
{
public:
    static constexpr float STEP = 0.5f;

    std::string TypeName() const override { return "FillUserProfileTutorialAnimations"; }

    Engine::Ref<FillUserProfilePopup> fillUserProfilePopup;
    Engine::Ref<Engine::Animator> EnterNameAnimation;
    Engine::Ref<Engine::Animator> ToggleGenderAnimation;
    Engine::Ref<Engine::Animator> ToggleGenderIdAnimation;
    Engine::Ref<Engine::Animator> OkBtn;

    void StartAnimations(FillUserProfilePopup* popup);
    static void TurnOnAnimators(const std::vector<Engine::Animator*>& animators);
    void OnDisable() override;

private:
    void SetAnimationsEvents();
    Engine::Routine StartAnimation();
    // Binds the end of an item's animation; an item without an animator ends at once when it starts.
    void Bind(Engine::Animator* animator, std::function<void()> onEnd);
    void Begin(Engine::Animator* animator, const std::function<void()>& onEnd);

    std::function<void()> genderEnd_, genderIdEnd_, okEnd_;
};

} // namespace Game::UI
