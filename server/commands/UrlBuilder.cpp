/*
 * Turns a path template and its arguments into a command URL. Build() puts the configured server
 * base in front of what BuildPath() returns. BuildPath() reads the player facade on each call, so
 * a URL carries the id and token held at that moment.
 */
#include "server/commands/UrlBuilder.h"

#include "engine/net/WebRequest.h"
#include "player/facades/PlayerFacade.h"
#include "player/settings/GameSettings.h"
#include "server/commands/ClientServices.h"
#include "server/http/HttpUtils.h"

namespace Game::Api::Commands {

std::string UrlBuilder::ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // An empty search text matches at every position, so the loop below would never end.
    if (from.empty())
        return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text so it is not searched again. With "{0}" replaced by "xy",
        // "a{0}b{0}" becomes "axyb{0}" with pos 3, then "axybxy" with pos 6.
        pos += to.size();
    }
    return text;
}

std::string UrlBuilder::BuildPath(const std::string& path, const std::vector<std::string>& args)
{
    auto& facade = Facades::PlayerFacade::Instance();
    std::string text = path;
    if (facade.IsSignedUp()) {
        text = ReplaceAll(text, "{userId}", Engine::WebRequest::EscapeURL(facade.GetUserId()));
        text = ReplaceAll(text, "{accessToken}", Engine::WebRequest::EscapeURL(facade.GetUserToken()));
    }
    text = Utils::Http::HttpUtils::AddQueryParameter(text, "language", ClientServices::UserLanguage());
    // Placeholders are filled left to right with escaped values, which hold no braces.
    for (std::size_t i = 0; i < args.size() && i < 2; ++i)
        text = ReplaceAll(text, "{" + std::to_string(i) + "}", Engine::WebRequest::EscapeURL(args[i]));
    // Before sign-up the two user placeholders are still in the text, which is how a user path is
    // told from one such as "signup/guest".
    if (text.find("{userId}") != std::string::npos || text.find("{accessToken}") != std::string::npos)
        throw FormatException("Input string was not in a correct format: a user path needs a signed-up player");
    return text;
}

std::string UrlBuilder::Build(const std::string& path, const std::vector<std::string>& args)
{
    return Utils::Http::HttpUtils::AppendPath(Settings::GameSettings::TargetUrl(), BuildPath(path, args));
}

} // namespace Game::Api::Commands
