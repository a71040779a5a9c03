#pragma once
// Status classes, URL joining and query escaping.
#include <optional>
#include <set>
#include <string>

namespace Game::Utils::Http {

class HttpUtils
{
public:
    // 407, 408, 429, 451, 502, 503, 504 and 511: the attempt is retried after the connection popup.
    static const std::set<int> ConnectionErrorCodes;

    static bool HasInternet();
    static bool IsSuccessCode(int code) { return code >= 200 && code <= 299; }
    static bool IsConnectionErrorCode(int code) { return ConnectionErrorCodes.count(code) != 0; }
    static bool IsForbiddenCode(int code) { return code == 403; }
    // Query-value escaping: UTF-8 bytes, space as '+', control and non-ASCII bytes and the
    // reserved characters as lower-case %xx.
    static std::string UrlEncode(const std::string& s);
    static std::string UrlDecode(const std::string& s);
    // Joins with exactly one '/': one trailing slash of the URL and one leading slash of the path dropped.
    static std::string AppendPath(const std::string& url, const std::string& path);
    static std::string AddQueryParameter(const std::string& url, const std::string& key,
                                         const std::optional<std::string>& value);
    // The charset named by a content type (lower case), else the default.
    static std::string GetEncoding(const std::optional<std::string>& contentType, const std::string& defaultEncoding);
    // A URL for log lines: the value of its access_token parameter masked.
    static std::string MaskUrl(const std::string& url);
    // A response text for log lines: the value of an "accessToken" member masked.
    static std::string MaskBody(const std::string& text);
};

} // namespace Game::Utils::Http
