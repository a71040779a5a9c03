#pragma once
// Facts about the running platform, and the filters that test them.
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace Game::Utils {

class EnvironmentUtils
{
public:
    static constexpr const char* AndroidPlatform = "android";
    static constexpr const char* IosPlatform = "ios";
    static constexpr const char* UnknownPlatform = "unknown";
    static constexpr const char* DeviceSubPlatform = "device";
    static constexpr const char* EditorSubPlatform = "editor";

    // "(\w*)(:?([+-])(\w+))?": group 1 platform, group 3 sign, group 4 sub-platform.
    static const std::regex& PlatformRegex();

    static std::string MainPlatform();
    static std::string SubPlatform();
    // The configured server profile's name ("Local", "Staging", "Prod"); "Prod" until a provider is set.
    static std::string Profile();
    // The device's native store's name; "NoneStore" until a provider is set.
    static std::string Market();

    // Higher layers (settings, shop) tell this one where the profile and the market come from.
    static void SetProfileProvider(std::function<std::string()> provider);
    static void SetMarketProvider(std::function<std::string()> provider);

    // True for an empty list or one holding Profile() (ignoring case).
    static bool CheckProfiles(const std::vector<std::string>& profiles);
    // True for an empty list or one holding Market() (ignoring case).
    static bool CheckMarkets(const std::vector<std::string>& markets);
    // True for an empty list or when a pattern such as "android", "android:+device" or ":-editor"
    // accepts this build.
    static bool CheckPlatforms(const std::vector<std::string>& patterns);
};

} // namespace Game::Utils
