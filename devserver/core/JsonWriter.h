#pragma once
// Writes JSON text straight into a string, without building a document tree first.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace Devserver {

class JsonWriter
{
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    // Invalid UTF-8 is written as U+FFFD, as the server's other answers do.
    JsonWriter& String(std::string_view text);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    // A document tree, written in place.
    JsonWriter& Value(const nlohmann::json& node);

    template <typename T> JsonWriter& Field(std::string_view key, const T& value)
    {
        Key(key);
        if constexpr (std::is_same_v<T, bool>)
            return Bool(value);
        else if constexpr (std::is_integral_v<T>)
            return Int((int64_t)value);
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return String(value);
        else
            return Value(value);
    }

private:
    static constexpr int kMaxDepth = 64;
    void Separate();
    void Open(char bracket);
    void Close(char bracket);

    std::string& out_;
    int depth_ = 0;
    bool first_[kMaxDepth] = {};
    bool afterKey_ = false;
};

} // namespace Devserver
