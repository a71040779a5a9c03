#pragma once
// The frame loop and the facts of the running program.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Engine {

// Points in the frame where engine systems (input, physics, network, render) do their work.
enum class FramePhase
{
    Input,       // before fixed steps
    FixedStep,   // once per fixed step, before FixedUpdate
    AfterUpdate, // after Update and its routines, before async completions
    AfterLateUpdate,
    Render, // last
};

enum class RuntimePlatform
{
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
};

class Application
{
public:
    // One frame of dt unscaled seconds: input, fixed steps (physics, FixedUpdate), Update,
    // routines, completed async operations, LateUpdate, end-of-frame routines, deferred destroys, render.
    static void Tick(float dt);
    // Destroys every scene and object, stops every routine and resets the clocks (tests, restart).
    static void ResetWorld();

    static bool isDebugBuild();
    static void SetDebugBuild(bool debug);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();
    static std::string platformName();
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static std::string version();
    static void SetVersion(const std::string& version);
    // The application's bundle identifier.
    static std::string identifier();
    static void SetIdentifier(const std::string& identifier);
    // The device language's English name ("French", "ChineseSimplified", "Unknown"); read from the process
    // locale at start.
    static std::string systemLanguage();
    static void SetSystemLanguage(const std::string& language);
    // The language of a locale name such as "pt_BR.UTF-8" or "zh_TW"; "Unknown" for "C", "POSIX" or others.
    static std::string LanguageOfLocale(std::string_view locale);
    // The language of the locale that names messages: LC_ALL, else LC_MESSAGES, else LANG.
    static std::string LocaleLanguage();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);

    // Opens an external address; here it records the address and calls the handler if set.
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);

    static void Quit();
    static bool quitRequested();

    // Delivers pause and focus changes to every live behaviour.
    static void SetPaused(bool paused);
    // Raised with every pause change, for services that are not behaviours.
    static Event<bool>& paused();
    static void SetFocused(bool focused);

    // Raised by ResetWorld after everything was destroyed, so engine systems can drop their state.
    static Event<>& worldReset();

    static EventToken AddFrameHook(FramePhase phase, std::function<void()> hook);
    static void RemoveFrameHook(FramePhase phase, EventToken token);
};

} // namespace Engine
