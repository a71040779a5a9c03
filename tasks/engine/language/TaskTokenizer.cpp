#include "tasks/engine/language/TaskTokenizer.h"

#include "tasks/engine/language/TaskParseException.h"

namespace Corvane::Tasks::Settings::Parsers {

namespace {
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentifierChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '.' || c == '_';
}
} // namespace

TaskTokenizer::TaskTokenizer(std::string text, const std::string& filename)
{
    std::string buffer = std::move(text);
    buffer.push_back(EOFChar);
    buffer += "END_OF_FILE";
    buffers_.push_back(std::make_unique<TaskBuffer>(std::move(buffer), filename));
    buffers_.back()->Chain = std::make_shared<const std::vector<std::string>>(1, filename);
    lastTokenChain_ = buffers_.back()->Chain;
}

void TaskTokenizer::Append(const std::string& buffer, const std::string& fileName)
{
    auto chain = std::make_shared<std::vector<std::string>>(*lastTokenChain_);
    chain->push_back(fileName);
    buffers_.push_back(std::make_unique<TaskBuffer>(buffer, fileName));
    buffers_.back()->Chain = std::move(chain);
}

void TaskTokenizer::PopFinished()
{
    while (buffers_.size() > 1 && buffers_.back()->IsEOF()) {
        buffers_.pop_back();
    }
}

bool TaskTokenizer::NextChar(int columns)
{
    TaskBuffer& b = Buffer();
    if (b.IsEOF()) {
        PopFinished();
        return true;
    }
    if (b.GetChar() == LineEnding) {
        ++b.line;
        b.col = 1;
    } else {
        b.col += columns;
    }
    ++b.cursor;
    if (b.IsEOF()) {
        PopFinished();
        return true;
    }
    return false;
}

void TaskTokenizer::SkipRun(std::size_t n)
{
    TaskBuffer& b = Buffer();
    b.cursor += static_cast<std::int32_t>(n);
    b.col += static_cast<std::int32_t>(n);
    if (b.IsEOF())
        PopFinished();
}

void TaskTokenizer::SkipDummyChars()
{
    PopFinished();
    while (!IsEOF()) {
        // The whole run of blanks at once: a line ending starts a line, a tab is TabSize columns.
        TaskBuffer& b = Buffer();
        const std::string& text = b.Buffer;
        const std::size_t start = static_cast<std::size_t>(b.cursor);
        std::size_t end = start;
        std::int32_t line = b.line, col = b.col;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (c == Space || c == Return) {
                ++col;
            } else if (c == LineEnding) {
                ++line;
                col = 1;
            } else if (c == Tab) {
                col += TabSize;
            } else {
                break;
            }
        }
        if (end == start)
            break;
        b.cursor = static_cast<std::int32_t>(end);
        b.line = line;
        b.col = col;
        // An included text that ends here is dropped and the blanks of the one below follow.
        if (b.IsEOF())
            PopFinished();
    }
}

void TaskTokenizer::Fail(int line, int col, const std::string& fileName, const std::string& reason) const
{
    throw TaskParseException(line, col, fileName, reason);
}

const TaskToken& TaskTokenizer::GetNext()
{
    for (;;) {
        SkipDummyChars();
        const TaskBuffer& b = Buffer();
        lastTokenLine_ = b.line;
        lastTokenCol_ = b.col;
        lastTokenChain_ = b.Chain;
        if (IsEOF()) {
            lastToken_.Set(TaskTokenType::EndOfFile, {});
            return lastToken_;
        }
        char c = GetChar();
        if (IsLetter(c)) {
            GetIdentifier();
            return lastToken_;
        }
        if (IsDigit(c) || c == '+' || c == '-') {
            GetNumber();
            return lastToken_;
        }
        if (c == Quote) {
            GetString();
            return lastToken_;
        }
        if (GetOperator()) {
            return lastToken_;
        }
        // A comment was skipped: read on.
    }
}

void TaskTokenizer::GetIdentifier()
{
    // An identifier ends with its buffer, so it is one run of the current text.
    const TaskBuffer& b = Buffer();
    const std::string& text = b.Buffer;
    std::size_t start = static_cast<std::size_t>(b.cursor), end = start;
    while (end < text.size() && IsIdentifierChar(text[end]))
        ++end;
    lastToken_.Set(TaskTokenType::Identifier, std::string_view(text).substr(start, end - start));
    SkipRun(end - start);
}

void TaskTokenizer::GetNumber()
{
    std::string text(1, GetChar());
    bool ended = NextChar();
    bool point = false;
    while (!ended) {
        char c = GetChar();
        if (IsDigit(c)) {
            text.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
            text.push_back(c);
        } else {
            break;
        }
        ended = NextChar();
    }
    lastToken_ = TaskToken(TaskTokenType::Number, std::move(text));
}

void TaskTokenizer::GetString()
{
    // The opening quote.
    if (NextChar()) {
        Fail(lastTokenLine_, lastTokenCol_, LastTokenFileName(), "unterminated string");
    }
    // A string ends within its own text: one run up to the closing quote.
    TaskBuffer& b = Buffer();
    const std::string& text = b.Buffer;
    std::size_t start = static_cast<std::size_t>(b.cursor), end = start;
    while (end < text.size() && text[end] != Quote && text[end] != EOFChar)
        ++end;
    if (end >= text.size() || text[end] != Quote) {
        Fail(lastTokenLine_, lastTokenCol_, LastTokenFileName(), "unterminated string");
    }
    for (std::size_t i = start; i < end; ++i) {
        if (text[i] == LineEnding) {
            ++b.line;
            b.col = 1;
        } else {
            ++b.col;
        }
    }
    b.cursor = static_cast<std::int32_t>(end);
    // Taken before the closing quote, which may end an included text and so drop its buffer.
    lastToken_.Set(TaskTokenType::String, std::string_view(text).substr(start, end - start));
    // The closing quote.
    NextChar();
}

bool TaskTokenizer::GetOperator()
{
    const TaskBuffer& b = Buffer();
    char c = b.GetChar();
    char next = b.PeekChar();
    switch (c) {
    case '{':
        lastToken_ = TaskToken::OpenBrace;
        break;
    case '}':
        lastToken_ = TaskToken::CloseBrace;
        break;
    case '(':
        lastToken_ = TaskToken::OpenParentheses;
        break;
    case ')':
        lastToken_ = TaskToken::CloseParentheses;
        break;
    case ';':
        lastToken_ = TaskToken::Semicolon;
        break;
    case ':':
        lastToken_ = TaskToken::Colon;
        break;
    case ',':
        lastToken_ = TaskToken::Comma;
        break;
    case '=':
        lastToken_ = TaskToken::Assign;
        break;
    case '/':
        if (next == '*') {
            SkipComment();
            return false;
        }
        if (next == '/') {
            SkipOneLineComment();
            return false;
        }
        lastToken_ = TaskToken::Error;
        break;
    case '*':
        if (next == '/') {
            NextChar();
            NextChar();
            lastToken_ = TaskToken::CloseComment;
            return true;
        }
        lastToken_ = TaskToken::Error;
        break;
    default:
        lastToken_ = TaskToken::Error;
        break;
    }
    NextChar();
    return true;
}

void TaskTokenizer::SkipComment()
{
    // "/*" at the cursor; an unterminated comment is an error, also at the end of an included text.
    const int line = lastTokenLine_;
    const int col = lastTokenCol_;
    const std::string file = LastTokenFileName();
    NextChar();
    if (NextChar()) {
        Fail(line, col, file, "unterminated comment");
    }
    for (;;) {
        const TaskBuffer& b = Buffer();
        if (b.GetChar() == '*' && b.PeekChar() == '/') {
            NextChar();
            NextChar();
            return;
        }
        if (NextChar()) {
            Fail(line, col, file, "unterminated comment");
        }
    }
}

void TaskTokenizer::SkipOneLineComment()
{
    for (;;) {
        char c = GetChar();
        if (NextChar() || c == LineEnding) {
            return;
        }
    }
}

} // namespace Corvane::Tasks::Settings::Parsers
