#include "foundation/xml/XmlTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Corvane::Xml {

const char* XmlTokenTypeName(XmlTokenType type)
{
    switch (type) {
    case XmlTokenType::OpenTag:
        return "OpenTag";
    case XmlTokenType::OpenCloseTag:
        return "OpenCloseTag";
    case XmlTokenType::CloseTag:
        return "CloseTag";
    case XmlTokenType::CloseEntity:
        return "CloseEntity";
    case XmlTokenType::OpenComment:
        return "OpenComment";
    case XmlTokenType::CloseComment:
        return "CloseComment";
    case XmlTokenType::String:
        return "String";
    case XmlTokenType::Identifier:
        return "Identifier";
    case XmlTokenType::Assign:
        return "Assign";
    case XmlTokenType::Text:
        return "Text";
    case XmlTokenType::EOF_:
        return "EOF";
    case XmlTokenType::Error:
        return "Error";
    }
    return "Error";
}

namespace {

// Characters that go on an identifier after its first letter.
constexpr std::array<bool, 256> IdentifierChars = [] {
    std::array<bool, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    for (char c : {'-', '.', ':', '_'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The first of stop or NUL from offset on; the end mark guarantees a NUL.
std::size_t FindStop(const std::string& text, std::size_t offset, char stop)
{
    // Most runs are short (the blanks between tags, a name): looked at directly before the library search.
    const char* data = text.data();
    for (std::size_t i = offset, end = std::min(text.size(), offset + 16); i < end; ++i)
        if (data[i] == stop || data[i] == 0)
            return i;
    const char* begin = data + offset;
    const std::size_t rest = text.size() - offset;
    const void* hit = std::memchr(begin, stop, rest);
    const std::size_t length = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - begin) : rest;
    const void* nul = std::memchr(begin, 0, length);
    return offset + (nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : length);
}

} // namespace

XmlTokenizer::XmlTokenizer(std::string_view text)
{
    buffer.reserve(text.size() + 12);
    buffer.append(text);
    buffer.push_back(EOF_);
    buffer.append("END_OF_FILE");
}

XmlTokenizer::Position XmlTokenizer::PositionOf(std::size_t offset) const
{
    if (offset < known.offset)
        known = Position{};
    for (std::size_t i = known.offset; i < offset; ++i) {
        char c = buffer[i];
        if (c == LineEnding) {
            ++known.line;
            known.col = 1;
        } else if (c == Tab) {
            known.col += TabSize;
        } else {
            ++known.col;
        }
    }
    known.offset = offset;
    return known;
}

void XmlTokenizer::RecordPosition()
{
    lastTokenStart = cursor;
}

void XmlTokenizer::SetToken(XmlTokenType type)
{
    lastToken.Type = type;
    lastToken.Value.reset();
    hasToken = true;
}

void XmlTokenizer::SetToken(XmlTokenType type, std::size_t start, std::size_t end)
{
    lastToken.Type = type;
    lastToken.Value = std::string_view(buffer).substr(start, end - start);
    hasToken = true;
}

const XmlToken& XmlTokenizer::GetNext()
{
    if (wasCloseTag) {
        wasCloseTag = false;
        RecordPosition();
        GetText();
        return lastToken;
    }
    // Comments are skipped in a loop, so a long run of them cannot exhaust the stack.
    for (;;) {
        SkipDummyChars();
        RecordPosition();
        if (IsEOF()) {
            SetToken(XmlTokenType::EOF_);
        } else if (IsAlpha(At())) {
            GetIdentifier();
        } else if (IsString()) {
            GetString();
        } else {
            XmlTokenType op = GetOperator();
            if (op == XmlTokenType::OpenComment) {
                SkipComment();
                continue;
            }
            SetToken(op);
        }
        return lastToken;
    }
}

bool XmlTokenizer::GetAssignedString()
{
    auto blank = [](char c) { return c == Tab || c == LineEnding || c == Return || c == Space; };
    std::size_t i = cursor;
    while (blank(buffer[i]))
        ++i;
    if (buffer[i] != '=')
        return false;
    ++i;
    while (blank(buffer[i]))
        ++i;
    if (buffer[i] != Quote)
        return false;
    const std::size_t start = i + 1;
    const std::size_t end = FindStop(buffer, start, Quote);
    if (buffer[end] != Quote)
        return false;
    lastTokenStart = i;
    cursor = end + 1;
    SetToken(XmlTokenType::String, start, end);
    return true;
}

std::optional<std::string_view> XmlTokenizer::GetClosingName()
{
    auto blank = [](char c) { return c == Tab || c == LineEnding || c == Return || c == Space; };
    std::size_t i = cursor;
    while (blank(buffer[i]))
        ++i;
    if (!IsAlpha(buffer[i]))
        return std::nullopt;
    const std::size_t start = i;
    while (IdentifierChars[static_cast<unsigned char>(buffer[i])])
        ++i;
    const std::size_t end = i;
    while (blank(buffer[i]))
        ++i;
    if (buffer[i] != '>')
        return std::nullopt;
    lastTokenStart = i;
    cursor = i + 1;
    wasCloseTag = true;
    SetToken(XmlTokenType::CloseTag);
    return std::string_view(buffer).substr(start, end - start);
}

void XmlTokenizer::GetText()
{
    std::size_t start = cursor;
    cursor = FindStop(buffer, cursor, '<');
    SetToken(XmlTokenType::Text, start, cursor);
}

void XmlTokenizer::SkipDummyChars()
{
    for (char c = At(); c == Tab || c == LineEnding || c == Return || c == Space; c = At())
        Advance();
}

bool XmlTokenizer::IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void XmlTokenizer::GetIdentifier()
{
    std::size_t start = cursor;
    while (IdentifierChars[static_cast<unsigned char>(At())])
        Advance();
    SetToken(XmlTokenType::Identifier, start, cursor);
}

void XmlTokenizer::GetString()
{
    Advance(); // the opening quote
    std::size_t start = cursor;
    cursor = FindStop(buffer, cursor, Quote);
    if (IsEOF()) {
        SetToken(XmlTokenType::EOF_);
        return;
    }
    std::size_t end = cursor;
    Advance(); // the closing quote
    SetToken(XmlTokenType::String, start, end);
}

XmlTokenType XmlTokenizer::GetOperator()
{
    char c = At();
    switch (c) {
    case '<':
        if (At(1) == '!') {
            if (At(2) == '-' && At(3) == '-') {
                // Leaves the cursor on the opener's second dash.
                Advance();
                Advance();
                Advance();
                return XmlTokenType::OpenComment;
            }
            Advance();
            Advance();
            return XmlTokenType::Error;
        }
        if (At(1) == '/') {
            Advance();
            Advance();
            return XmlTokenType::OpenCloseTag;
        }
        if (At(1) == '?') {
            Advance();
            Advance();
            return XmlTokenType::OpenComment;
        }
        Advance();
        return XmlTokenType::OpenTag;
    case '/':
        Advance();
        if (At() == '>') {
            Advance();
            wasCloseTag = true;
            return XmlTokenType::CloseEntity;
        }
        return XmlTokenType::Error;
    case '>':
        Advance();
        wasCloseTag = true;
        return XmlTokenType::CloseTag;
    case '-':
        Advance();
        if (At() == '-' && At(1) == '>') {
            Advance();
            Advance();
            return XmlTokenType::CloseComment;
        }
        return XmlTokenType::Error;
    case '?':
        Advance();
        if (At() == '>') {
            Advance();
            return XmlTokenType::CloseComment;
        }
        return XmlTokenType::Error;
    case '=':
        Advance();
        return XmlTokenType::Assign;
    default:
        Advance();
        return XmlTokenType::Error;
    }
}

void XmlTokenizer::SkipComment()
{
    // Up to the next character that may end it; the end mark stops the search at the end of the text.
    const char* data = buffer.data();
    while (!IsEOF()) {
        char c = At();
        if (c != '-' && c != '?') {
            std::size_t next = cursor + 1;
            while (data[next] != '-' && data[next] != '?' && data[next] != EOF_)
                ++next;
            cursor = next;
            continue;
        }
        if (c == '-') {
            Advance();
            if (At() == '-') {
                Advance();
                if (At() == '>') {
                    Advance();
                    return;
                }
            }
        } else {
            Advance();
            if (At() == '>') {
                Advance();
                return;
            }
        }
    }
}

} // namespace Corvane::Xml
