/*
 * Sets the toggles from the current language and the sound volumes, then listens to them and
 * passes each change to the localization or sound manager. OnPopupAwake sets the toggles before
 * Wire adds the handlers, and the initialized flag keeps the toggle handlers and the language
 * button idle until the setup is complete. A language change goes through onLangChanged to
 * FindAndChangeSelectedLang, which reads the toggles, sets the language and then sets the toggles
 * again from the language really in use.
 */
#include "game/screens/settings/SettingsPopup.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/screens/settings/LangsSubMenu.h"
#include "player/settings/GameSettings.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/ui/UITaskLauncher.h"

namespace Game::UI {

using Corvane::Localization::LocalizationManager;
using Corvane::Sound::SoundManager;
using Settings::GameSettings;

namespace {

void RaiseButtonPressed()
{
    Corvane::UI::UITaskLauncher::Execute("ButtonPressed");
}

void OpenPage(const std::optional<std::string>& url, const char* what)
{
    // An unset address and an empty one are treated alike: a warning that names the page, and no
    // browser.
    if (!url || url->empty()) {
        Engine::Debug::LogWarning(std::string("No address set for the ") + what + " page");
        return;
    }
    Engine::Application::OpenURL(*url);
}

SoundManager* Sound()
{
    return SoundManager::IsAvailable() ? SoundManager::Instance() : nullptr;
}

} // namespace

void SettingsPopup::OnPopupAwake()
{
    initialized = false;
    const Language current = LocalizationManager::IsAvailable() && LocalizationManager::Instance()
                                 ? LocalizationManager::Instance()->CurrentLanguage()
                                 : Language::en;
    ShowLanguageInUse();
    _lastSelectedLang = current;
    // A checkmark assigned beforehand wins; otherwise it is looked up by name under its toggle and
    // may stay null, which is why each use tests it.
    if (!musicToggleCheckmark && musicToggle)
        musicToggleCheckmark = musicToggle->gameObject().FindChild("Checkmark");
    if (!fXToggleCheckmark && fxToggle)
        fXToggleCheckmark = fxToggle->gameObject().FindChild("Checkmark");
    auto* sound = Sound();
    // Any volume above 0 shows as on. A stored volume of 0.3 gives an on toggle, but switching it
    // off and on again ends at 1.0, because the handlers write only 0 or 1.
    if (auto* fx = fxToggle.get())
        fx->SetIsOn(sound && sound->UIVolume() > 0);
    if (auto* music = musicToggle.get())
        music->SetIsOn(sound && sound->MusicVolume() > 0);
    // The marks are set here because OnToggleFx and OnToggleMusic, which later keep them in step,
    // are not wired yet.
    if (auto* mark = fXToggleCheckmark.get())
        mark->SetActive(fxToggle && fxToggle->isOn());
    if (auto* mark = musicToggleCheckmark.get())
        mark->SetActive(musicToggle && musicToggle->isOn());
    // A list in mid-slide is left alone: Hide would place it at its end position while the tween
    // is still moving it.
    if (auto* list = LangSelection.get(); list && !list->IsPlayingTween())
        list->Hide(false);
    Wire();
    initialized = true;
}

void SettingsPopup::Wire()
{
    Engine::Ref<SettingsPopup> self(this);
    // Turns a member function into a handler that holds a Ref to the popup, so an event after the
    // popup is gone does nothing. The toggle handlers drop the bool they receive and read the
    // toggles themselves.
    auto call = [self](void (SettingsPopup::*member)()) {
        return [self, member] {
            if (auto* s = self.get())
                (s->*member)();
        };
    };
    for (auto* toggle : {enToggle.get(), esToggle.get(), ruToggle.get(), ptToggle.get(), deToggle.get(), itToggle.get(),
                         frToggle.get(), trToggle.get()})
        if (toggle)
            toggle->onValueChanged.Add([f = call(&SettingsPopup::onLangChanged)](bool) { f(); });
    if (auto* fx = fxToggle.get())
        fx->onValueChanged.Add([f = call(&SettingsPopup::OnToggleFx)](bool) { f(); });
    if (auto* music = musicToggle.get())
        music->onValueChanged.Add([f = call(&SettingsPopup::OnToggleMusic)](bool) { f(); });
    if (auto* b = languageButton.get())
        b->onClick.Add(call(&SettingsPopup::OnLanguageClick));
    if (auto* b = supportButton.get())
        b->onClick.Add(call(&SettingsPopup::OnSupportClick));
    if (auto* b = privacyButton.get())
        b->onClick.Add(call(&SettingsPopup::OnPrivacyPolicyButtonClicked));
    if (auto* b = termsButton.get())
        b->onClick.Add(call(&SettingsPopup::OnToSButtonClicked));
}

void SettingsPopup::onLangChanged()
{
    if (initialized)
        FindAndChangeSelectedLang();
}

void SettingsPopup::FindAndChangeSelectedLang()
{
    // English is the fallback and has no row in the table: it is chosen when none of the other
    // seven toggles is on. The first match wins, so with ru and es both on the result is ru.
    Language selected = Language::en;
    const std::pair<Engine::UI::Toggle*, Language> order[] = {
        {ruToggle.get(), Language::ru}, {esToggle.get(), Language::es}, {ptToggle.get(), Language::pt},
        {deToggle.get(), Language::de}, {itToggle.get(), Language::it}, {frToggle.get(), Language::fr},
        {trToggle.get(), Language::tr}};
    for (const auto& [toggle, lang] : order)
        if (toggle && toggle->isOn()) {
            selected = lang;
            break;
        }
    ChangeLang(selected);
    // A language that could not be set leaves its toggle off and the one in use on.
    ShowLanguageInUse();
    // The sound test compares with the previous choice, so storing the new one first would silence
    // every change. Going from en to es plays the sound and stores es; a further call that finds
    // es again stays quiet.
    PlaySoundFxIfShould(selected);
    SetLastSelectedLang(selected);
}

void SettingsPopup::ShowLanguageInUse()
{
    const Language current = LocalizationManager::IsAvailable() && LocalizationManager::Instance()
                                 ? LocalizationManager::Instance()->CurrentLanguage()
                                 : Language::en;
    const std::pair<Engine::UI::Toggle*, Language> toggles[] = {
        {enToggle.get(), Language::en}, {esToggle.get(), Language::es}, {ruToggle.get(), Language::ru},
        {ptToggle.get(), Language::pt}, {deToggle.get(), Language::de}, {itToggle.get(), Language::it},
        {frToggle.get(), Language::fr}, {trToggle.get(), Language::tr}};
    // The other toggles go off before the current one goes on, so this method never turns one on
    // beside another. SetIsOnWithoutNotify keeps these writes from raising onLangChanged, which
    // would lead back here.
    for (const auto& [toggle, lang] : toggles)
        if (toggle && lang != current)
            toggle->SetIsOnWithoutNotify(false);
    for (const auto& [toggle, lang] : toggles)
        if (toggle && lang == current)
            toggle->SetIsOnWithoutNotify(true);
}

void SettingsPopup::ChangeLang(Language lang)
{
    if (LocalizationManager::IsAvailable())
        if (auto* lm = LocalizationManager::Instance())
            lm->SetCurrentLanguage(lang);
}

void SettingsPopup::PlaySoundFxIfShould(Language selectedLang)
{
    if (!AlreadyPlaySoundForThisLangChange(selectedLang))
        RaiseButtonPressed();
}

void SettingsPopup::OnToggleFx()
{
    if (!initialized)
        return;
    RaiseButtonPressed();
    const bool on = fxToggle && fxToggle->isOn();
    if (auto* sound = Sound()) {
        // One toggle drives both the effects and the UI volume. OnPopupAwake reads back only the
        // UI volume, so the two have to be written together.
        sound->SetFXVolume(on ? 1.0f : 0.0f);
        sound->SetUIVolume(on ? 1.0f : 0.0f);
    }
    if (auto* mark = fXToggleCheckmark.get())
        mark->SetActive(on);
}

void SettingsPopup::OnToggleMusic()
{
    if (!initialized)
        return;
    RaiseButtonPressed();
    const bool on = musicToggle && musicToggle->isOn();
    if (auto* sound = Sound())
        sound->SetMusicVolume(on ? 1.0f : 0.0f);
    if (auto* mark = musicToggleCheckmark.get())
        mark->SetActive(on);
}

void SettingsPopup::OnLanguageClick()
{
    if (!initialized)
        return;
    // Asks for the opposite of the list's present state. SetVisibility drops the request during a
    // slide, so a quick second press has no effect.
    if (auto* list = LangSelection.get())
        list->SetVisibility(!list->IsActive(), true);
}

void SettingsPopup::OnSupportClick()
{
    OpenPage(GameSettings::SupportUrl(), "support");
}

void SettingsPopup::OnPrivacyPolicyButtonClicked()
{
    OpenPage(GameSettings::PrivacyUrl(), "privacy policy");
}

void SettingsPopup::OnToSButtonClicked()
{
    OpenPage(GameSettings::TermsUrl(), "terms of service");
}

void SettingsPopup::OnAndroidBackKey()
{
    // Cancel undoes nothing: each setting was applied at the moment its toggle changed.
    ClosePopup(Corvane::UI::UIPopupResult::Cancel);
}

} // namespace Game::UI
