/*
 * Runs the frame and holds the program-wide settings. Tick drives the world, the routine scheduler
 * and the frame hooks in a fixed order, with zero or more fixed steps before the variable update.
 * Settings, hooks and the fixed-step accumulator live in one state object built on first use,
 * which the accessors read and write directly. ResetWorld clears the world, routines and clocks
 * but leaves settings and hooks in place, whereas Quit only raises a flag, tells the behaviours
 * and saves preferences.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

namespace {
struct AppState
{
    // Only the default follows NDEBUG; SetDebugBuild can change it at run time.
    bool debugBuild =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string persistentDataPath = ".";
    std::string version = "1.0.0";
    std::string identifier = "com.corvane.voxelislands";
    // Reads the environment once, when the state is first built; later changes to the locale
    // variables are not seen.
    std::string systemLanguage = Application::LocaleLanguage();
    int targetFrameRate = -1;
    bool internetReachable = true;
    std::string lastURL;
    std::function<void(const std::string&)> urlHandler;
    bool quit = false;
    float fixedAccumulator = 0;
    std::map<FramePhase, Event<>> hooks;
    Event<> worldReset;
    ~AppState();
};
// Set once the state is destroyed at exit; a plain flag, so it can be read after that.
bool appStateGone = false;
AppState::~AppState()
{
    appStateGone = true;
}
// The first call builds the state. Code that may run during exit must test appStateGone before
// calling this.
AppState& S()
{
    static AppState s;
    return s;
}
void RunHooks(FramePhase phase)
{
    // Looks up with find, so a phase without hooks adds no map entry.
    auto it = S().hooks.find(phase);
    if (it != S().hooks.end())
        it->second.Invoke();
}
} // namespace

void Application::Tick(float dt)
{
    World& w = World::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();
    // Comes first because hooks and behaviours read this frame's times, as the audio hook does
    // with the unscaled delta.
    Time::BeginFrame(dt);
    RunHooks(FramePhase::Input);

    AppState& s = S();
    // Time left over carries into the next frame: with a 0.02 s step, a 0.05 s frame runs two
    // steps and keeps about 0.01 s.
    s.fixedAccumulator += Time::deltaTime();
    int steps = 0;
    // At most ten steps per frame, so a long frame cannot make the next ones ever longer by
    // catching up.
    while (s.fixedAccumulator >= Time::fixedDeltaTime() && steps < 10) {
        s.fixedAccumulator -= Time::fixedDeltaTime();
        ++steps;
        Time::BeginFixedStep();
        RunHooks(FramePhase::FixedStep);
        w.RunFixedUpdate();
        routines.Step(RoutinePhase::FixedUpdate);
        Time::EndFixedStep();
    }
    // Drops the backlog once the cap is reached; the simulation then falls behind real time
    // instead of chasing it.
    if (steps == 10)
        s.fixedAccumulator = 0;

    w.RunUpdate();
    routines.Step(RoutinePhase::Update);
    RunHooks(FramePhase::AfterUpdate);
    w.RunAsyncCompletions();
    w.RunLateUpdate();
    RunHooks(FramePhase::AfterLateUpdate);
    routines.Step(RoutinePhase::EndOfFrame);
    // Objects marked for destruction stay through LateUpdate and the end-of-frame routines, and
    // are gone before the Render hooks run.
    w.RunDestroys();
    RunHooks(FramePhase::Render);
}

void Application::ResetWorld()
{
    // Cleared before the reset so no routine outlives its objects, and again after it to drop
    // whatever was scheduled while they were being destroyed.
    RoutineScheduler::Get().Clear();
    World::Get().Reset();
    RoutineScheduler::Get().Clear();
    Time::Reset();
    S().fixedAccumulator = 0;
    S().quit = false;
    // Raised last, so handlers find an empty world, reset clocks and no pending quit.
    S().worldReset.Invoke();
}

bool Application::isDebugBuild()
{
    return S().debugBuild;
}
void Application::SetDebugBuild(bool debug)
{
    S().debugBuild = debug;
}
RuntimePlatform Application::platform()
{
    return S().platform;
}
void Application::SetPlatform(RuntimePlatform platform)
{
    S().platform = platform;
}
bool Application::isMobilePlatform()
{
    return S().platform == RuntimePlatform::Android || S().platform == RuntimePlatform::IPhonePlayer;
}
std::string Application::platformName()
{
    switch (S().platform) {
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    }
    // Reached only for a value outside the enumerators.
    return "LinuxPlayer";
}
const std::string& Application::persistentDataPath()
{
    // Returns a reference to the live setting, so a held reference changes with
    // SetPersistentDataPath; copy it to keep the old path.
    return S().persistentDataPath;
}
void Application::SetPersistentDataPath(const std::string& path)
{
    S().persistentDataPath = path;
}
std::string Application::version()
{
    return S().version;
}
void Application::SetVersion(const std::string& version)
{
    S().version = version;
}
std::string Application::identifier()
{
    return S().identifier;
}
void Application::SetIdentifier(const std::string& identifier)
{
    S().identifier = identifier;
}
std::string Application::systemLanguage()
{
    return S().systemLanguage;
}
void Application::SetSystemLanguage(const std::string& language)
{
    S().systemLanguage = language;
}

// Splits the name into a lower-case language and an upper-case territory or script: "pt_BR.UTF-8"
// gives "pt" and "BR", hence "Portuguese".
std::string Application::LanguageOfLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    std::string lang, rest;
    std::size_t i = 0;
    // The cast to unsigned char matters, since passing a negative char to the cctype functions is
    // undefined.
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    // Accepts '-' as well as '_', so "zh-Hans" yields "HANS". The codeset and modifier are left
    // out.
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-'))
        for (++i; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i)
            rest += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    // Chinese is the only language where the second part counts; a bare "zh" gives plain
    // "Chinese".
    if (lang == "zh") {
        if (rest == "CN" || rest == "SG" || rest == "HANS")
            return "ChineseSimplified";
        if (rest == "TW" || rest == "HK" || rest == "MO" || rest == "HANT")
            return "ChineseTraditional";
        return "Chinese";
    }
    static const std::map<std::string, std::string, std::less<>> names = {
        {"ca", "Catalan"},       {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},
        {"en", "English"},       {"es", "Spanish"},    {"fi", "Finnish"},    {"fr", "French"},
        {"it", "Italian"},       {"ja", "Japanese"},   {"ko", "Korean"},     {"nb", "Norwegian"},
        {"nn", "Norwegian"},     {"no", "Norwegian"},  {"nl", "Dutch"},      {"pt", "Portuguese"},
        {"ru", "Russian"},       {"sv", "Swedish"},    {"tr", "Turkish"},    {"af", "Afrikaans"},
        {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"cs", "Czech"},         {"et", "Estonian"},   {"fo", "Faroese"},    {"he", "Hebrew"},
        {"hu", "Hungarian"},     {"is", "Icelandic"},  {"id", "Indonesian"}, {"lv", "Latvian"},
        {"lt", "Lithuanian"},    {"pl", "Polish"},     {"ro", "Romanian"},   {"sr", "SerboCroatian"},
        {"hr", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},  {"th", "Thai"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"}, {"hi", "Hindi"},
    };
    // "C" and "POSIX" arrive as "c" and "posix", and an empty locale as "", none of which is in
    // the table.
    auto it = names.find(lang);
    return it == names.end() ? "Unknown" : it->second;
}

std::string Application::LocaleLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, even if its language is unknown: LC_ALL=C
        // with LANG=fr_FR gives "Unknown".
        if (value && *value)
            return LanguageOfLocale(value);
    }
    return "Unknown";
}

int Application::targetFrameRate()
{
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps)
{
    S().targetFrameRate = fps;
}
bool Application::internetReachable()
{
    return S().internetReachable;
}
void Application::SetInternetReachable(bool reachable)
{
    S().internetReachable = reachable;
}

void Application::OpenURL(const std::string& url)
{
    // Recorded before the handler runs, so the handler can already read it through lastOpenedURL.
    S().lastURL = url;
    if (S().urlHandler)
        S().urlHandler(url);
}
const std::string& Application::lastOpenedURL()
{
    return S().lastURL;
}
void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler)
{
    S().urlHandler = std::move(handler);
}

void Application::Quit()
{
    if (S().quit)
        return;
    // Set before the callbacks, so behaviours see quitRequested() as true and a nested Quit
    // returns at once.
    S().quit = true;
    World::Get().DeliverToBehaviours([](Behaviour* b) { b->OnApplicationQuit(); });
    // Saved after the callbacks, so preferences written in OnApplicationQuit are included.
    PlayerPrefs::Save();
}
bool Application::quitRequested()
{
    return S().quit;
}

void Application::SetPaused(bool paused)
{
    // Behaviours hear of the change before subscribers of the event do. Repeated calls with the
    // same value are delivered again.
    World::Get().DeliverToBehaviours([paused](Behaviour* b) { b->OnApplicationPause(paused); });
    Application::paused().Invoke(paused);
}

Event<bool>& Application::paused()
{
    // Never destroyed: services installed in statics unsubscribe at exit.
    static auto* event = new Event<bool>();
    return *event;
}

void Application::SetFocused(bool focused)
{
    World::Get().DeliverToBehaviours([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

Event<>& Application::worldReset()
{
    return S().worldReset;
}

EventToken Application::AddFrameHook(FramePhase phase, std::function<void()> hook)
{
    // Creates the phase's event on first use. Each hook is wrapped so that it runs through Guard.
    return S().hooks[phase].Add([hook = std::move(hook)] { Guard("frame hook", hook); });
}

// Pass the phase the hook was added with; each phase has its own Event, and the token belongs to
// that one.
void Application::RemoveFrameHook(FramePhase phase, EventToken token)
{
    // An object that outlives the engine's state at exit has no hook left to remove.
    if (appStateGone)
        return;
    S().hooks[phase].Remove(token);
}

} // namespace Engine
