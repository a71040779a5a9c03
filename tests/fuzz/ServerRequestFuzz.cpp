// The local game server's request handling. An input is one request: a line "METHOD TARGET", header
// lines "Name: value", an empty line, then the body. "$USER" and "$TOKEN" in the target stand for the
// guest signed up at the start, so inputs reach the user routes.
#include <nlohmann/json.hpp>

#include "devserver/core/Request.h"
#include "devserver/core/Server.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Guest
{
    std::string id, token;
};

Devserver::Server& TheServer(Guest& guest)
{
    static Devserver::ServerOptions options = [] {
        Devserver::ServerOptions o;
        o.testMode = true;
        o.seed = 7;
        return o;
    }();
    static Devserver::Server server(options);
    static Guest signedUp = [] {
        auto answer = server.Handle(Devserver::Request::FromTarget("POST", "/signup/guest", {}, "{}"), 1700000000000);
        auto body = nlohmann::json::parse(answer.body, nullptr, false);
        Guest g;
        if (body.is_object()) {
            g.id = body.value("id", "");
            g.token = body.value("accessToken", "");
        }
        return g;
    }();
    guest = signedUp;
    return server;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpProcess();
    Guest guest;
    Devserver::Server& server = TheServer(guest);
    std::string text = Fuzz::Text(data, size);
    std::size_t lineEnd = text.find('\n');
    std::string first = text.substr(0, lineEnd);
    std::size_t space = first.find(' ');
    if (space == std::string::npos)
        return 0;
    std::string method = first.substr(0, space), target = first.substr(space + 1);
    ReplaceAll(target, "$USER", guest.id);
    ReplaceAll(target, "$TOKEN", guest.token);
    Devserver::Headers headers;
    std::string body;
    std::size_t at = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.empty()) {
            body = text.substr(at);
            break;
        }
        std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            headers.emplace(line.substr(0, colon),
                            line.substr(colon + 1 + (line.size() > colon + 1 && line[colon + 1] == ' ')));
    }
    try {
        Devserver::Request request = Devserver::Request::FromTarget(method, target, headers, body);
        auto response = server.Handle(request, 1700000000000 + static_cast<std::int64_t>(size) * 1000);
        // Every answer is a JSON document with a status the protocol knows.
        if (response.status < 200 || response.status > 599)
            __builtin_trap();
        if (!response.body.empty() && !nlohmann::json::accept(response.body))
            __builtin_trap();
    } catch (const std::exception&) {
        // A target the request reader refuses (a broken escape) is refused before the server.
    }
    return 0;
}
