#pragma once
// Pulls entities (element start, element end, text, end of input) from XML text.
// Knows elements, double-quoted attributes, text, comments and processing instructions only;
// no references, escapes, CDATA or DOCTYPE. Failures throw XmlParseException.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/xml/XmlParseException.h"
#include "foundation/xml/XmlTokenizer.h"

namespace Corvane::Xml {

enum class XmlEntityType
{
    Element = 0,
    EndElement = 1,
    Text = 2,
    EOF_ = 3,
};

// Names compared without a library call: they are short.
inline bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Two names as the reader gives them (views into its text, whose guard after the end mark lets whole words be read
// past a name's end), compared a word at a time.
inline bool SameReadName(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if constexpr (std::endian::native == std::endian::little) {
        if (n == 0)
            return true;
        // Whole words up to the last one, which holds the last 1 to 8 characters.
        std::size_t i = 0;
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        for (; n - i > 8; i += 8) {
            std::memcpy(&x, a.data() + i, sizeof x);
            std::memcpy(&y, b.data() + i, sizeof y);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        // The characters past the end are shifted out.
        return ((x ^ y) << (8 * (8 - (n - i)))) == 0;
    } else {
        return SameName(a, b);
    }
}

// Attributes of one start tag, in document order, keyed by their full name as written. Names and values are
// views into the reader's copy of the text, valid as long as the reader.
class XmlAttributeMap
{
public:
    using Entry = std::pair<std::string_view, std::string_view>;

    const std::string_view* Find(std::string_view name) const
    {
        for (const Entry& e : *this)
            if (SameName(e.first, name))
                return &e.second;
        return nullptr;
    }
    // The same for a name that, like the reader's, may be read a word past its end, looking first at the entry
    // after the one found last through the same hint: members are mostly declared in the order their attributes
    // are written.
    const std::string_view* FindPadded(std::string_view name, std::size_t& hint) const
    {
        if (hint < count && SameReadName(entries[hint].first, name))
            return &entries[hint++].second;
        for (std::size_t i = 0; i < count; ++i)
            if (SameReadName(entries[i].first, name)) {
                hint = i + 1;
                return &entries[i].second;
            }
        return nullptr;
    }
    bool ContainsKey(std::string_view name) const { return Find(name) != nullptr; }
    // Adds a name read from the text (see FindPadded) unless the tag has it already; false when it has.
    bool AddRead(std::string_view name, std::string_view value)
    {
        // Names of another length or first letter than every earlier one are new without a comparison.
        const std::uint64_t key =
            std::uint64_t{1} << ((name.size() * 7 + (name.empty() ? 0U : static_cast<unsigned char>(name[0]))) & 63);
        if (keys & key) {
            for (std::size_t i = 0; i < count; ++i)
                if (SameReadName(entries[i].first, name))
                    return false;
        }
        keys |= key;
        Add(name, value);
        return true;
    }
    int Count() const { return static_cast<int>(count); }
    void Add(std::string_view name, std::string_view value)
    {
        // Entries of earlier elements are written over, so that the list keeps its room.
        if (count == entries.size())
            entries.emplace_back();
        entries[count] = Entry(name, value);
        ++count;
    }
    void Clear()
    {
        count = 0;
        keys = 0;
    }
    std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries.begin() + static_cast<std::ptrdiff_t>(count); }

private:
    std::vector<Entry> entries;
    std::size_t count = 0;
    // A bit per name length and first letter among the names added through AddRead.
    std::uint64_t keys = 0;
};

class XmlReader
{
public:
    explicit XmlReader(std::string_view text);

    // Moves to the next entity: true on Element, EndElement or Text; false at the end of input
    // (EntityType becomes EOF_) and after a symbol error.
    bool GetNext()
    {
        // The end of an empty element comes without reading.
        if (wasEmptyElement && !hasError) {
            wasEmptyElement = false;
            entityType = XmlEntityType::EndElement;
            return true;
        }
        return ReadNext();
    }

    XmlEntityType EntityType() const { return entityType; }
    // Local name of the current element or end tag (after the last ':').
    const std::string& Name() const;
    // The prefix before the last ':', empty when there is none; nothing is resolved.
    const std::string& Namespace() const;
    // Attributes of the last element start.
    const XmlAttributeMap& Attributes() const { return attributes; }
    // The last text entity, untrimmed.
    const std::string& Text() const;
    // The same as views into the reader's copy of the text, valid as long as the reader.
    std::string_view NameView() const { return nameView; }
    std::string_view NamespaceView() const { return nameSpaceView; }
    std::string_view TextView() const { return textView; }
    bool HasError() const { return hasError; }
    int LineNumber() const { return tokenizer.LastTokenLine(); }
    int ColNumber() const { return tokenizer.LastTokenCol(); }

private:
    bool ReadNext();
    // The same from the last token on, for everything but the usual forms.
    bool ReadToken();
    void ParseElement();
    // After a start tag's name: its attributes and its end.
    void ParseAttributes();
    void ParseEndElement();
    void ParseAttribute();
    void ParseText();
    void ExtractName(std::string_view fullName);
    // A name read without a ':'.
    void SetName(std::string_view localName);
    [[noreturn]] void Fail(const std::string& reason) const;
    const XmlToken& Token() const { return *tokenizer.LastToken(); }

    XmlTokenizer tokenizer;
    XmlEntityType entityType = XmlEntityType::EOF_;
    std::string_view nameView;
    std::string_view nameSpaceView;
    XmlAttributeMap attributes;
    std::string_view textView;
    // Copies of the views for the callers that ask for strings, made when asked for.
    mutable std::string name;
    mutable std::string nameSpace;
    mutable std::string text;
    mutable bool nameCopied = true;
    mutable bool nameSpaceCopied = true;
    mutable bool textCopied = true;
    bool hasError = false;
    bool wasEmptyElement = false;
};

} // namespace Corvane::Xml
