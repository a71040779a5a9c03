/*
 * Shows the wallet balances and turns the side menu's toggles and buttons into calls on the sound,
 * localization and main screen objects. Awake fills the balances, wires the buttons and sets the
 * language toggles; Start then reads the volumes and wires the two mute toggles. Later changes
 * arrive as events, and each handler reads the current toggle or wallet state instead of taking a
 * value from the event. Sound, texts and the main screen are looked up at each use, and a missing
 * one makes the call do nothing.
 */
#include "game/screens/main/MenuSubScreen.h"

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "game/screens/main/MainScreen.h"
#include "player/model/Player.h"
#include "player/model/PlayerWallet.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/ui/UIManager.h"

namespace Game::UI {

using Corvane::Localization::LocalizationManager;
using Corvane::Sound::SoundManager;

namespace {

SoundManager* Sound()
{
    return SoundManager::IsAvailable() ? SoundManager::Instance() : nullptr;
}

LocalizationManager* Texts()
{
    return LocalizationManager::IsAvailable() ? LocalizationManager::Instance() : nullptr;
}

MainScreen* ActiveMainScreen()
{
    auto* ui = Corvane::UI::UIManager::Instance();
    return ui ? dynamic_cast<MainScreen*>(ui->GetActiveScreen(MainScreen::SCREEN_NAME)) : nullptr;
}

bool IsOn(const Engine::Ref<Engine::UI::Toggle>& toggle)
{
    return toggle && toggle->isOn();
}

void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    if (auto* o = object.get())
        o->SetActive(shown);
}

} // namespace

void MenuSubScreen::Awake()
{
    wallet = PlayerData::Player::Instance().wallet();
    // The handler captures a plain this, so the subscription must be dropped before the component
    // goes away; Destroy does that.
    if (wallet)
        walletChanged = Engine::Subscription(wallet->Changed, [this] { OnUserWalletChanged(); });
    // The first fill is made by hand, since the event reports only later changes. Without a wallet
    // both balances show 0.
    OnUserWalletChanged();

    Engine::Ref<MenuSubScreen> self(this);
    auto call = [self](void (MenuSubScreen::*member)()) {
        return [self, member] {
            if (auto* s = self.get())
                (s->*member)();
        };
    };
    if (auto* b = closeButton.get())
        closeToken = b->onClick.Add(call(&MenuSubScreen::onCloseButtonClick));
    for (auto* b : {buySC.get(), buyHC.get()})
        if (b)
            b->onClick.Add(call(&MenuSubScreen::onShopButtonClick));

    const Language current = Texts() ? Texts()->CurrentLanguage() : Language::en;
    // Set before the toggles are wired, so showing the menu changes no language.
    const std::pair<Engine::UI::Toggle*, Language> toggles[] = {
        {enToggle.get(), Language::en}, {esToggle.get(), Language::es}, {ruToggle.get(), Language::ru}};
    // With Spanish current, esToggle is set on and the other two off. Without a localization
    // manager English is marked.
    for (const auto& [toggle, lang] : toggles)
        if (toggle)
            toggle->SetIsOnWithoutNotify(lang == current);
    for (const auto& [toggle, lang] : toggles)
        if (toggle)
            toggle->onValueChanged.Add([f = call(&MenuSubScreen::onLangChanged)](bool) { f(); });
}

void MenuSubScreen::Start()
{
    auto* sound = Sound();
    const float ui = sound ? sound->UIVolume() : 1.0f;
    const float music = sound ? sound->MusicVolume() : 1.0f;
    Engine::Debug::Log(Engine::Format("FX Volume {0}", ui));
    Engine::Debug::Log(Engine::Format("Music Volume {0}", music));
    // The toggle means muted, so it is on only at a volume of exactly 0. At 0.4 it is off and the
    // matching back object is shown.
    if (auto* t = fxToggle.get())
        t->SetIsOnWithoutNotify(ui == 0.0f);
    if (auto* t = musicToggle.get())
        t->SetIsOnWithoutNotify(music == 0.0f);
    Show(fxBack, !IsOn(fxToggle));
    Show(musicBack, !IsOn(musicToggle));
    // The flag keeps a repeated Start from adding the handlers twice, which would run each of them
    // twice per change.
    if (!wired) {
        wired = true;
        Engine::Ref<MenuSubScreen> self(this);
        if (auto* t = fxToggle.get())
            t->onValueChanged.Add([self](bool) {
                if (auto* s = self.get())
                    s->OnToggleFx();
            });
        if (auto* t = musicToggle.get())
            t->onValueChanged.Add([self](bool) {
                if (auto* s = self.get())
                    s->OnToggleMusic();
            });
    }
}

void MenuSubScreen::OnDestroy()
{
    Destroy();
}

void MenuSubScreen::OnUserWalletChanged()
{
    if (auto* t = softCoinText.get())
        t->SetText(std::to_string(wallet ? wallet->Coins() : 0));
    if (auto* t = hardCoinText.get())
        t->SetText(std::to_string(wallet ? wallet->Gems() : 0));
}

void MenuSubScreen::OnToggleFx()
{
    // One toggle drives both the effects and the interface volume, while Start reads only the
    // interface volume to set it. Switching the mute off sets full volume, 1.
    const bool muted = IsOn(fxToggle);
    if (auto* sound = Sound()) {
        sound->SetFXVolume(muted ? 0.0f : 1.0f);
        sound->SetUIVolume(muted ? 0.0f : 1.0f);
    }
    Show(fxBack, !muted);
}

void MenuSubScreen::OnToggleMusic()
{
    const bool muted = IsOn(musicToggle);
    if (auto* sound = Sound())
        sound->SetMusicVolume(muted ? 0.0f : 1.0f);
    Show(musicBack, !muted);
}

void MenuSubScreen::onLangChanged()
{
    // The toggles are tested in a fixed order: Russian wins over Spanish, and English is used when
    // neither is on.
    if (IsOn(ruToggle))
        changeLang(Language::ru);
    else if (IsOn(esToggle))
        changeLang(Language::es);
    else
        changeLang(Language::en);
}

void MenuSubScreen::changeLang(Language lang)
{
    if (auto* texts = Texts())
        texts->SetCurrentLanguage(lang);
}

void MenuSubScreen::onShopButtonClick()
{
    if (auto* main = ActiveMainScreen())
        main->onShopButtonClick();
}

void MenuSubScreen::onCloseButtonClick()
{
    // Closing goes through the main screen's navigation; the menu does not hide itself.
    if (auto* main = ActiveMainScreen())
        main->GoToMainScreen();
}

void MenuSubScreen::Destroy()
{
    // Can run more than once, by a direct call and again from OnDestroy: the subscription is
    // already empty then and a token of 0 skips the removal.
    walletChanged = {};
    if (closeToken != 0) {
        if (auto* b = closeButton.get())
            b->onClick.Remove(closeToken);
        closeToken = 0;
    }
}

} // namespace Game::UI
