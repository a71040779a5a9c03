#include "tasks/engine/language/TaskTokenizer.h"

#include <array>
#include <limits>

#include "tasks/engine/language/TaskParseException.h"

namespace Corvane::Tasks::Settings::Parsers {

namespace {

// What a character is to the scanner: between tokens (a blank and how it moves the column), inside an
// identifier, and what token it starts.
enum CharClass : unsigned char
{
    Other,
    Blank,   // space and carriage return: one column
    NewLine, // starts a line
    TabBlank,
    IdentifierChar, // letters, digits, '-', '.', '_'
};

// The three that GetNext reads itself come first.
enum class Start : unsigned char
{
    Letter,
    Number, // a digit or a sign
    Single, // a one-character operator
    End,    // NUL: the end of the text
    Blank,
    Quote,
    Slash,
    Star,
    Error,
};

struct CharInfo
{
    CharClass cls = Other;
    Start start = Start::Error;
    TaskTokenType single = TaskTokenType::Error;
};

constexpr std::array<CharInfo, 256> kChars = [] {
    std::array<CharInfo, 256> table{};
    auto at = [&](char c) -> CharInfo& { return table[static_cast<unsigned char>(c)]; };
    at(TaskTokenizer::EOFChar).start = Start::End;
    at(TaskTokenizer::Space) = {Blank, Start::Blank};
    at(TaskTokenizer::Return) = {Blank, Start::Blank};
    at(TaskTokenizer::LineEnding) = {NewLine, Start::Blank};
    at(TaskTokenizer::Tab) = {TabBlank, Start::Blank};
    for (char c = 'A'; c <= 'Z'; ++c)
        at(c) = {IdentifierChar, Start::Letter};
    for (char c = 'a'; c <= 'z'; ++c)
        at(c) = {IdentifierChar, Start::Letter};
    for (char c = '0'; c <= '9'; ++c)
        at(c) = {IdentifierChar, Start::Number};
    at('-') = {IdentifierChar, Start::Number};
    at('.').cls = IdentifierChar;
    at('_').cls = IdentifierChar;
    at('+').start = Start::Number;
    at(TaskTokenizer::Quote).start = Start::Quote;
    at('/').start = Start::Slash;
    at('*').start = Start::Star;
    const std::pair<char, TaskTokenType> singles[] = {
        {'{', TaskTokenType::OpenBrace},       {'}', TaskTokenType::CloseBrace},
        {'(', TaskTokenType::OpenParentheses}, {')', TaskTokenType::CloseParentheses},
        {';', TaskTokenType::Semicolon},       {':', TaskTokenType::Colon},
        {',', TaskTokenType::Comma},           {'=', TaskTokenType::Assign},
    };
    for (const auto& [c, type] : singles) {
        at(c).start = Start::Single;
        at(c).single = type;
    }
    return table;
}();

const CharInfo& InfoOf(char c)
{
    return kChars[static_cast<unsigned char>(c)];
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

TaskTokenizer::TaskTokenizer(std::string text, const std::string& filename)
{
    CheckSize(text, filename);
    // The text's end is its size (a buffer reads NUL past it), so it is taken as it is, without a copy.
    buffers_.push_back(std::make_unique<TaskBuffer>(std::move(text), filename));
    buffers_.back()->Chain = std::make_shared<const std::vector<std::string>>(1, filename);
    lastTokenChain_ = buffers_.back()->Chain;
    TakeTop();
    chainTaken_ = true;
}

void TaskTokenizer::Append(const std::string& buffer, const std::string& fileName)
{
    CheckSize(buffer, fileName);
    auto chain = std::make_shared<std::vector<std::string>>(*lastTokenChain_);
    chain->push_back(fileName);
    StorePlace();
    buffers_.push_back(std::make_unique<TaskBuffer>(buffer, fileName));
    buffers_.back()->Chain = std::move(chain);
    TakeTop();
}

void TaskTokenizer::TakeTop()
{
    current_ = buffers_.back().get();
    pos_ = current_->Buffer.data() + current_->cursor;
    line_ = current_->line;
    col_ = current_->col;
    chainTaken_ = false;
}

void TaskTokenizer::CheckSize(const std::string& text, const std::string& fileName)
{
    // Places in a text are 32-bit.
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw TaskParseException(1, 1, fileName, "text too large");
    }
}

void TaskTokenizer::Fail(int line, int col, const std::string& fileName, const std::string& reason) const
{
    throw TaskParseException(line, col, fileName, reason);
}

// The scan works on a copy of the current buffer's place (pointer, line, column) and writes it back once per
// token. A text ends with a NUL (std::string keeps one past its size, and a NUL inside it ends it too), which
// no scan goes past, so no step needs a bounds check. Identifiers, numbers and one-character operators are
// read here; everything else (strings, comments, the end of a text) by GetOther.
void TaskTokenizer::StartToken(const char*& p, std::int32_t& line, std::int32_t& col) const
{
    line = line_;
    col = col_;
    p = SkipDummyChars(pos_, line, col);
}

void TaskTokenizer::StorePlace() const
{
    current_->cursor = static_cast<std::int32_t>(pos_ - current_->Buffer.data());
    current_->line = line_;
    current_->col = col_;
}

const TaskToken& TaskTokenizer::GetNext()
{
    const char* p = nullptr;
    std::int32_t line = 0;
    std::int32_t col = 0;
    StartToken(p, line, col);
    const CharInfo& info = InfoOf(*p);
    // The text's include chain is taken again (by GetOther) only when the text changes.
    const bool shortPath = info.start <= Start::Single && chainTaken_;
    if (shortPath) {
        lastTokenLine_ = line;
        lastTokenCol_ = col;
        if (info.start == Start::Letter) {
            p = GetIdentifier(p, col);
        } else if (info.start == Start::Number) {
            p = GetNumber(p, col);
        } else {
            lastToken_.Set(info.single, {});
            ++p;
            ++col;
        }
    }
    Keep(p, line, col);
    return shortPath ? lastToken_ : GetOther();
}

const TaskToken& TaskTokenizer::GetOther()
{
    // Included texts that ended before the last token was read are no longer needed; the short path leaves
    // them to here.
    if (!retired_.empty())
        retired_.clear();
    for (;;) {
        const char* p = nullptr;
        std::int32_t line = 0;
        std::int32_t col = 0;
        StartToken(p, line, col);
        const CharInfo& info = InfoOf(*p);
        if (info.start == Start::End && buffers_.size() > 1) {
            // An included text has ended: reading goes on in the one below, after its include. The buffer is
            // kept until the next token: the last token's text may lie in it.
            Keep(p, line, col);
            StorePlace();
            retired_.push_back(std::move(buffers_.back()));
            buffers_.pop_back();
            TakeTop();
            continue;
        }
        lastTokenLine_ = line;
        lastTokenCol_ = col;
        if (lastTokenChain_ != current_->Chain)
            lastTokenChain_ = current_->Chain;
        chainTaken_ = true;
        bool token = true;
        switch (info.start) {
        case Start::End:
            lastToken_.Set(TaskTokenType::EndOfFile, {});
            break;
        case Start::Letter:
            p = GetIdentifier(p, col);
            break;
        case Start::Number:
            p = GetNumber(p, col);
            break;
        case Start::Quote:
            p = GetString(p, line, col);
            break;
        case Start::Single:
            lastToken_.Set(info.single, {});
            ++p;
            ++col;
            break;
        case Start::Slash:
            if (p[1] == '*') {
                p = SkipComment(p, line, col);
                token = false;
            } else if (p[1] == '/') {
                p = SkipOneLineComment(p, line, col);
                token = false;
            } else {
                lastToken_.Set(TaskTokenType::Error, {});
                ++p;
                ++col;
            }
            break;
        case Start::Star:
            if (p[1] == '/') {
                lastToken_ = TaskToken::CloseComment;
                p += 2;
                col += 2;
            } else {
                lastToken_.Set(TaskTokenType::Error, {});
                ++p;
                ++col;
            }
            break;
        case Start::Blank:
        case Start::Error:
            lastToken_.Set(TaskTokenType::Error, {});
            ++p;
            ++col;
            break;
        }
        Keep(p, line, col);
        if (token)
            return lastToken_;
        // A comment was skipped: read on.
    }
}

const char* TaskTokenizer::SkipDummyChars(const char* p, std::int32_t& line, std::int32_t& col)
{
    // A line ending starts a line, a tab is TabSize columns, a space or a carriage return one. Every character
    // above a space ends the blanks at once.
    for (;;) {
        if (*p == Space) {
            // Indents: a run of spaces.
            const char* q = p + 1;
            while (*q == Space)
                ++q;
            col += static_cast<std::int32_t>(q - p);
            p = q;
        }
        const char c = *p;
        if (static_cast<unsigned char>(c) > static_cast<unsigned char>(Space)) {
            return p;
        }
        if (c == LineEnding) {
            ++line;
            col = 1;
        } else if (c == Tab) {
            col += TabSize;
        } else if (c == Return) {
            ++col;
        } else {
            return p;
        }
        ++p;
    }
}

const char* TaskTokenizer::GetIdentifier(const char* p, std::int32_t& col)
{
    // The first letter, then letters, digits, '-', '.' and '_'; it ends with its text.
    const char* end = p + 1;
    while (InfoOf(*end).cls == IdentifierChar)
        ++end;
    const auto n = static_cast<std::size_t>(end - p);
    lastToken_.Set(TaskTokenType::Identifier, std::string_view(p, n));
    col += static_cast<std::int32_t>(n);
    return end;
}

const char* TaskTokenizer::GetNumber(const char* p, std::int32_t& col)
{
    // The sign or first digit, then digits with at most one point.
    const char* end = p + 1;
    bool point = false;
    for (;; ++end) {
        const char c = *end;
        if (c == '.' && !point) {
            point = true;
        } else if (!IsDigit(c)) {
            break;
        }
    }
    const auto n = static_cast<std::size_t>(end - p);
    lastToken_.Set(TaskTokenType::Number, std::string_view(p, n));
    col += static_cast<std::int32_t>(n);
    return end;
}

const char* TaskTokenizer::GetString(const char* p, std::int32_t& line, std::int32_t& col)
{
    // Up to the closing quote within the string's own text; line endings are allowed. Both quotes count a column.
    const char* start = p + 1;
    const char* end = start;
    ++col;
    for (; *end != Quote; ++end) {
        if (*end == EOFChar) {
            Fail(lastTokenLine_, lastTokenCol_, LastTokenFileName(), "unterminated string");
        }
        if (*end == LineEnding) {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    lastToken_.Set(TaskTokenType::String, std::string_view(start, static_cast<std::size_t>(end - start)));
    ++col;
    return end + 1;
}

const char* TaskTokenizer::SkipComment(const char* p, std::int32_t& line, std::int32_t& col)
{
    // "/*" to the next "*/"; an unterminated comment is an error, also at the end of an included text.
    p += 2;
    col += 2;
    for (;;) {
        const char c = *p;
        if (c == EOFChar) {
            Fail(lastTokenLine_, lastTokenCol_, LastTokenFileName(), "unterminated comment");
        }
        if (c == '*' && p[1] == '/') {
            col += 2;
            return p + 2;
        }
        if (c == LineEnding) {
            ++line;
            col = 1;
        } else {
            ++col;
        }
        ++p;
    }
}

const char* TaskTokenizer::SkipOneLineComment(const char* p, std::int32_t& line, std::int32_t& col)
{
    // To the end of the line, the line ending included, or to the end of the text.
    const char* end = p;
    while (*end != LineEnding && *end != EOFChar)
        ++end;
    col += static_cast<std::int32_t>(end - p);
    if (*end == LineEnding) {
        ++line;
        col = 1;
        ++end;
    }
    return end;
}

} // namespace Corvane::Tasks::Settings::Parsers
