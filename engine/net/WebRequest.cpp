/*
 * Holds one web request from set-up to its single completion. SendWebRequest hands it to the
 * current transport, which later calls Complete with the answer. Abort and Dispose end a running
 * request early through the same Complete, so the operation finishes once, whichever comes first.
 * The URL escaping helpers stand apart from this and use no request state.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Debug.h"
#include "engine/net/WebTransport.h"

namespace Engine {

bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

namespace {
bool SameName(const std::string& a, const std::string& b)
{
    // Two names are the same when neither sorts before the other, which keeps this in step with
    // HeaderNameLess.
    return !HeaderNameLess{}(a, b) && !HeaderNameLess{}(b, a);
}
} // namespace

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method)
{
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->data_.url = std::move(url);
    request->data_.method = std::move(method);
    return request;
}

WebRequest::~WebRequest() = default;

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value)
{
    if (isSent())
        return;
    // Setting "accept" after "Accept" replaces the value and keeps the first spelling.
    for (auto& h : data_.headers) {
        if (SameName(h.first, name)) {
            h.second = value;
            return;
        }
    }
    data_.headers.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const
{
    for (auto& h : data_.headers)
        if (SameName(h.first, name))
            return h.second;
    return std::nullopt;
}

void WebRequest::SetUploadData(std::optional<std::string> bytes)
{
    if (!isSent())
        data_.body = std::move(bytes);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest()
{
    if (operation_)
        return operation_;
    // Stored before the transport starts, because Start may complete the request at once and
    // Complete finishes the operation it finds here. It also makes a second send return the same
    // operation.
    operation_ = std::make_shared<WebRequestAsyncOperation>(weak_from_this());
    if (disposed_) {
        Complete({0, {}, {}, "Request disposed"});
        return operation_;
    }
    auto transport = WebTransport::Current();
    transport_ = transport;
    transport->Start(shared_from_this());
    return operation_;
}

void WebRequest::Abort()
{
    if (!operation_ || done_)
        return;
    // The transport lets go of the request first, so it cannot complete it later.
    auto self = shared_from_this();
    // Cancel may drop the last other reference to this object; self keeps it alive through
    // Complete.
    if (auto transport = transport_.lock())
        transport->Cancel(*this);
    Complete({0, {}, {}, "Request aborted"});
}

void WebRequest::Dispose()
{
    Abort();
    disposed_ = true;
}

// Once done, status 0 is a connection error, 404 a protocol error, and 302 counts as success.
WebRequest::Result WebRequest::result() const
{
    if (!done_)
        return Result::InProgress;
    if (response_.status <= 0)
        return Result::ConnectionError;
    if (response_.status >= 400)
        return Result::ProtocolError;
    return Result::Success;
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const
{
    auto it = response_.headers.find(name);
    if (it == response_.headers.end())
        return std::nullopt;
    return it->second;
}

void WebRequest::Complete(WebResponseData response)
{
    if (done_)
        return;
    // The state is set before Finish, so code that it runs sees the request done and its answer in
    // place.
    done_ = true;
    response_ = std::move(response);
    if (operation_)
        operation_->Finish();
}

std::string WebRequest::EscapeURL(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Works on bytes: a space (0x20) becomes "%20", and a two-byte UTF-8 letter becomes two
    // escapes.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

int WebRequest::HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Zero is a valid digit, so -1 marks anything else.
    return -1;
}

std::string WebRequest::UnEscapeURL(std::string_view text)
{
    const auto digit = &WebRequest::HexDigitValue;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters: "%2F" gives 2 * 16 + 15 = 47, a slash, while "%4"
        // and "%zz" are copied unchanged. A plus sign stays a plus.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = digit(text[i + 1]);
            int lo = digit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace Engine
