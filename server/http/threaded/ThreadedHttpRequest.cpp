/*
 * Runs one HTTP exchange on a pool thread while a routine polls for its end. Send copies the
 * settings into a client request, looks up the proxy and queues Run, which shares just an Exchange
 * object with the caller. Run fills in the response, the error or both and sets the done flag
 * last; Error and GetResponse give nothing until they see that flag.
 */
#include "server/http/threaded/ThreadedHttpRequest.h"

#include <exception>

#include "engine/core/ThreadPool.h"
#include "engine/log/Debug.h"
#include "player/model/JsonReader.h"
#include "server/http/HttpUtils.h"
#include "server/http/threaded/ThreadedHttpUtils.h"

namespace Game::Utils::Http::Threaded {

namespace {

// Keeps a routine waiting until the predicate turns true; it is asked again at each keepWaiting
// call.
class WaitWhileRunning : public Engine::CustomYieldInstruction
{
public:
    explicit WaitWhileRunning(std::function<bool()> done) : done_(std::move(done)) {}
    bool keepWaiting() override { return !done_(); }

private:
    std::function<bool()> done_;
};

// "The remote server returned an error: (404) Not Found."
std::string ProtocolErrorText(const Engine::HttpClientResponse& response)
{
    std::string text = "The remote server returned an error: (" + std::to_string(response.statusCode) + ")";
    if (!response.reason.empty())
        text += " " + response.reason;
    return text + ".";
}

} // namespace

ThreadedHttpRequest::ThreadedHttpRequest(std::string url, std::string method,
                                         std::optional<std::vector<std::uint8_t>> body)
    : url_(std::move(url)), method_(std::move(method)), body_(std::move(body))
{}

void ThreadedHttpRequest::SetHeader(const std::string& name, const std::string& value)
{
    // Names are compared by exact spelling, so a different case makes a second entry.
    headers_[name] = value;
}

std::shared_ptr<Engine::CustomYieldInstruction> ThreadedHttpRequest::Send()
{
    // The worker gets its own copy, so headers or a time-out changed after this call do not reach
    // the running exchange.
    Engine::HttpClientRequest request;
    request.url = url_;
    request.method = method_;
    request.body = body_;
    request.timeoutMs = timeout_;
    request.headers.assign(headers_.begin(), headers_.end());
    // Looked up before queueing, on the calling thread, so the choice can be read from ProxyMode
    // and Proxy as soon as Send returns.
    proxyMode_ = ThreadedHttpUtils::GetSystemProxy(proxy_);
    request.proxyMode = proxyMode_;
    request.proxy = proxy_;
    if (proxyMode_ == Engine::HttpProxyMode::Explicit)
        Engine::Debug::Log("Threaded request " + HttpUtils::MaskUrl(url_) + " through proxy " + proxy_.ToString());

    // A fresh Exchange for each Send: a worker still busy with an earlier one writes to its own
    // object and cannot mix its result into this one.
    auto exchange = std::make_shared<Exchange>();
    exchange_ = exchange;
    // The lambda holds the Exchange, not this object, so the request may be destroyed while the
    // worker runs. It is mutable so that the captured request can be moved on.
    Engine::ThreadPool::Shared().QueueUserWorkItem(
        [exchange, request = std::move(request)]() mutable { Run(exchange, std::move(request)); });
    return std::make_shared<WaitWhileRunning>([exchange] { return exchange->done.load(std::memory_order_acquire); });
}

void ThreadedHttpRequest::Run(const std::shared_ptr<Exchange>& exchange, Engine::HttpClientRequest request)
{
    // A standard exception thrown in here becomes the error text, so the done flag is still set
    // below; otherwise the waiting routine would never resume.
    try {
        // The length is the body's own; a header that is no number fails like the platform's typed setting.
        for (auto it = request.headers.begin(); it != request.headers.end();) {
            if (it->first == "Content-Length") {
                if (!PlayerData::JsonReader::ParseInteger(it->second))
                    throw std::invalid_argument("Content-Length '" + it->second + "' is not a number");
                // erase returns the next entry, so the iterator is not advanced again.
                it = request.headers.erase(it);
            } else {
                ++it;
            }
        }
        Engine::HttpClientResult result = Engine::HttpClient::Execute(request);
        if (result.failure) {
            exchange->error = *result.failure + " (" + result.failureStatus + ")";
        } else if (result.response && result.response->statusCode >= 400) {
            // The platform reports an error status as a failure; one that declares a body still answers.
            exchange->error = ProtocolErrorText(*result.response) + " (ProtocolError)";
            // The error is set for any status from 400 up; the response is added just when the
            // answer declares a positive length. A 404 with "Content-Length: 12" gives both, one
            // without that header gives the error alone.
            auto declared = result.response->GetHeader("Content-Length");
            auto length = declared ? PlayerData::JsonReader::ParseInteger(*declared) : std::nullopt;
            if (length && *length > 0) {
                // The answer is moved away here, so the error text and the length have to be taken
                // from it first.
                auto response = std::make_shared<ThreadedHttpResponse>(std::move(*result.response));
                Engine::Debug::Log("Threaded request error response: " + HttpUtils::MaskBody(response->ToString()));
                exchange->response = std::move(response);
            }
        } else if (result.response) {
            exchange->response = std::make_shared<ThreadedHttpResponse>(std::move(*result.response));
        }
    } catch (const std::exception& e) {
        exchange->error = std::string(e.what()) + " (Exception)";
    }
    if (exchange->error)
        Engine::Debug::LogError("Threaded request failed: " + *exchange->error);
    // Must stay the last write: the release store pairs with the acquire loads and makes response
    // and error visible to the reading thread.
    exchange->done.store(true, std::memory_order_release);
}

std::optional<std::string> ThreadedHttpRequest::Error() const
{
    // Also none before the first Send, so no error does not by itself mean success.
    if (!exchange_ || !exchange_->done.load(std::memory_order_acquire))
        return std::nullopt;
    return exchange_->error;
}

std::shared_ptr<IHttpResponse> ThreadedHttpRequest::GetResponse()
{
    if (!exchange_ || !exchange_->done.load(std::memory_order_acquire))
        return nullptr;
    return exchange_->response;
}

} // namespace Game::Utils::Http::Threaded
