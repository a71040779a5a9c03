/*
 * Answers which platform, profile and market apply, and tests filter lists against those answers.
 * Platform and sub-platform are fixed here, while profile and market come from replaceable
 * provider functions that are called anew on each query. In the three checks an empty list accepts
 * everything, and otherwise one matching entry is enough.
 */
#include "foundation/core/EnvironmentUtils.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/log/Debug.h"

namespace Game::Utils {

namespace {

// The function-local static is built on first use, so a provider can be set even during static
// initialization.
std::function<std::string()>& ProfileProvider()
{
    static std::function<std::string()> provider;
    return provider;
}

std::function<std::string()>& MarketProvider()
{
    static std::function<std::string()> provider;
    return provider;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    // Sizes are compared first because std::equal takes no end for b. The casts matter because
    // tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool ContainsIgnoreCase(const std::vector<std::string>& list, const std::string& value)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return EqualsIgnoreCase(s, value); });
}

} // namespace

const std::regex& EnvironmentUtils::PlatformRegex()
{
    static const std::regex regex(R"((\w*)(:?([+-])(\w+))?)");
    return regex;
}

std::string EnvironmentUtils::MainPlatform()
{
    return AndroidPlatform;
}

std::string EnvironmentUtils::SubPlatform()
{
    return DeviceSubPlatform;
}

std::string EnvironmentUtils::Profile()
{
    auto& provider = ProfileProvider();
    return provider ? provider() : "Prod";
}

std::string EnvironmentUtils::Market()
{
    auto& provider = MarketProvider();
    return provider ? provider() : "NoneStore";
}

void EnvironmentUtils::SetProfileProvider(std::function<std::string()> provider)
{
    ProfileProvider() = std::move(provider);
}

void EnvironmentUtils::SetMarketProvider(std::function<std::string()> provider)
{
    MarketProvider() = std::move(provider);
}

bool EnvironmentUtils::CheckProfiles(const std::vector<std::string>& profiles)
{
    return profiles.empty() || ContainsIgnoreCase(profiles, Profile());
}

bool EnvironmentUtils::CheckMarkets(const std::vector<std::string>& markets)
{
    return markets.empty() || ContainsIgnoreCase(markets, Market());
}

bool EnvironmentUtils::CheckPlatforms(const std::vector<std::string>& patterns)
{
    if (patterns.empty())
        return true;
    for (const std::string& pattern : patterns) {
        std::smatch match;
        // The match is anchored at the start and every group is optional, so a malformed pattern
        // shows up as a short match. "android:device" lacks a sign, so 7 of its 14 characters
        // match and it is logged and skipped.
        std::regex_search(pattern, match, PlatformRegex(), std::regex_constants::match_continuous);
        std::string matched = match.empty() ? std::string() : match.str(0);
        if (matched.size() < pattern.size()) {
            Engine::Debug::LogErrorFormat("Platform pattern has an error. Only matched '{0}' of '{1}'", matched,
                                          pattern);
            continue;
        }
        std::string platform = match.str(1);
        // An empty platform stands for any. Unlike profiles and markets, this comparison is
        // case-sensitive.
        if (!platform.empty() && platform != MainPlatform())
            continue;
        std::string sub = match.str(4);
        if (sub.empty())
            return true;
        std::string sign = match.str(3);
        // "android:+device" is accepted here. ":-editor" falls to the next test and passes because
        // "device" differs from "editor", while ":-device" fails both and the loop moves on.
        if (sign == "+" && sub == SubPlatform())
            return true;
        if (sign == "-" && sub != SubPlatform())
            return true;
    }
    return false;
}

} // namespace Game::Utils
