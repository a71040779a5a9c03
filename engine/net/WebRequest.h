#pragma once
// One HTTP exchange: built on the main thread, carried by a transport, polled once per frame.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace Engine {

class WebRequest;
class WebTransport;

// Header names compare without regard to case, as HTTP does.
struct HeaderNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};
using WebHeaders = std::map<std::string, std::string, HeaderNameLess>;

// What a transport sees of a request.
struct WebRequestData
{
    std::string method;
    std::string url;
    // In the order they were set.
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    // Seconds; 0 means none.
    int timeout = 0;
};

// What a transport hands back. A status of 0 means no answer arrived.
struct WebResponseData
{
    long status = 0;
    WebHeaders headers;
    std::string body;
    // Transport failure text; empty when the exchange completed.
    std::string error;
};

// The operation returned by SendWebRequest; done when the exchange has ended.
class WebRequestAsyncOperation : public AsyncOperation
{
public:
    explicit WebRequestAsyncOperation(std::weak_ptr<WebRequest> request) : request_(std::move(request)) {}
    std::shared_ptr<WebRequest> webRequest() const { return request_.lock(); }

private:
    std::weak_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest>
{
public:
    enum class Result
    {
        InProgress,
        Success,
        ConnectionError,
        ProtocolError,
    };

    static std::shared_ptr<WebRequest> Create(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return data_.url; }
    const std::string& method() const { return data_.method; }
    // Sets or replaces a request header. Ignored once sent.
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    // The raw bytes to upload; none sends no body.
    void SetUploadData(std::optional<std::string> bytes);
    // Seconds; 0 (the default) waits as long as the transport does.
    int timeout() const { return data_.timeout; }
    void SetTimeout(int seconds) { data_.timeout = seconds; }
    const WebRequestData& data() const { return data_; }

    // Starts the exchange on the current transport. A second call returns the same operation.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends a running exchange at once: no status, error "Request aborted".
    void Abort();
    // Aborts when running and releases the transport's hold.
    void Dispose();

    bool isSent() const { return operation_ != nullptr; }
    bool isDone() const { return done_; }
    Result result() const;
    long responseCode() const { return response_.status; }
    const std::string& error() const { return response_.error; }
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const WebHeaders& GetResponseHeaders() const { return response_.headers; }
    const std::string& downloadText() const { return response_.body; }

    // Transport use: the exchange has ended with this outcome. Later calls are ignored.
    void Complete(WebResponseData response);

    // Percent-encodes every byte outside the unreserved set [A-Za-z0-9-._~] (upper-case hex).
    static std::string EscapeURL(std::string_view text);
    // Decodes %xx escapes; a broken escape is kept as it is.
    static std::string UnEscapeURL(std::string_view text);
    // The value of a hexadecimal digit, or -1.
    static int HexDigitValue(char c);

private:
    WebRequest() = default;
    WebRequestData data_;
    WebResponseData response_;
    std::shared_ptr<WebRequestAsyncOperation> operation_;
    std::weak_ptr<WebTransport> transport_;
    bool done_ = false;
    bool disposed_ = false;
};

} // namespace Engine
