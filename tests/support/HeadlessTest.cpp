/*
 * Resets the engine's process-wide state around each test, so that tests in one binary do not see
 * each other's world, log or resources. SetUp also makes a temporary data folder, and TearDown
 * removes it and prints the captured log if the test failed. In between, the stepping helpers
 * advance the engine frame by frame.
 */
#include "tests/support/HeadlessTest.h"

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"

namespace Engine::Testing {

namespace fs = std::filesystem;

std::string HeadlessTest::SourceDir()
{
    // The environment may point elsewhere (a copy of the tree); else the tree this binary was built from.
    const char* dir = std::getenv("GAME_SOURCE_DIR");
    // An empty variable counts as unset and gives the path compiled in.
    return dir && *dir ? dir : GAME_SOURCE_DIR;
}

void HeadlessTest::SetUp()
{
    // The registry is a singleton for the whole process, so this part runs once while the rest
    // repeats for each test.
    static bool registered = false;
    if (!registered) {
        // The engine's own types and asset loaders; modules register theirs in their test mains.
        Engine::RegisterTypes(Reflect::Registry::Instance());
        Engine::RegisterWorldTypes(Reflect::Registry::Instance());
        registered = true;
    }
    Application::ResetWorld();
    Screen::Reset();
    // A writable array, because mkdtemp fills in the X characters in place. If it fails, the data
    // path falls back to /tmp itself.
    char pattern[] = "/tmp/game-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    dataPath_ = made ? made : "/tmp";
    Application::SetPersistentDataPath(dataPath_);
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    // Tests do not depend on the locale they run in.
    Application::SetSystemLanguage("English");
    PlayerPrefs::Reload();
    log_ = std::make_shared<CapturingLogHandler>();
    Debug::logger().filterLogType = LogType::Log;
    Debug::logger().logEnabled = true;
    Debug::logger().SetLogHandler(log_);
    Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    Resources::ClearOverlay();
    AudioClip::RegisterLoader();
    Time::SetRealtimeSource(nullptr);
}

void HeadlessTest::TearDown()
{
    Application::ResetWorld();
    Resources::ClearOverlay();
    Time::SetRealtimeSource(nullptr);
    // The logger lets go of the handler, but log_ still holds it for the dump below.
    Debug::logger().SetLogHandler(nullptr);
    std::error_code ec;
    // Deletes just a folder made from the pattern above: the fallback "/tmp" does not match the
    // prefix and is left alone. The error code keeps a failed removal from throwing.
    if (dataPath_.rfind("/tmp/game-test-", 0) == 0)
        fs::remove_all(dataPath_, ec);
    if (HasFailure())
        std::cerr << "Captured log:\n" << Dump(*log_);
}

void HeadlessTest::Step(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        Application::Tick(dt);
}

void HeadlessTest::StepSeconds(float seconds, float dt)
{
    float start = Time::unscaledTime();
    // The small slack keeps rounding in the summed time from costing an extra frame. dt must be
    // above zero, or the loop never ends.
    while (Time::unscaledTime() - start < seconds - 1e-6f)
        Application::Tick(dt);
}

void HeadlessTest::SetResourceText(const std::string& path, const std::string& text)
{
    Resources::SetOverlayText(path, text);
}

std::string Dump(const CapturingLogHandler& log)
{
    std::string out;
    for (auto& l : log.Lines())
        out += std::string(LogTypeName(l.type)) + ": " + l.message + "\n";
    return out;
}

} // namespace Engine::Testing
