/*
 * Request method names as plain text; HTTP treats methods as case-sensitive, so they stay upper
 * case.
 */
#pragma once
namespace Game::Utils::Http {

struct HttpMethods
{
    static constexpr const char* GET = "GET";
    static constexpr const char* PUT = "PUT";
    static constexpr const char* POST = "POST";
    static constexpr const char* HEAD = "HEAD";
    static constexpr const char* DELETE = "DELETE";
};

} // namespace Game::Utils::Http
