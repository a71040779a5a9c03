/*
 * Describes the screen and popup components to the reflection registry: type name, base type and
 * the fields a template can set. RegisterTypes is the entry point; it installs the popup contract,
 * has the presentation types registered, then runs the groups. The builder lambdas describe types
 * and create no component. The strings are independent of the C++ names, so renaming a class or
 * member leaves them unchanged, while changing a string changes what templates must say.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "foundation/core/CorvaneSplash.h"
#include "foundation/scene/AnimationEventListener.h"
#include "game/contracts/GamePopups.h"
#include "game/screens/components/SmallComponents.h"
#include "game/screens/dialogue/DialoguePopup.h"
#include "game/screens/dialogue/TextConsoleSimulator.h"
#include "game/screens/main/MainScreenTypes.h"
#include "game/screens/main/MenuAndShopTypes.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "game/screens/preview/PreviewPopupTypes.h"
#include "game/screens/profile/AgeSelectorScroller.h"
#include "game/screens/profile/AvatarPictures.h"
#include "game/screens/profile/FillUserProfilePopup.h"
#include "game/screens/settings/InternalRatePopups.h"
#include "game/screens/settings/LangsSubMenu.h"
#include "game/screens/settings/SettingsPopup.h"
#include "game/screens/splash/CorvaneSplashScreen.h"
#include "game/screens/splash/GameSplashScreen.h"
#include "game/screens/splash/LoaderScreen.h"
#include "game/screens/widgets/WidgetTypes.h"
#include "presentation/PresentationTypes.h"

namespace Game::UI {

using Engine::Reflect::ClassBuilder;

namespace {

// The names follow no single scheme: CorvaneSplashScreen has no "Game.UI." prefix although the
// class lives in that namespace, whereas GameSplashScreen and LoaderScreen carry it. Keep them
// exactly, since templates refer to types by these names.
void RegisterSplashTypes(Engine::Reflect::Registry& r)
{
    // This type and the next come from the foundation headers, so the registry may already hold
    // them. Looking them up by typeid first keeps an existing entry and registers the type only if
    // there is none.
    if (!r.Find(typeid(Corvane::Splash::CorvaneSplash)))
        r.Register<Corvane::Splash::CorvaneSplash>(
            "Corvane.Splash.CorvaneSplash", [](ClassBuilder<Corvane::Splash::CorvaneSplash>& b) {
                b.Base<Engine::Behaviour>();
                b.Field("SplashCamera", &Corvane::Splash::CorvaneSplash::SplashCamera);
                b.Field("CorvFx", &Corvane::Splash::CorvaneSplash::CorvFx);
            });
    if (!r.Find(typeid(Game::Utils::AnimationEventListener)))
        r.Register<Game::Utils::AnimationEventListener>(
            "Game.Utils.AnimationEventListener",
            [](ClassBuilder<Game::Utils::AnimationEventListener>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<CorvaneSplashScreen>("CorvaneSplashScreen", [](ClassBuilder<CorvaneSplashScreen>& b) {
        b.Base<Corvane::UI::UIScreen>();
        b.Field("CorvSplash", &CorvaneSplashScreen::CorvSplash);
    });
    r.Register<GameSplashScreen>("Game.UI.GameSplashScreen", [](ClassBuilder<GameSplashScreen>& b) {
        b.Base<Corvane::UI::UIScreen>();
        b.Field("ProgressBar", &GameSplashScreen::ProgressBar);
        b.Field("versionText", &GameSplashScreen::versionText);
    });
    r.Register<LoaderScreen>("Game.UI.LoaderScreen", [](ClassBuilder<LoaderScreen>& b) {
        b.Base<Corvane::UI::UIScreen>();
        b.Field("text", &LoaderScreen::text);
    });
}

// The two components meet in the popup's Text field, a reference to a TextConsoleSimulator.
// DialoguePopup tests that reference before using it, so leaving it unset gives a popup that
// slides in but types no text.
void RegisterDialogueTypes(Engine::Reflect::Registry& r)
{
    r.Register<TextConsoleSimulator>("Game.UI.TextConsoleSimulator", [](ClassBuilder<TextConsoleSimulator>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("cursorEnabled", &TextConsoleSimulator::cursorEnabled);
        b.Field("NextPageMarker", &TextConsoleSimulator::NextPageMarker);
        b.Field("FxVolume", &TextConsoleSimulator::FxVolume);
    });
    r.Register<DialoguePopup>("Game.UI.DialoguePopup", [](ClassBuilder<DialoguePopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        // The slide positions of DialoguePopup are public as well but are not listed: OnPopupInit
        // derives them from the places of the box and the character holder, so a value set
        // beforehand would be overwritten.
        b.Field("PageMaxChars", &DialoguePopup::PageMaxChars);
        b.Field("DefaultCharacter", &DialoguePopup::DefaultCharacter);
        b.Field("SkipButton", &DialoguePopup::SkipButton);
        b.Field("TapButton", &DialoguePopup::TapButton);
        b.Field("Text", &DialoguePopup::Text);
        b.Field("DialogueBox", &DialoguePopup::DialogueBox);
        b.Field("Character", &DialoguePopup::Character);
    });
}

// The parts of the profile form name each other in both directions: FillUserProfilePopup has an
// avatarIdSelector field and AvatarIdSelector a ProfilePopup field. Keep both sides in step when
// changing either.
void RegisterProfileTypes(Engine::Reflect::Registry& r)
{
    r.Register<AgeSelectorScroller>("Game.UI.AgeSelectorScroller", [](ClassBuilder<AgeSelectorScroller>& b) {
        b.Base<Engine::Behaviour>();
        // The curve goes through a pair of accessors instead of a pointer to member: reading calls
        // CurveKeys(), writing passes a list of glm::vec4 keys to SetCurveKeys(). The keys
        // therefore travel as one list, not one by one.
        b.Property(
            "translateLerpingCurve", [](AgeSelectorScroller& a) { return a.CurveKeys(); },
            [](AgeSelectorScroller& a, const std::vector<glm::vec4>& keys) { a.SetCurveKeys(keys); });
        b.Field("SelectedAgeColor", &AgeSelectorScroller::SelectedAgeColor);
        b.Field("UnselectedAgeColor", &AgeSelectorScroller::UnselectedAgeColor);
        b.Field("Container", &AgeSelectorScroller::Container);
        b.Field("GoAgeTexts", &AgeSelectorScroller::GoAgeTexts);
        b.Field("RightBtn", &AgeSelectorScroller::RightBtn);
        b.Field("LeftBtn", &AgeSelectorScroller::LeftBtn);
    });
    r.Register<ToggleGender>("Game.UI.ToggleGender", [](ClassBuilder<ToggleGender>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("avatarsIdsPrefix", &ToggleGender::avatarsIdsPrefix);
        b.Field("ToggleSprite", &ToggleGender::ToggleSprite);
        b.Field("AvatarDisableBackground", &ToggleGender::AvatarDisableBackground);
    });
    r.Register<FillUserProfilePopup>("Game.UI.FillUserProfilePopup", [](ClassBuilder<FillUserProfilePopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("ageContainer", &FillUserProfilePopup::ageContainer);
        b.Field("avatarIdSelector", &FillUserProfilePopup::avatarIdSelector);
        b.Field("ConfirmButton", &FillUserProfilePopup::ConfirmButton);
        b.Field("MaleCheck", &FillUserProfilePopup::MaleCheck);
        b.Field("FemaleCheck", &FillUserProfilePopup::FemaleCheck);
        b.Field("NameInput", &FillUserProfilePopup::NameInput);
        b.Field("NameLabel", &FillUserProfilePopup::NameLabel);
        b.Field("ErrorNameBackground", &FillUserProfilePopup::ErrorNameBackground);
        b.Field("ErrorNameColor", &FillUserProfilePopup::ErrorNameColor);
        b.Field("InputNormalColor", &FillUserProfilePopup::InputNormalColor);
        b.Field("NameLabelColor", &FillUserProfilePopup::NameLabelColor);
    });
    r.Register<AvatarIdSelector>("Game.UI.AvatarIdSelector", [](ClassBuilder<AvatarIdSelector>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("ProfilePopup", &AvatarIdSelector::ProfilePopup);
        b.Field("MaleToggle", &AvatarIdSelector::MaleToggle);
        b.Field("FemaleToggle", &AvatarIdSelector::FemaleToggle);
        b.Field("AvatarIdsToggles", &AvatarIdSelector::AvatarIdsToggles);
        b.Field("AvatarIdsImages", &AvatarIdSelector::AvatarIdsImages);
    });
    r.Register<AvatarIdPointDownHandler>(
        "Game.UI.AvatarIdPointDownHandler",
        [](ClassBuilder<AvatarIdPointDownHandler>& b) { b.Base<Engine::Behaviour>(); });
    // Registered under the bare name, unlike its neighbours. Adding "Game.UI." for uniformity
    // would break templates that use the short form.
    r.Register<AvatarIdImage>("AvatarIdImage", [](ClassBuilder<AvatarIdImage>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("myImage", &AvatarIdImage::myImage);
    });
    r.Register<FillUserProfileItemAnimation>(
        "Game.UI.FillUserProfileItemAnimation",
        [](ClassBuilder<FillUserProfileItemAnimation>& b) { b.Base<Engine::Behaviour>(); });
    // The strings repeat the spelling of the members, mixed capitals included:
    // fillUserProfilePopup starts in lower case, EnterNameAnimation does not. The compiler checks
    // the pointer to member but not the string, so a mistyped name still builds.
    r.Register<FillUserProfileTutorialAnimations>(
        "Game.UI.FillUserProfileTutorialAnimations", [](ClassBuilder<FillUserProfileTutorialAnimations>& b) {
            b.Base<Engine::Behaviour>();
            b.Field("fillUserProfilePopup", &FillUserProfileTutorialAnimations::fillUserProfilePopup);
            b.Field("EnterNameAnimation", &FillUserProfileTutorialAnimations::EnterNameAnimation);
            b.Field("ToggleGenderAnimation", &FillUserProfileTutorialAnimations::ToggleGenderAnimation);
            b.Field("ToggleGenderIdAnimation", &FillUserProfileTutorialAnimations::ToggleGenderIdAnimation);
            b.Field("OkBtn", &FillUserProfileTutorialAnimations::OkBtn);
        });
}

// Besides the settings and rating popups, this group holds the components of SmallComponents.h, so
// look for their entries here and not among the widgets.
void RegisterSettingsTypes(Engine::Reflect::Registry& r)
{
    r.Register<SettingsPopup>("Game.UI.SettingsPopup", [](ClassBuilder<SettingsPopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        // Eight language toggles come first, then the ones for effects and music. A further
        // language needs both a member in SettingsPopup and a line here, or templates cannot set
        // its toggle through this entry.
        b.Field("enToggle", &SettingsPopup::enToggle);
        b.Field("esToggle", &SettingsPopup::esToggle);
        b.Field("ruToggle", &SettingsPopup::ruToggle);
        b.Field("ptToggle", &SettingsPopup::ptToggle);
        b.Field("deToggle", &SettingsPopup::deToggle);
        b.Field("itToggle", &SettingsPopup::itToggle);
        b.Field("frToggle", &SettingsPopup::frToggle);
        b.Field("trToggle", &SettingsPopup::trToggle);
        b.Field("fxToggle", &SettingsPopup::fxToggle);
        b.Field("musicToggle", &SettingsPopup::musicToggle);
        b.Field("LangSelection", &SettingsPopup::LangSelection);
        b.Field("languageButton", &SettingsPopup::languageButton);
        b.Field("supportButton", &SettingsPopup::supportButton);
        b.Field("privacyButton", &SettingsPopup::privacyButton);
        b.Field("termsButton", &SettingsPopup::termsButton);
    });
    r.Register<InternalRateAskPopup>("Game.UI.InternalRateAskPopup", [](ClassBuilder<InternalRateAskPopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("likeButton", &InternalRateAskPopup::likeButton);
        b.Field("dislikeButton", &InternalRateAskPopup::dislikeButton);
    });
    r.Register<InternalRateWhyPopup>("Game.UI.InternalRateWhyPopup", [](ClassBuilder<InternalRateWhyPopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("sendButton", &InternalRateWhyPopup::sendButton);
        b.Field("NameInput", &InternalRateWhyPopup::NameInput);
    });
    // No field is needed for the picture: the view searches its children for an Image when it has
    // something to show.
    r.Register<RewardItemView>("Game.UI.RewardItemView",
                               [](ClassBuilder<RewardItemView>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<PlayRandomAnimFromTimeToTime>(
        "Game.UI.PlayRandomAnimFromTimeToTime", [](ClassBuilder<PlayRandomAnimFromTimeToTime>& b) {
            b.Base<Engine::Behaviour>();
            // The two times bound a random wait in seconds; the class initializes them to 10 and
            // 30. The animator may stay unset, since Start then looks for one on the same object.
            // The routine handle is run-time state and is not listed.
            b.Field("randomTimeFrom", &PlayRandomAnimFromTimeToTime::randomTimeFrom);
            b.Field("randomTimeTo", &PlayRandomAnimFromTimeToTime::randomTimeTo);
            b.Field("specialAnimationTrigger", &PlayRandomAnimFromTimeToTime::specialAnimationTrigger);
            b.Field("animator", &PlayRandomAnimFromTimeToTime::animator);
        });
    // Nothing can be set here: the shift is the constant OFFSET, and the centre of the jitter is
    // read from the transform in Start.
    r.Register<GlitchController>("Game.UI.GlitchController",
                                 [](ClassBuilder<GlitchController>& b) { b.Base<Engine::Behaviour>(); });
    // An empty class still needs an entry for templates that name it. This name and PEDestoryTimed
    // have no namespace in front, and their spelling is part of the key.
    r.Register<NewBehaviourScript>("NewBehaviourScript",
                                   [](ClassBuilder<NewBehaviourScript>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<PEDestoryTimed>("PEDestoryTimed", [](ClassBuilder<PEDestoryTimed>& b) { b.Base<Engine::Behaviour>(); });
}

} // namespace

// The presentation types must come before the popups and screens, which name UIPopup or UIScreen
// as their base. The popup contract is installed again on each call, ahead of the registry work.
void RegisterTypes(Engine::Reflect::Registry& r)
{
    // The map and the constructor show these popups through the contract.
    GamePopups::Install(
        [](const std::string& titleId, const std::string& messageId, Corvane::UI::OnPopupClosedDelegate callback) {
            // The callback arrives by value and is moved on, which spares a copy of what it
            // captured. The lambda itself captures nothing, so it holds no reference to this
            // function's locals after the call returns.
            MessagePopup::Show(titleId, messageId, std::move(callback));
        },
        [](const std::string& titleId, const std::string& messageId, Corvane::UI::OnPopupClosedDelegate callback) {
            ConfirmationPopup::Show(titleId, messageId, std::move(callback));
        });
    Corvane::RegisterPresentationTypes(r);
    r.Register<MessagePopup>("Game.UI.MessagePopup", [](ClassBuilder<MessagePopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("messageText", &MessagePopup::messageText);
    });
    r.Register<ConfirmationPopup>("Game.UI.ConfirmationPopup", [](ClassBuilder<ConfirmationPopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("messageText", &ConfirmationPopup::messageText);
    });
    // All groups fill the same registry. A new component belongs in exactly one of them; if it is
    // in none, a template naming it finds no type.
    RegisterSplashTypes(r);
    RegisterDialogueTypes(r);
    RegisterProfileTypes(r);
    RegisterMenuAndShopTypes(r);
    RegisterSettingsTypes(r);
    RegisterWidgetTypes(r);
    RegisterMainScreenTypes(r);
    RegisterPreviewPopupTypes(r);
}

} // namespace Game::UI
