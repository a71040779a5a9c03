/*
 * Describes the presentation classes to the engine's reflection registry, giving each a full name,
 * a base and the members exposed under string names. RegisterPresentationTypes is the entry point
 * and runs three groups in turn: UI, localization and sound. Two templates hold what several
 * classes have in common, so the concrete label types and the sound players need no repeated
 * lists. In the UI and localization groups a base class defined by this program is registered
 * ahead of the classes that name it.
 */
#include "presentation/PresentationTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweener.h"
#include "presentation/sound/AnimationEventSoundPlayerProxy.h"
#include "presentation/sound/PlayRandomSoundOnStart.h"
#include "presentation/sound/PlaySoundOnStart.h"
#include "presentation/ui/TweenGroup.h"
#include "presentation/ui/UIBase.h"
#include "presentation/ui/UIImageExtended.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"
#include "presentation/ui/UIPanel.h"
#include "presentation/ui/UIPopup.h"
#include "presentation/ui/UIScreen.h"
#include "presentation/widgets/TextLocalization.h"

namespace Corvane {

using Engine::Reflect::ClassBuilder;

namespace {

// Each call pairs a name with a callback that describes the class through a ClassBuilder. A class
// with no fields listed still states its base.
void RegisterUI(Engine::Reflect::Registry& r)
{
    using namespace Corvane::UI;
    r.Register<UIBase>("Corvane.UI.UIBase", [](ClassBuilder<UIBase>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<UIPopup>("Corvane.UI.UIPopup", [](ClassBuilder<UIPopup>& b) {
        b.Base<UIBase>();
        // The name is a literal separate from the member pointer, so renaming the C++ member
        // leaves the registered name unchanged. Code that finds the field by name depends on the
        // literal.
        b.Field("introEaseType", &UIPopup::introEaseType);
        b.Field("introDuration", &UIPopup::introDuration);
        b.Field("outroEaseType", &UIPopup::outroEaseType);
        b.Field("outroDuration", &UIPopup::outroDuration);
        b.Field("okButton", &UIPopup::okButton);
        b.Field("noButton", &UIPopup::noButton);
        b.Field("closeButton", &UIPopup::closeButton);
    });
    r.Register<UIScreen>("Corvane.UI.UIScreen", [](ClassBuilder<UIScreen>& b) { b.Base<UIBase>(); });
    // Unlike UIPopup and UIScreen, UIPanel is registered directly on Engine::Behaviour, with no
    // UIBase in between.
    r.Register<UIPanel>("Corvane.UI.UIPanel", [](ClassBuilder<UIPanel>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<Tweening::TweenGroup>("Corvane.Tweening.TweenGroup", [](ClassBuilder<Tweening::TweenGroup>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("tweensIn", &Tweening::TweenGroup::tweensIn);
        b.Field("tweensOut", &Tweening::TweenGroup::tweensOut);
    });
    r.Register<UIImageExtended>("Corvane.UI.UIImageExtended", [](ClassBuilder<UIImageExtended>& b) {
        // The base is the engine's Image, so only the two mirror fields are listed here.
        b.Base<Engine::UI::Image>();
        b.Field("m_MirrorHorizontal", &UIImageExtended::m_MirrorHorizontal);
        b.Field("m_MirrorVeritical", &UIImageExtended::m_MirrorVeritical);
    });
    r.Register<UIManager>("Corvane.UI.UIManager", [](ClassBuilder<UIManager>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("mainContainer", &UIManager::mainContainer);
        b.Field("startingScreen", &UIManager::startingScreen);
        b.Field("screensContainer", &UIManager::screensContainer);
        b.Field("popupsContainer", &UIManager::popupsContainer);
        b.Field("waitBlocker", &UIManager::waitBlocker);
        b.Field("popupBlocker", &UIManager::popupBlocker);
        b.Field("popupBlockerImage", &UIManager::popupBlockerImage);
        b.Field("popupBlockerContainer", &UIManager::popupBlockerContainer);
    });
    r.Register<UIManagerFactory>("Corvane.UI.UIManagerFactory",
                                 [](ClassBuilder<UIManagerFactory>& b) { b.Base<Engine::Behaviour>(); });
}

// The members every label localization has, on one concrete label type.
template <typename T> void LabelMembers(ClassBuilder<T>& b)
{
    // The word template is required because the type of b depends on T; without it the compiler
    // would read the < as less-than.
    b.template Base<Localization::LabelLocalization>();
    // Exposed through a getter and a setter that take the concrete T, whereas localizationId,
    // ReplaceKeys and IgnoreLocalization are registered once, on the LabelLocalization base.
    b.Property(
        "refreshOnInit", [](T& t) { return t.refreshOnInit; }, [](T& t, bool v) { t.refreshOnInit = v; });
}

void RegisterLocalization(Engine::Reflect::Registry& r)
{
    using namespace Corvane::Localization;
    r.Register<LabelLocalization>("Corvane.Localization.LabelLocalization", [](ClassBuilder<LabelLocalization>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("localizationId", &LabelLocalization::localizationId);
        b.Field("ReplaceKeys", &LabelLocalization::ReplaceKeys);
        b.Field("IgnoreLocalization", &LabelLocalization::IgnoreLocalization);
    });
    // LabelMembers serves as the whole callback for this type and the three after it, so a member
    // added there appears on all four.
    r.Register<TextLocalization>("Corvane.Localization.TextLocalization", &LabelMembers<TextLocalization>);
    r.Register<UITextComponentLocalization>("Corvane.Localization.UITextComponentLocalization",
                                            &LabelMembers<UITextComponentLocalization>);
    r.Register<StyledTextComponentLocalization>("Corvane.Localization.StyledTextComponentLocalization",
                                                &LabelMembers<StyledTextComponentLocalization>);
    r.Register<StyledTextLocalization>("Corvane.Localization.StyledTextLocalization",
                                       &LabelMembers<StyledTextLocalization>);
}

// The volume and pitch ranges of the sound players.
template <typename T> void SoundRanges(ClassBuilder<T>& b)
{
    // Sets the base as well as the four ranges, so the callers add only their clips and make no
    // Base call of their own.
    b.template Base<Engine::Behaviour>();
    // The member pointers are taken from T by name, so a type used here must have members with
    // exactly these four names; one without them fails to compile.
    b.Field("minVolume", &T::minVolume);
    b.Field("maxVolume", &T::maxVolume);
    b.Field("minPitch", &T::minPitch);
    b.Field("maxPitch", &T::maxPitch);
}

void RegisterSound(Engine::Reflect::Registry& r)
{
    using namespace Corvane::Sound;
    r.Register<PlaySoundOnStart>("Corvane.Sound.PlaySoundOnStart", [](ClassBuilder<PlaySoundOnStart>& b) {
        SoundRanges(b);
        b.Field("audioClip", &PlaySoundOnStart::audioClip);
    });
    r.Register<PlayRandomSoundOnStart>("Corvane.Sound.PlayRandomSoundOnStart",
                                       [](ClassBuilder<PlayRandomSoundOnStart>& b) {
                                           SoundRanges(b);
                                           b.Field("audioClips", &PlayRandomSoundOnStart::audioClips);
                                       });
    // This type does not go through SoundRanges, so it has no volume or pitch fields registered
    // and must state its base itself.
    r.Register<AnimationEventSoundPlayerProxy>(
        "Corvane.Sound.AnimationEventSoundPlayerProxy",
        [](ClassBuilder<AnimationEventSoundPlayerProxy>& b) { b.Base<Engine::Behaviour>(); });
}

} // namespace

void RegisterPresentationTypes(Engine::Reflect::Registry& r)
{
    // UIPopup stands for the whole set: once it is found, all three groups are skipped, so a
    // second call on the same registry does nothing. If UIPopup is renamed in RegisterUI, this
    // name must change with it, or the check no longer recognises a filled registry.
    if (r.Find("Corvane.UI.UIPopup"))
        return;
    RegisterUI(r);
    RegisterLocalization(r);
    RegisterSound(r);
}

} // namespace Corvane
