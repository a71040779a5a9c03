#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "foundation/core/AndroidLogHandler.h"
#include "foundation/core/CorvaneSplash.h"
#include "foundation/core/EnvironmentUtils.h"
#include "foundation/core/IOUtils.h"
#include "foundation/core/JavaBridge.h"
#include "foundation/core/PlayServicesSupport.h"
#include "foundation/core/SessionFlags.h"
#include "foundation/core/StringUtils.h"
#include "foundation/core/VersionName.h"
#include "tests/support/HeadlessTest.h"

using Corvane::Utils::IJavaBridge;
using Corvane::Utils::JavaBridge;
using Corvane::Utils::JavaValue;
using Game::Utils::EnvironmentUtils;

namespace {

// Records the calls that would reach the Java virtual machine.
class FakeBridge : public IJavaBridge
{
public:
    // For a static call factory stays empty; for an instance call it holds the name of the method
    // that supplies the instance, so a test can tell the two routes apart.
    struct Call
    {
        std::string className, factory, method;
        std::vector<JavaValue> args;
    };
    // These three are changed in the middle of a test to play a thread that cannot attach, a given
    // answer, or a Java exception.
    bool attachable = true;
    JavaValue result = 0;
    bool throws = false;
    std::vector<Call> calls;

    bool AttachCurrentThread() override { return attachable; }
    // The call is recorded before the throw, so a failing call still leaves an entry in calls. A
    // test that goes on after a failure has to clear the list first.
    JavaValue CallStatic(const std::string& c, const std::string& m, const std::vector<JavaValue>& a) override
    {
        calls.push_back({c, "", m, a});
        if (throws)
            throw std::runtime_error("java failure");
        return result;
    }
    JavaValue CallOnInstance(const std::string& c, const std::string& f, const std::string& m,
                             const std::vector<JavaValue>& a) override
    {
        calls.push_back({c, f, m, a});
        if (throws)
            throw std::runtime_error("java failure");
        return result;
    }
};

class PlatformUtilsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        bridge = std::make_shared<FakeBridge>();
        // The fixture keeps its own shared pointer, so a test can still change and inspect the
        // fake after SetInstance(nullptr) has taken it out of use.
        JavaBridge::SetInstance(bridge);
    }
    void TearDown() override
    {
        JavaBridge::SetInstance(nullptr);
        EnvironmentUtils::SetProfileProvider(nullptr);
        EnvironmentUtils::SetMarketProvider(nullptr);
        Corvane::Utils::SessionFlags::Flags().clear();
        HeadlessTest::TearDown();
    }
    std::shared_ptr<FakeBridge> bridge;
};

// std::get throws when the value holds another type, so an argument passed as a number fails the
// test instead of comparing as text.
std::string Text(const JavaValue& v)
{
    return std::get<std::string>(v);
}

} // namespace

// Covers the handler's gates in turn: platform, level, tag, Java failure and thread attachment.
// The first call is made before the platform is set to Android and must not reach the bridge.
TEST_F(PlatformUtilsTest, AndroidLogHandlerRoutesByLevelOnlyOnAndroid)
{
    Game::Logging::Handlers::AndroidLogHandler handler;
    handler.LogFormat(Engine::LogType::Log, "off android");
    EXPECT_TRUE(bridge->calls.empty());

    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    struct Row
    {
        Engine::LogType type;
        const char* method;
    } rows[] = {{Engine::LogType::Log, "i"},
                {Engine::LogType::Warning, "w"},
                {Engine::LogType::Assert, "e"},
                {Engine::LogType::Error, "e"}};
    for (const Row& r : rows) {
        // Cleared for each row so that calls[0] belongs to this row. Assert and Error share the
        // method "e".
        bridge->calls.clear();
        handler.LogFormat(r.type, "line");
        ASSERT_EQ(bridge->calls.size(), 1u);
        EXPECT_EQ(bridge->calls[0].className, "android.util.Log");
        EXPECT_EQ(bridge->calls[0].method, r.method);
        ASSERT_EQ(bridge->calls[0].args.size(), 2u);
        EXPECT_EQ(Text(bridge->calls[0].args[0]), "Engine");
        EXPECT_EQ(Text(bridge->calls[0].args[1]), "line");
    }

    bridge->calls.clear();
    // The tag is read when a line is logged, so changing it on a live handler shows in the next
    // call. Exceptions go out at the error level.
    handler.Tag = "Voxel";
    handler.LogException("boom");
    ASSERT_EQ(bridge->calls.size(), 1u);
    EXPECT_EQ(bridge->calls[0].method, "e");
    EXPECT_EQ(Text(bridge->calls[0].args[0]), "Voxel");
    EXPECT_EQ(Text(bridge->calls[0].args[1]), "boom");

    // A Java exception is not swallowed by the handler; it reaches whoever logged the line.
    bridge->throws = true;
    EXPECT_THROW(handler.LogFormat(Engine::LogType::Log, "x"), std::runtime_error);

    // The throwing call above was recorded too, so it has to be cleared before checking that an
    // unattached thread makes no call. As throws is still true, a call made by mistake would also
    // raise an exception.
    bridge->calls.clear();
    bridge->attachable = false;
    handler.LogFormat(Engine::LogType::Error, "unattached");
    EXPECT_TRUE(bridge->calls.empty());
}

TEST_F(PlatformUtilsTest, AndroidLogHandlerDropsEverythingWithoutABridge)
{
    JavaBridge::SetInstance(nullptr);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    auto handler = std::make_shared<Game::Logging::Handlers::AndroidLogHandler>();
    // The handler is installed in the engine's logger, so the message takes the route of an
    // ordinary LogError and the null bridge is met at its end.
    Engine::Debug::logger().SetLogHandler(handler);
    EXPECT_NO_THROW(Engine::Debug::LogError("nowhere to go"));
}

TEST_F(PlatformUtilsTest, PlayServicesSupportAsksThePlugin)
{
    bridge->result = true;
    EXPECT_TRUE(Corvane::Utils::PlayServicesSupport::IsAvailable());
    ASSERT_EQ(bridge->calls.size(), 1u);
    // The plugin is reached through the instance that getInstance supplies, not by a static call,
    // so this entry comes from CallOnInstance.
    EXPECT_EQ(bridge->calls[0].factory, "getInstance");
    EXPECT_EQ(bridge->calls[0].method, "isGooglePlayServicesAvailable");
    EXPECT_TRUE(bridge->calls[0].args.empty());

    // An answer of the wrong type counts as "not available" and does not throw. The same holds for
    // a thread that cannot attach and for a missing bridge.
    bridge->result = std::string("not a bool");
    EXPECT_FALSE(Corvane::Utils::PlayServicesSupport::IsAvailable());
    bridge->attachable = false;
    EXPECT_FALSE(Corvane::Utils::PlayServicesSupport::IsAvailable());

    JavaBridge::SetInstance(nullptr);
    EXPECT_FALSE(Corvane::Utils::PlayServicesSupport::IsAvailable());
}

TEST_F(PlatformUtilsTest, PlatformPatterns)
{
    // A pattern is a main platform, a sub-platform with + or -, or both, tested here against
    // android and device. One matching pattern is enough: "ios" alone fails, but "ios" with
    // "android:+device" passes. ":-editor" passes because the sub-platform is not editor, while
    // "android-device" excludes the current one. An empty list or pattern accepts any platform,
    // and case counts, so "Android" fails.
    struct Row
    {
        std::vector<std::string> patterns;
        bool accepted;
    } rows[] = {
        {{}, true},
        {{"android"}, true},
        {{"android:+device"}, true},
        {{":-editor"}, true},
        {{"+device"}, true},
        {{""}, true},
        {{"ios"}, false},
        {{"android-device"}, false},
        {{"android:-device"}, false},
        {{"ios", "android:+device"}, true},
        {{"Android"}, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(EnvironmentUtils::CheckPlatforms(r.patterns), r.accepted) << ::testing::PrintToString(r.patterns);
    // Rejected is not the same as malformed: none of the rows above may log a pattern error.
    EXPECT_FALSE(log().Contains(Engine::LogType::Error, "Platform pattern"));

    // Without a sign before "device" the parser matches just "android". Such a partial match is
    // logged and rejected, although the part that was read fits the platform.
    EXPECT_FALSE(EnvironmentUtils::CheckPlatforms({"android:device"}));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error,
                               "Platform pattern has an error. Only matched 'android' of 'android:device'"));
    // A pattern with a stray space does not stop the good one after it from being accepted.
    EXPECT_TRUE(EnvironmentUtils::CheckPlatforms({"android device", "android"}));
}

TEST_F(PlatformUtilsTest, ProfilesAndMarkets)
{
    EXPECT_EQ(EnvironmentUtils::MainPlatform(), "android");
    EXPECT_EQ(EnvironmentUtils::SubPlatform(), "device");
    EXPECT_EQ(EnvironmentUtils::Profile(), "Prod");
    // Profiles are compared without regard to case, unlike platform patterns, but as whole names:
    // "STAGING" matches "Staging" and "Stagin" does not. An empty list accepts any profile.
    EXPECT_TRUE(EnvironmentUtils::CheckProfiles({"prod"}));
    EXPECT_TRUE(EnvironmentUtils::CheckProfiles({}));
    EnvironmentUtils::SetProfileProvider([] { return std::string("Staging"); });
    EXPECT_FALSE(EnvironmentUtils::CheckProfiles({"Prod"}));
    EXPECT_TRUE(EnvironmentUtils::CheckProfiles({"Local", "STAGING"}));
    EXPECT_FALSE(EnvironmentUtils::CheckProfiles({"Stagin"}));

    // With no provider the market is "NoneStore". A provider replaces that answer, and names are
    // again compared without regard to case.
    EXPECT_EQ(EnvironmentUtils::Market(), "NoneStore");
    EnvironmentUtils::SetMarketProvider([] { return std::string("GooglePlay"); });
    EXPECT_TRUE(EnvironmentUtils::CheckMarkets({"googleplay"}));
    EXPECT_FALSE(EnvironmentUtils::CheckMarkets({"AmazonApps"}));
}

TEST_F(PlatformUtilsTest, SessionFlags)
{
    using Corvane::Utils::SessionFlags;
    // An unknown flag reads as false, just like one set to false. GetFlag cannot tell them apart,
    // so the last check looks in Flags() to prove that the key is gone. Removing a flag that was
    // never set is allowed.
    EXPECT_FALSE(SessionFlags::GetFlag("levelUp"));
    SessionFlags::SetFlag("levelUp", true);
    EXPECT_TRUE(SessionFlags::GetFlag("levelUp"));
    SessionFlags::SetFlag("levelUp", false);
    EXPECT_FALSE(SessionFlags::GetFlag("levelUp"));
    SessionFlags::SetFlag("mapHint", true);
    SessionFlags::RemoveFlag("mapHint");
    SessionFlags::RemoveFlag("never");
    EXPECT_FALSE(SessionFlags::GetFlag("mapHint"));
    EXPECT_EQ(SessionFlags::Flags().count("mapHint"), 0u);
}

TEST(StringUtils, CommaSeparatedText)
{
    using Game::Utils::StringUtils;
    // Empty pieces are dropped before trimming, not after. "a, ,b,,c " splits into "a", " ", "b",
    // "" and "c "; the empty one goes, then trimming turns " " into "", which stays.
    struct Row
    {
        std::string csv;
        std::vector<std::string> pieces;
    } rows[] = {
        {"a, ,b,,c ", {"a", "", "b", "c"}}, {"", {}}, {",,,", {}}, {" x ", {"x"}}, {"a,b", {"a", "b"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StringUtils::SplitCSV(r.csv), r.pieces) << r.csv;
    // Joining keeps empty pieces, so it does not mirror the split: "a,,b" would split back into
    // two pieces, not three.
    EXPECT_EQ(StringUtils::JoinCSV({"a", "", "b"}), "a,,b");
    EXPECT_EQ(StringUtils::JoinCSV({}), "");
}

TEST_F(PlatformUtilsTest, FilesAndStreams)
{
    using Game::Utils::IO::IOUtils;
    using Game::Utils::IO::TextEncoding;
    // 12305 bytes: a copy made in blocks of 4096 needs three full ones and a last one of 17, so
    // losing the short tail would show.
    std::string big(3 * 4096 + 17, '\0');
    // Since 31 is odd, the low byte of i * 31 runs through all 256 values. Zero bytes and line
    // ends are among them, so a copy that stops at a zero or translates line ends would change the
    // data.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31);
    std::istringstream in(big);
    std::ostringstream out;
    IOUtils::Copy(in, out);
    EXPECT_EQ(out.str(), big);

    const std::string file = (std::filesystem::path(dataPath()) / "data.bin").string();
    IOUtils::WriteFileBytes(std::vector<std::uint8_t>(big.begin(), big.end()), file);
    auto bytes = IOUtils::ReadFileBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);

    IOUtils::WriteFileText("h\xC3\xA9llo", file);
    EXPECT_EQ(IOUtils::ReadFileText(file), "h\xC3\xA9llo");
    EXPECT_EQ(IOUtils::ReadFileText(file, TextEncoding::ASCII), "h??llo");
    IOUtils::WriteFileText("", file);
    EXPECT_EQ(IOUtils::ReadFileText(file), "");

    // A missing file is an error, while the empty file above reads as empty text. Writing does not
    // create missing folders; it throws.
    EXPECT_THROW(IOUtils::ReadFileText(file + ".missing"), std::runtime_error);
    EXPECT_THROW(IOUtils::WriteFileText("x", dataPath() + "/no/such/folder/f.txt"), std::runtime_error);
}

TEST_F(PlatformUtilsTest, VersionNameFromTheResource)
{
    Engine::Resources::SetRoot(dataPath()); // no packaged version file
    EXPECT_EQ(Corvane::VersionName().Get(), "no version");
    // A new VersionName sees the new text, so the earlier "no version" is not remembered from one
    // object to the next.
    SetResourceText("VersionName", "1.4.2 (77)");
    EXPECT_EQ(Corvane::VersionName().Get(), "1.4.2 (77)");
}

namespace {
// Adds nothing of its own; the splash just needs a behaviour whose enabled state it can switch.
class FakeCamera : public Engine::Behaviour
{};
} // namespace

TEST_F(PlatformUtilsTest, SplashShowsAndReportsItsEnd)
{
    auto* object = Engine::SceneObject::Create("Splash");
    auto* camera = Engine::SceneObject::Create("SplashCamera")->AddComponent<FakeCamera>();
    auto* splash = object->AddComponent<Corvane::Splash::CorvaneSplash>();
    splash->SplashCamera = camera;
    splash->CorvFx = Engine::AudioClip::CreateSilent("corv", 1.0f);

    std::vector<std::shared_ptr<Engine::AudioClip>> played;
    int ended = 0;
    // Showing before Initialize has to work without callbacks. The sound missed here is not made
    // up for later: played holds one clip after the next Show(true).
    splash->Show(true); // no callbacks yet
    // Both lambdas refer to locals of this test, so the splash must not call them once the test
    // has returned.
    splash->Initialize([&](std::shared_ptr<Engine::AudioClip> clip) { played.push_back(clip); }, [&] { ++ended; });
    // Hiding switches off both the object and its camera, and plays nothing.
    splash->Show(false);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(camera->enabled());
    EXPECT_TRUE(played.empty());

    splash->Show(true);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(camera->enabled());
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], splash->CorvFx);

    // Called directly to signal the end; it runs the second callback given to Initialize, once.
    splash->OnSplashAnimEnded();
    EXPECT_EQ(ended, 1);
}
