/*
 * Appends compact JSON to a string the caller owns, placing the commas and colons itself. Values
 * and opening brackets go through Separate(), which looks at a flag kept for the innermost open
 * container, while Key() leaves a mark so that the next value follows its colon directly. Each
 * opening needs its matching end.
 */
#include "devserver/core/JsonWriter.h"

#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Devserver {

// In {"a":1,"b":2} the first key clears first_, the 1 uses up afterKey_, and the second key finds
// first_ false and adds the comma.
void JsonWriter::Separate()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ > 0) {
        if (!first_[depth_ - 1])
            out_ += ',';
        first_[depth_ - 1] = false;
    }
}

void JsonWriter::Open(char bracket)
{
    Separate();
    if (depth_ == kMaxDepth)
        throw std::logic_error("JSON nested too deeply");
    out_ += bracket;
    // The slot may still hold false from an earlier container at this depth.
    first_[depth_++] = true;
}

void JsonWriter::Close(char bracket)
{
    --depth_;
    out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject()
{
    Open('{');
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    Open('[');
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    Close(']');
    return *this;
}

namespace {

// Bytes written as they are inside a JSON string: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7F; ++c)
        table[c] = c != '"' && c != '\\';
    return table;
}();

bool IsPlain(std::string_view text)
{
    // The cast keeps bytes from 0x80 up from indexing below zero where char is signed.
    for (char c : text)
        if (!kPlain[(unsigned char)c])
            return false;
    return true;
}

} // namespace

JsonWriter& JsonWriter::Key(std::string_view key)
{
    // String() must run before afterKey_ is set, or the comma due before the key would be lost.
    String(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    Separate();
    if (IsPlain(text)) {
        size_t at = out_.size();
        out_.resize(at + text.size() + 2);
        char* p = out_.data() + at;
        *p++ = '"';
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = '"';
    } else {
        // With the default handler dump() would throw on invalid UTF-8.
        out_ += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value)
{
    Separate();
    // The longest int64_t, -9223372036854775808, takes 20 characters, so the conversion fits and
    // ec needs no check.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    Separate();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Value(const nlohmann::json& node)
{
    Separate();
    out_ += node.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return *this;
}

} // namespace Devserver
