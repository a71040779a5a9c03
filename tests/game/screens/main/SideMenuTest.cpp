/*
 * Exercises the settings popup's sliding language list and the side menu in a headless scene with
 * English, Spanish and Russian. The fixture supplies the texts, a player with 120 coins and 7
 * gems, and the scene; each test then opens the popup or creates a menu and acts through its
 * buttons and toggles. Language, sound volumes, wallet and main screen are shared singletons, so
 * the tests check both the control and the shared state behind it. Waits of half a second or more
 * let slides finish, while checks without a frame in between show what must happen at once.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MenuSubScreen.h"
#include "game/screens/settings/LangsSubMenu.h"
#include "game/screens/settings/SettingsPopup.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerState.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UITaskLauncher.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::Localization::Language;
using Corvane::Localization::LocalizationManager;
using Corvane::Sound::SoundManager;
using Corvane::UI::UIManager;
using Game::PlayerData::Player;
using Game::UI::LangsSubMenu;
using Game::UI::MainScreen;
using Game::UI::MenuSubScreen;
using Game::UI::SettingsPopup;

// A few texts in the other two languages of the side menu.
constexpr const char* kSpanish = "Textos.\nTID_SETTINGS_TITLE;Ajustes\nTID_SETTINGS_MUSIC;Música\n";
// Each entry pairs a key with its text by a semicolon. There is no Russian music label, so the
// Russian check looks at the title alone.
constexpr const char* kRussian = "Тексты.\nTID_SETTINGS_TITLE;Настройки\n";

// Fixture that starts each test in English with known balances and two further languages to switch
// to.
class SideMenuTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Placed before the scene is built with es and ru, so the texts are there whenever one of
        // these languages is loaded.
        SetResourceText("tids/es", kSpanish);
        SetResourceText("tids/ru", kRussian);
        Player::DestroyInstance();
        auto wallet = std::make_shared<Game::PlayerData::PlayerWallet>();
        wallet->Coins(120);
        wallet->Gems(7);
        Game::Api::States::PlayerState state(
            std::make_shared<Game::PlayerData::PlayerProfile>(), wallet,
            std::make_shared<Game::PlayerData::PlayerCapsules>(), std::make_shared<Game::PlayerData::PlayerMap>(),
            std::make_shared<Game::PlayerData::PlayerInventory>(), nullptr, 0, 1, 100, nullptr, nullptr);
        Player::Instance().InitializePlayerState(state);
        Game::Testing::MakeScreensScene(events, {Language::es, Language::ru});
        Step();
    }
    void TearDown() override
    {
        // The launcher is static, so it is cleared to keep one from this test out of the next.
        Corvane::UI::UITaskLauncher::SetLauncher(nullptr);
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
        Player::DestroyInstance();
    }
    // Opens the popup and waits half a second so that its opening is over before a test presses
    // anything. The cast gives null when no popup opened or it has another type, so callers must
    // check.
    SettingsPopup* OpenSettings()
    {
        auto* popup = UIManager::Instance()->ShowPopup(SettingsPopup::POPUP_NAME,
                                                       std::make_shared<Corvane::UI::UIPopupParameters>(), nullptr,
                                                       Corvane::UI::UIPopupShowMode::KeepPrevious);
        StepSeconds(0.5f);
        return dynamic_cast<SettingsPopup*>(popup);
    }
    // Can be called more than once in a test; each call adds another menu under the same canvas.
    // Returns null, after recording the log, if the template did not load.
    MenuSubScreen* MakeMenu()
    {
        auto* canvas = Engine::SceneObject::Find("Canvas");
        auto* object =
            Engine::Instantiate(Engine::Resources::LoadTemplate("Templates/Screens/Main/MenuSubScreen"), canvas);
        EXPECT_NE(object, nullptr) << Engine::Testing::Dump(log());
        Step();
        return object ? object->GetComponent<MenuSubScreen>() : nullptr;
    }
    // A missing object gives a marker with its path, so a failed comparison names what was not
    // found instead of crashing.
    static std::string Text(Engine::SceneObject& root, const std::string& path)
    {
        auto* o = root.FindChild(path);
        return o ? o->GetComponent<Engine::UI::RichText>()->text() : "(missing " + path + ")";
    }
    // An empty reference counts as not shown, and only the object's own active flag is looked at.
    static bool Shown(const Engine::Ref<Engine::SceneObject>& o) { return o && o->activeSelf(); }
    static Language Current() { return LocalizationManager::Instance()->CurrentLanguage(); }

    std::vector<Game::Testing::SentEvent> events;
};

// Follows the list through closed, sliding in, open, sliding out and closed again. A request
// during a slide, or one for the state already reached, must start nothing.
TEST_F(SideMenuTest, LanguageListSlidesInAndOutAndDropsRequestsMadeWhileItSlides)
{
    auto* settings = OpenSettings();
    ASSERT_NE(settings, nullptr) << Engine::Testing::Dump(log());
    LangsSubMenu& list = *settings->LangSelection;
    EXPECT_FALSE(list.IsActive());
    EXPECT_FALSE(list.gameObject().activeSelf());
    EXPECT_EQ(list.transform().localPosition(), list.PosHidden);

    settings->languageButton->Press();
    // Were this press queued or obeyed, the list would end up closed; the checks after the slide
    // rule that out.
    settings->languageButton->Press(); // during the slide: ignored
    EXPECT_TRUE(list.IsActive());
    EXPECT_TRUE(list.IsPlayingTween());
    EXPECT_TRUE(list.gameObject().activeSelf());
    EXPECT_FALSE(Shown(list.LangsList)) << "entries show only once the list rests open";
    // Longer than the slide, so the list has come to rest.
    StepSeconds(0.6f);
    EXPECT_FALSE(list.IsPlayingTween());
    EXPECT_TRUE(list.IsActive()) << "the second tap did not close it";
    EXPECT_TRUE(Shown(list.LangsList));
    EXPECT_EQ(list.transform().localPosition(), list.PosVisible);

    list.Show(true); // already shown
    EXPECT_FALSE(list.IsPlayingTween());

    settings->languageButton->Press();
    EXPECT_FALSE(list.IsActive());
    // The two directions differ: entries wait for the end of the opening slide but vanish at the
    // start of the closing one. The list object itself must stay active until the slide out is
    // over.
    EXPECT_FALSE(Shown(list.LangsList)) << "entries hide at once";
    EXPECT_TRUE(list.gameObject().activeSelf()) << "still sliding out";
    StepSeconds(0.6f);
    EXPECT_FALSE(list.gameObject().activeSelf());
    EXPECT_EQ(list.transform().localPosition(), list.PosHidden);
    list.Hide(true); // already hidden
    EXPECT_FALSE(list.IsPlayingTween());

    // Without animation: placed at once.
    list.SetVisibility(true, false);
    EXPECT_TRUE(Shown(list.LangsList));
    EXPECT_EQ(list.transform().localPosition(), list.PosVisible);
    list.SetVisibility(false, false);
    EXPECT_FALSE(list.gameObject().activeSelf());
}

// Changes the language through the popup's toggles and reads labels of the same open popup, so
// texts already on screen must refresh without reopening.
TEST_F(SideMenuTest, ChoosingALanguageInTheListShowsTheNewTexts)
{
    auto* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Text(settings->gameObject(), "Box/Title"), "Settings");
    settings->languageButton->Press();
    StepSeconds(0.6f);
    settings->esToggle->SetIsOn(true);
    Step();
    EXPECT_EQ(Current(), Language::es);
    EXPECT_EQ(Text(settings->gameObject(), "Box/Title"), "Ajustes");
    // A second label shows that the change is not limited to the title.
    EXPECT_EQ(Text(settings->gameObject(), "Box/Music/Label"), "Música");
    settings->ruToggle->SetIsOn(true);
    Step();
    EXPECT_EQ(Text(settings->gameObject(), "Box/Title"), "Настройки");
}

// The menu copies wallet changes straight to its labels: 120 - 20 = 100 and 7 + 3 = 10, read
// without stepping a frame.
TEST_F(SideMenuTest, SideMenuShowsTheWalletAndFollowsIt)
{
    MenuSubScreen* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->softCoinText->text(), "120");
    EXPECT_EQ(menu->hardCoinText->text(), "7");
    Player::Instance().wallet()->UpdateCoins(-20);
    Player::Instance().wallet()->UpdateGems(3);
    EXPECT_EQ(menu->softCoinText->text(), "100") << "no counting animation";
    EXPECT_EQ(menu->hardCoinText->text(), "10");
    menu->Destroy();
    // A menu still listening would now show 105.
    Player::Instance().wallet()->UpdateCoins(5);
    EXPECT_EQ(menu->softCoinText->text(), "100") << "left the wallet";
}

// A toggle that is on means muted. The effects toggle takes its first state from the interface
// volume, but changing it sets the effects and interface volumes together; the music toggle
// handles music alone.
TEST_F(SideMenuTest, SideMenuSoundTogglesMuteAndStartFromTheInterfaceVolume)
{
    auto* sound = SoundManager::Instance();
    // The interface is silent while effects are at full volume, so the toggle's first state
    // reveals which of the two it reads.
    sound->SetUIVolume(0.0f);
    sound->SetFXVolume(1.0f);
    sound->SetMusicVolume(1.0f);
    MenuSubScreen* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->fxToggle->isOn()) << "the interface volume alone decides";
    EXPECT_FALSE(Shown(menu->fxBack));
    // Music is at 1, so its toggle starts off even though the interface volume is 0.
    EXPECT_FALSE(menu->musicToggle->isOn());
    EXPECT_TRUE(Shown(menu->musicBack));
    EXPECT_FLOAT_EQ(sound->FXVolume(), 1.0f) << "showing the menu changes no volume";

    // Turning the toggle off restores sound: effects stay at 1, and the interface volume rises
    // from 0 to 1 with them.
    menu->fxToggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(sound->FXVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->UIVolume(), 1.0f);
    EXPECT_TRUE(Shown(menu->fxBack));
    menu->fxToggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(sound->FXVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->UIVolume(), 0.0f);
    EXPECT_FALSE(Shown(menu->fxBack));

    menu->musicToggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(sound->MusicVolume(), 0.0f);
    EXPECT_FALSE(Shown(menu->musicBack));
}

// With several toggles on at once, Russian is taken before Spanish, and English is what remains
// when neither is on.
TEST_F(SideMenuTest, SideMenuLanguageTogglesRussianWinsThenSpanishElseEnglish)
{
    MenuSubScreen* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->enToggle->isOn());
    EXPECT_EQ(Current(), Language::en) << "showing the menu changes no language";
    struct Case
    {
        bool es, ru;
        Language expected;
    };
    const Case cases[] = {{true, true, Language::ru}, {true, false, Language::es}, {false, false, Language::en}};
    for (const auto& c : cases) {
        // Set without notifying, so that no handler runs on a half-built combination; the handler
        // is then called once by hand. English is off in every case, which shows that it is the
        // fallback and needs no toggle of its own.
        menu->enToggle->SetIsOnWithoutNotify(false);
        menu->esToggle->SetIsOnWithoutNotify(c.es);
        menu->ruToggle->SetIsOnWithoutNotify(c.ru);
        menu->onLangChanged();
        EXPECT_EQ(Current(), c.expected) << c.es << c.ru;
    }

    // A tap on a toggle switches every text on screen.
    auto* title = menu->gameObject().FindChild("Title");
    // The last case above left the Russian toggle off; were it on, it would win over Spanish here.
    menu->esToggle->SetIsOn(true);
    Step();
    EXPECT_EQ(Current(), Language::es);
    EXPECT_EQ(title->GetComponent<Engine::UI::RichText>()->text(), "Ajustes");

    // The next menu starts from the language now in use.
    MenuSubScreen* second = MakeMenu();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->esToggle->isOn());
    EXPECT_FALSE(second->enToggle->isOn());
}

// Both buy buttons lead to the shop tab and the close button leads back to the main one.
TEST_F(SideMenuTest, SideMenuButtonsDriveTheMainScreen)
{
    auto* main = dynamic_cast<MainScreen*>(UIManager::Instance()->ShowScreen(MainScreen::SCREEN_NAME));
    ASSERT_NE(main, nullptr);
    Step(2);
    MenuSubScreen* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    // Each press slides the tabs (half a second).
    menu->buyHC->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(main->CurrentTab(), MainScreen::Tabs::SHOP);
    // Going back in between makes the second buy button prove itself; otherwise the shop tab would
    // already be showing.
    menu->closeButton->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(main->CurrentTab(), MainScreen::Tabs::MAIN);
    menu->buySC->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(main->CurrentTab(), MainScreen::Tabs::SHOP);
    menu->Destroy();
    // A button still connected would return to the main tab, so staying on the shop shows that
    // Destroy removed the handler.
    menu->closeButton->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(main->CurrentTab(), MainScreen::Tabs::SHOP) << "the close button was let go";
}

} // namespace
