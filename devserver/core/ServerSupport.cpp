/*
 * Helpers shared by the request handlers: they parse and check JSON bodies, split paths, build
 * replies and effects, and mask tokens. Bad input ends in Refuse, which throws an ApiError, so a
 * handler can use a returned value without testing it for errors. The field readers build on each
 * other: IntField calls TextField, which calls OptionalText, each adding a stricter check.
 */
#include "devserver/core/ServerSupport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <random>
#include <utility>

namespace Devserver {

using nlohmann::json;

namespace {

// Deepest nesting of arrays and objects, ignoring brackets inside strings.
int JsonDepth(const std::string& text)
{
    // The text need not be valid JSON here. For [{"a":[1]}] the result is 3, and for ["[["] it is
    // 1, because brackets in strings are skipped.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The escaped character is skipped as well, so a \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::string Dump(const json& node)
{
    // Invalid UTF-8 is replaced in the output; the default handler would throw while the reply is
    // being written. The indent of -1 gives compact text.
    return node.dump(-1, ' ', false, json::error_handler_t::replace);
}

[[noreturn]] void Refuse(int status, std::string code, std::string message)
{
    throw ApiError{status, std::move(code), std::move(message)};
}

Response JsonResponse(int status, std::string body)
{
    Response response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace("Content-Type", "application/json");
    return response;
}

std::string ErrorBody(const std::string& code, const std::string& message)
{
    return Dump(json{{"error", code}, {"message", message}});
}

json ParseJson(const std::string& text)
{
    // Runs before the parser, so overly nested text is refused without being parsed. Depth 32
    // passes and 33 does not.
    if (JsonDepth(text) > kMaxJsonDepth)
        Refuse(400, "malformed_json", "The JSON is nested too deeply");
    // The false turns off parser exceptions; a failure comes back as a discarded value and becomes
    // a 400 below.
    json node = json::parse(text, nullptr, false);
    if (node.is_discarded())
        Refuse(400, "malformed_json", "The body is not valid JSON");
    return node;
}

json ObjectBody(const Request& request)
{
    // A body of nothing but whitespace also counts as empty.
    if (request.body.find_first_not_of(" \t\r\n") == std::string::npos)
        return json::object();
    json node = ParseJson(request.body);
    if (!node.is_object())
        Refuse(400, "malformed_json", "The body must be a JSON object");
    return node;
}

std::optional<std::string> OptionalText(const json& body, const char* key)
{
    if (!body.contains(key))
        return std::nullopt;
    const json& value = body.at(key);
    if (value.is_string())
        return value.get<std::string>();
    // Integers and booleans become their JSON text, such as 12 to "12". Null, fractions, arrays
    // and objects are refused, so only an absent key gives nullopt.
    if (value.is_number_integer() || value.is_boolean())
        return value.dump();
    Refuse(400, "invalid_field", std::string("\"") + key + "\" must be a string");
}

std::string TextField(const json& body, const char* key)
{
    auto value = OptionalText(body, key);
    if (!value)
        Refuse(400, "missing_field", std::string("\"") + key + "\" is missing");
    if (value->size() > kMaxTextField)
        Refuse(400, "invalid_field", std::string("\"") + key + "\" is too long");
    return *value;
}

std::optional<int64_t> ParseInt(const std::string& text)
{
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12a" stops early, " 5" and "+5" do not parse, and a
    // value beyond 64 bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

int64_t IntField(const json& body, const char* key)
{
    // Tested first so that 1.5 is reported as not whole; OptionalText would refuse it as not a
    // string.
    if (body.is_object() && body.contains(key) && body.at(key).is_number_float())
        Refuse(400, "invalid_field", std::string("\"") + key + "\" must be a whole number");
    auto value = ParseInt(TextField(body, key));
    if (!value)
        Refuse(400, "invalid_field", std::string("\"") + key + "\" must be a whole number");
    return *value;
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> segments;
    // Only one leading slash is dropped. "/" gives no segments, "/a/" gives "a" and an empty one,
    // and "/a//b" keeps the empty one in the middle.
    size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    if (start >= path.size())
        return segments;
    while (true) {
        size_t end = path.find('/', start);
        // Splitting comes before decoding, so an escaped slash stays inside its segment: "a%2Fb"
        // is one segment, "a/b".
        auto decoded =
            PercentDecode(path.substr(start, end == std::string::npos ? std::string::npos : end - start), false);
        if (!decoded)
            Refuse(400, "malformed_path", "The path holds a broken escape");
        segments.push_back(*decoded);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return segments;
}

std::string MaskTokens(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])))
            ++end;
        // Longer runs are masked too, while a run of 39 is copied unchanged.
        if (end - i >= kTokenLength) {
            out += "***";
        } else {
            out.append(text, i, end - i);
        }
        if (end < text.size())
            out.push_back(text[end]);
        i = end + 1;
    }
    return out;
}

std::string RandomText(size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // The alphabet has 62 characters, at indexes 0 to 61; index 62 is the terminating zero.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text.push_back(alphabet[pick(device)]);
    return text;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    // Division in C++ rounds toward zero, so one is taken off when there is a remainder and the
    // signs differ. -1 / 86400000 gives 0, but FloorDiv gives -1. b must not be zero.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

json Effect(const char* id, json properties)
{
    return json{{"id", id}, {"properties", std::move(properties)}};
}

json Quantity(int64_t quantity)
{
    return json{{"quantity", quantity}};
}

} // namespace Devserver
