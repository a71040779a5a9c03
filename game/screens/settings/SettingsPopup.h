#pragma once
// The settings popup: eight languages, music and effects on or off, and the support, privacy and terms
// pages in the device's browser.
#include <string>

#include "engine/core/Object.h"
#include "presentation/localization/Language.h"
#include "presentation/ui/UIPopup.h"

namespace Engine::UI {
class Button;
class Toggle;
} // namespace Engine::UI

namespace Game::UI {

class LangsSubMenu;

class SettingsPopup : public Corvane::UI::UIPopup
{
public:
    using Language = Corvane::Localization::Language;
    static constexpr const char* POPUP_NAME = "SettingsPopup";

    std::string TypeName() const override { return "SettingsPopup"; }

    Engine::Ref<Engine::UI::Toggle> enToggle, esToggle, ruToggle, ptToggle, deToggle, itToggle, frToggle, trToggle;
    Engine::Ref<Engine::UI::Toggle> fxToggle, musicToggle;
    Engine::Ref<Engine::SceneObject> musicToggleCheckmark, fXToggleCheckmark;
    // The language list, opened and closed by the language button.
    Engine::Ref<LangsSubMenu> LangSelection;
    Engine::Ref<Engine::UI::Button> languageButton, supportButton, privacyButton, termsButton;

    void OnAndroidBackKey() override;
    void OnPopupAwake() override;

    void onLangChanged();
    void FindAndChangeSelectedLang();
    // Each language toggle on exactly when its language is the one in use.
    void ShowLanguageInUse();
    void ChangeLang(Language lang);
    void PlaySoundFxIfShould(Language selectedLang);
    bool AlreadyPlaySoundForThisLangChange(Language selectedLang) const { return selectedLang == _lastSelectedLang; }
    void SetLastSelectedLang(Language lang) { _lastSelectedLang = lang; }
    void OnToggleFx();
    void OnToggleMusic();
    void OnLanguageClick();
    void OnSupportClick();
    void OnPrivacyPolicyButtonClicked();
    void OnToSButtonClicked();

    bool Initialized() const { return initialized; }

private:
    void Wire();
    bool initialized = false;
    Language _lastSelectedLang = Language::en;
};

} // namespace Game::UI
