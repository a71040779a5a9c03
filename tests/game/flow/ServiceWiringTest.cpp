/*
 * Checks that ServiceWiring::Install connects the static entry points for popups, task launches
 * and the user's language to the UI manager, the task engine and the localization. The fixture
 * builds the UI scene and the task manager, then installs the wiring. Each test calls an entry
 * point and looks for the effect at the other end: an open popup and its reported result, a log
 * entry or a language code. The connections are static and outlive a scene, so they are taken down
 * after each test.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ServiceWiring.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"
#include "presentation/ui/UIPopup.h"
#include "server/commands/ClientServices.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tests/game/support/UIScene.h"
#include "tests/presentation/localization/LocalizationTestScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::UI::UIManager;
using Engine::UI::RectTransform;
using Game::Api::Commands::ClientServices;
using Game::Api::Commands::PopupResult;

class ServiceWiringTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Testing::MakeUIScene();
        Engine::SceneObject::Create("TaskManager")->AddComponent<Corvane::Tasks::TaskManager>();
        Game::Logic::ServiceWiring::Install();
    }
    void TearDown() override
    {
        // The services, the launcher and the task data are reached through statics, so they are
        // reset here; otherwise the next test would start with the connections and definitions of
        // this one.
        ClientServices::Reset();
        Corvane::UI::UITaskLauncher::SetLauncher(nullptr);
        Corvane::Tasks::TaskFactory::Instance().ClearCache();
        Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
        HeadlessTest::TearDown();
    }
};

TEST_F(ServiceWiringTest, ServerPopupsOpenTheMessageAndConfirmationPopupsAndReportTheirResult)
{
    std::vector<PopupResult> results;
    ClientServices::ShowMessage("ERROR", "CONNECTION_PROBLEM", [&](PopupResult r) { results.push_back(r); });
    // This is a copy of the list, so it does not follow later changes and has to be fetched again
    // for the second popup.
    auto open = UIManager::Instance()->ActivePopups();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.back()->gameObject().name(), "MessagePopup(Clone)");
    open.back()->OnOkButtonClicked();
    // Gives the popup half a second of frames to close and report before the result is compared.
    StepSeconds(0.5f);
    ASSERT_EQ(results, std::vector<PopupResult>{PopupResult::Ok});

    ClientServices::ShowConfirmation("CAPSULE", "TID_popup_open_capsule_text", {"12"},
                                     [&](PopupResult r) { results.push_back(r); });
    open = UIManager::Instance()->ActivePopups();
    // A count of one also shows that the message popup has left the active list.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.back()->gameObject().name(), "ConfirmationPopup(Clone)");
    open.back()->OnNoButtonClicked();
    StepSeconds(0.5f);
    // Both callbacks append to the same vector, so this also shows that the first one was not
    // called again when the second popup closed.
    EXPECT_EQ(results, (std::vector<PopupResult>{PopupResult::Ok, PopupResult::No}));
}

TEST_F(ServiceWiringTest, NoMoreGemsOpensItsPopupAndReportsTheChoice)
{
    std::vector<PopupResult> results;
    // Takes the path through the popup object itself, where the test above uses the static
    // helpers.
    ClientServices::Popups()->ShowNoMoreGems([&](PopupResult r) { results.push_back(r); });
    auto open = UIManager::Instance()->ActivePopups();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.back()->gameObject().name(), "NoMoreGemsPopup(Clone)");
    open.back()->OnOkButtonClicked();
    StepSeconds(0.5f);
    EXPECT_EQ(results, std::vector<PopupResult>{PopupResult::Ok});
}

TEST_F(ServiceWiringTest, ButtonPressesStartTheConfiguredTask)
{
    SetResourceText("Data/task-config", "task ButtonPressed { group consecutive { } }");
    Corvane::Tasks::Settings::TaskSettingsParser parser("Data/task-config");
    parser.ParseNow();
    // Drops what set-up and parsing logged, so the count below covers the launch and the frame
    // after it.
    log().Clear();
    Corvane::UI::UITaskLauncher::Execute("ButtonPressed");
    Step();
    // Errors and exceptions are separate log types, so both are counted. The task's group is
    // empty, so starting it has no work that could add entries.
    EXPECT_EQ(log().Count(Engine::LogType::Error) + log().Count(Engine::LogType::Exception), 0)
        << Engine::Testing::Dump(log());
    // A name the task data does not define reaches the task engine and is refused there.
    Corvane::UI::UITaskLauncher::Execute("NoSuchTask");
    EXPECT_TRUE(log().Contains("NoSuchTask")) << Engine::Testing::Dump(log());
}

} // namespace

namespace {

TEST_F(ServiceWiringTest, RequestsCarryThePlayersLanguage)
{
    EXPECT_EQ(ClientServices::UserLanguage(), "en") << "no localization yet";
    using Corvane::Localization::Language;
    SetResourceText("loc/en", "A;a\n");
    SetResourceText("loc/pt", "A;b\n");
    // Chosen before the scene loads, because loading is what picks the current language from it.
    Engine::Application::SetSystemLanguage("Portuguese");
    auto* lm = LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::en, Language::pt}));
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(ClientServices::UserLanguage(), "pt");
    // The answer changes without another Install, so the language is looked up at the time of the
    // call. The "pt" in between tells this "en" apart from the one returned without localization.
    lm->SetCurrentLanguage(Language::en);
    EXPECT_EQ(ClientServices::UserLanguage(), "en");
}

} // namespace
