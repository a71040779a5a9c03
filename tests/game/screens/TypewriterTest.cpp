/*
 * Types pages of text into a label and checks, frame by frame, how many characters are visible,
 * when the typing sound runs and what a tap does. A tap on a typing page completes it, while a tap
 * on a finished page moves to the next or ends the list. The fixture records each page shown and
 * each end of a list through the typer's callbacks.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/screens/dialogue/TextConsoleSimulator.h"
#include "presentation/sound/SoundChannel.h"
#include "presentation/sound/SoundManager.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::UI::TextConsoleSimulator;
using Status = TextConsoleSimulator::Status;

class TypewriterTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Testing::MakeScreensScene(events);
        Engine::SceneObject* o = Engine::UI::RectTransform::CreateObject("Text");
        // Kept inactive until both components and the label's size are in place, so neither starts
        // on a half-built object.
        o->SetActive(false);
        label = o->AddComponent<Engine::UI::RichText>();
        label->GetComponent<Engine::UI::RectTransform>()->SetSizeDelta(glm::vec2(4000.0f, 400.0f));
        typer = o->AddComponent<TextConsoleSimulator>();
        o->SetActive(true);
        // Attached before any list is shown, so page 0 is recorded too.
        typer->ShowNextWord.Add([this](int i) { pages.push_back(i); });
        typer->AllWordsShown.Add([this] { ++ends; });
    }
    void TearDown() override
    {
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
    }
    int Visible() const { return label->maxVisibleCharacters(); }
    // Counts busy UI channels of any kind, so it equals the typing sounds only while nothing else
    // plays on them.
    int TypingSounds() const
    {
        int n = 0;
        for (auto& c : Corvane::Sound::SoundManager::Instance()->uiChannels)
            if (c && !c->Available())
                ++n;
        return n;
    }

    std::vector<Game::Testing::SentEvent> events;
    Engine::UI::RichText* label = nullptr;
    TextConsoleSimulator* typer = nullptr;
    std::vector<int> pages;
    int ends = 0;
};

TEST_F(TypewriterTest, TypesOneCharacterAFrameSoSixtyASecondAtSixtyFrames)
{
    const std::string page(120, 'a');
    typer->ShowTexts({page});
    EXPECT_EQ(typer->status(), Status::PLAYING);
    EXPECT_EQ(TypingSounds(), 1) << "the typing sound loops while the page types";
    // The first frame shows nothing yet, so frame n shows n - 1 characters: 59 after 60 frames,
    // and all 120 at frame 121, where the status and the sound change as well.
    Step(60);
    EXPECT_EQ(Visible(), 59) << "one character a frame: a second at 60 frames shows about 60";
    EXPECT_EQ(typer->status(), Status::PLAYING);
    Step(60);
    EXPECT_EQ(Visible(), 119);
    Step(1);
    EXPECT_EQ(Visible(), 120) << "a page of C characters types in C + 1 frames";
    EXPECT_EQ(typer->status(), Status::IDLE);
    EXPECT_EQ(TypingSounds(), 0);
    EXPECT_EQ(label->text(), page + " _") << "the cursor is appended, hidden";
    // The text is now 122 characters long. The blink moves only the visible limit between 120 and
    // 122 and leaves the text alone.
    StepSeconds(0.25f);
    EXPECT_EQ(Visible(), 122) << "the cursor blinks on";
    StepSeconds(0.21f);
    EXPECT_EQ(Visible(), 120) << "and off";
}

TEST_F(TypewriterTest, ATapShowsTheWholePageAndASecondTapSoonAfterIsASkip)
{
    typer->ShowTexts({"A first page of text", "The second page"});
    Step(3);
    // Tapped while the page is still typing, so this completes the page of 20 characters and does
    // not move on.
    typer->ForceAdvance();
    Step();
    EXPECT_EQ(Visible(), 20) << "the rest of the page shows at the next frame";
    EXPECT_EQ(typer->status(), Status::IDLE);
    EXPECT_FALSE(typer->UserSkipped());
    StepSeconds(0.3f);
    typer->ForceAdvance();
    EXPECT_TRUE(typer->UserSkipped()) << "dismissed within a second of its end";
    // Skipped pages are numbered from 1, with 0 for none, while CurrentText and the recorded pages
    // count from 0.
    EXPECT_EQ(typer->FirstPageSkipped(), 1);
    EXPECT_EQ(typer->CurrentText(), 1);
    EXPECT_EQ(label->text(), "The second page");
    EXPECT_EQ(pages, (std::vector<int>{0, 1}));
    // The second page has 15 characters and needs 16 frames, so 20 finish it. The tap below then
    // leaves the last page, which raises the end callback once and empties the label.
    Step(20);
    StepSeconds(1.5f);
    typer->ForceAdvance();
    EXPECT_EQ(typer->FirstPageSkipped(), 1) << "only the first skip is kept";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(label->text(), "");
}

TEST_F(TypewriterTest, ATapLongAfterThePageEndedIsNoSkip)
{
    typer->ShowTexts({"Short", "Next"});
    // Five characters type in 6 frames, so the page is done. The wait of 1.5 s then passes the
    // one-second window in which a tap counts as a skip.
    Step(10);
    StepSeconds(1.5f);
    typer->ForceAdvance();
    EXPECT_FALSE(typer->UserSkipped());
    EXPECT_EQ(typer->FirstPageSkipped(), 0);
    EXPECT_EQ(typer->CurrentText(), 1);
}

TEST_F(TypewriterTest, ClearAllStopsTheLoopingTypingSoundAndForgetsThePages)
{
    typer->ShowTexts({std::string(200, 'x'), "more"});
    Step(5);
    ASSERT_EQ(TypingSounds(), 1);
    // Called with about 195 characters still to type, so the looping sound has to be stopped here,
    // not by the page's end.
    typer->ClearAll();
    EXPECT_EQ(TypingSounds(), 0);
    EXPECT_EQ(label->text(), "");
    Step(5);
    typer->ForceAdvance();
    EXPECT_EQ(pages, std::vector<int>{0}) << "a tap after clearing shows nothing more";
    EXPECT_EQ(ends, 0);
}

TEST_F(TypewriterTest, ATapBeforeAnyListDoesNothing)
{
    typer->ForceAdvance();
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(ends, 0);
}

} // namespace
