#include "tasks/engine/language/TaskTokenizer.h"

#include <array>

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

// What each character is to the scanner: a blank (and how it moves the column) or a character of an identifier.
enum CharClass : unsigned char
{
    Other,
    Blank,   // space and carriage return: one column
    NewLine, // starts a line
    TabBlank,
    IdentifierChar, // letters, digits, '-', '.', '_'
};

constexpr std::array<CharClass, 256> kClasses = [] {
    std::array<CharClass, 256> table{};
    table[static_cast<unsigned char>(TaskTokenizer::Space)] = Blank;
    table[static_cast<unsigned char>(TaskTokenizer::Return)] = Blank;
    table[static_cast<unsigned char>(TaskTokenizer::LineEnding)] = NewLine;
    table[static_cast<unsigned char>(TaskTokenizer::Tab)] = TabBlank;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = IdentifierChar;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = IdentifierChar;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = IdentifierChar;
    for (char c : {'-', '.', '_'})
        table[static_cast<unsigned char>(c)] = IdentifierChar;
    return table;
}();

CharClass ClassOf(char c)
{
    return kClasses[static_cast<unsigned char>(c)];
}
} // namespace

TaskTokenizer::TaskTokenizer(std::string text, const std::string& filename)
{
    // The text's end is its size (a buffer reads NUL past it), so it is taken as it is, without a copy.
    buffers_.push_back(std::make_unique<TaskBuffer>(std::move(text), filename));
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
    // Kept until the next token is read: the last token's text may lie in it.
    while (buffers_.size() > 1 && buffers_.back()->IsEOF()) {
        retired_.push_back(std::move(buffers_.back()));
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
    for (;;) {
        // An included text that has ended is dropped and the blanks of the one below follow.
        if (buffers_.size() > 1 && buffers_.back()->IsEOF())
            PopFinished();
        // The whole run of blanks at once: a line ending starts a line, a tab is TabSize columns. The text
        // ends with a NUL (past its size too), which no blank is, so the scan needs no bounds check.
        TaskBuffer& b = *buffers_.back();
        if (b.IsEOF())
            return;
        const char* data = b.Buffer.data();
        const char* start = data + b.cursor;
        const char* p = start;
        std::int32_t line = b.line, col = b.col;
        for (;;) {
            if (*p == Space) {
                // Indents: a run of spaces.
                const char* q = p + 1;
                while (*q == Space)
                    ++q;
                col += static_cast<std::int32_t>(q - p);
                p = q;
                continue;
            }
            const CharClass k = ClassOf(*p);
            if (k == Blank) {
                ++col;
            } else if (k == NewLine) {
                ++line;
                col = 1;
            } else if (k == TabBlank) {
                col += TabSize;
            } else {
                break;
            }
            ++p;
        }
        if (p == start)
            return;
        b.cursor = static_cast<std::int32_t>(p - data);
        b.line = line;
        b.col = col;
        if (*p != EOFChar)
            return;
    }
}

void TaskTokenizer::Fail(int line, int col, const std::string& fileName, const std::string& reason) const
{
    throw TaskParseException(line, col, fileName, reason);
}

const TaskToken& TaskTokenizer::GetNext()
{
    if (!retired_.empty())
        retired_.clear();
    for (;;) {
        SkipDummyChars();
        const TaskBuffer& b = Buffer();
        lastTokenLine_ = b.line;
        lastTokenCol_ = b.col;
        // Shared with the buffer: taken again only when the text changes.
        if (lastTokenChain_ != b.Chain)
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
    // The text ends with a NUL, which is no identifier character.
    const TaskBuffer& b = Buffer();
    const char* start = b.Buffer.data() + b.cursor;
    const char* end = start + 1;
    while (ClassOf(*end) == IdentifierChar)
        ++end;
    const auto n = static_cast<std::size_t>(end - start);
    lastToken_.Set(TaskTokenType::Identifier, std::string_view(start, n));
    SkipRun(n);
}

void TaskTokenizer::GetNumber()
{
    // The sign or first digit, then digits with at most one point: one run of the current text.
    const TaskBuffer& b = Buffer();
    const std::string& text = b.Buffer;
    const std::size_t start = static_cast<std::size_t>(b.cursor);
    std::size_t end = start + 1;
    bool point = false;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '.' && !point) {
            point = true;
        } else if (!IsDigit(c)) {
            break;
        }
    }
    lastToken_.Set(TaskTokenType::Number, std::string_view(text).substr(start, end - start));
    SkipRun(end - start);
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
    TaskTokenType type = TaskTokenType::Error;
    switch (c) {
    case '{':
        type = TaskTokenType::OpenBrace;
        break;
    case '}':
        type = TaskTokenType::CloseBrace;
        break;
    case '(':
        type = TaskTokenType::OpenParentheses;
        break;
    case ')':
        type = TaskTokenType::CloseParentheses;
        break;
    case ';':
        type = TaskTokenType::Semicolon;
        break;
    case ':':
        type = TaskTokenType::Colon;
        break;
    case ',':
        type = TaskTokenType::Comma;
        break;
    case '=':
        type = TaskTokenType::Assign;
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
        break;
    case '*':
        if (next == '/') {
            NextChar();
            NextChar();
            lastToken_ = TaskToken::CloseComment;
            return true;
        }
        break;
    default:
        break;
    }
    lastToken_.Set(type, {});
    // One character that is no line ending: a column on.
    SkipRun(1);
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
    // To the end of the line, the line ending included, or to the end of the text.
    TaskBuffer& b = Buffer();
    const std::string& text = b.Buffer;
    const std::size_t start = static_cast<std::size_t>(b.cursor);
    std::size_t end = start;
    while (end < text.size() && text[end] != LineEnding && text[end] != EOFChar)
        ++end;
    // Looked at before the run is skipped: skipping to the end of an included text drops its buffer.
    const bool lineEnds = end < text.size() && text[end] == LineEnding;
    SkipRun(end - start);
    if (lineEnds)
        NextChar();
}

} // namespace Corvane::Tasks::Settings::Parsers
