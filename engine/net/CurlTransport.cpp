/*
 * Runs web requests over libcurl without blocking. Start turns a request into an easy handle and
 * adds it to the multi handle; Pump, hooked into the frame's input phase, moves the transfers on
 * and passes finished ones to Finish, which completes the request. In between, curl's callbacks
 * gather headers and bytes in a Transfer. The transfers_ map owns this state by request and has no
 * lock, so calls belong on the thread that pumps.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/net/WebRequest.h"

namespace Engine {

namespace {
void GlobalInit()
{
    // A static local is initialised once, even when threads race here, so curl's global set-up
    // runs a single time.
    static bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

std::string Trim(std::string s)
{
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    while (!s.empty() && !notSpace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && !notSpace(static_cast<unsigned char>(s[start])))
        ++start;
    return s.substr(start);
}
} // namespace

// Curl keeps raw pointers to this object, its error buffer and its upload bytes. It lives on the
// heap so that its address stays the same when the owning pointer moves into the map.
struct CurlTransport::Transfer
{
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body; // upload bytes, kept alive for the transfer
    WebResponseData response;
    char errorText[CURL_ERROR_SIZE] = {0};
    // The answer's body grew past the largest a transport takes.
    bool tooLarge = false;

    static std::size_t OnData(char* ptr, std::size_t size, std::size_t count, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        // An answer of exactly the largest size still passes; checking before the append keeps the
        // body from growing past it.
        if (t->response.body.size() + size * count > WebTransport::MaxResponseBytes()) {
            t->tooLarge = true;
            return 0; // curl ends the transfer with a write error
        }
        t->response.body.append(ptr, size * count);
        return size * count;
    }
    static std::size_t OnHeader(char* ptr, std::size_t size, std::size_t count, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        std::string line(ptr, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line (after 100 Continue, say): only the last response's headers count.
            t->response.headers.clear();
        } else {
            // Splitting at the first colon leaves later ones in the value: "Age: 1:2" gives "Age"
            // and "1:2". The blank line that ends the headers has no colon and is skipped; a
            // repeated name keeps its last value.
            auto colon = line.find(':');
            if (colon != std::string::npos)
                t->response.headers[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
        return size * count;
    }
};

CurlTransport::CurlTransport()
{
    GlobalInit();
    multi_ = curl_multi_init();
    hook_ = Application::AddFrameHook(FramePhase::Input, [this] { Pump(); });
}

CurlTransport::~CurlTransport()
{
    // The hook captures this, so it goes first. Handles then leave the multi handle before they
    // are cleaned up, as curl requires.
    Application::RemoveFrameHook(FramePhase::Input, hook_);
    for (auto& [request, transfer] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        curl_slist_free_all(transfer->headers);
    }
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Start(std::shared_ptr<WebRequest> request)
{
    auto t = std::make_unique<Transfer>();
    t->request = request;
    const WebRequestData& d = request->data();
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Complete({0, {}, {}, "Cannot create a transfer"});
        return;
    }
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, d.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Redirects come back as plain answers with their 3xx status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    // Loopback never goes through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (d.timeout > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(d.timeout) * 1000L);

    bool hasContentType = false;
    for (auto& [name, value] : d.headers) {
        // Curl reads "Name:" as an order to drop the header; "Name;" is its form for sending one
        // with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
        if (!HeaderNameLess{}(name, "Content-Type") && !HeaderNameLess{}("Content-Type", name))
            hasContentType = true;
    }
    // An empty Expect stops curl from waiting for 100 Continue before an upload.
    t->headers = curl_slist_append(t->headers, "Expect:");

    if (d.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (d.method != "GET" || d.body) {
        // Curl does not copy POSTFIELDS, hence the bytes in the Transfer. The explicit size lets
        // zero bytes through, and since these options imply POST, another verb such as PUT has to
        // be set by name.
        t->body = d.body.value_or(std::string());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->body.data());
        if (d.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, d.method.c_str());
        // Without a content type of its own, a body goes out with none (curl would add a form type).
        if (!hasContentType)
            t->headers = curl_slist_append(t->headers, "Content-Type:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
        request->Complete({0, {}, {}, "Cannot start the transfer"});
        return;
    }
    transfers_[request.get()] = std::move(t);
}

// Drops the transfer without completing the request; WebRequest::Abort does that itself. An
// unknown request is ignored.
void CurlTransport::Cancel(WebRequest& request)
{
    auto it = transfers_.find(&request);
    if (it == transfers_.end())
        return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    curl_slist_free_all(it->second->headers);
    transfers_.erase(it);
}

void CurlTransport::Finish(Transfer& t, int code)
{
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    WebResponseData response = std::move(t.response);
    // This case is tested first because curl reports it as a mere write error.
    if (t.tooLarge) {
        response.error = "the answer is larger than " + std::to_string(WebTransport::MaxResponseBytes()) + " bytes";
        response.body.clear();
        status = 0;
    } else if (code != CURLE_OK) {
        response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(code));
        // A failed transfer reports no status.
        status = 0;
    }
    response.status = status;
    // Erasing the entry destroys t, so the request is held by its own pointer. Complete comes
    // last, since what it triggers may start or cancel transfers and must find the map settled.
    auto request = t.request;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    transfers_.erase(request.get());
    request->Complete(std::move(response));
}

void CurlTransport::Pump()
{
    if (transfers_.empty())
        return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        // The map is keyed by request, so the handle has to be searched for. Finish erases the
        // entry being visited, which makes the break necessary. The result code is passed by value
        // because msg does not outlive the handle's removal.
        for (auto& [request, transfer] : transfers_) {
            if (transfer->easy == msg->easy_handle) {
                Finish(*transfer, msg->data.result);
                break;
            }
        }
    }
}

int CurlTransport::activeCount() const
{
    return static_cast<int>(transfers_.size());
}

} // namespace Engine
