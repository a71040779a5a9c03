#include "foundation/xml/XmlReader.h"

#include <gtest/gtest.h>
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
        case XmlEntityType::EOF_:
            out.push_back("?");
            break;
        }
    }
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

TEST(XmlReader, EntitiesOfDocuments)
{
    struct Row
    {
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

TEST(XmlReader, NamesPrefixesAndAttributes)
{
    XmlReader reader("<p:a q:x=\"1\" v=\"&lt;\" w=\"a'b<c>\nd\" e=\"\"><x:y:z/></p:a>");
    ASSERT_TRUE(reader.GetNext());
    EXPECT_EQ(reader.Name(), "a");
    EXPECT_EQ(reader.Namespace(), "p");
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
    EXPECT_FALSE(reader.GetNext());
    EXPECT_EQ(reader.EntityType(), XmlEntityType::EOF_);
}

TEST(XmlReader, ErrorsWithTheirPositions)
{
    struct Row
    {
        std::string xml;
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
    std::string comments;
    for (int i = 0; i < 200000; ++i)
        comments += "<!---->";
    EXPECT_EQ(Entities(comments + "<a/>"), (List{"<a", "</a", "#"}));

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
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        int len = byte(rng);
        for (int k = 0; k < len; ++k)
            s += (i % 2) ? static_cast<char>(byte(rng))
                         : alphabet[static_cast<std::size_t>(byte(rng)) % alphabet.size()];
        inputs.push_back(s);
        // Damage the good document in one place.
        std::string damaged = doc;
        damaged[static_cast<std::size_t>(byte(rng)) % damaged.size()] = static_cast<char>(byte(rng));
        inputs.push_back(damaged);
    }
    for (const std::string& in : inputs) {
        XmlReader reader(in);
        try {
            int steps = 0;
            while (reader.GetNext())
                ASSERT_LT(++steps, 100000) << "no progress";
        } catch (const XmlParseException& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Parse error at (", 0), 0u);
        }
    }
}

TEST(XmlReader, BlanksAroundAssignmentsAndInEndTags)
{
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
