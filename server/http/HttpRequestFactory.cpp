/*
 * Turns a URL, a method and an optional body into an unsent request. The functions named after
 * methods pick a method name and hand over to CreateRequest, whose overloads form a chain: JSON
 * becomes text, text becomes bytes, and the bytes overload alone builds the engine request.
 * Headers are added on the way back, so the length comes first and the JSON content type after it.
 */
#include "server/http/HttpRequestFactory.h"

#include "server/http/EngineHttpRequest.h"
#include "server/http/HttpHeaders.h"
#include "server/http/HttpMethods.h"

namespace Game::Utils::Http {

std::shared_ptr<IHttpRequest> HttpRequestFactory::Get(const std::string& url)
{
    return CreateRequest(url, HttpMethods::GET);
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Head(const std::string& url)
{
    return CreateRequest(url, HttpMethods::HEAD);
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Delete(const std::string& url)
{
    return CreateRequest(url, HttpMethods::DELETE);
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Post(const std::string& url, const Bytes& body)
{
    // An empty vector still counts as a body here: the optional holds a value, so "Content-Length:
    // 0" is set.
    return CreateRequest(url, HttpMethods::POST, std::optional<Bytes>(body));
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Post(const std::string& url, const std::string& body)
{
    return CreateRequest(url, HttpMethods::POST, std::optional<std::string>(body));
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Post(const std::string& url, const JsonObject* body)
{
    return CreateRequest(url, HttpMethods::POST, body);
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Put(const std::string& url, const Bytes& body)
{
    return CreateRequest(url, HttpMethods::PUT, std::optional<Bytes>(body));
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Put(const std::string& url, const std::string& body)
{
    return CreateRequest(url, HttpMethods::PUT, std::optional<std::string>(body));
}
std::shared_ptr<IHttpRequest> HttpRequestFactory::Put(const std::string& url, const JsonObject* body)
{
    return CreateRequest(url, HttpMethods::PUT, body);
}

std::shared_ptr<IHttpRequest> HttpRequestFactory::CreateRequest(const std::string& url, const std::string& method)
{
    // The typed empty optional selects the bytes overload; a bare std::nullopt would fit the text
    // overload equally well and be ambiguous. With no value there is no Content-Length either.
    return CreateRequest(url, method, std::optional<Bytes>());
}

std::shared_ptr<IHttpRequest> HttpRequestFactory::CreateRequest(const std::string& url, const std::string& method,
                                                                const JsonObject* body)
{
    std::optional<std::string> text;
    // A null pointer leaves the text unset, so the request has no body and no length. dump()
    // writes compact JSON and throws when a string in it is not valid UTF-8.
    if (body)
        text = body->dump();
    auto request = CreateRequest(url, method, text);
    request->SetHeader(HttpHeaders::ContentType, "application/json");
    return request;
}

std::shared_ptr<IHttpRequest> HttpRequestFactory::CreateRequest(const std::string& url, const std::string& method,
                                                                const std::optional<std::string>& body)
{
    std::optional<Bytes> bytes;
    // The chars are copied one to one with no change of encoding, so the text should already be in
    // the encoding the server expects.
    if (body)
        bytes = Bytes(body->begin(), body->end());
    return CreateRequest(url, method, bytes);
}

std::shared_ptr<IHttpRequest> HttpRequestFactory::CreateRequest(const std::string& url, const std::string& method,
                                                                const std::optional<Bytes>& body)
{
    auto request = std::make_shared<Engine::EngineHttpRequest>(url, method, body);
    // The length counts bytes, not characters: the body {"a":1} gives "7", and a two-byte UTF-8
    // letter adds 2.
    if (body)
        request->SetHeader(HttpHeaders::ContentLength, std::to_string(body->size()));
    return request;
}

} // namespace Game::Utils::Http
