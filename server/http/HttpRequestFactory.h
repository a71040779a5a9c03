#pragma once
// Makes every request of the game; each call gives a new, unsent request.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/http/IHttpRequest.h"

namespace Game::Utils::Http {

class HttpRequestFactory
{
public:
    using Bytes = std::vector<std::uint8_t>;
    // Request bodies keep their members in the order added.
    using JsonObject = nlohmann::ordered_json;

    static std::shared_ptr<IHttpRequest> Get(const std::string& url);
    static std::shared_ptr<IHttpRequest> Head(const std::string& url);
    static std::shared_ptr<IHttpRequest> Delete(const std::string& url);
    static std::shared_ptr<IHttpRequest> Post(const std::string& url, const Bytes& body);
    static std::shared_ptr<IHttpRequest> Post(const std::string& url, const std::string& body);
    // The JSON object's text with "Content-Type: application/json", also when the object is absent.
    static std::shared_ptr<IHttpRequest> Post(const std::string& url, const JsonObject* body);
    static std::shared_ptr<IHttpRequest> Put(const std::string& url, const Bytes& body);
    static std::shared_ptr<IHttpRequest> Put(const std::string& url, const std::string& body);
    static std::shared_ptr<IHttpRequest> Put(const std::string& url, const JsonObject* body);

    static std::shared_ptr<IHttpRequest> CreateRequest(const std::string& url, const std::string& method);
    static std::shared_ptr<IHttpRequest> CreateRequest(const std::string& url, const std::string& method,
                                                       const JsonObject* body);
    static std::shared_ptr<IHttpRequest> CreateRequest(const std::string& url, const std::string& method,
                                                       const std::optional<std::string>& body);
    static std::shared_ptr<IHttpRequest> CreateRequest(const std::string& url, const std::string& method,
                                                       const std::optional<Bytes>& body);
};

} // namespace Game::Utils::Http
