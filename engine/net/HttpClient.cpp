/*
 * Performs one HTTP exchange and blocks the caller until it ends. Execute sets up a fresh easy
 * handle from the request, lets OnHeader and OnBody fill a Received during the transfer, then
 * returns either the response or a failure text with its kind from FailureStatus. Handles and
 * answers are local to a call, so threads can run exchanges side by side; GlobalInit is the one
 * shared step. Redirects are not followed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace Engine {

namespace {

void GlobalInit()
{
    // Worker threads may arrive together; call_once makes the late ones wait until curl is set up.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SameName(const std::string& a, const std::string& b)
{
    // The size test comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(const std::string& s)
{
    // For " a b\r\n", b is 1 and e is 3, so three characters from 1 are kept: "a b". Text of
    // blanks alone returns before e is needed.
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

struct Received
{
    HttpClientResponse response;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    r->response.body.insert(r->response.body.end(), data, data + size * count);
    return size * count;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after a redirect or an interim answer): start over.
        r->response.headers.clear();
        // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason starts at 13. A
        // status line without a reason, as HTTP/2 gives, leaves it empty.
        std::size_t first = line.find(' ');
        std::size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        r->response.reason = second == std::string::npos ? std::string() : Trim(line.substr(second + 1));
        return size * count;
    }
    std::size_t colon = line.find(':');
    // A list keeps repeated names, such as Set-Cookie, in the order received; GetHeader returns
    // the first match.
    if (colon != std::string::npos)
        r->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return size * count;
}

std::string FailureStatus(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "NameResolutionFailure";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "ProxyNameResolutionFailure";
    case CURLE_COULDNT_CONNECT:
        return "ConnectFailure";
    case CURLE_OPERATION_TIMEDOUT:
        return "Timeout";
    case CURLE_SEND_ERROR:
        return "SendFailure";
    // A broken read, an empty reply and a body cut short all count as a failed receive.
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return "ReceiveFailure";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return "TrustFailure";
    case CURLE_SSL_CONNECT_ERROR:
        return "SecureChannelFailure";
    default:
        return "UnknownError";
    }
}

} // namespace

// With host "proxy", port 8080 and user "u1" this gives "proxy:8080 (user u1)".
std::string HttpProxy::ToString() const
{
    std::string out = host + ":" + std::to_string(port);
    if (user)
        out += " (user " + *user + ")";
    return out;
}

std::optional<std::string> HttpClientResponse::GetHeader(const std::string& name) const
{
    for (const auto& [n, v] : headers)
        if (SameName(n, name))
            return v;
    return std::nullopt;
}

// Transport failures are reported in the result, where either response or failure is set, not
// both. A 404 counts as a response, since an answer did arrive.
HttpClientResult HttpClient::Execute(const HttpClientRequest& request)
{
    GlobalInit();
    HttpClientResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.failure = "The HTTP client could not be created";
        result.failureStatus = "UnknownError";
        return result;
    }
    Received received;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    bool sawConnection = false;
    for (const auto& [name, value] : request.headers) {
        // Curl has its own options for User-Agent and Referer, so they stay out of the header
        // list.
        if (SameName(name, "User-Agent")) {
            curl_easy_setopt(curl, CURLOPT_USERAGENT, value.c_str());
            continue;
        }
        if (SameName(name, "Referer")) {
            curl_easy_setopt(curl, CURLOPT_REFERER, value.c_str());
            continue;
        }
        if (SameName(name, "Expect"))
            continue;
        sawConnection = sawConnection || SameName(name, "Connection");
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    if (!sawConnection)
        headers = curl_slist_append(headers, "Connection: close");
    // Never ask for 100-continue.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // CUSTOMREQUEST changes just the verb sent; without NOBODY curl would wait for a body that a
    // HEAD answer does not have.
    if (request.method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (request.body) {
        // Curl reads the body straight from the request, which outlives the blocking call.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request.body->data()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.timeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    switch (request.proxyMode) {
    case HttpProxyMode::None:
        // An empty proxy also turns the environment's proxy off.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        break;
    // With no proxy option set, curl looks at the environment itself.
    case HttpProxyMode::System:
        break;
    case HttpProxyMode::Explicit:
        curl_easy_setopt(curl, CURLOPT_PROXY, request.proxy.host.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(request.proxy.port));
        if (request.proxy.user) {
            // Separate options for name and password let a colon stand in the name.
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, request.proxy.user->c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, request.proxy.password.c_str());
        }
        break;
    }

    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        received.response.statusCode = static_cast<int>(status);
        // Moved out on success alone, so a partial answer is dropped after a failure.
        result.response = std::move(received.response);
    } else {
        result.failure = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        result.failureStatus = FailureStatus(code);
    }
    // The handle does not own the list, and curl needs it until the transfer has ended.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace Engine
