// The gameplay screen's feedback line ("Great!"): a closed one is gone, and never shows in a later game.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/constructor/ui/MovilText.h"
#include "tests/support/HeadlessTest.h"

namespace {

// Each test gets a fresh message object and steps it frame by frame, without a gameplay screen.
class FeedbackTextTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::SceneObject* o = Engine::UI::RectTransform::CreateObject("Dialogues");
        o->AddComponent<Engine::UI::RichText>();
        text = o->AddComponent<Game::UI::MovilText>();
        text->Initialize(nullptr);
    }
    // Owned by its scene object; the fixture only borrows it.
    Game::UI::MovilText* text = nullptr;
};

TEST_F(FeedbackTextTest, AClosedMessageLeavesAndIsHidden)
{
    struct Case
    {
        const char* label;
        float shownFor; // seconds before the close
    };
    // Both cases use the same object, so the second also shows that a closed message can be shown
    // again.
    for (const Case& c : {Case{"closed while it rises", 0.1f}, Case{"closed while it waits", 1.0f}}) {
        SCOPED_TRACE(c.label);
        text->Show("Great!");
        StepSeconds(c.shownFor);
        // Makes sure the message is still up, so that its going is due to Close and not to its own
        // end.
        ASSERT_TRUE(text->gameObject().activeSelf());
        text->Close();
        StepSeconds(2.0f);
        EXPECT_FALSE(text->gameObject().activeSelf());
        EXPECT_FALSE(text->Active());
    }
}

TEST_F(FeedbackTextTest, HideTakesItAwayAtOnce)
{
    text->Show("Great!");
    StepSeconds(0.2f);
    text->Hide();
    // No frame is stepped after Hide, unlike Close, which is given two seconds to finish.
    EXPECT_FALSE(text->gameObject().activeSelf());
    EXPECT_FALSE(text->Active());
    StepSeconds(3.0f);
    EXPECT_FALSE(text->gameObject().activeSelf()) << "no routine of the old message brings it back";
}

} // namespace
