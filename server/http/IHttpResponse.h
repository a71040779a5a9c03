#pragma once
// A finished HTTP answer, valid while its request is not disposed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game::Utils::Http {

class IHttpResponse
{
public:
    virtual ~IHttpResponse() = default;
    virtual int StatusCode() const = 0;
    // The body as received, or none.
    virtual std::optional<std::vector<std::uint8_t>> Data() const = 0;
    // The body as text, or none.
    virtual std::optional<std::string> Text() const = 0;
    virtual std::optional<std::string> GetHeader(const std::string& name) const = 0;
    // "status body", for log lines.
    virtual std::string ToString() const;
};

inline std::string IHttpResponse::ToString() const
{
    return std::to_string(StatusCode()) + " " + Text().value_or("");
}

} // namespace Game::Utils::Http
