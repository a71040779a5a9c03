/*
 * Turns the tokenizer's output into one entity per call. ReadNext first tries a tag in its usual
 * form and otherwise leaves the work to ReadToken, which goes on from the last token. Both ways
 * set the same state: the entity type, the name views and, for a start tag, the attributes. The
 * views point into the tokenizer's text, and strings are copied from them only on request. Parsing
 * token by token ends by reading one token ahead, so that the next call finds an unread one
 * waiting.
 */
#include "foundation/xml/XmlReader.h"

#include "engine/core/Format.h"

namespace Corvane::Xml {

namespace {

// Unicode white space in UTF-8: ASCII blanks, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsWhiteSpaceOnly(std::string_view s)
{
    // Each branch steps over one whole character, and the length tests keep a sequence cut off at
    // the end from being read past it. The bytes C2 A0 20 move i from 0 to 2 to 3 and give true; a
    // lone C2 gives false, and an empty text true.
    std::size_t i = 0;
    // Plain char may be signed, and then a byte such as 0xC2 would be negative and match none of
    // the constants below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < s.size()) {
        unsigned char c = byte(i);
        if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
            ++i;
        } else if (c == 0xC2 && i + 1 < s.size() && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0)) {
            i += 2;
        } else if (c == 0xE1 && i + 2 < s.size() && byte(i + 1) == 0x9A && byte(i + 2) == 0x80) {
            i += 3;
        } else if (c == 0xE2 && i + 2 < s.size() && byte(i + 1) == 0x80 &&
                   ((byte(i + 2) >= 0x80 && byte(i + 2) <= 0x8A) || byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9 ||
                    byte(i + 2) == 0xAF)) {
            i += 3;
        } else if (c == 0xE2 && i + 2 < s.size() && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) {
            i += 3;
        } else if (c == 0xE3 && i + 2 < s.size() && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

XmlReader::XmlReader(std::string_view text) : tokenizer(text) {}

const std::string& XmlReader::Name() const
{
    // One copy per name read, however often it is asked for. The string behind the returned
    // reference is overwritten when Name is called after a later tag.
    if (!nameCopied) {
        name.assign(nameView);
        nameCopied = true;
    }
    return name;
}

const std::string& XmlReader::Namespace() const
{
    if (!nameSpaceCopied) {
        nameSpace.assign(nameSpaceView);
        nameSpaceCopied = true;
    }
    return nameSpace;
}

const std::string& XmlReader::Text() const
{
    if (!textCopied) {
        text.assign(textView);
        textCopied = true;
    }
    return text;
}

void XmlReader::Fail(const std::string& reason) const
{
    throw XmlParseException(tokenizer.LastTokenLine(), tokenizer.LastTokenCol(), reason);
}

bool XmlReader::ReadNext()
{
    if (hasError)
        return false;
    // Token() dereferences the last token, so the very first call has to read one before ReadToken
    // can look at it.
    if (!tokenizer.LastToken())
        tokenizer.GetNext();
    // The usual forms: blanks, then a start tag or a whole end tag.
    std::string_view tagName;
    bool closing = false;
    bool prefixed = false;
    if (tokenizer.GetTagAfterBlanks(tagName, closing, prefixed)) {
        if (prefixed)
            ExtractName(tagName);
        else
            SetName(tagName);
        if (closing) {
            entityType = XmlEntityType::EndElement;
        } else {
            entityType = XmlEntityType::Element;
            // ParseAttributes only adds, so the entries of the previous start tag must go first.
            // End tags leave the map alone.
            attributes.Clear();
            ParseAttributes();
        }
        return true;
    }
    return ReadToken();
}

// Kept apart from the usual forms, so that their read stays short.
[[gnu::noinline]] bool XmlReader::ReadToken()
{
    for (;;) {
        const XmlToken& token = Token();
        switch (token.Type) {
        case XmlTokenType::OpenTag:
            entityType = XmlEntityType::Element;
            ParseElement();
            return true;
        case XmlTokenType::OpenCloseTag:
            entityType = XmlEntityType::EndElement;
            ParseEndElement();
            return true;
        case XmlTokenType::Text:
            // Blank text between tags yields no entity; the loop exists to skip it. Text with any
            // other character is kept whole, blanks included.
            if (IsWhiteSpaceOnly(*token.Value)) {
                tokenizer.GetNext();
                continue;
            }
            entityType = XmlEntityType::Text;
            ParseText();
            return true;
        case XmlTokenType::EOF_:
            entityType = XmlEntityType::EOF_;
            return false;
        default:
            // Set before the throw, so that a caller who catches the exception and reads on gets
            // false from then on.
            hasError = true;
            Fail(Engine::Format("Bad simbol {0}", XmlTokenTypeName(token.Type)));
        }
    }
}

void XmlReader::SetName(std::string_view localName)
{
    nameView = localName;
    nameSpaceView = {};
    // The flags must drop together with the views, or Name and Namespace would go on returning the
    // strings of the previous tag.
    nameCopied = false;
    nameSpaceCopied = false;
}

void XmlReader::ExtractName(std::string_view fullName)
{
    // The last colon splits the name: "a:b:c" gives the name "c" and the prefix "a:b".
    const std::size_t colon = fullName.rfind(':');
    if (colon == std::string_view::npos) {
        nameView = fullName;
        nameSpaceView = {};
    } else {
        nameView = fullName.substr(colon + 1);
        nameSpaceView = fullName.substr(0, colon);
    }
    nameCopied = false;
    nameSpaceCopied = false;
}

void XmlReader::ParseElement()
{
    attributes.Clear();
    if (Token().Type != XmlTokenType::OpenTag)
        Fail("'<' was expected");
    if (tokenizer.GetNext().Type != XmlTokenType::Identifier)
        Fail("element identifier was expected");
    ExtractName(*Token().Value);
    ParseAttributes();
}

void XmlReader::ParseAttributes()
{
    for (;;) {
        // Attributes in the usual form are read whole; anything else token by token.
        std::string_view key;
        std::string_view value;
        while (tokenizer.GetAttribute(key, value)) {
            // Names are compared with their prefixes, so "a:x" and "b:x" may stand in one tag
            // while a second "a:x" fails.
            if (!attributes.AddRead(key, value))
                Fail(Engine::Format("attribute with name '{0}' already exists", key));
        }
        bool empty = false;
        if (tokenizer.GetTagClose(empty)) {
            // Written for every start tag, true or false. After <a/> it makes the next GetNext
            // report the end element without reading, so callers see a start and an end for both
            // forms.
            wasEmptyElement = empty;
            return;
        }
        // Takes either the tag's end or one attribute token by token; after an attribute the loop
        // returns to the quick forms.
        XmlTokenType type = tokenizer.GetNext().Type;
        if (type == XmlTokenType::CloseTag || type == XmlTokenType::CloseEntity) {
            wasEmptyElement = type == XmlTokenType::CloseEntity;
            tokenizer.GetNext();
            return;
        }
        if (type != XmlTokenType::Identifier)
            Fail("'>' or '/>' was expected");
        ParseAttribute();
    }
}

// Leaves the value as the last token.
void XmlReader::ParseAttribute()
{
    if (Token().Type != XmlTokenType::Identifier)
        Fail("An attribute indetifier was expected");
    // A view into the tokenizer's text: it stays valid while the next tokens are read.
    std::string_view key = *Token().Value;
    // Either way the string value has to be the last token afterwards, since it is read from
    // Token() below.
    if (!tokenizer.GetAssignedString()) {
        if (tokenizer.GetNext().Type != XmlTokenType::Assign)
            Fail("operator '=' was expected");
        if (tokenizer.GetNext().Type != XmlTokenType::String)
            Fail("a string value was expected");
    }
    // AddRead may compare whole words beyond the end of a name, so key must remain a view into the
    // tokenizer's text and not become one into a separate copy.
    if (!attributes.AddRead(key, *Token().Value))
        Fail(Engine::Format("attribute with name '{0}' already exists", key));
}

void XmlReader::ParseEndElement()
{
    if (Token().Type != XmlTokenType::OpenCloseTag)
        Fail("'</' was expected");
    bool prefixed = false;
    // Without a name from the quick form, the tag is read in single tokens below, where the '>'
    // gets its own check.
    if (std::optional<std::string_view> closing = tokenizer.GetClosingName(prefixed)) {
        if (prefixed)
            ExtractName(*closing);
        else
            SetName(*closing);
        tokenizer.GetNext();
        return;
    }
    if (tokenizer.GetNext().Type != XmlTokenType::Identifier)
        Fail("element identifier was expected");
    ExtractName(*Token().Value);
    if (tokenizer.GetNext().Type != XmlTokenType::CloseTag)
        Fail("'>' was expected");
    tokenizer.GetNext();
}

void XmlReader::ParseText()
{
    if (Token().Type != XmlTokenType::Text)
        Fail("TEXT was expected");
    // Taken before the next token is read, because Token() then no longer gives this text.
    textView = *Token().Value;
    textCopied = false;
    tokenizer.GetNext();
}

} // namespace Corvane::Xml
