// Game settings by key with defaults, and the developer properties.
#include "engine/core/Application.h"
#include "foundation/collections/Properties.h"
#include "player/settings/GameSettings.h"
#include "player/settings/LocalProperties.h"
#include "tests/support/HeadlessTest.h"

namespace PlayerTests {
namespace {

using Game::Settings::GameSettings;
using Game::Settings::LocalProperties;
using Game::Settings::Profile;

// Settings and developer properties are static and shared by the whole process, so they are
// emptied on both sides of a test. Otherwise a value set by one test would show up in the next.
class SettingsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        GameSettings::Reset();
        LocalProperties::Clear();
    }
    // Undoes SetUp in reverse: the base class set up first is torn down last.
    void TearDown() override
    {
        GameSettings::Reset();
        LocalProperties::Clear();
        HeadlessTest::TearDown();
    }
    static void Properties(const char* text)
    {
        Game::Utils::Collections::Properties props;
        props.Load(std::string_view(text));
        LocalProperties::SetProperties(props);
    }
};

TEST_F(SettingsTest, DefaultsApplyWhenKeysAreMissing)
{
    // An empty table is not a no-op: it gives settings whose keys are missing their defaults, such
    // as 30 for MinResumeTime. The API address and the identifier have no default and stay without
    // a value.
    EXPECT_TRUE(GameSettings::ApplySettings({}).empty());
    EXPECT_EQ(GameSettings::HttpTimeout(), 10000);
    EXPECT_EQ(GameSettings::PrescheduleTime(), 6);
    EXPECT_EQ(GameSettings::MinResumeTime(), 30);
    EXPECT_EQ(GameSettings::FilterLogType(), Engine::LogType::Log);
    EXPECT_FLOAT_EQ(GameSettings::SocialLoginTimeOut(), 40.0f);
    EXPECT_FALSE(GameSettings::ApiUrl().has_value());
    EXPECT_FALSE(GameSettings::Identifier().has_value());
}

TEST_F(SettingsTest, TableValuesAreConvertedToTheirTypes)
{
    // "min.resume.time" is present but empty, which is neither an error nor a missing key. The
    // default of 30 is therefore not applied, and the 0 left by Reset remains.
    auto errors = GameSettings::ApplySettings({{"http.timeout", "8000"},
                                               {"logging.filter", "Warning"},
                                               {"api.url", "http://127.0.0.1:8080/"},
                                               {"social.login.timeout", "12.5"},
                                               {"min.resume.time", ""}});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(GameSettings::HttpTimeout(), 8000);
    EXPECT_EQ(GameSettings::FilterLogType(), Engine::LogType::Warning);
    EXPECT_EQ(GameSettings::ApiUrl(), "http://127.0.0.1:8080/");
    EXPECT_FLOAT_EQ(GameSettings::SocialLoginTimeOut(), 12.5f);
    EXPECT_EQ(GameSettings::MinResumeTime(), 0) << "an empty text leaves the property as it was";
}

TEST_F(SettingsTest, TextsThatDoNotConvertAreReportedAndLeaveThePropertyAlone)
{
    // A value that differs from both the default and the reset state shows that a failed
    // conversion touches nothing: it stays 1234 and does not become 10000.
    GameSettings::HttpTimeout(1234);
    // "10s" is refused as a whole instead of being read as 10, and "warning" fails because log
    // type names need their exact case. One bad entry does not stop the next from being tried, so
    // two errors come back.
    auto errors = GameSettings::ApplySettings({{"http.timeout", "10s"}, {"logging.filter", "warning"}});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(GameSettings::HttpTimeout(), 1234);
    // Error is what Reset leaves. The default, Log, is for a missing key and not for a text that
    // fails.
    EXPECT_EQ(GameSettings::FilterLogType(), Engine::LogType::Error);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Error converting value 10s to System.Int32"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Error converting value warning to"));
}

TEST_F(SettingsTest, TargetUrlUsesTheProxyWhenNamed)
{
    GameSettings::ApplySettings({{"api.url", "http://api/"}, {"proxy.url", "http://proxy/{0}/"}});
    EXPECT_EQ(GameSettings::TargetUrl(), "http://api/");
    GameSettings::ProxyName(std::string());
    EXPECT_EQ(GameSettings::TargetUrl(), "http://api/");
    // The name takes the place of {0} in the proxy address. TargetUrl works this out on each call,
    // so no second ApplySettings is needed.
    GameSettings::ProxyName(std::string("dev"));
    EXPECT_EQ(GameSettings::TargetUrl(), "http://proxy/dev/");
}

TEST_F(SettingsTest, PackageNameIsThePlatformsIdentifier)
{
    EXPECT_EQ(GameSettings::PackageName(), Engine::Application::identifier());
    // The identifier belongs to the running application and is not covered by TearDown, so the
    // test puts it back itself.
    const std::string before = Engine::Application::identifier();
    Engine::Application::SetIdentifier("org.example.islands");
    EXPECT_EQ(GameSettings::PackageName(), "org.example.islands");
    Engine::Application::SetIdentifier(before);
}

TEST_F(SettingsTest, BindingsFollowDeclarationOrder)
{
    std::vector<std::string_view> keys;
    for (const auto& binding : GameSettings::Bindings())
        keys.push_back(binding.Attribute.Key);
    // The order is part of what is tested: a setting that is added or moved must get the same
    // place in this list.
    EXPECT_EQ(keys, (std::vector<std::string_view>{"game.identifier", "proxy.name", "proxy.url", "api.url",
                                                   "http.timeout", "notification.preschedule.time", "min.resume.time",
                                                   "logging.filter", "social.login.timeout", "support.url",
                                                   "privacy.url", "terms.url", "http.max.response.bytes"}));
}

TEST_F(SettingsTest, ProfileAndIgnoreLocksFromDeveloperProperties)
{
    struct Case
    {
        const char* text;
        Profile profile;
        bool ignoreLocks;
    };
    // Profile names ignore case, and an unknown or missing one means Prod. For ignoreLocks, TRUE
    // counts in any case, but "yes" is no boolean and leaves the locks on.
    const Case cases[] = {
        {nullptr, Profile::Prod, false},
        {"profile = sTaGiNg", Profile::Staging, false},
        {"profile = Moon", Profile::Prod, false},
        {"profile=Local\nignoreLocks = TRUE", Profile::Local, true},
        {"ignoreLocks = yes", Profile::Prod, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no properties)");
        // Without this the row would start from the properties of the row before it.
        LocalProperties::Clear();
        if (c.text)
            Properties(c.text);
        EXPECT_EQ(GameSettings::Profile(), c.profile);
        EXPECT_EQ(GameSettings::DebugIgnoreLocks(), c.ignoreLocks);
    }
}

TEST_F(SettingsTest, DeveloperPropertyGetters)
{
    EXPECT_FALSE(LocalProperties::GetString("cheat.enabled").has_value());
    // "8o8o" holds letters, so it gives no int rather than 8. 9000000000 is above the int maximum
    // of 2147483647 and gives no int either, but GetLong reads it.
    Properties("cheat.enabled = true\nproxy.port = 8o8o\ncount = 42\nbig = 9000000000\nratio = 0.5\n"
               "cheat.customBlueprintId = duck");
    EXPECT_EQ(LocalProperties::GetBool("cheat.enabled"), true);
    EXPECT_EQ(LocalProperties::GetInt("proxy.port"), std::nullopt);
    EXPECT_EQ(LocalProperties::GetInt("count"), 42);
    EXPECT_EQ(LocalProperties::GetInt("big"), std::nullopt);
    EXPECT_EQ(LocalProperties::GetLong("big"), 9000000000LL);
    EXPECT_EQ(LocalProperties::GetFloat("ratio"), 0.5f);
    EXPECT_EQ(LocalProperties::GetString("cheat.customBlueprintId"), "duck");
    EXPECT_EQ(LocalProperties::GetString("absent"), std::nullopt);
    // "duck" is no profile name, so the getter gives no value. Falling back to Prod is left to
    // GameSettings::Profile.
    EXPECT_EQ(LocalProperties::GetEnum("cheat.customBlueprintId", Game::Settings::ProfileNames, true), std::nullopt);
}

} // namespace
} // namespace PlayerTests
