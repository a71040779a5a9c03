#pragma once
// A plain HTTP request as the server core sees it.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Devserver {

// Header names compare without case, as in HTTP.
struct HeaderLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

using Headers = std::multimap<std::string, std::string, HeaderLess>;
using Query = std::multimap<std::string, std::string>;

struct Request
{
    std::string method;
    // The path as sent: still percent-encoded, without the query.
    std::string path;
    // Query parameters, already decoded; a key may repeat.
    Query query;
    Headers headers;
    std::string body;

    // The first value of a header, or empty text.
    std::string Header(const std::string& name) const;
    // The first value of a query parameter, if present.
    std::optional<std::string> Param(const std::string& name) const;
    // Every value of a query parameter, in order.
    std::vector<std::string> Params(const std::string& name) const;

    // Builds a request from a request target ("/a/b?x=1&y=2").
    static Request FromTarget(std::string method, const std::string& target, Headers headers = {},
                              std::string body = {});
    // As FromTarget, from a whole URL ("http://127.0.0.1:8080/a/b?x=1"); scheme and host are dropped.
    static Request FromUrl(std::string method, const std::string& url, Headers headers = {}, std::string body = {});
};

// Decodes %xx escapes (and '+' as space when asked). Returns nothing on a broken escape.
std::optional<std::string> PercentDecode(const std::string& text, bool plusAsSpace);

// Parses "a=1&b=2" into decoded pairs; a pair that does not decode is dropped.
Query ParseQuery(const std::string& text);

} // namespace Devserver
