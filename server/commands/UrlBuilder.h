#pragma once
// Command URLs: the player's id and token, the language parameter, the arguments, the server base.
#include <stdexcept>
#include <string>
#include <vector>

namespace Game::Api::Commands {

class UrlBuilder
{
public:
    // Thrown when a user path is built before sign-up ("{userId}" left in the text).
    class FormatException : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Every "{userId}" and "{accessToken}" (when signed up), "{0}", "{1}" replaced literally by the
    // percent-encoded values (URL-safe ids are unchanged), "language" appended, joined to the base.
    static std::string Build(const std::string& path, const std::vector<std::string>& args);
    // The same without the base: the path and query part.
    static std::string BuildPath(const std::string& path, const std::vector<std::string>& args);
    // Literal replacement of every occurrence.
    static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
};

} // namespace Game::Api::Commands
