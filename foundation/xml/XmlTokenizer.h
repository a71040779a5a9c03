#pragma once
// Splits XML text into tokens and tracks line and column for messages.
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::Xml {

enum class XmlTokenType : int
{
    OpenTag = 0,      // "<"
    OpenCloseTag = 1, // "</"
    CloseTag = 2,     // ">"
    CloseEntity = 3,  // "/>"
    OpenComment = 4,  // "<!--" or "<?"
    CloseComment = 5, // "-->" or "?>"
    String = 6,       // a double-quoted value
    Identifier = 7,   // a name
    Assign = 8,       // "="
    Text = 9,         // character data
    EOF_ = 10,        // end of input
    Error = 11,       // anything not recognised
};

// The kind's name as shown in messages ("Identifier", "EOF", ...).
const char* XmlTokenTypeName(XmlTokenType type);

struct XmlToken
{
    XmlTokenType Type = XmlTokenType::Error;
    // The characters of an Identifier or Text, the content of a String; absent otherwise. A view into the
    // tokenizer's own copy of the text, valid as long as the tokenizer.
    std::optional<std::string_view> Value;
};

class XmlTokenizer
{
public:
    static constexpr char LineEnding = 10;
    static constexpr char Return = 13;
    static constexpr char Tab = 9;
    static constexpr char Space = 32;
    static constexpr char EOF_ = 0;
    static constexpr char Quote = 34;
    static constexpr int TabSize = 4;

    explicit XmlTokenizer(std::string_view text);

    // Reads the next token; it stays readable as LastToken() until the next call.
    const XmlToken& GetNext();

    // After a name: reads "=" and a double-quoted value as the next two reads would, leaving the value as the
    // last token; false, with nothing read, when they do not follow in the usual way.
    bool GetAssignedString();

    // Where the next read would give a name: reads it, "=" and a double-quoted value as the next three reads
    // would, leaving the value as the last token; false, with nothing read, when they do not follow in the usual
    // way.
    bool GetAttribute(std::string_view& name, std::string_view& value);

    // Where the next read would give ">" or "/>": reads it and the text after it as the next two reads would,
    // leaving the text as the last token, and tells which it was; false, with nothing read, otherwise.
    bool GetTagClose(bool& empty);

    // After "</": reads the name and the ">" as the next two reads would, leaving ">" as the last token, and
    // gives the name and whether it holds a ':'; nothing, with nothing read, when they do not follow in the usual
    // way.
    std::optional<std::string_view> GetClosingName(bool& prefixed);

    // Where the last token is a text of blanks only and "<" or "</" and a name follow it: reads them as the next
    // reads would, and for "</" the ">" and the text after it as well (leaving that text as the last token; the
    // name otherwise), and tells which it was and whether the name holds a ':'; false, with nothing read, otherwise.
    bool GetTagAfterBlanks(std::string_view& name, bool& closing, bool& prefixed);

    // The last token read; null before the first read.
    const XmlToken* LastToken() const { return hasToken ? &lastToken : nullptr; }
    // Positions are worked out from the text when asked for (errors only), not while reading.
    int LastTokenLine() const { return PositionOf(lastTokenStart).line; }
    int LastTokenCol() const { return PositionOf(lastTokenStart).col; }
    int LineNumber() const { return PositionOf(cursor).line; }
    int ColNumber() const { return PositionOf(cursor).col; }

private:
    struct Position
    {
        std::size_t offset = 0;
        int line = 1;
        int col = 1;
    };
    // Line and column of a buffer offset: a line ending starts a new line, a tab is TabSize columns.
    Position PositionOf(std::size_t offset) const;

    char At(std::size_t offset = 0) const { return data[cursor + offset]; }
    void Advance() { ++cursor; }
    void RecordPosition();
    void GetText();
    void SkipDummyChars();
    bool IsEOF() const { return At() == EOF_; }
    static bool IsAlpha(char c);
    void GetIdentifier();
    bool IsString() const { return At() == Quote; }
    void GetString();
    XmlTokenType GetOperator();
    void SkipComment();
    // "=" and a double-quoted value from p on, read as GetAssignedString reads them.
    bool AssignedStringAt(const char* p);
    void SetToken(XmlTokenType type);
    void SetToken(XmlTokenType type, std::size_t start, std::size_t end);

    // The text, one NUL end mark, and a guard so that look-ahead never leaves the buffer.
    std::string buffer;
    const char* data = nullptr;
    std::size_t cursor = 0;
    std::size_t lastTokenStart = 0;
    // The last position worked out, so that asking again further on goes on from there.
    mutable Position known;
    XmlToken lastToken;
    bool hasToken = false;
    bool wasCloseTag = false;
};

} // namespace Corvane::Xml
