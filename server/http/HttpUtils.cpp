/*
 * Small helpers without changing state, used around a request: building its URL, classing its
 * status, finding the charset of its answer and hiding access tokens before text is logged.
 * UrlEncode and UrlDecode are a pair, and AddQueryParameter relies on UrlEncode for the value. The
 * masking functions return a changed copy, so the real URL or body stays usable.
 */
#include "server/http/HttpUtils.h"

#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string_view>

#include "engine/net/NetworkReachability.h"

namespace Game::Utils::Http {

const std::set<int> HttpUtils::ConnectionErrorCodes = {407, 408, 429, 451, 502, 503, 504, 511};

bool HttpUtils::HasInternet()
{
    return ::Engine::Reachability::internetReachability() != ::Engine::NetworkReachability::NotReachable;
}

std::string HttpUtils::UrlEncode(const std::string& s)
{
    // Both '%' and '+' must be in this list, since the encoder gives them a meaning of their own.
    // Letters, digits and - . _ ~ * ( ) pass through unescaped.
    static constexpr std::string_view reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    // Unsigned, because a negative char would break the range tests and index outside the hex
    // table for bytes from 0x80 up.
    for (unsigned char c : s) {
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E || reserved.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            // High half first, then low: '/' is 0x2F and becomes "%2f"; a two-byte UTF-8 letter C3
            // A9 becomes "%c3%a9".
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string HttpUtils::UrlDecode(const std::string& s)
{
    const auto digit = &Engine::WebRequest::HexDigitValue;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && digit(s[i + 1]) >= 0 && digit(s[i + 2]) >= 0) {
            // For "%2f" this is 2 * 16 + 15 = 47, which is '/'. The bounds test before it makes
            // sure both digits exist.
            out += static_cast<char>(digit(s[i + 1]) * 16 + digit(s[i + 2]));
            i += 2;
        } else {
            // A '%' without two hex digits after it is kept as it is, so "100%" decodes to itself.
            out += c;
        }
    }
    return out;
}

std::string HttpUtils::AppendPath(const std::string& url, const std::string& path)
{
    std::string_view u = url;
    std::string_view p = path;
    // "a/" and "/b" give "a/b". An empty path still adds the slash: "a" becomes "a/".
    if (!u.empty() && u.back() == '/')
        u.remove_suffix(1);
    if (!p.empty() && p.front() == '/')
        p.remove_prefix(1);
    std::string out(u);
    out += '/';
    out += p;
    return out;
}

std::string HttpUtils::AddQueryParameter(const std::string& url, const std::string& key,
                                         const std::optional<std::string>& value)
{
    std::string out = url;
    // "a?x=1" gets "&k=v", while "a" gets "?k=v". The key is added unescaped, so it must already
    // be fit for a query; a missing value gives "k=".
    out += url.find('?') != std::string::npos ? '&' : '?';
    out += key;
    out += '=';
    out += UrlEncode(value.value_or(""));
    return out;
}

std::string HttpUtils::GetEncoding(const std::optional<std::string>& contentType, const std::string& defaultEncoding)
{
    if (!contentType)
        return defaultEncoding;
    static const std::set<std::string> known = {"utf-8",    "utf-16",     "utf-16le", "utf-16be", "utf-32",
                                                "us-ascii", "iso-8859-1", "latin1",   "ascii"};
    std::string text = *contentType;
    // Lower-casing the whole header lets the parameter name and the charset match in any case.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // type/subtype, then ;-separated parameters.
    auto semi = text.find(';');
    // A value without type/subtype is not taken as a media type, and its parameters are ignored.
    if (text.substr(0, semi).find('/') == std::string::npos)
        return defaultEncoding;
    while (semi != std::string::npos) {
        auto next = text.find(';', semi + 1);
        std::string param = text.substr(semi + 1, next == std::string::npos ? std::string::npos : next - semi - 1);
        auto eq = param.find('=');
        if (eq != std::string::npos) {
            auto trim = [](std::string v) {
                while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
                    v.erase(v.begin());
                while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
                    v.pop_back();
                if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                    v = v.substr(1, v.size() - 2);
                return v;
            };
            if (trim(param.substr(0, eq)) == "charset") {
                std::string charset = trim(param.substr(eq + 1));
                // The first charset parameter decides. 'text/html; Charset="UTF-8"' gives "utf-8";
                // a name outside the known set gives the default, even if another charset follows.
                return known.count(charset) ? charset : defaultEncoding;
            }
        }
        semi = next;
    }
    return defaultEncoding;
}

std::string HttpUtils::MaskUrl(const std::string& url)
{
    // The value ends at '&', '#' or the end of the text: "a?access_token=abc&x=1" becomes
    // "a?access_token=***&x=1".
    static const std::regex token(R"(([?&]access_token=)[^&#]*)");
    return std::regex_replace(url, token, "$1***");
}

std::string HttpUtils::MaskBody(const std::string& text)
{
    // A backslash is matched together with the character after it, so an escaped quote inside the
    // token does not end the match early and leave the rest readable.
    static const std::regex token(R"rx(("accessToken"\s*:\s*)"(?:[^"\\]|\\.)*")rx");
    return std::regex_replace(text, token, "$1\"***\"");
}

} // namespace Game::Utils::Http
