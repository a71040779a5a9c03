// The developer properties and settings files: precedence, line format, conversion errors, the
// task files, once per process.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "foundation/core/RoutineRunner.h"
#include "game/flow/loading/LoadingTaskContainer.h"
#include "game/flow/loading/tasks/LoadPropertiesLoadingTask.h"
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"
#include "player/settings/GameSettings.h"
#include "player/settings/LocalProperties.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::Loading::LoadingTaskContainer;
using Game::Loading::Tasks::LoadPropertiesLoadingTask;
using Game::Loading::Tasks::LoadSettingsLoadingTask;
using Game::Settings::GameSettings;
using Game::Settings::LocalProperties;

// The done flags, overrides, settings and properties are static and survive from test to test, so
// the fixture resets them and gives the tests a known set of files.
class SettingsFilesTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::SceneObject::Create("RoutineRunner")->AddComponent<Game::Utils::RoutineRunner>();
        // A task whose flag is still set leaves the earlier values in place, so without this reset
        // a test would not see its own files.
        LoadPropertiesLoadingTask::done = false;
        LoadSettingsLoadingTask::done = false;
        // Overrides win over the files, so one left by an earlier test would hide the text a test
        // supplies.
        LoadSettingsLoadingTask::ClearOverrides();
        GameSettings::Reset();
        LocalProperties::Clear();
        // Overlays stand in front of the packaged files.
        SetResourceText("Data/local.properties.txt", "profile = Local\n");
        // Empty text names no keys, so a test sees the defaults plus the entries it writes itself.
        SetResourceText("Data/settings", "");
        SetResourceText("Data/settings-local", "");
        SetResourceText("Data/settings-staging", "");
        SetResourceText("Data/settings-prod", "");
        // The settings task also reads the task and trigger files and fails when one does not
        // parse, so both get the smallest valid content.
        SetResourceText("Data/task-config", "task Loaded { group consecutive { } }");
        SetResourceText("Data/task-triggers-config", "<config><taskTriggers></taskTriggers></config>");
    }
    void TearDown() override
    {
        LoadPropertiesLoadingTask::done = false;
        LoadSettingsLoadingTask::done = false;
        GameSettings::Reset();
        LocalProperties::Clear();
        Corvane::Tasks::TaskFactory::Instance().ClearCache();
        Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
        HeadlessTest::TearDown();
    }

    // Runs the properties and settings tasks as the start-up graph does; true when both completed.
    bool Load()
    {
        // No completion action is needed here, since the loop below asks the graph for its state.
        auto graph = std::make_shared<LoadingTaskContainer>(nullptr);
        graph->SetFailedAction([this](const std::string&, const std::string& message) { failure = message; });
        graph->AddTask("loadProperties", std::make_shared<LoadPropertiesLoadingTask>(1.0f));
        graph->AddTask("loadSettings", std::make_shared<LoadSettingsLoadingTask>(1.0f))
            .AddDependencies({"loadProperties"});
        graph->Execute();
        // Ends on completion, on a reported failure or after 20 frames. A message left from an
        // earlier call would stop the loop before its first frame, so failure has to be empty when
        // Load is called.
        for (int i = 0; i < 20 && !graph->IsCompleted() && failure.empty(); ++i)
            Step();
        return graph->IsCompleted();
    }

    // The message of the last failed task. Load does not clear it, so a test that loads again
    // after a failure does that first.
    std::string failure;
};

TEST_F(SettingsFilesTest, TheProfileFileWinsOverTheGeneralOneAndAPlatformEntryWinsOverBoth)
{
    // The android entry stands only in the general file, yet it beats the plain proxy.url of the
    // profile file: the platform counts before the file. For api.url, which has no platform entry,
    // the local file replaces the general value. The {0} comes through unchanged.
    SetResourceText("Data/settings", "api.url = http://general/\nproxy.url = http://general/{0}\n"
                                     "proxy.url:android = http://platform/{0}\n");
    SetResourceText("Data/settings-local", "api.url = http://local/\nproxy.url = http://local/{0}\n");
    ASSERT_TRUE(Load()) << failure;
    EXPECT_EQ(GameSettings::ApiUrl().value_or(""), "http://local/");
    EXPECT_EQ(GameSettings::ProxyUrl().value_or(""), "http://platform/{0}");
    // Keys no file names take their declared defaults.
    EXPECT_EQ(GameSettings::HttpTimeout(), 10000);
    EXPECT_EQ(GameSettings::MinResumeTime(), 30);
    EXPECT_EQ(GameSettings::FilterLogType(), Engine::LogType::Log);
    EXPECT_FLOAT_EQ(GameSettings::SocialLoginTimeOut(), 40.0f);
}

TEST_F(SettingsFilesTest, TheLineFormatTrimsKeysAndValuesAndInterpretsNothingElse)
{
    SetResourceText("Data/settings", "   api.url   =   http://a/?x=1   \n"
                                     "=ignored\n"
                                     "no separator here\n"
                                     "#game.identifier = commented\n"
                                     "game.identifier=\"quoted\"\n"
                                     "HTTP.TIMEOUT = 5\n"
                                     "min.resume.time =\n"
                                     "notification.preschedule.time=7\r\n");
    ASSERT_TRUE(Load()) << failure;
    // The line is split at its first equals sign, so the second one stays in the value.
    EXPECT_EQ(GameSettings::ApiUrl().value_or(""), "http://a/?x=1");
    // Quotation marks are part of the value here, unlike in the developer properties file.
    EXPECT_EQ(GameSettings::Identifier().value_or(""), "\"quoted\"");
    // Keys are case-sensitive: HTTP.TIMEOUT does not set http.timeout, so the value is the default
    // 10000 and not 5.
    EXPECT_EQ(GameSettings::HttpTimeout(), 10000);
    // An empty value leaves the property at its initial value, not its default.
    EXPECT_EQ(GameSettings::MinResumeTime(), 0);
    // The carriage return of a Windows line ending is trimmed with the blanks, so "7\r" still
    // converts to 7.
    EXPECT_EQ(GameSettings::PrescheduleTime(), 7);
}

TEST_F(SettingsFilesTest, AValueThatDoesNotConvertIsLoggedWithItsKeyAndTheDefaultIsKept)
{
    SetResourceText("Data/settings", "http.timeout = abc\nlogging.filter = Verbose\n");
    // A bad value does not fail the load. Both errors are expected from this single run, so the
    // first one does not stop the reading of the second key.
    ASSERT_TRUE(Load()) << failure;
    EXPECT_EQ(GameSettings::HttpTimeout(), 10000);
    EXPECT_EQ(GameSettings::FilterLogType(), Engine::LogType::Log);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "'abc' of http.timeout")) << Engine::Testing::Dump(log());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "'Verbose' of logging.filter"));
}

TEST_F(SettingsFilesTest, TheDeveloperPropertiesChooseTheProfileFile)
{
    struct Case
    {
        // An absent value means that the file does not exist, which is a different case from a
        // file with empty text.
        std::optional<std::string> properties;
        std::string expectedUrl;
    };
    // The profile name is matched without regard to case, and its quotes and trailing comment are
    // dropped. A missing file and an unknown profile both lead to the prod file.
    const Case cases[] = {
        {std::nullopt, "http://prod/"},
        {"profile = STAGING\n", "http://staging/"},
        {"profile = 'local' # quoted, with a comment\n", "http://local/"},
        {"profile = nowhere\n", "http://prod/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties.value_or("(no file)"));
        // SetUp runs once for the whole test, so each case repeats the resets; otherwise the
        // second case would still see the result of the first.
        LoadPropertiesLoadingTask::done = false;
        LoadSettingsLoadingTask::done = false;
        LocalProperties::Clear();
        GameSettings::Reset();
        if (c.properties)
            SetResourceText("Data/local.properties.txt", *c.properties);
        else
            Engine::Resources::RemoveOverlayText("Data/local.properties.txt");
        // Each profile file names its own address, so the address read back tells which file was
        // chosen.
        SetResourceText("Data/settings-prod", "api.url = http://prod/");
        SetResourceText("Data/settings-staging", "api.url = http://staging/");
        SetResourceText("Data/settings-local", "api.url = http://local/");
        Engine::Resources::SetRoot(dataPath()); // no packaged file behind the overlay
        // Ties the "not found" entry checked below to the current case.
        log().Clear();
        ASSERT_TRUE(Load()) << failure;
        EXPECT_EQ(GameSettings::ApiUrl().value_or(""), c.expectedUrl);
        // The missing file is logged, but the load still completes with the prod profile.
        if (!c.properties) {
            EXPECT_TRUE(log().Contains("File Data/local.properties.txt not found"));
        }
    }
}

TEST_F(SettingsFilesTest, ASecondRunInTheProcessChangesNothingAndOverridesWinOverTheFiles)
{
    SetResourceText("Data/settings", "api.url = http://first/\n");
    LoadSettingsLoadingTask::SetOverride("api.url", "http://chosen/");
    ASSERT_TRUE(Load()) << failure;
    EXPECT_EQ(GameSettings::ApiUrl().value_or(""), "http://chosen/");
    // Shows that the same load also registered the task from the task file.
    EXPECT_NO_THROW(Corvane::Tasks::Settings::TaskSettings::Instance().GetDefinition("Loaded"));
    SetResourceText("Data/settings", "api.url = http://second/\n");
    LoadSettingsLoadingTask::ClearOverrides();
    // The graph is new but the flags are not, so tasks with nothing left to do must still
    // complete.
    ASSERT_TRUE(Load());
    EXPECT_EQ(GameSettings::ApiUrl().value_or(""), "http://chosen/");
}

TEST_F(SettingsFilesTest, ATaskFileThatDoesNotParseStopsTheTaskWithItsPathAndMessage)
{
    SetResourceText("Data/task-config", "task Broken { x }");
    EXPECT_FALSE(Load());
    EXPECT_NE(failure.find("Error reading Data/task-config"), std::string::npos) << failure;
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "LoadSettingsLoadingTask failed"));
    // The flag is set only by a successful run. That lets the later Load calls in this test read
    // the changed files without a reset.
    EXPECT_FALSE(LoadSettingsLoadingTask::done);

    // A value conversion keeps its own message; the log line takes the place from the exception.
    SetResourceText("Data/task-config", "task Broken {\n  params {\n    Wait w = 3;\n  }\n}");
    failure.clear();
    EXPECT_FALSE(Load());
    // The place is line and column counted from 1: the third line is "    Wait w = 3;", and its
    // column 14 is the value 3, not the type name.
    EXPECT_NE(failure.find("Error reading Data/task-config: Type Wait not found. at 'Data/task-config' (3,14)"),
              std::string::npos)
        << failure;
    EXPECT_EQ(failure.find("Parse error"), std::string::npos) << failure;

    // The task file is made valid again so that the next failure can come from the trigger file,
    // whose elements are left unclosed.
    SetResourceText("Data/task-config", "task Fine { group consecutive { } }");
    SetResourceText("Data/task-triggers-config", "<config><taskTriggers>");
    failure.clear();
    EXPECT_FALSE(Load());
    EXPECT_NE(failure.find("Error reading Data/task-triggers-config"), std::string::npos) << failure;
}

} // namespace
