/*
 * Pins down what the XML reader returns for a document: its entities in order, their names,
 * prefixes and attributes, and the exact text and position of its parse errors. Helpers read small
 * documents to the end and turn the entities, or the exception, into strings that are compared
 * with tables. Damaged and random documents only have to fail in the right way. A plainer reading
 * built on the tokenizer then gives a second trace, which has to equal the reader's for fixed and
 * random inputs alike. The seeds are fixed, so a failing document comes back on the next run.
 */
#include "foundation/xml/XmlReader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using Corvane::Xml::XmlEntityType;
using Corvane::Xml::XmlParseException;
using Corvane::Xml::XmlReader;

namespace {

// Every entity of a document as a short line: "<name", "</name", "'text'", "#".
std::vector<std::string> Entities(const std::string& xml)
{
    XmlReader reader(xml);
    std::vector<std::string> out;
    while (reader.GetNext()) {
        switch (reader.EntityType()) {
        case XmlEntityType::Element:
            out.push_back("<" + reader.Name());
            break;
        case XmlEntityType::EndElement:
            out.push_back("</" + reader.Name());
            break;
        case XmlEntityType::Text:
            out.push_back("'" + reader.Text() + "'");
            break;
        // The end of the document makes GetNext() return false, so this case is not expected; if
        // it did occur, the "?" would spoil the comparison.
        case XmlEntityType::EOF_:
            out.push_back("?");
            break;
        }
    }
    // The type has to agree with the false that ended the loop. A parse error does not get this
    // far, as it leaves the function as an exception.
    EXPECT_EQ(reader.EntityType(), XmlEntityType::EOF_) << xml;
    out.push_back("#");
    return out;
}

// The message of the XmlParseException reading the whole document throws, or "" when none.
std::string ErrorOf(const std::string& xml)
{
    XmlReader reader(xml);
    try {
        while (reader.GetNext()) {
        }
    } catch (const XmlParseException& e) {
        return e.what();
    }
    return "";
}

using List = std::vector<std::string>;

} // namespace

// Blank text between tags is dropped, but other text keeps its outer blanks, so " x " stays as it
// is. References such as "&amp;" are passed on undecoded. An end tag need not match its start tag.
// "-->" and "?>" both end a comment as well as a "<?" block, but the three dashes of "x --->" do
// not, so that comment runs on to the next "-->".
TEST(XmlReader, EntitiesOfDocuments)
{
    struct Row
    {
        // A std::string and not a C string, because one row has a zero byte inside: its length 9
        // is 4 for "<a/>", 1 for the zero and 4 for "<b/>". Reading stops at the zero, so no "b"
        // is expected.
        std::string xml;
        List entities;
    } rows[] = {
        {"<a/>", {"<a", "</a", "#"}},
        {"<a> \t\r\n </a>", {"<a", "</a", "#"}},
        {"<a> x </a>", {"<a", "' x '", "</a", "#"}},
        {"<a><!-- c --><b/></a>", {"<a", "<b", "</b", "</a", "#"}},
        {"<?xml version=\"1.0\"?>\n<r/>", {"<r", "</r", "#"}},
        {"<!---><a/>", {"<a", "</a", "#"}},
        {"<!-- x ---> y --><a/>", {"<a", "</a", "#"}},
        {"<!-- x ?><a/>", {"<a", "</a", "#"}},
        {"<? x --><a/>", {"<a", "</a", "#"}},
        {"<a></b>", {"<a", "</b", "#"}},
        {"<a>&amp; 1 > 2</a>", {"<a", "'&amp; 1 > 2'", "</a", "#"}},
        {"<a/>\n\n  ", {"<a", "</a", "#"}},
        {"<a/>=", {"<a", "</a", "'='", "#"}},
        {std::string("<a/>\0<b/>", 9), {"<a", "</a", "#"}},
        {"", {"#"}},
        {"<a x=\"1\"b=\"2\" ></ a >", {"<a", "</a", "#"}},
        {"<a>\xC2\xA0\xE3\x80\x80</a>", {"<a", "</a", "#"}},
        {"<a><b>x</b>y<c/></a>", {"<a", "<b", "'x'", "</b", "'y'", "<c", "</c", "</a", "#"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Entities(r.xml), r.entities) << r.xml;
}

// Names are split at their last colon: "x:y:z" has the name "z" and the namespace "x:y". Attribute
// keys are not split, so "q:x" is not found as "x".
TEST(XmlReader, NamesPrefixesAndAttributes)
{
    XmlReader reader("<p:a q:x=\"1\" v=\"&lt;\" w=\"a'b<c>\nd\" e=\"\"><x:y:z/></p:a>");
    ASSERT_TRUE(reader.GetNext());
    EXPECT_EQ(reader.Name(), "a");
    EXPECT_EQ(reader.Namespace(), "p");
    // Copied out so that the order is compared too, and before the next start tag replaces the
    // attributes. Values are the raw characters between the quotes, line break and angle brackets
    // included.
    std::vector<std::pair<std::string, std::string>> attrs(reader.Attributes().begin(), reader.Attributes().end());
    EXPECT_EQ(attrs, (std::vector<std::pair<std::string, std::string>>{
                         {"q:x", "1"}, {"v", "&lt;"}, {"w", "a'b<c>\nd"}, {"e", ""}}));
    EXPECT_EQ(reader.Attributes().Find("x"), nullptr);

    ASSERT_TRUE(reader.GetNext());
    EXPECT_EQ(reader.Name(), "z");
    EXPECT_EQ(reader.Namespace(), "x:y");
    EXPECT_EQ(reader.Attributes().Count(), 0);
    ASSERT_TRUE(reader.GetNext());
    EXPECT_EQ(reader.EntityType(), XmlEntityType::EndElement);
    EXPECT_EQ(reader.Name(), "z");
    ASSERT_TRUE(reader.GetNext());
    EXPECT_EQ(reader.Name(), "a");
    EXPECT_EQ(reader.Namespace(), "p");
    // End tags leave the last start tag's attributes in place.
    EXPECT_EQ(reader.Attributes().Count(), 0);
    EXPECT_FALSE(reader.GetNext());
    // Reading past the end may be repeated: the result is false again and the type stays EOF_.
    EXPECT_FALSE(reader.GetNext());
    EXPECT_EQ(reader.EntityType(), XmlEntityType::EOF_);
}

// Lines and columns count from 1 and name the token that did not fit. A leading tab takes four
// columns: in "\t<a x=1>" the "<" is at 5 and the second "1" of the row's position, the value, at
// 10. Line breaks inside comments and strings count, and "\r\n" counts once. When the text ends
// too early, the position is one past its last character, (1,3) for "<a".
TEST(XmlReader, ErrorsWithTheirPositions)
{
    struct Row
    {
        std::string xml;
        // A repeated attribute is reported at its second value, not at its name: column 12 in <a
        // x="1" x="2">. A string left open is reported at its opening quote. Text straight after a
        // comment is read as tokens, hence "Identifier" for the y in the first row.
        std::string message;
    } rows[] = {
        {"<a>x<!-- c -->y</a>", "Parse error at (1,15): Bad simbol Identifier."},
        {"<!DOCTYPE r><r/>", "Parse error at (1,1): Bad simbol Error."},
        {"hello<a/>", "Parse error at (1,1): Bad simbol Identifier."},
        {"<a><!-- -->=</a>", "Parse error at (1,12): Bad simbol Assign."},
        {"<!-- -->-->", "Parse error at (1,9): Bad simbol CloseComment."},
        {"<!-- --> \"v\"", "Parse error at (1,10): Bad simbol String."},
        {"<a x='1'>", "Parse error at (1,6): a string value was expected."},
        {"<a x=\"1\" x=\"2\">", "Parse error at (1,12): attribute with name 'x' already exists."},
        {"\t<a x=1>", "Parse error at (1,10): a string value was expected."},
        {"<r><!-- 1\n2\n3 --><a x></a></r>", "Parse error at (3,10): operator '=' was expected."},
        {"<r>\n\t<a x=\"1\n2\" y/>", "Parse error at (3,5): operator '=' was expected."},
        {"<a", "Parse error at (1,3): '>' or '/>' was expected."},
        {"<a x=\"1", "Parse error at (1,6): a string value was expected."},
        {"< >", "Parse error at (1,3): element identifier was expected."},
        {"<1a/>", "Parse error at (1,2): element identifier was expected."},
        {"<_a/>", "Parse error at (1,2): element identifier was expected."},
        {"</a b>", "Parse error at (1,5): '>' was expected."},
        {"<a x>", "Parse error at (1,5): operator '=' was expected."},
        {"<a / >", "Parse error at (1,4): '>' or '/>' was expected."},
        {"<a>\r\n\t\t</a", "Parse error at (2,12): '>' was expected."},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ErrorOf(r.xml), r.message) << r.xml;
}

TEST(XmlReader, ASymbolErrorStopsTheReader)
{
    // The error is thrown once, at the "y" after the comment. From then on HasError() holds and
    // GetNext() returns false, so a caller that swallows the exception leaves its loop.
    XmlReader reader("<a>x<!-- -->y</a>");
    ASSERT_TRUE(reader.GetNext());
    ASSERT_TRUE(reader.GetNext());
    EXPECT_EQ(reader.Text(), "x");
    EXPECT_THROW(reader.GetNext(), XmlParseException);
    EXPECT_TRUE(reader.HasError());
    EXPECT_FALSE(reader.GetNext());
}

TEST(XmlReader, LongRunsOfCommentsAndDeepNesting)
{
    // 1.4 million characters stand before the first entity; one level of recursion for each
    // comment would use up the stack.
    std::string comments;
    for (int i = 0; i < 200000; ++i)
        comments += "<!---->";
    EXPECT_EQ(Entities(comments + "<a/>"), (List{"<a", "</a", "#"}));

    // None of these elements is closed, and that is no parse error: the reader does not ask at the
    // end whether elements are complete.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<n>";
    EXPECT_EQ(ErrorOf(deep), "");
}

TEST(XmlReader, TruncatedAndRandomInputOnlyFailsWithParseErrors)
{
    const std::string doc = "<?xml version=\"1.0\"?>\n<!-- triggers -->\n<root a=\"1\" p:b=\"x y\">\n"
                            "\t<items><item id=\"1\"/><item id=\"2\">text &amp; more</item></items>\n"
                            "\t<other/>\n</root>\n";
    std::vector<std::string> inputs;
    for (std::size_t n = 0; n <= doc.size(); ++n)
        inputs.push_back(doc.substr(0, n));
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string alphabet = "<>/=\"?!- \t\nab:1";
    // Odd rounds take any byte; even rounds take characters that mean something in XML and so get
    // deeper into the grammar.
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        int len = byte(rng);
        for (int k = 0; k < len; ++k)
            s += (i % 2) ? static_cast<char>(byte(rng))
                         : alphabet[static_cast<std::size_t>(byte(rng)) % alphabet.size()];
        inputs.push_back(s);
        // Damage the good document in one place.
        std::string damaged = doc;
        // The document has 147 characters, so a value from 0 to 255 taken modulo its size can
        // reach every position.
        damaged[static_cast<std::size_t>(byte(rng)) % damaged.size()] = static_cast<char>(byte(rng));
        inputs.push_back(damaged);
    }
    for (const std::string& in : inputs) {
        XmlReader reader(in);
        try {
            // Catches a reader that keeps returning true without moving on: the inputs have at
            // most 255 characters, far fewer than 100000 steps.
            int steps = 0;
            while (reader.GetNext())
                ASSERT_LT(++steps, 100000) << "no progress";
        } catch (const XmlParseException& e) {
            // rfind() from position 0 tests that the message starts with the prefix. Reading
            // without an error is fine too, while an exception of another type is not caught and
            // fails the test.
            EXPECT_EQ(std::string(e.what()).rfind("Parse error at (", 0), 0u);
        }
    }
}

TEST(XmlReader, BlanksAroundAssignmentsAndInEndTags)
{
    // Blanks, tabs and line breaks may stand around "=" and before the ">" or "/>" of a tag. An
    // empty value is still a value: Find("p:z") points to an empty string and is not null.
    XmlReader reader("<a x = \"1\"\n\ty\t=\"two words\" p:z=\"\"><b/></a \n>tail<c\n/>");
    ASSERT_TRUE(reader.GetNext());
    ASSERT_EQ(reader.Attributes().Count(), 3);
    EXPECT_EQ(*reader.Attributes().Find("x"), "1");
    EXPECT_EQ(*reader.Attributes().Find("y"), "two words");
    EXPECT_EQ(*reader.Attributes().Find("p:z"), "");
    EXPECT_EQ(Entities("<a x = \"1\"><b/></a \n>tail<c\n/>"),
              (List{"<a", "<b", "</b", "</a", "'tail'", "<c", "</c", "#"}));

    // Positions after such runs stay those of the tokens.
    struct Row
    {
        std::string xml;
        // The repeated x that is at column 12 in the tight form is at 16 here, two extra blanks
        // for each of the two attributes. After a line break the columns start over, so the b in
        // the second row is at (3,2).
        std::string message;
    } rows[] = {
        {"<a x = \"1\" x = \"2\">", "Parse error at (1,16): attribute with name 'x' already exists."},
        {"<a>\n</a \n b>", "Parse error at (3,2): '>' was expected."},
        {"<a x =\n\"1\" y = z>", "Parse error at (2,9): a string value was expected."},
        {"<a x = \"1\" y \"2\">", "Parse error at (1,14): operator '=' was expected."},
        {"<a></a/>", "Parse error at (1,7): '>' was expected."},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ErrorOf(r.xml), r.message) << r.xml;
}

namespace {

using Corvane::Xml::XmlTokenizer;
using Corvane::Xml::XmlTokenType;

// One line per entity ("<prefix|name a=v", "</prefix|name", "'text'", "#"), then the error that ended the reading.
std::string ReaderTrace(const std::string& xml)
{
    XmlReader reader(xml);
    std::string out;
    // The error text is joined to the lines before it, so two traces are equal only if they read
    // the same entities up to the same error.
    try {
        while (reader.GetNext()) {
            switch (reader.EntityType()) {
            case XmlEntityType::Element:
                out += "<" + reader.Namespace() + "|" + reader.Name();
                for (const auto& [key, value] : reader.Attributes())
                    out += " " + std::string(key) + "=" + std::string(value);
                break;
            case XmlEntityType::EndElement:
                out += "</" + reader.Namespace() + "|" + reader.Name();
                break;
            default:
                out += "'" + reader.Text() + "'";
                break;
            }
            out += "\n";
        }
        out += "#";
    } catch (const XmlParseException& e) {
        out += e.what();
    }
    return out;
}

// The same trace from the reading rules applied to the tokenizer's plain reads, one token at a time.
std::string TokenByTokenTrace(const std::string& xml)
{
    XmlTokenizer t(xml);
    std::string out;
    // The position is that of the last token read, so the order of reads and checks below decides
    // where an error is placed and is part of what is compared.
    auto fail = [&](const std::string& reason) {
        throw XmlParseException(t.LastTokenLine(), t.LastTokenCol(), reason);
    };
    // Copies the value before the next read replaces the token. It is called only where the type
    // is known to be an identifier, a string or text.
    auto value = [&] { return std::string(*t.LastToken()->Value); };
    std::string name;
    // Writes the form used by ReaderTrace(): "x:y:z" becomes "x:y|z" and "a" becomes "|a".
    auto split = [&](const std::string& full) {
        std::size_t colon = full.rfind(':');
        name = colon == std::string::npos ? "|" + full : full.substr(0, colon) + "|" + full.substr(colon + 1);
    };
    try {
        // Reads one token ahead. At the top of the loop the last token is one not handled yet, so
        // a case that goes on has to end by reading the next.
        t.GetNext();
        for (;;) {
            switch (t.LastToken()->Type) {
            case XmlTokenType::OpenTag: {
                if (t.GetNext().Type != XmlTokenType::Identifier)
                    fail("element identifier was expected");
                split(value());
                // Kept apart until the tag is complete: the reader throws before it returns a
                // broken element, so such a tag must leave no line.
                std::string element = "<" + name;
                std::vector<std::string> keys;
                bool empty = false;
                for (XmlTokenType type = t.GetNext().Type;; type = t.GetNext().Type) {
                    if (type == XmlTokenType::CloseTag || type == XmlTokenType::CloseEntity) {
                        empty = type == XmlTokenType::CloseEntity;
                        break;
                    }
                    if (type != XmlTokenType::Identifier)
                        fail("'>' or '/>' was expected");
                    std::string key = value();
                    if (t.GetNext().Type != XmlTokenType::Assign)
                        fail("operator '=' was expected");
                    if (t.GetNext().Type != XmlTokenType::String)
                        fail("a string value was expected");
                    // Checked after the value has been read, which places the error at the second
                    // value; checked before that read, it would be placed at the "=".
                    if (std::find(keys.begin(), keys.end(), key) != keys.end())
                        fail("attribute with name '" + key + "' already exists");
                    keys.push_back(key);
                    element += " " + key + "=" + value();
                }
                out += element + "\n";
                // An empty element still owes its end line. The name is the tag's own, as
                // attribute keys do not go through split().
                if (empty)
                    out += "</" + name + "\n";
                t.GetNext();
                break;
            }
            case XmlTokenType::OpenCloseTag:
                if (t.GetNext().Type != XmlTokenType::Identifier)
                    fail("element identifier was expected");
                split(value());
                if (t.GetNext().Type != XmlTokenType::CloseTag)
                    fail("'>' was expected");
                out += "</" + name + "\n";
                t.GetNext();
                break;
            case XmlTokenType::Text:
                // Blank text gives no line. The ASCII blanks are enough here, since the inputs of
                // this comparison hold no others.
                if (value().find_first_not_of(" \t\r\n\v\f") != std::string::npos)
                    out += "'" + value() + "'\n";
                t.GetNext();
                break;
            case XmlTokenType::EOF_:
                return out + "#";
            default:
                fail(std::string("Bad simbol ") + Corvane::Xml::XmlTokenTypeName(t.LastToken()->Type));
            }
        }
    } catch (const XmlParseException& e) {
        out += e.what();
    }
    return out;
}

} // namespace

// The reader takes the usual forms of names, attributes and end tags in one go: it must read every document as the
// token-by-token rules do, with the same entities and the same errors at the same places.
TEST(XmlReader, ReadsAsTheTokenByTokenRules)
{
    // Chosen for unusual gaps between tokens: comments inside tags and around "=", blanks in end
    // tags, repeats in tight and spaced form, and tags cut off in the middle.
    std::vector<std::string> inputs = {
        "<a x = \"1\"\n\ty\t=\"two words\" p:z=\"\"><b/></a \n>tail<c\n/>",
        "<a x=\"1\"b=\"2\" <!-- c --> c=\"3\"></a>",
        "<a x <!-- c --> = \"1\" y = <!-- d --> \"2\"/>",
        "<a x=\"1\" x=\"2\"/>",
        "<a x=\"1\" y=\"2\" x = \"3\"/>",
        "<p:a q:x=\"1\"><x:y:z/></p:a >",
        "<a x=\"unterminated",
        "<a x=\"1\"/",
        "</a <!-- c --> >",
        "<a>\n\t<b x=\"1\"/>\r\n\t</b>\n</a\t>\n <c></c> </1> <2",
        "<a> \v<b/>\f</b> \v</a>",
    };
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    const std::string alphabet = "<>/=\"?!- \t\nab:1xy";
    for (int i = 0; i < 6000; ++i) {
        std::string s;
        const int length = pick(rng) % 40;
        for (int k = 0; k < length; ++k)
            s += alphabet[static_cast<std::size_t>(pick(rng)) % alphabet.size()];
        inputs.push_back(s);
        // Well-formed pieces joined at random.
        static const char* const pieces[] = {"<a",     " x=\"1\"",   " y = \"2\"", "/>", ">",  "</a>",
                                             "</ a >", "<!-- c -->", "text",       " ",  "\n", "<b:c",
                                             "=",      "\"",         "<?p?>",      "x"};
        std::string joined;
        // Counts down to 0 inclusive, so 1 to 12 pieces are joined. Loose characters seldom form a
        // whole attribute; these pieces do, and so reach the rules for values and repeats.
        for (int k = pick(rng) % 12; k >= 0; --k)
            joined += pieces[static_cast<std::size_t>(pick(rng)) % std::size(pieces)];
        inputs.push_back(joined);
    }
    for (const std::string& in : inputs)
        EXPECT_EQ(ReaderTrace(in), TokenByTokenTrace(in)) << in;
}

TEST(XmlReader, AttributeNamesAlikeButNotTheSame)
{
    // Names of one length and first letter, and long ones that differ in their last letter only, are all kept;
    // a repeat among them fails where it stands.
    struct Row
    {
        std::string xml;
        // Looked at only in the rows without a message; the 0 of the others is not used.
        int attributes;
        std::string message;
    } rows[] = {
        {"<a xa=\"1\" xb=\"2\" xc=\"3\"/>", 3, ""},
        {"<a abcdefgh=\"1\" abcdefgi=\"2\" abcdefghi=\"3\" abcdefghj=\"4\"/>", 4, ""},
        {"<a abcdefghijklmnop=\"1\" abcdefghijklmnoq=\"2\" abcdefghijklmnopq=\"3\"/>", 3, ""},
        {"<a xa=\"1\" xb=\"2\" xa=\"3\"/>", 0, "Parse error at (1,21): attribute with name 'xa' already exists."},
        {"<a abcdefgh=\"1\" abcdefgi=\"2\" abcdefgh=\"3\"/>", 0,
         "Parse error at (1,39): attribute with name 'abcdefgh' already exists."},
        {"<a abcdefghi = \"1\" abcdefghi = \"2\"/>", 0,
         "Parse error at (1,32): attribute with name 'abcdefghi' already exists."},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ErrorOf(r.xml), r.message) << r.xml;
        if (!r.message.empty())
            continue;
        XmlReader reader(r.xml);
        ASSERT_TRUE(reader.GetNext());
        EXPECT_EQ(reader.Attributes().Count(), r.attributes) << r.xml;
        // Compares addresses and not texts: Find() has to lead to the very entry the loop is at,
        // so a mix-up of two similar names shows.
        for (const auto& [name, value] : reader.Attributes())
            EXPECT_EQ(reader.Attributes().Find(name), &value) << r.xml << " " << name;
    }
}

TEST(XmlReader, CommentsOfEveryLengthUpToTheEndOfTheText)
{
    // Comment bodies that span one to several blocks of sixteen characters, with dashes and question marks that
    // end nothing, closed or left open right at the end of the text. (A dash just before the closing "-->" joins it,
    // as the opener's second dash does for an empty body: such comments run on.)
    const std::string filler = "ab-c?d ";
    // The filler has 7 characters with the dash in third place, so the lengths 3, 10, 17, 24, 31
    // and 38 end in a dash and are skipped; 34 lengths remain.
    for (std::size_t n = 1; n <= 40; ++n) {
        std::string body;
        for (std::size_t i = 0; i < n; ++i)
            body += filler[i % filler.size()];
        if (body.back() == '-')
            continue;
        EXPECT_EQ(Entities("<!--" + body + "--><a/>"), (List{"<a", "</a", "#"})) << body;
        EXPECT_EQ(Entities("<a/><!--" + body + "-->"), (List{"<a", "</a", "#"})) << body;
        EXPECT_EQ(Entities("<?" + body + "?><a/>"), (List{"<a", "</a", "#"})) << body;
        // A comment left open is no error: it runs to the end of the text, even when two dashes
        // without the ">" come last.
        EXPECT_EQ(Entities("<a/><!--" + body), (List{"<a", "</a", "#"})) << body;
        EXPECT_EQ(Entities("<a/><!--" + body + "--"), (List{"<a", "</a", "#"})) << body;
    }
}
