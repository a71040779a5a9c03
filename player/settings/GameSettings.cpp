/*
 * Holds the build's settings in one static Values object and fills it from a table of texts
 * through a list of bindings. Each binding carries a key, an optional default and a function that
 * converts the text and calls the matching setter. ApplySettings walks that list, so a new
 * property is filled only once it has an entry in Bindings. Before that call the getters return
 * the initial values of Values, not the defaults in the bindings. Profile and the debug switches
 * bypass this and ask LocalProperties on each call.
 */
#include "player/settings/GameSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "player/model/JsonReader.h"
#include "player/settings/LocalProperties.h"

namespace Game::Settings {

namespace {

// Getter and setter share one name, and the parameter type here picks the setter. Text needs no
// conversion, so Set always reports success.
GameSettings::Binding TextBinding(std::string_view property, std::string_view key,
                                  void (*setter)(std::optional<std::string>))
{
    return {property, {key, std::nullopt}, "System.String", [setter](const std::string& text) {
                setter(text);
                return true;
            }};
}

GameSettings::Binding IntBinding(std::string_view property, std::string_view key, std::string_view def,
                                 void (*setter)(int))
{
    return {property, {key, def}, "System.Int32", [setter](const std::string& text) {
                // The default takes the same path as a table entry. When ParseInt rejects the text
                // the setter is not called, so the old value stays.
                auto v = PlayerData::JsonReader::ParseInt(text);
                if (!v)
                    return false;
                setter(*v);
                return true;
            }};
}

} // namespace

GameSettings::Values& GameSettings::values()
{
    // Created on first use, so the getters also work during static initialisation.
    static Values v;
    return v;
}

const std::vector<GameSettings::Binding>& GameSettings::Bindings()
{
    static const std::vector<Binding> bindings{
        TextBinding("Identifier", "game.identifier", &GameSettings::Identifier),
        TextBinding("ProxyName", "proxy.name", &GameSettings::ProxyName),
        TextBinding("ProxyUrl", "proxy.url", &GameSettings::ProxyUrl),
        TextBinding("ApiUrl", "api.url", &GameSettings::ApiUrl),
        IntBinding("HttpTimeout", "http.timeout", "10000", &GameSettings::HttpTimeout),
        IntBinding("PrescheduleTime", "notification.preschedule.time", "6", &GameSettings::PrescheduleTime),
        IntBinding("MinResumeTime", "min.resume.time", "30", &GameSettings::MinResumeTime),
        Binding{"FilterLogType",
                {"logging.filter", "Log"},
                "Engine.LogType",
                [](const std::string& text) {
                    // Case counts here, unlike for the profile: "Warning" matches a name,
                    // "warning" does not.
                    auto v = PlayerData::ParseEnumName(LogTypeNames, text, false);
                    if (!v)
                        return false;
                    FilterLogType(*v);
                    return true;
                }},
        Binding{"SocialLoginTimeOut",
                {"social.login.timeout", "40"},
                "System.Single",
                [](const std::string& text) {
                    auto v = PlayerData::JsonReader::ParseFloat(text);
                    if (!v)
                        return false;
                    SocialLoginTimeOut(*v);
                    return true;
                }},
        TextBinding("SupportUrl", "support.url", &GameSettings::SupportUrl),
        TextBinding("PrivacyUrl", "privacy.url", &GameSettings::PrivacyUrl),
        TextBinding("TermsUrl", "terms.url", &GameSettings::TermsUrl),
        // The largest answer body a request takes, in bytes.
        IntBinding("HttpMaxResponseBytes", "http.max.response.bytes", "8388608", &GameSettings::HttpMaxResponseBytes),
    };
    return bindings;
}

std::vector<std::string> GameSettings::ApplySettings(const std::map<std::string, std::string>& table)
{
    std::vector<std::string> errors;
    for (const Binding& binding : Bindings()) {
        std::optional<std::string> text;
        auto it = table.find(std::string(binding.Attribute.Key));
        if (it != table.end())
            text = it->second;
        else if (binding.Attribute.DefaultValue)
            text = std::string(*binding.Attribute.DefaultValue);
        // A key present with empty text is skipped here too, and its default is not used, because
        // the lookup above already settled on the table's entry.
        if (!text || text->empty())
            continue;
        // A failed conversion does not end the loop, so a bad entry affects only its own property.
        if (!binding.Set(*text)) {
            std::string line = Engine::Format("Error converting value {0} to {1}: {2}", *text, binding.TypeName,
                                              "the text does not convert");
            Engine::Debug::LogError(line);
            errors.push_back(std::move(line));
        }
    }
    return errors;
}

void GameSettings::Reset()
{
    // This brings httpMaxResponseBytes back to 8 << 20, that is 8388608, the same number as its
    // binding's default, whereas httpTimeout drops to 0, not to 10000.
    values() = Values{};
}

std::string GameSettings::TargetUrl()
{
    const auto& proxyName = ProxyName();
    if (!proxyName || proxyName->empty())
        return ApiUrl().value_or(std::string());
    // ProxyUrl is the pattern and the proxy name its argument, so a name of "dev" takes the place
    // of {0}. With no ProxyUrl the pattern is empty; ApiUrl is not consulted.
    return Engine::Format(ProxyUrl().value_or(std::string()), *proxyName);
}

Settings::Profile GameSettings::Profile()
{
    return LocalProperties::GetEnum("profile", ProfileNames, true).value_or(Settings::Profile::Prod);
}

bool GameSettings::DebugIgnoreLocks()
{
    return LocalProperties::GetBool("ignoreLocks").value_or(false);
}

bool GameSettings::DebugCheckStates()
{
    return LocalProperties::GetBool("checkStates").value_or(false);
}

std::string GameSettings::PackageName()
{
    return Engine::Application::identifier();
}

} // namespace Game::Settings
