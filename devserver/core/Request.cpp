/*
 * Turns a request target or whole URL into a Request and looks up its headers and query values.
 * FromUrl strips scheme and host and hands the rest to FromTarget, which cuts at the first '?' and
 * passes the right-hand part to ParseQuery. Only the query is decoded here, through PercentDecode;
 * the path stays as sent, so whoever routes on it must decode it.
 */
#include "devserver/core/Request.h"

#include <algorithm>
#include <cctype>

namespace Devserver {

bool HeaderLess::operator()(const std::string& a, const std::string& b) const
{
    // The casts matter: tolower is undefined for negative values, which a plain char may hold for
    // bytes above 127.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Request::Header(const std::string& name) const
{
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::optional<std::string> Request::Param(const std::string& name) const
{
    auto it = query.find(name);
    if (it == query.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> Request::Params(const std::string& name) const
{
    std::vector<std::string> values;
    // Equal keys keep their insertion order in a multimap, so repeats come out as they stood in
    // the query.
    auto [first, last] = query.equal_range(name);
    for (auto it = first; it != last; ++it)
        values.push_back(it->second);
    return values;
}

Request Request::FromTarget(std::string method, const std::string& target, Headers headers, std::string body)
{
    Request request;
    request.method = std::move(method);
    auto mark = target.find('?');
    request.path = target.substr(0, mark);
    if (mark != std::string::npos)
        request.query = ParseQuery(target.substr(mark + 1));
    request.headers = std::move(headers);
    request.body = std::move(body);
    return request;
}

Request Request::FromUrl(std::string method, const std::string& url, Headers headers, std::string body)
{
    std::string target = url;
    auto scheme = url.find("://");
    if (scheme != std::string::npos) {
        auto slash = url.find_first_of("/?", scheme + 3);
        target = slash == std::string::npos ? "/" : url.substr(slash);
        if (target[0] == '?')
            target = "/" + target;
    }
    return FromTarget(std::move(method), target, std::move(headers), std::move(body));
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> PercentDecode(const std::string& text, bool plusAsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must exist: "%4" fails here (0 + 2 >= 2), while "%41" passes and gives 4
            // * 16 + 1 = 65, 'A'.
            if (i + 2 >= text.size())
                return std::nullopt;
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Query ParseQuery(const std::string& text)
{
    Query query;
    size_t start = 0;
    // At the end start becomes size + 1, which stops the loop; empty text takes one pass and adds
    // nothing.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            // Splitting comes before decoding, so an escaped '&' or '=' stays data. "a=b=c" gives
            // "b=c" for "a"; a bare "a" gets an empty value.
            auto eq = pair.find('=');
            auto key = PercentDecode(pair.substr(0, eq), true);
            auto value = PercentDecode(eq == std::string::npos ? std::string() : pair.substr(eq + 1), true);
            if (key && value)
                query.emplace(*key, *value);
        }
        start = end + 1;
    }
    return query;
}

} // namespace Devserver
