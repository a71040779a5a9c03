/*
 * Tests the message and confirmation popups with small English and French text sets in a headless
 * scene. A test shows a popup by text ids, lets it open, then presses a button or the back key and
 * checks the labels and the result passed to its callback. The popup templates must be registered
 * before the first Show, which the fixture does after loading the texts and building the scene.
 * Open popups are read from the manager's active list, oldest first and topmost last.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"
#include "tests/game/support/UIScene.h"
#include "tests/presentation/localization/LocalizationTestScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::Localization::Language;
using Corvane::UI::UIManager;
using Corvane::UI::UIPopup;
using Corvane::UI::UIPopupResult;
using Engine::UI::RectTransform;
using Game::UI::ConfirmationPopup;
using Game::UI::MessagePopup;

// Fixture that starts in English, with French ready for the test that switches language.
class TextPopupsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Application::SetSystemLanguage("English");
        // Titles and messages resolve in two stages: with the title id SELL, "{#{TITLE_ID}}"
        // becomes "{#SELL}", which stands for the text "Sell". "@%1" takes the first value of a
        // list, and "{name}" takes a value by name.
        SetResourceText("loc/en",
                        "TID_POPUP_TITLE;{#{TITLE_ID}}\nTID_POPUP_MESSAGE;{#{MESSAGE_ID}}\n"
                        "NO_GEMS;Not enough gems\nSELL;Sell\nTID_popup_sell_text;Sell this model for @%1 coins?\n"
                        "TID_GIFT;{name} sent you a gift\nTID_BUTTON_OK;OK\nTID_BUTTON_YES;Yes\nTID_BUTTON_NO;No\n");
        // French covers just the two keys that the language switch could affect.
        SetResourceText("loc/fr", "SELL;Vendre\nTID_popup_sell_text;Vendre pour @%1 pieces ?\n");
        lm = LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::en, Language::fr}));
        ASSERT_NE(lm, nullptr);

        Game::Testing::MakeUIScene();
        MessagePopup::RegisterTemplate();
        ConfirmationPopup::RegisterTemplate();
    }
    void TearDown() override
    {
        // Key state is global, so an injected key must not stay down for the next test.
        Engine::Input::Reset();
        HeadlessTest::TearDown();
    }

    static std::string Label(UIPopup& popup, const std::string& path)
    {
        Engine::SceneObject* o = popup.gameObject().FindChild(path);
        return o ? o->GetComponent<Engine::UI::RichText>()->text() : "<none>";
    }
    UIPopup* Top() const
    {
        auto open = UIManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : open.back();
    }
    // Holds the key for one frame and releases it, so that a later call counts as a new press,
    // then waits for the popup to close.
    void Back()
    {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        StepSeconds(0.5f);
    }

    Corvane::Localization::LocalizationManager* lm = nullptr;
};

// Opens both kinds at once. The same path "Box/Ok/Label" reads "OK" in the message but "Yes" in
// the confirmation, and the button references must point to the objects at those paths.
TEST_F(TextPopupsTest, PopupsComeFromTheirDataFilesWithLabelledButtons)
{
    EXPECT_EQ(Engine::Resources::LoadTemplate("UI/Popups/MessagePopup")->sourcePath(), "UI/Popups/MessagePopup");
    MessagePopup::Show("NO_GEMS", "NO_GEMS", nullptr);
    ConfirmationPopup::Show("SELL", "SELL", nullptr);
    Step();
    auto open = UIManager::Instance()->ActivePopups();
    ASSERT_EQ(open.size(), 2u) << Engine::Testing::Dump(log());
    EXPECT_EQ(Label(*open[0], "Box/Ok/Label"), "OK");
    EXPECT_EQ(Label(*open[1], "Box/Ok/Label"), "Yes");
    EXPECT_EQ(Label(*open[1], "Box/No/Label"), "No");
    EXPECT_EQ(open[1]->okButton.get(), open[1]->gameObject().FindChild("Box/Ok")->GetComponent<Engine::UI::Button>());
    EXPECT_EQ(open[1]->noButton.get(), open[1]->gameObject().FindChild("Box/No")->GetComponent<Engine::UI::Button>());
}

TEST_F(TextPopupsTest, MessageShowsBothTextsAndClosesWithoutACallback)
{
    MessagePopup::Show("NO_GEMS", "NO_GEMS", nullptr);
    UIPopup* popup = Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().name(), "MessagePopup(Clone)");
    Step();
    EXPECT_EQ(Label(*popup, "Box/Title"), "Not enough gems");
    EXPECT_EQ(Label(*popup, "Box/Message"), "Not enough gems");
    // Lets the opening finish before the button is pressed.
    StepSeconds(0.5f);
    // The popup was shown with a null callback, so closing it must work with nobody to notify.
    popup->okButton->Press();
    StepSeconds(0.5f);
    EXPECT_FALSE(UIManager::Instance()->AnyPopupActive());
}

// One row of the back key test. The label becomes part of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct BackKeyCase
{
    const char* label;
    bool confirmation;
    UIPopupResult expected;
};

class TextPopupsBackKey : public TextPopupsTest, public ::testing::WithParamInterface<BackKeyCase>
{};

// The back key means No in a confirmation but Cancel in a message. Comparing the whole vector also
// shows that the callback ran exactly once.
TEST_P(TextPopupsBackKey, BackKeyClosesWithTheRightResult)
{
    std::vector<UIPopupResult> results;
    auto record = [&](UIPopup*, UIPopupResult r) { results.push_back(r); };
    if (GetParam().confirmation)
        ConfirmationPopup::Show("SELL", "NO_GEMS", record);
    else
        MessagePopup::Show("SELL", "NO_GEMS", record);
    StepSeconds(0.5f);
    Back();
    EXPECT_EQ(results, std::vector<UIPopupResult>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Popups, TextPopupsBackKey,
                         ::testing::Values(BackKeyCase{"Confirmation", true, UIPopupResult::No},
                                           BackKeyCase{"Message", false, UIPopupResult::Cancel}),
                         [](const auto& info) { return std::string(info.param.label); });

// The list fills the message once, "@%1" becoming 250, and the result stays as plain text. The
// title remains bound to its id, so only the title changes on the switch to French.
TEST_F(TextPopupsTest, FormattedConfirmationKeepsItsMessage)
{
    std::vector<UIPopupResult> results;
    ConfirmationPopup::Show("SELL", "TID_popup_sell_text", std::vector<std::string>{"250"},
                            [&](UIPopup*, UIPopupResult r) { results.push_back(r); });
    UIPopup* popup = Top();
    ASSERT_NE(popup, nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(Label(*popup, "Box/Title"), "Sell");
    EXPECT_EQ(Label(*popup, "Box/Message"), "Sell this model for 250 coins?");
    ASSERT_TRUE(lm->SetLanguage(Language::fr));
    EXPECT_EQ(Label(*popup, "Box/Title"), "Vendre");
    EXPECT_EQ(Label(*popup, "Box/Message"), "Sell this model for 250 coins?") << "the set message is not overwritten";
    // The popup must still answer normally after its texts were refreshed.
    popup->okButton->Press();
    StepSeconds(0.5f);
    EXPECT_EQ(results, std::vector<UIPopupResult>{UIPopupResult::Ok});
}

// Uses one dictionary for two popups. Each must show its own title, so the ids added for one may
// not appear in the other or in the caller's copy.
TEST_F(TextPopupsTest, ReplacementsFillTheMessageAndTheCallersDictionaryIsLeftAlone)
{
    const Corvane::Localization::LabelValues replace{{"name", "Ada"}};
    // A separate copy goes to Show, and the untouched original serves for the comparison
    // afterwards.
    Corvane::Localization::LabelValues mine = replace;
    MessagePopup::Show("NO_GEMS", "TID_GIFT", mine, nullptr);
    MessagePopup::Show("SELL", "TID_GIFT", mine, nullptr);
    EXPECT_EQ(mine, replace);
    auto open = UIManager::Instance()->ActivePopups();
    ASSERT_EQ(open.size(), 2u) << "two messages stand at once";
    Step();
    EXPECT_EQ(Label(*open[1], "Box/Message"), "Ada sent you a gift");
    EXPECT_EQ(Label(*open[1], "Box/Title"), "Sell");
    EXPECT_EQ(Label(*open[0], "Box/Title"), "Not enough gems");
    Back();
    EXPECT_EQ(UIManager::Instance()->ActivePopups().size(), 1u) << "the back key closes the top one";
}

} // namespace
