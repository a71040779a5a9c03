/*
 * Runs a dialogue popup in a headless scene and checks its pages, characters, skipping and
 * closing. Show opens the popup through the UI manager, whose close callback adds to results,
 * while the metrics sent land in events. Time is moved by hand: the tests wait 0.6 seconds before
 * they use a popup and 0.8 after its end before they read the result. Exact counts on both lists
 * catch a dialogue that ends twice.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/dialogue/DialoguePopup.h"
#include "game/screens/dialogue/TextConsoleSimulator.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopupResult;
using Game::UI::DialogueData;
using Game::UI::DialoguePopup;
using Game::UI::DialoguePopupParameters;
using Game::UI::ScreenMetrics;

class DialoguePopupTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Testing::MakeScreensScene(events);
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
    }
    DialoguePopup* Show(std::shared_ptr<DialoguePopupParameters> p)
    {
        auto* popup = UIManager::Instance()->ShowPopup(
            DialoguePopup::POPUP_NAME, std::move(p),
            [this](Corvane::UI::UIPopup*, UIPopupResult r) { results.push_back(r); },
            Corvane::UI::UIPopupShowMode::WaitForPreviousToClose);
        // Null when the manager gives back nothing or another type of popup, so callers that use
        // the pointer check it first.
        return dynamic_cast<DialoguePopup*>(popup);
    }
    static std::shared_ptr<DialoguePopupParameters> Tutorial(bool allowSkip)
    {
        return std::make_shared<DialoguePopupParameters>(
            "tutorial_welcome", "tutorial",
            std::vector<std::string>{"TID_tutorial_welcome_1", "TID_tutorial_welcome_2"}, allowSkip, std::nullopt);
    }
    void Back()
    {
        // Press and release fall in separate frames, so one call is one key press and a second
        // call counts as a new one.
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        Step();
    }
    // Gives the first matching event as a pointer into events, so it holds only until another
    // event is added. It is null when no such event was sent.
    const Game::Testing::SentEvent* DialogEvent() const
    {
        for (const auto& e : events)
            if (e.name == ScreenMetrics::EVENT_GP_SHOW_DIALOG)
                return &e;
        return nullptr;
    }

    std::vector<Game::Testing::SentEvent> events;
    std::vector<UIPopupResult> results;
};

TEST_F(DialoguePopupTest, PagesComeFromTheTextsAndTheDialogueTable)
{
    auto p = Tutorial(true);
    ASSERT_EQ(p->CharsToShow().size(), 2u);
    EXPECT_EQ(p->CharsToShow()[0].Character(), "zuvevid");
    EXPECT_EQ(p->CharsToShow()[0].Animation(), "happy");
    EXPECT_EQ(p->CharsToShow()[0].Message(), "Hello! I'm Zuvevid, the keeper of these islands.");
    // A page without an entry in the table still has to be usable: it gets the guide as its
    // character, the empty animation becomes "default", and the message is the key in capitals.
    DialogueData unknown("TID_no_such_page", "", std::nullopt);
    EXPECT_EQ(unknown.Character(), "zuvevid");
    EXPECT_EQ(unknown.Animation(), "default");
    EXPECT_EQ(unknown.Message(), "TID_NO_SUCH_PAGE");
    // The replacement values are the format parameters, in the dictionary's order.
    EXPECT_EQ(DialoguePopupParameters::GetParams(DialoguePopupParameters::ReplaceValues{{"b", "x"}, {"a", "y"}}),
              (std::vector<std::string>{"x", "y"}));
}

TEST_F(DialoguePopupTest, ReadToTheEndThenReportsOnceSlidesOutAndCloses)
{
    DialoguePopup* popup = Show(Tutorial(true));
    ASSERT_NE(popup, nullptr) << Engine::Testing::Dump(log());
    StepSeconds(0.6f);
    ASSERT_NE(popup->currentCharacter(), nullptr);
    Engine::SceneObject* guide = popup->currentCharacter();
    EXPECT_EQ(popup->Text->CurrentText(), 0);
    // Three seconds let the page write itself out, since a tap on a page still being written would
    // finish that page instead of going on to the next.
    StepSeconds(3.0f);
    popup->TapButton->Press();
    EXPECT_EQ(popup->Text->CurrentText(), 1);
    EXPECT_EQ(popup->currentCharacter(), guide) << "the same character stays for its next page";
    StepSeconds(3.0f);
    popup->TapButton->Press();
    // The event goes out with the tap, before a frame passes, while the close result follows after
    // the slide-out. The values are text, and page 0 stands for nothing skipped.
    ASSERT_EQ(Game::Testing::CountEvents(events, ScreenMetrics::EVENT_GP_SHOW_DIALOG), 1);
    EXPECT_EQ(DialogEvent()->data.at("dialog_id"), "tutorial_welcome");
    EXPECT_EQ(DialogEvent()->data.at("user_skipped"), "False");
    EXPECT_EQ(DialogEvent()->data.at("page_number_skipped"), "0");
    StepSeconds(0.8f);
    EXPECT_EQ(results, std::vector<UIPopupResult>{UIPopupResult::None});
}

TEST_F(DialoguePopupTest, SkippingTwiceWhileSlidingOutEndsTheDialogueOnce)
{
    DialoguePopup* popup = Show(Tutorial(true));
    ASSERT_NE(popup, nullptr);
    StepSeconds(0.6f);
    // Four attempts to end the same dialogue follow: two skips, a direct call to the handler for
    // finished text, and the back key. The first one counts and the others must be ignored during
    // the slide-out, or events and results would hold a second entry.
    popup->SkipButton->Press();
    Step();
    popup->SkipButton->Press();
    popup->OnAllWordsShown();
    Back();
    StepSeconds(0.8f);
    EXPECT_EQ(Game::Testing::CountEvents(events, ScreenMetrics::EVENT_GP_SHOW_DIALOG), 1);
    EXPECT_EQ(DialogEvent()->data.at("user_skipped"), "True");
    // Page numbers in the event count from 1, so the first page, index 0 in CurrentText, is
    // reported as 1.
    EXPECT_EQ(DialogEvent()->data.at("page_number_skipped"), "1");
    EXPECT_EQ(results, std::vector<UIPopupResult>{UIPopupResult::None}) << "one slide-out, one close";
}

TEST_F(DialoguePopupTest, BackKeySkipsWhenAllowedAndTapsOtherwise)
{
    DialoguePopup* popup = Show(Tutorial(false));
    ASSERT_NE(popup, nullptr);
    StepSeconds(0.6f);
    // Without leave to skip, the back key works like a tap: the first press finishes the text of
    // the page and ends nothing, so no dialogue event may be out yet.
    Back();
    EXPECT_EQ(popup->Text->status(), Game::UI::TextConsoleSimulator::Status::IDLE) << "the page is shown whole";
    EXPECT_TRUE(events.empty() || !DialogEvent());
    StepSeconds(0.3f);
    Back();
    EXPECT_EQ(popup->Text->CurrentText(), 1) << "a second back key goes to the next page";
    // Hurrying a page is recorded as a skip even though allowSkip is false.
    EXPECT_TRUE(popup->Text->UserSkipped());
    EXPECT_EQ(popup->Text->FirstPageSkipped(), 1);
}

TEST_F(DialoguePopupTest, AnUnknownCharacterFallsBackToTheGuideAndWithoutTheGuideGoesOnWithout)
{
    // The first name has no model, so page 0 shows the guide's default one. Page 1 names the guide
    // itself and still gets a new model; the fallback object is not reused.
    std::vector<DialogueData> pages{DialogueData("nobody", "default", "Who am I?"),
                                    DialogueData("zuvevid", "happy", "It is me.")};
    DialoguePopup* popup = Show(std::make_shared<DialoguePopupParameters>("d", "t", pages, true));
    ASSERT_NE(popup, nullptr);
    StepSeconds(0.6f);
    EXPECT_TRUE(log().Contains("Character nobody not found - using zuvevid_default by default"));
    ASSERT_NE(popup->currentCharacter(), nullptr);
    Engine::SceneObject* first = popup->currentCharacter();
    StepSeconds(0.5f);
    popup->TapButton->Press();
    EXPECT_NE(popup->currentCharacter(), first) << "another character replaces the model";

    DialoguePopup* second = nullptr;
    popup->SkipButton->Press();
    StepSeconds(0.8f);
    second = Show(std::make_shared<DialoguePopupParameters>("d", "t", pages, true));
    ASSERT_NE(second, nullptr);
    // Set after Show but before a frame is stepped, which is early enough because the character is
    // looked up later. Now both the page's character and the fallback are missing.
    second->DefaultCharacter = "no_such_guide";
    StepSeconds(0.6f);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "no character shown"));
    EXPECT_EQ(second->currentCharacter(), nullptr);
    EXPECT_EQ(second->Text->CurrentText(), 0) << "the dialogue goes on with its text";
    second->SkipButton->Press();
    StepSeconds(0.8f);
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(DialoguePopupTest, ADialogueWithoutPagesLogsAndEnds)
{
    // No button is pressed: with an empty list the popup has to report and close by itself instead
    // of waiting for a tap.
    Show(std::make_shared<DialoguePopupParameters>("d", "t", std::vector<DialogueData>{}, true));
    StepSeconds(1.5f);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "No character for dialogue"));
    EXPECT_EQ(Game::Testing::CountEvents(events, ScreenMetrics::EVENT_GP_SHOW_DIALOG), 1);
    EXPECT_EQ(results, std::vector<UIPopupResult>{UIPopupResult::None});
}

} // namespace
