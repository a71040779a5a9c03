/*
 * Exercises a settings popup and two rating popups through their buttons, toggles and the back
 * key. Open and Top find the popup to act on, the close callbacks fill results, and the metrics
 * sent gather in events. A recording launcher takes the place of a real one, so the number of
 * tasks started tells how often a control sounded its button. The popups work on global sound,
 * language and settings objects, so the tests set what they depend on before opening one.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/settings/InternalRatePopups.h"
#include "game/screens/settings/SettingsPopup.h"
#include "player/settings/GameSettings.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UITaskLauncher.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::Localization::Language;
using Corvane::Localization::LocalizationManager;
using Corvane::Sound::SoundManager;
using Corvane::UI::UIManager;
using Corvane::UI::UIPopupResult;
using Game::UI::InternalRateAskPopup;
using Game::UI::InternalRateWhyPopup;
using Game::UI::ScreenMetrics;
using Game::UI::SettingsPopup;

// Notes the names of the tasks it is asked for and runs none of them. The tests take the length of
// the list as the number of button sounds.
class CountingLauncher : public Corvane::UI::IConfiguredTaskLauncher
{
public:
    void ExecuteConfiguredTask(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

class SettingsAndRatingTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Testing::MakeScreensScene(events, {Language::es});
        launcher = std::make_shared<CountingLauncher>();
        // Installed before a popup opens, so that tasks started by the opening itself are counted
        // too.
        Corvane::UI::UITaskLauncher::SetLauncher(launcher);
        Step();
    }
    void TearDown() override
    {
        // The launcher is held statically and would otherwise stay in place for tests of other
        // fixtures. The settings below are reset for the same reason, as one test applies its own.
        Corvane::UI::UITaskLauncher::SetLauncher(nullptr);
        Game::Settings::GameSettings::Reset();
        Engine::Input::Reset();
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
    }
    template <typename T> T* Open(const char* name)
    {
        auto* popup = UIManager::Instance()->ShowPopup(
            name, std::make_shared<Corvane::UI::UIPopupParameters>(),
            [this](Corvane::UI::UIPopup*, UIPopupResult r) { results.push_back(r); },
            Corvane::UI::UIPopupShowMode::KeepPrevious);
        StepSeconds(0.5f);
        return dynamic_cast<T*>(popup);
    }
    // Null both when nothing is open and when the uppermost popup is of another type, so a result
    // that is not null also proves which popup is on top.
    template <typename T> T* Top() const
    {
        auto open = UIManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back());
    }
    void Back()
    {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        StepSeconds(0.5f);
    }
    int Presses() const { return static_cast<int>(launcher->names.size()); }

    std::vector<Game::Testing::SentEvent> events;
    std::shared_ptr<CountingLauncher> launcher;
    std::vector<UIPopupResult> results;
};

TEST_F(SettingsAndRatingTest, OpeningTheSettingsChangesNothingAndPressesNoButton)
{
    // The two volumes differ, so the toggles show which one they follow: music must come up on and
    // effects off. Equal volumes would hide a mix-up.
    SoundManager::Instance()->SetMusicVolume(1.0f);
    SoundManager::Instance()->SetUIVolume(0.0f);
    auto* settings = Open<SettingsPopup>(SettingsPopup::POPUP_NAME);
    ASSERT_NE(settings, nullptr) << Engine::Testing::Dump(log());
    // Bringing the toggles into line with the current settings must not count as a press, or
    // opening the popup would sound the button.
    EXPECT_EQ(Presses(), 0);
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLanguage(), Language::en);
    EXPECT_TRUE(settings->enToggle->isOn());
    EXPECT_FALSE(settings->esToggle->isOn());
    EXPECT_TRUE(settings->musicToggle->isOn());
    EXPECT_FALSE(settings->fxToggle->isOn()) << "the effects toggle shows the interface volume";
    EXPECT_FLOAT_EQ(SoundManager::Instance()->UIVolume(), 0.0f);
}

TEST_F(SettingsAndRatingTest, SoundTogglesSetTheVolumesAndALanguageToggleSwitchesTheTexts)
{
    auto* settings = Open<SettingsPopup>(SettingsPopup::POPUP_NAME);
    ASSERT_NE(settings, nullptr);
    // One toggle sets two volumes, that of the effects and that of the interface.
    settings->fxToggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->FXVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->UIVolume(), 0.0f);
    settings->musicToggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->MusicVolume(), 0.0f);
    EXPECT_EQ(Presses(), 2);
    // Turning Spanish on also turns English off. Two toggles change, yet the count goes from 2 to
    // 3 and not to 4.
    settings->esToggle->SetIsOn(true);
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLanguage(), Language::es);
    EXPECT_EQ(Presses(), 3) << "a language change sounds the button once";
    Back();
    EXPECT_EQ(results, std::vector<UIPopupResult>{UIPopupResult::Cancel});
}

// The toggles show the language in use: one that cannot be set falls back to the current one.
TEST_F(SettingsAndRatingTest, TheLanguageTogglesFollowTheLanguageInUse)
{
    auto* settings = Open<SettingsPopup>(SettingsPopup::POPUP_NAME);
    ASSERT_NE(settings, nullptr);
    settings->esToggle->SetIsOn(true);
    ASSERT_EQ(LocalizationManager::Instance()->CurrentLanguage(), Language::es);
    EXPECT_TRUE(settings->esToggle->isOn());
    EXPECT_FALSE(settings->enToggle->isOn());
    // This scene has no Russian table.
    settings->ruToggle->SetIsOn(true);
    // The language could not be set, so the selection goes back: Russian off and Spanish on again.
    // The toggles follow CurrentLanguage and not the last tap.
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLanguage(), Language::es);
    EXPECT_FALSE(settings->ruToggle->isOn()) << "a language that is not enabled does not stay selected";
    EXPECT_TRUE(settings->esToggle->isOn());
    settings->enToggle->SetIsOn(true);
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLanguage(), Language::en);
    // These are the seven toggles besides English. After one refused choice and two real switches,
    // none of them may have kept its mark.
    for (auto* toggle :
         {settings->esToggle.get(), settings->ruToggle.get(), settings->ptToggle.get(), settings->deToggle.get(),
          settings->itToggle.get(), settings->frToggle.get(), settings->trToggle.get()})
        EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(settings->enToggle->isOn());
}

TEST_F(SettingsAndRatingTest, TheWebPageButtonsOpenTheAddressesOfTheSettings)
{
    // Applied before the popup is opened and its buttons are pressed, so the addresses are known
    // by then.
    Game::Settings::GameSettings::ApplySettings({{"support.url", "https://support.example/?b_id=voxel-islands"},
                                                 {"privacy.url", "https://maker.example/en/privacy/"},
                                                 {"terms.url", "https://maker.example/en/terms/"}});
    std::vector<std::string> opened;
    // The handler holds a reference to the local list, so it has to be removed before the list
    // goes out of scope. It records the addresses in the order of the presses, and the comparison
    // below depends on that order.
    Engine::Application::SetOpenURLHandler([&opened](const std::string& url) { opened.push_back(url); });
    auto* settings = Open<SettingsPopup>(SettingsPopup::POPUP_NAME);
    ASSERT_NE(settings, nullptr);
    settings->supportButton->Press();
    settings->privacyButton->Press();
    settings->termsButton->Press();
    Engine::Application::SetOpenURLHandler(nullptr);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://support.example/?b_id=voxel-islands",
                                        "https://maker.example/en/privacy/", "https://maker.example/en/terms/"}));
}

TEST_F(SettingsAndRatingTest, ALikeOpensTheCommentPopupAndSendingReportsACappedComment)
{
    InternalRateAskPopup::Show("after_stage_3",
                               [this](Corvane::UI::UIPopup*, UIPopupResult r) { results.push_back(r); });
    StepSeconds(0.5f);
    auto* ask = Top<InternalRateAskPopup>();
    ASSERT_NE(ask, nullptr) << Engine::Testing::Dump(log());
    // A like ends the question with the result No, and the comment popup then opens by itself. The
    // wait of one second covers both the closing and the opening.
    ask->likeButton->Press();
    StepSeconds(1.0f);
    EXPECT_EQ(results, std::vector<UIPopupResult>{UIPopupResult::No});
    auto* why = Top<InternalRateWhyPopup>();
    ASSERT_NE(why, nullptr);
    const std::string longComment(700, 'x');
    why->NameInput->SetText(longComment);
    why->sendButton->Press();
    // The second press comes before a frame has passed, while the popup is still there, and must
    // not send the comment again.
    why->sendButton->Press();
    StepSeconds(0.5f);
    ASSERT_EQ(Game::Testing::CountEvents(events, ScreenMetrics::EVENT_INTERNAL_RATE), 1);
    // The count asserted above means the list is not empty here. The rating event is expected to
    // be the newest one, with nothing sent after it.
    const auto& data = events.back().data;
    EXPECT_EQ(data.at("rate_type"), "after_stage_3");
    // The like given in the first popup has to reach the second one, where it becomes "good",
    // together with the rate type passed to Show.
    EXPECT_EQ(data.at("calification"), "good");
    EXPECT_EQ(data.at("comments").size(), static_cast<std::size_t>(ScreenMetrics::MAX_COMMENT_CHARS));
    EXPECT_FALSE(UIManager::Instance()->AnyPopupActive());
}

TEST_F(SettingsAndRatingTest, CommentsAreCutByCharactersNotBytes)
{
    std::string comment;
    // An é is one character but two bytes in UTF-8, so 600 of them make 1200 bytes. A cut at N
    // characters leaves 2N bytes, whereas a cut at N bytes would leave half of that and could
    // split a character.
    for (int i = 0; i < 600; ++i)
        comment += "é";
    std::map<std::string, std::string> data;
    for (const auto& [key, value] : ScreenMetrics::DataForInternalRate("p", false, comment))
        data[key] = Game::Metrics::ToText(value);
    EXPECT_EQ(data.at("comments").size(), 2u * ScreenMetrics::MAX_COMMENT_CHARS);
    EXPECT_EQ(data.at("calification"), "bad");
}

TEST_F(SettingsAndRatingTest, TheBackKeyClosesARatingPopupOnlyWhenItLacksACloseButton)
{
    InternalRateAskPopup::Show("p", nullptr);
    StepSeconds(0.5f);
    ASSERT_NE(Top<InternalRateAskPopup>(), nullptr);
    Back();
    EXPECT_FALSE(UIManager::Instance()->AnyPopupActive()) << "the question has no close button";
    // Opened directly, without the question before it, and without a close callback, since the
    // checks here look at the open popups and the events.
    InternalRateWhyPopup::Show("p", UIPopupResult::No, nullptr);
    StepSeconds(0.5f);
    auto* why = Top<InternalRateWhyPopup>();
    ASSERT_NE(why, nullptr);
    Back();
    // Comparing the pointers shows that the same popup is still open and was not closed and
    // replaced.
    EXPECT_EQ(Top<InternalRateWhyPopup>(), why) << "the comment popup has its close button";
    why->closeButton->Press();
    StepSeconds(0.5f);
    EXPECT_FALSE(UIManager::Instance()->AnyPopupActive());
    EXPECT_EQ(Game::Testing::CountEvents(events, ScreenMetrics::EVENT_INTERNAL_RATE), 0) << "closing sends nothing";
}

} // namespace
