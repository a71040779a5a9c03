/*
 * Turns JSON text into a tree whose objects carry source lines, by running the nlohmann SAX parser
 * over an iterator that counts line breaks. The iterator copies and the Builder share one int
 * owned by Parse, so an event reads the line the parser has reached. The Builder keeps a stack of
 * open containers, attaches each value to the top one and writes the marks as extra members beside
 * the data. LineOf reads those marks back.
 */
#include "engine/data/JsonLines.h"

#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/ContentError.h"

namespace Engine::Data {

using nlohmann::json;

namespace {

// Reads characters one by one and counts the line breaks passed, so the reader's events know their line.
class CountingIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* p, int* line) : p_(p), line_(line) {}
    reference operator*() const { return *p_; }
    CountingIterator& operator++()
    {
        // The count rises on leaving a line break, not on reaching it, so the break itself still
        // belongs to the line it ends.
        if (*p_ == '\n')
            ++*line_;
        ++p_;
        return *this;
    }
    CountingIterator operator++(int)
    {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    // Only positions are compared; the shared counter plays no part in finding the end.
    bool operator==(const CountingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const CountingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_;
    int* line_;
};

// Recounts from the start of the text, because the live counter may already be past the line break
// where an error was found. For "{\nx" and byte 2 it passes one break and gives 2.
int LineAt(const std::string& text, std::size_t byte)
{
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

// Builds the tree with the line marks.
class Builder : public nlohmann::json_sax<json>
{
public:
    Builder(const std::string& text, const std::string& file, const int* line) : text_(text), file_(file), line_(line)
    {}
    json root;

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(v); }
    bool binary(binary_t& v) override { return Add(json::binary(v)); }
    bool start_object(std::size_t) override
    {
        // Place returns the node inside the tree, so the mark lands there and not on a copy.
        json* o = Place(json::object());
        (*o)["@@"] = *line_;
        // The pointer stays valid while the object is open: its parent gains no other member until
        // this one is popped.
        stack_.push_back(o);
        return true;
    }
    bool key(string_t& k) override
    {
        json& top = *stack_.back();
        // Refusing '@' here keeps data keys from colliding with the marks.
        if (JsonLines::IsLineKey(k))
            throw ContentError(file_, *line_, "", "", "", "a key may not begin with '@' (\"" + k + "\")");
        if (top.contains(k))
            throw ContentError(file_, *line_, "", "", "", "the key \"" + k + "\" appears twice");
        top["@" + k] = *line_;
        // Held until the value's event arrives, where Place uses it as the member name.
        key_ = k;
        return true;
    }
    bool end_object() override
    {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        // Arrays carry no mark, so LineOf gives 0 for one.
        stack_.push_back(Place(json::array()));
        return true;
    }
    bool end_array() override
    {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the part after the
        // column.
        auto column = what.find("column ");
        auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        // The position counts the characters read, the offending one included, hence the step back
        // by one.
        throw ContentError(file_, LineAt(text_, position > 0 ? position - 1 : 0), "", "", "",
                           "malformed JSON: " + reason);
    }

private:
    bool Add(json v)
    {
        Place(std::move(v));
        return true;
    }
    json* Place(json v)
    {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        // The top is an object here, so key() has already run and named the slot.
        json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }

    const std::string& text_;
    const std::string& file_;
    const int* line_;
    std::vector<json*> stack_;
    std::string key_;
};

} // namespace

json JsonLines::Parse(const std::string& text, const std::string& file)
{
    int line = 1;
    Builder builder(text, file, &line);
    CountingIterator first(text.data(), &line);
    CountingIterator last(text.data() + text.size(), &line);
    json::sax_parse(first, last, &builder);
    return std::move(builder.root);
}

int JsonLines::LineOf(const json& object)
{
    if (!object.is_object())
        return 0;
    auto it = object.find("@@");
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

int JsonLines::LineOf(const json& object, const std::string& key)
{
    if (!object.is_object())
        return 0;
    auto it = object.find("@" + key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : LineOf(object);
}

} // namespace Engine::Data
