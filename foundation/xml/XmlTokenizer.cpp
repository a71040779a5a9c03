/*
 * Splits an XML text into tokens over a private copy that ends in a mark and padding, so the scans
 * need no bounds checks. GetNext gives one token at a time, while GetAttribute, GetTagClose,
 * GetClosingName and GetTagAfterBlanks recognise whole common sequences in one step. They share
 * the cursor, the last token and its start, and wasCloseTag, which says that the next thing to
 * read is raw text rather than markup. A combined read that finds something else fails without
 * moving the cursor, so the same characters can still go through GetNext. Token values are
 * undecoded views into the copy and live no longer than it does.
 */
#include "foundation/xml/XmlTokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Reached only for a value that is none of the enumerators; with no default case above,
    // compilers can warn when a new enumerator has no name here.
    return "Error";
}

namespace {

// Character classes: the blanks skipped between tokens, the letters a name starts with, the characters that go on a
// name after its first letter.
enum : unsigned char
{
    BlankChar = 1,
    LetterChar = 2,
    NameChar = 4,
    ColonChar = 8,
};

// Built at compile time and indexed by byte value. NUL has no class, so each loop that runs while
// a class matches stops at the end mark by itself. Bytes from 128 up have none either, so a name
// ends before the first byte of a multi-byte UTF-8 character.
constexpr std::array<unsigned char, 256> Classes = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = LetterChar | NameChar;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = LetterChar | NameChar;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = NameChar;
    for (char c : {'-', '.', ':', '_'})
        table[static_cast<unsigned char>(c)] = NameChar;
    // Added to NameChar, not put in its place: a colon must still continue a name while NameEnd
    // notes that it was there.
    table[':'] |= ColonChar;
    for (char c : {'\t', '\n', '\r', ' '})
        table[static_cast<unsigned char>(c)] = BlankChar;
    return table;
}();

// After the end mark: sixteen characters and more, so that a read of sixteen from the mark stays in the buffer.
constexpr char Guard[] = "END_OF_FILE\0\0\0\0\0\0\0\0";

inline bool Is(char c, unsigned char kind)
{
    // The cast matters where char is signed: a byte above 127 would otherwise index before the
    // table.
    return (Classes[static_cast<unsigned char>(c)] & kind) != 0;
}

inline const char* SkipBlanks(const char* p)
{
    while (Is(*p, BlankChar))
        ++p;
    return p;
}

#if defined(__SSE2__)
// The blanks among sixteen characters at p, a bit each.
inline unsigned BlankMask(const char* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i spaces = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(spaces, ends)));
}
#endif

// The end of a name that starts at p (on its first letter).
inline const char* NameEnd(const char* p)
{
    // The first character is stepped over unchecked, so the caller must already have found a
    // letter there; on the end mark this would run into the guard.
    ++p;
    while (Is(*p, NameChar))
        ++p;
    return p;
}

// The same, telling whether the name holds a ':'.
inline const char* NameEnd(const char* p, bool& colon)
{
    // Gathers the classes of all later characters with OR and tests for the colon once after the
    // loop, which keeps the loop free of a second branch.
    unsigned char seen = 0;
    ++p;
    while (Is(*p, NameChar))
        seen |= Classes[static_cast<unsigned char>(*p++)];
    colon = (seen & ColonChar) != 0;
    return p;
}

// The first of stop or NUL from offset on; the end mark guarantees a NUL, and the guard after it lets a read of
// sixteen characters that starts at or before the mark stay inside the buffer.
std::size_t FindStop(const std::string& text, std::size_t offset, char stop)
{
    const char* data = text.data();
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(stop);
    const __m128i zero = _mm_setzero_si128();
    // A further block is read only when no NUL was met so far, so each one starts at or before the
    // mark. With the mark at 20 and a search from 0, blocks start at 0 and 16; the second reads up
    // to 31, inside the 41 bytes of the buffer.
    for (std::size_t i = offset;; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, pattern), _mm_cmpeq_epi8(v, zero))));
        // Bit n of the mask stands for character n of the block, so the lowest set bit is the
        // earliest match.
        if (found)
            return i + static_cast<std::size_t>(std::countr_zero(found));
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        // Eight characters at a time: a byte equal to stop or to zero sets its high bit in `found`; the lowest such
        // byte is exact.
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        const std::uint64_t pattern = ones * static_cast<unsigned char>(stop);
        for (std::size_t i = offset;; i += 8) {
            std::uint64_t v = 0;
            std::memcpy(&v, data + i, sizeof v);
            const std::uint64_t x = v ^ pattern;
            // Subtracting one borrows through a zero byte, which can falsely flag a byte above a
            // real match but not one below it. Little-endian order makes the lowest byte the
            // earliest character: a first match in the third byte sets bit 23, and 23 / 8 gives
            // index 2.
            const std::uint64_t found = ((x - ones) & ~x & highs) | ((v - ones) & ~v & highs);
            if (found)
                return i + static_cast<std::size_t>(std::countr_zero(found) / 8);
        }
    } else {
        std::size_t i = offset;
        while (data[i] != stop && data[i] != 0)
            ++i;
        return i;
    }
#endif
}

// The first of a, b or NUL from offset on, as FindStop finds one character.
std::size_t FindEither(const std::string& text, std::size_t offset, char a, char b)
{
    const char* data = text.data();
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(a);
    const __m128i second = _mm_set1_epi8(b);
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t i = offset;; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, first), _mm_cmpeq_epi8(v, second)), _mm_cmpeq_epi8(v, zero));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (found)
            return i + static_cast<std::size_t>(std::countr_zero(found));
    }
#else
    std::size_t i = offset;
    while (data[i] != a && data[i] != b && data[i] != 0)
        ++i;
    return i;
#endif
}

} // namespace

XmlTokenizer::XmlTokenizer(std::string_view text)
{
    // Room for the text, the end mark and the guard with its terminating NUL. Four characters of
    // text put the mark at 4 and the 20 guard bytes at 5 to 24.
    buffer.reserve(text.size() + 1 + sizeof Guard);
    buffer.append(text);
    buffer.push_back(EOF_);
    buffer.append(Guard, sizeof Guard);
    // Taken after the last append, since growth could move the characters. The buffer must stay
    // unchanged from here on: this pointer and the token views all point into it.
    data = buffer.data();
}

XmlTokenizer::Position XmlTokenizer::PositionOf(std::size_t offset) const
{
    // Counting goes on from the last offset asked about, so rising offsets cost one pass over the
    // text in total; an earlier offset starts again from the beginning. The remembered position
    // changes even though the method is const, so concurrent calls on one tokenizer would race.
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
    // Only the offset is kept for each token; line and column are left to PositionOf, which has to
    // scan the text.
    lastTokenStart = cursor;
}

void XmlTokenizer::SetToken(XmlTokenType type)
{
    lastToken.Type = type;
    // Drops the previous token's view, so that a token without a value does not carry an old one.
    lastToken.Value.reset();
    hasToken = true;
}

void XmlTokenizer::SetToken(XmlTokenType type, std::size_t start, std::size_t end)
{
    // The range is half open: end is the offset just past the last character, and start equal to
    // end gives an empty value, not an absent one.
    lastToken.Type = type;
    lastToken.Value = std::string_view(data + start, end - start);
    hasToken = true;
}

const XmlToken& XmlTokenizer::GetNext()
{
    // After a tag's '>' the text is taken as it stands, before any blanks are skipped, so its
    // leading blanks are kept. A Text token comes even when the next tag follows at once; it is
    // then empty.
    if (wasCloseTag) {
        wasCloseTag = false;
        RecordPosition();
        GetText();
        return lastToken;
    }
    // Comments are skipped in a loop, so a long run of them cannot exhaust the stack.
    for (;;) {
        const char* p = SkipBlanks(data + cursor);
        cursor = static_cast<std::size_t>(p - data);
        // Recorded anew on each turn of the loop, so that after a skipped comment the start is
        // that of the token returned.
        RecordPosition();
        if (Is(*p, LetterChar)) {
            cursor = static_cast<std::size_t>(NameEnd(p) - data);
            SetToken(XmlTokenType::Identifier, lastTokenStart, cursor);
        } else if (IsEOF()) {
            SetToken(XmlTokenType::EOF_);
        } else if (IsString()) {
            GetString();
        } else if (*p == '<' && Is(p[1], LetterChar)) {
            // The usual operators, as GetOperator reads them.
            ++cursor;
            SetToken(XmlTokenType::OpenTag);
        } else if (*p == '<' && p[1] == '/') {
            cursor += 2;
            SetToken(XmlTokenType::OpenCloseTag);
        } else if (*p == '>') {
            // The flag makes the next call read text; without it the content of the element would
            // be split into names and operators.
            ++cursor;
            wasCloseTag = true;
            SetToken(XmlTokenType::CloseTag);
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

bool XmlTokenizer::GetAttribute(std::string_view& name, std::string_view& value)
{
    // Text is due next, and a word in it followed by '=' and a string must not be taken for an
    // attribute.
    if (wasCloseTag)
        return false;
    const char* nameStart = SkipBlanks(data + cursor);
    if (!Is(*nameStart, LetterChar))
        return false;
    const char* nameEnd = NameEnd(nameStart);
    if (!AssignedStringAt(nameEnd))
        return false;
    name = std::string_view(nameStart, static_cast<std::size_t>(nameEnd - nameStart));
    // AssignedStringAt has just made the string the last token, so its value is present. The name
    // is handed out only here and never becomes a token of its own.
    value = *lastToken.Value;
    return true;
}

bool XmlTokenizer::GetAssignedString()
{
    return AssignedStringAt(data + cursor);
}

// Inlined into the attribute reads, which run once per attribute.
[[gnu::always_inline]] inline bool XmlTokenizer::AssignedStringAt(const char* p)
{
    // Works on a local pointer and changes the tokenizer only once the closing quote is found,
    // which is what lets its callers fail without side effects.
    p = SkipBlanks(p);
    if (*p != '=')
        return false;
    p = SkipBlanks(p + 1);
    if (*p != Quote)
        return false;
    const std::size_t quote = static_cast<std::size_t>(p - data);
    const std::size_t end = FindStop(buffer, quote + 1, Quote);
    // FindStop stops at a NUL when no closing quote follows, so an unfinished string is refused
    // here, whereas GetString turns it into an end token.
    if (data[end] != Quote)
        return false;
    // With '=' at offset 1 and the quotes around ab at 3 and 6, the token starts at 3, its value
    // covers 4 and 5, and the cursor goes to 7.
    lastTokenStart = quote;
    cursor = end + 1;
    SetToken(XmlTokenType::String, quote + 1, end);
    return true;
}

bool XmlTokenizer::GetTagClose(bool& empty)
{
    if (wasCloseTag)
        return false;
    const char* p = SkipBlanks(data + cursor);
    if (*p == '>') {
        empty = false;
        cursor = static_cast<std::size_t>(p - data) + 1;
    } else if (*p == '/' && p[1] == '>') {
        empty = true;
        cursor = static_cast<std::size_t>(p - data) + 2;
    } else {
        return false;
    }
    // The text behind the tag is read at once, after "/>" as after ">", so the last token is a
    // Text and wasCloseTag stays false. Setting the flag as well would make GetNext read the text
    // a second time.
    RecordPosition();
    GetText();
    return true;
}

std::optional<std::string_view> XmlTokenizer::GetClosingName(bool& prefixed)
{
    // Expects the cursor just behind "</". On failure the cursor and token are as before, but
    // prefixed may already have been written.
    const char* p = SkipBlanks(data + cursor);
    if (!Is(*p, LetterChar))
        return std::nullopt;
    const char* start = p;
    p = NameEnd(p, prefixed);
    const char* end = p;
    p = SkipBlanks(p);
    if (*p != '>')
        return std::nullopt;
    // Leaves the state GetNext would leave after the '>': the token starts at the '>', and the
    // text behind it is still to be read.
    lastTokenStart = static_cast<std::size_t>(p - data);
    cursor = lastTokenStart + 1;
    wasCloseTag = true;
    SetToken(XmlTokenType::CloseTag);
    return std::string_view(start, static_cast<std::size_t>(end - start));
}

bool XmlTokenizer::GetTagAfterBlanks(std::string_view& name, bool& closing, bool& prefixed)
{
    // Works only right after a Text token, because the blanks tested are that token's value. The
    // name is set on success alone; closing and prefixed may be written even when the result is
    // false.
    if (!hasToken || lastToken.Type != XmlTokenType::Text || wasCloseTag)
        return false;
    // A text runs up to the cursor.
    const char* p = data + cursor - lastToken.Value->size();
    const char* const end = data + cursor;
#if defined(__SSE2__)
    // Sixteen characters at a time, the last ones past the text's end left out.
    for (; p < end; p += 16) {
        const std::size_t left = static_cast<std::size_t>(end - p);
        // Keeps only the bits of characters inside the text: with 5 left the mask is 31. A full
        // block is a separate case so that the shift stays below 16.
        const unsigned wanted = left >= 16 ? 0xFFFFU : (1U << left) - 1U;
        if ((BlankMask(p) & wanted) != wanted)
            return false;
    }
    // The last step may have gone up to 15 characters past the text; the tag is looked for exactly
    // at its end.
    p = end;
#else
    while (p != end && Is(*p, BlankChar))
        ++p;
    if (p != end)
        return false;
#endif
    if (*p != '<')
        return false;
    closing = p[1] == '/';
    const char* const start = p + (closing ? 2 : 1);
    // Also turns away "<!", "<?" and a '<' at the end of the text, which GetNext then handles.
    if (!Is(*start, LetterChar))
        return false;
    // A name starts with a letter, never with ':'.
    const char* const nameEnd = NameEnd(start, prefixed);
    if (!closing) {
        // Same state as after GetNext gave the OpenTag and then the name, so attributes can be
        // read next.
        lastTokenStart = static_cast<std::size_t>(start - data);
        cursor = static_cast<std::size_t>(nameEnd - data);
        SetToken(XmlTokenType::Identifier, lastTokenStart, cursor);
    } else {
        const char* const close = SkipBlanks(nameEnd);
        if (*close != '>')
            return false;
        // A closing tag is consumed whole together with the text behind it. The last token is a
        // Text again, so in "</b> </a>" a second call can take the second tag directly.
        cursor = static_cast<std::size_t>(close - data) + 1;
        RecordPosition();
        GetText();
    }
    name = std::string_view(start, static_cast<std::size_t>(nameEnd - start));
    return true;
}

void XmlTokenizer::GetText()
{
    std::size_t start = cursor;
    // Stops on the '<' or on a NUL and leaves the cursor there. GetTagAfterBlanks relies on this
    // when it finds the start of the text by going back its length from the cursor.
    cursor = FindStop(buffer, cursor, '<');
    SetToken(XmlTokenType::Text, start, cursor);
}

void XmlTokenizer::SkipDummyChars()
{
    cursor = static_cast<std::size_t>(SkipBlanks(data + cursor) - data);
}

bool XmlTokenizer::IsAlpha(char c)
{
    return Is(c, LetterChar);
}

void XmlTokenizer::GetIdentifier()
{
    std::size_t start = cursor;
    cursor = static_cast<std::size_t>(NameEnd(data + cursor) - data);
    SetToken(XmlTokenType::Identifier, start, cursor);
}

void XmlTokenizer::GetString()
{
    Advance(); // the opening quote
    std::size_t start = cursor;
    cursor = FindStop(buffer, cursor, Quote);
    if (IsEOF()) {
        // The string was never closed: the cursor is already at the end, and the caller gets an
        // end token instead of a partial value.
        SetToken(XmlTokenType::EOF_);
        return;
    }
    std::size_t end = cursor;
    Advance(); // the closing quote
    SetToken(XmlTokenType::String, start, end);
}

XmlTokenType XmlTokenizer::GetOperator()
{
    // Moves past what it recognises and returns the type, leaving SetToken to GetNext. Each branch
    // advances at least once, an Error too, so repeated calls always make progress.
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
            // Other "<!" constructs, such as a DOCTYPE or a CDATA section, give an Error after
            // these two characters; what follows is read as ordinary tokens.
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
            // Reported as a comment so that GetNext skips XML declarations and processing
            // instructions by the same route.
            return XmlTokenType::OpenComment;
        }
        Advance();
        return XmlTokenType::OpenTag;
    case '/':
        Advance();
        if (At() == '>') {
            Advance();
            // An empty element is followed by text of its parent, so the next token is read as
            // text just as after '>'.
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
    while (!IsEOF()) {
        char c = At();
        if (c != '-' && c != '?') {
            // The character at the cursor is neither an ending nor the end mark, so starting one
            // further on stays at or before the mark and ensures progress. If nothing closes the
            // comment, the search ends at the mark and GetNext then reports the end.
            cursor = FindEither(buffer, cursor + 1, '-', '?');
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
