#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tasks/engine/language/TaskBuffer.h"
#include "tasks/engine/language/TaskToken.h"

namespace Corvane::Tasks::Settings::Parsers {

// Splits task-definition texts into tokens over a stack of buffers, one per text being read.
class TaskTokenizer
{
public:
    static constexpr char LineEnding = 10;
    static constexpr char Return = 13;
    static constexpr char Tab = 9;
    static constexpr char Space = 32;
    static constexpr char EOFChar = 0;
    static constexpr char Quote = 34;
    static constexpr int TabSize = 4;

    // Takes the text over.
    TaskTokenizer(std::string text, const std::string& filename);

    // Reads the next token and remembers it with its start position; the last token's text holds until then.
    const TaskToken& GetNext();
    // Pushes a text that is read next, in place of what follows.
    void Append(const std::string& buffer, const std::string& fileName);

    const TaskToken& LastToken() const { return lastToken_; }
    int LastTokenLine() const { return lastTokenLine_; }
    int LastTokenCol() const { return lastTokenCol_; }
    // The last name of the include chain is that of the text itself.
    const std::string& LastTokenFileName() const { return lastTokenChain_->back(); }
    // The include chain of the text the last token came from.
    const std::vector<std::string>& LastTokenIncludeChain() const { return *lastTokenChain_; }
    // The same chain, shared: holding it keeps the file name without copying it.
    const std::shared_ptr<const std::vector<std::string>>& LastTokenChain() const { return lastTokenChain_; }

    // The current buffer (top of the stack) and the whole stack, bottom first.
    TaskBuffer& Buffer()
    {
        StorePlace();
        return *buffers_.back();
    }
    const std::vector<std::unique_ptr<TaskBuffer>>& Buffers() const
    {
        StorePlace();
        return buffers_;
    }

    // A text ends with a NUL, where its place stops.
    char GetChar() const { return *pos_; }
    bool IsEOF() const { return *pos_ == EOFChar; }

private:
    // The place of the next token in the current text (the blanks before it skipped) and the line and column
    // there; Keep stores a place once the token is read.
    void StartToken(const char*& p, std::int32_t& line, std::int32_t& col) const;
    void Keep(const char* p, std::int32_t line, std::int32_t col)
    {
        pos_ = p;
        line_ = line;
        col_ = col;
    }
    // The current place written back to its text, which keeps it while another text is read.
    void StorePlace() const;
    // Reading goes on in the text on top of the stack, from its place.
    void TakeTop();
    // The tokens GetNext leaves: strings, comments, the end of a text, and errors. Never inlined: GetNext then
    // saves no registers on its short path.
    [[gnu::noinline]] const TaskToken& GetOther();
    // The scanning steps: each takes the place in the current text and the line and column there, and
    // returns the place after what it read (a token's text, blanks or a comment).
    static const char* SkipDummyChars(const char* p, std::int32_t& line, std::int32_t& col);
    const char* GetIdentifier(const char* p, std::int32_t& col);
    const char* GetNumber(const char* p, std::int32_t& col);
    const char* GetString(const char* p, std::int32_t& line, std::int32_t& col);
    const char* SkipComment(const char* p, std::int32_t& line, std::int32_t& col);
    static const char* SkipOneLineComment(const char* p, std::int32_t& line, std::int32_t& col);
    // A text too long for its places to be counted fails at once.
    static void CheckSize(const std::string& text, const std::string& fileName);
    [[noreturn]] void Fail(int line, int col, const std::string& fileName, const std::string& reason) const;

    std::vector<std::unique_ptr<TaskBuffer>> buffers_;
    // Included texts that have ended, kept at least until the next token is read: the last token's text may
    // point into them.
    std::vector<std::unique_ptr<TaskBuffer>> retired_;
    TaskToken lastToken_;
    int lastTokenLine_ = 1;
    int lastTokenCol_ = 1;
    std::shared_ptr<const std::vector<std::string>> lastTokenChain_;
    // The current text and its place, kept here (and in the text only when asked for or when another text is
    // read) so that a token starts without looking the text up.
    TaskBuffer* current_ = nullptr;
    const char* pos_ = nullptr;
    std::int32_t line_ = 1;
    std::int32_t col_ = 1;
    // The last token's chain is the current text's.
    bool chainTaken_ = false;
};

} // namespace Corvane::Tasks::Settings::Parsers
