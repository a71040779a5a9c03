#include "foundation/xml/XmlTokenizer.h"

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
    if (lastToken.Value) {
        spare = std::move(*lastToken.Value);
        lastToken.Value.reset();
    }
    hasToken = true;
}

void XmlTokenizer::SetToken(XmlTokenType type, std::size_t start, std::size_t end)
{
    lastToken.Type = type;
    // The text goes into the room of an earlier token's, not a new string.
    if (!lastToken.Value)
        lastToken.Value.emplace(std::move(spare));
    lastToken.Value->assign(buffer, start, end - start);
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

void XmlTokenizer::GetText()
{
    std::size_t start = cursor;
    while (At() != '<' && At() != EOF_)
        Advance();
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
    for (char c = At(); IsAlpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '_'; c = At())
        Advance();
    SetToken(XmlTokenType::Identifier, start, cursor);
}

void XmlTokenizer::GetString()
{
    Advance(); // the opening quote
    std::size_t start = cursor;
    while (At() != Quote && At() != EOF_)
        Advance();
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
    while (!IsEOF()) {
        char c = At();
        if (c == '-') {
            Advance();
            if (At() == '-') {
                Advance();
                if (At() == '>') {
                    Advance();
                    return;
                }
            }
        } else if (c == '?') {
            Advance();
            if (At() == '>') {
                Advance();
                return;
            }
        } else {
            Advance();
        }
    }
}

} // namespace Corvane::Xml
