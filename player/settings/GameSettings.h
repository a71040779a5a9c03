#pragma once
// The settings that ship with a build, filled by key from the packaged settings files.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Debug.h"
#include "player/model/EnumNames.h"

namespace Game::Settings {

enum class Profile
{
    Local = 0,
    Staging = 1,
    Prod = 2,
};

inline constexpr PlayerData::EnumNameTable<Profile, 3> ProfileNames{{
    {"Local", Profile::Local},
    {"Staging", Profile::Staging},
    {"Prod", Profile::Prod},
}};

inline constexpr PlayerData::EnumNameTable<Engine::LogType, 6> LogTypeNames{{
    {"Error", Engine::LogType::Error},
    {"Assert", Engine::LogType::Assert},
    {"Warning", Engine::LogType::Warning},
    {"Log", Engine::LogType::Log},
    {"Exception", Engine::LogType::Exception},
    {"Debug", Engine::LogType::Debug},
}};

// The binding of one settings property to its key in the settings files.
struct SettingsValueAttribute
{
    std::string_view Key;
    std::optional<std::string_view> DefaultValue;
};

class GameSettings
{
public:
    // One settings property: its binding, its type's name and how text reaches it.
    struct Binding
    {
        std::string_view Property;
        SettingsValueAttribute Attribute;
        std::string_view TypeName;
        // Converts the text and stores it; false (nothing stored) when the text does not convert.
        std::function<bool(const std::string& text)> Set;
    };

    // The settings properties in declaration order.
    static const std::vector<Binding>& Bindings();

    // Fills the properties from the merged settings table: the entry under each
    // key, else the default; an absent or empty text leaves the property as it is.
    // A text that does not convert is logged as "Error converting value {0} to {1}: {2}",
    // leaves the property unchanged and is returned among the error lines.
    static std::vector<std::string> ApplySettings(const std::map<std::string, std::string>& table);
    // Every property back to its empty initial value.
    static void Reset();

    static const std::optional<std::string>& Identifier() { return values().identifier; }
    static void Identifier(std::optional<std::string> v) { values().identifier = std::move(v); }
    static const std::optional<std::string>& ProxyName() { return values().proxyName; }
    static void ProxyName(std::optional<std::string> v) { values().proxyName = std::move(v); }
    static const std::optional<std::string>& ProxyUrl() { return values().proxyUrl; }
    static void ProxyUrl(std::optional<std::string> v) { values().proxyUrl = std::move(v); }
    static const std::optional<std::string>& ApiUrl() { return values().apiUrl; }
    static void ApiUrl(std::optional<std::string> v) { values().apiUrl = std::move(v); }
    static int HttpTimeout() { return values().httpTimeout; }
    static void HttpTimeout(int v) { values().httpTimeout = v; }
    static int HttpMaxResponseBytes() { return values().httpMaxResponseBytes; }
    static void HttpMaxResponseBytes(int v) { values().httpMaxResponseBytes = v; }
    static int PrescheduleTime() { return values().prescheduleTime; }
    static void PrescheduleTime(int v) { values().prescheduleTime = v; }
    static int MinResumeTime() { return values().minResumeTime; }
    static void MinResumeTime(int v) { values().minResumeTime = v; }
    static Engine::LogType FilterLogType() { return values().filterLogType; }
    static void FilterLogType(Engine::LogType v) { values().filterLogType = v; }
    static float SocialLoginTimeOut() { return values().socialLoginTimeOut; }
    static void SocialLoginTimeOut(float v) { values().socialLoginTimeOut = v; }
    // The web pages the settings popup opens.
    static const std::optional<std::string>& SupportUrl() { return values().supportUrl; }
    static void SupportUrl(std::optional<std::string> v) { values().supportUrl = std::move(v); }
    static const std::optional<std::string>& PrivacyUrl() { return values().privacyUrl; }
    static void PrivacyUrl(std::optional<std::string> v) { values().privacyUrl = std::move(v); }
    static const std::optional<std::string>& TermsUrl() { return values().termsUrl; }
    static void TermsUrl(std::optional<std::string> v) { values().termsUrl = std::move(v); }

    // ApiUrl, or ProxyUrl formatted with ProxyName when a proxy name is set.
    static std::string TargetUrl();
    // The developer property "profile" (case ignored); Prod when absent or unknown.
    static Settings::Profile Profile();
    // The developer property "ignoreLocks"; false when absent or not a boolean.
    static bool DebugIgnoreLocks();
    // The developer property "checkStates": the debug state checks run; false when absent or not a boolean.
    static bool DebugCheckStates();
    // The application's bundle identifier as the platform reports it.
    static std::string PackageName();

private:
    struct Values
    {
        std::optional<std::string> identifier;
        std::optional<std::string> proxyName;
        std::optional<std::string> proxyUrl;
        std::optional<std::string> apiUrl;
        int httpTimeout = 0;
        int httpMaxResponseBytes = 8 << 20;
        int prescheduleTime = 0;
        int minResumeTime = 0;
        // The first name of the log levels, as an unset enum reads.
        Engine::LogType filterLogType = Engine::LogType::Error;
        float socialLoginTimeOut = 0;
        std::optional<std::string> supportUrl;
        std::optional<std::string> privacyUrl;
        std::optional<std::string> termsUrl;
    };
    static Values& values();
};

} // namespace Game::Settings
