/*
 * Reads small XML documents into registered types through the serializer and checks the objects
 * that come out. The types are registered before each test; a reader over the text then goes to a
 * serializer built for the type of the root element, and the shared pointer it returns is
 * inspected. The documents cover how elements, lists, texts and attributes are mapped, what is
 * skipped, which exception a bad document raises and how long the objects live. Very deep and
 * randomly damaged documents check that reading fails in an orderly way.
 */
#include "foundation/xml/XmlSerializer.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/reflect/ReflectError.h"
#include "tests/foundation/xml/XmlTestTypes.h"

using Corvane::Xml::XmlAttribute;
using Corvane::Xml::XmlParseException;
using Corvane::Xml::XmlReader;
using Corvane::Xml::XmlSerializeException;
using Corvane::Xml::XmlSerializer;
using Engine::Reflect::Registry;
using namespace XmlTestTypes;

namespace {

class XmlSerializerTest : public ::testing::Test
{
protected:
    // Has to come before the lookups by type name, whose results are dereferenced at once.
    void SetUp() override { Register(); }

    static std::shared_ptr<Root> Read(const std::string& xml)
    {
        // Reader and serializer live only as long as this call, so the returned object has to be
        // complete without them.
        XmlReader reader(xml);
        XmlSerializer serializer(*Registry::Instance().Find("XmlTest.Root"));
        return serializer.Deserialize(reader).As<std::shared_ptr<Root>>();
    }
    // The exception text of reading the document, "" when it reads.
    static std::string ErrorOf(const std::string& xml)
    {
        // Errors of the parser, the serializer and the value conversion all arrive here, so the
        // base class is caught and the rows compare plain text.
        try {
            Read(xml);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    static std::vector<int> As(const std::optional<std::vector<std::shared_ptr<Entry>>>& list)
    {
        std::vector<int> out;
        // value() throws when the list is absent, so a missing list fails the test and is not
        // taken for an empty one.
        for (const auto& e : list.value())
            out.push_back(e->a);
        return out;
    }
};

} // namespace

TEST_F(XmlSerializerTest, WrappedListsAndTheirPresence)
{
    auto root = Read("<root><items><item a=\"1\"/><item a=\"2\" name=\"two\"></item></items></root>");
    ASSERT_TRUE(root->items);
    EXPECT_EQ(As(root->items), (std::vector<int>{1, 2}));
    EXPECT_EQ(root->items->at(1)->name, "two");

    // Without any wrapper element the ordinary list is still there, only empty.
    auto empty = Read("<root/>");
    ASSERT_TRUE(empty->items);
    EXPECT_TRUE(empty->items->empty());
    // Nullable on both declarations: absent until a child fills it.
    EXPECT_FALSE(empty->nullableItems);
    // Nullable on the wrapper only: the item declaration keeps the list present.
    ASSERT_TRUE(empty->halfNullable);

    auto filled = Read("<root><nitems><nitem a=\"4\"/></nitems></root>");
    EXPECT_EQ(As(filled->nullableItems), std::vector<int>{4});

    // An item outside its wrapper is skipped.
    EXPECT_TRUE(Read("<root><item a=\"1\"/></root>")->items->empty());
}

TEST_F(XmlSerializerTest, ElementListsOfSeveralTypesKeepDocumentOrder)
{
    auto root = Read("<root><circle id=\"c1\" r=\"3\"/><square id=\"s1\" side=\"4\"/><circle id=\"c2\"/></root>");
    ASSERT_EQ(root->shapes.size(), 3u);
    EXPECT_EQ(root->shapes[0]->id, "c1");
    // A cast to a reference throws when the type is wrong. The third shape has no r, so only its
    // type is checked.
    EXPECT_EQ(dynamic_cast<Circle&>(*root->shapes[0]).r, 3);
    EXPECT_EQ(dynamic_cast<Square&>(*root->shapes[1]).side, 4);
    EXPECT_NE(dynamic_cast<Circle*>(root->shapes[2].get()), nullptr);
}

TEST_F(XmlSerializerTest, NestedObjectsTextsAndNumbers)
{
    auto root = Read("<root>\n"
                     "  <note level=\"2\"/>\n"
                     "  <t>hello</t><t> a b </t><t/>\n"
                     "  <n>12</n><n> -3 </n>\n"
                     "  <title>first</title><title>Main <!-- c --></title>\n"
                     "  <items><item a=\"1\"><text>inner</text></item></items>\n"
                     "</root>");
    ASSERT_TRUE(root->note);
    EXPECT_EQ(root->note->level, 2);
    // Strings are not trimmed, and an empty element adds an empty string, so there is one entry
    // for each of the three elements.
    EXPECT_EQ(root->texts, (std::vector<std::string>{"hello", " a b ", ""}));
    // Integer items read their values from the text.
    EXPECT_EQ(root->numbers, (std::vector<int>{12, -3}));
    // The later title replaces the first. Its text ends where the comment begins, with the blank
    // before it kept.
    EXPECT_EQ(root->title, "Main ");
    EXPECT_EQ(root->items->at(0)->text, "inner");
}

TEST_F(XmlSerializerTest, AttributesNullableValuesAndTheRest)
{
    // Values are read leniently: "TRUE" in capitals counts as true, and the blanks around the 5
    // are ignored.
    auto root = Read("<root priority=\"3\" flag=\"TRUE\" stage=\"Completed\" x=\"1\" p:y=\"2\" "
                     "maybe=\" 5 \"><items w=\"wrapped\" z=\"9\"/></root>");
    EXPECT_EQ(root->priority, 3);
    EXPECT_TRUE(root->flag);
    EXPECT_EQ(root->stage, Stage::Completed);
    EXPECT_EQ(root->maybe, 5);
    // The wrapper's attributes land on the owning object, and so does the rest of them.
    EXPECT_EQ(root->wrapperAttr, "wrapped");
    // The wrapper's unmapped attributes take the place of the root's: x and p:y are no longer in
    // the list. w is mapped and so is not in it either.
    EXPECT_EQ(root->rest, (std::vector<XmlAttribute>{{"z", "9"}}));

    // With no wrapper the root's own unmapped attributes stay, in document order and with their
    // prefixes.
    auto plain = Read("<root x=\"1\" p:y=\"2\" priority=\"1\"/>");
    EXPECT_FALSE(plain->maybe);
    EXPECT_EQ(plain->rest, (std::vector<XmlAttribute>{{"x", "1"}, {"p:y", "2"}}));
    EXPECT_TRUE(Read("<root/>")->rest.empty());
}

TEST_F(XmlSerializerTest, PrefixesOnElementsButNotOnAttributes)
{
    // Elements are matched by the name after the colon, attributes by their full key. So p:item is
    // an item, but p:a does not set a and goes to the unmapped attributes.
    auto root = Read("<x:root><q:items><p:item p:a=\"7\" a=\"1\"/></q:items></x:root>");
    ASSERT_EQ(root->items->size(), 1u);
    EXPECT_EQ(root->items->at(0)->a, 1);
    EXPECT_EQ(root->items->at(0)->extra, (std::vector<XmlAttribute>{{"p:a", "7"}}));
}

TEST_F(XmlSerializerTest, UnmappedChildrenAreSkippedWithTheirContent)
{
    // One zzz stands inside another, so skipping has to keep count of the levels: stopping at the
    // first "</zzz>" would take the item with a="8" for one of the root's.
    auto root = Read("<root><zzz><zzz><items><item a=\"9\"/></items></zzz><items><item a=\"8\"/></items></zzz>"
                     "<zzz/><items><item a=\"1\"/></items><unknown>text</unknown></root>");
    EXPECT_EQ(As(root->items), std::vector<int>{1});
    // Mismatched end tags inside an open element are ignored.
    EXPECT_EQ(As(Read("<root><items></b><item a=\"2\"/></items></root>")->items), std::vector<int>{2});
}

TEST_F(XmlSerializerTest, Failures)
{
    struct Row
    {
        std::string xml;
        // The message names the innermost element still open. In the first row "</b>" and
        // "</root>" do not close the note, so the text ends at column 24, after 6 + 6 + 4 + 7
        // characters. A document without any element has no position to report.
        std::string message;
    } rows[] = {
        {"<root><note></b></root>", "Serialize error, reach EOF before ending element 'note' at line (1:24)."},
        {"<root>\n<items>", "Serialize error, reach EOF before ending element 'items' at line (2:8)."},
        {"", "Serialize error, an entity element was espected.."},
        {"  <!-- nothing -->  ", "Serialize error, an entity element was espected.."},
        {"text", "Parse error at (1,1): Bad simbol Identifier."},
        {"<root a='1'/>", "Parse error at (1,9): a string value was expected."},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ErrorOf(r.xml), r.message) << r.xml;
    // Errors of the value conversion keep their own types and are not wrapped by the serializer. A
    // fraction is refused for an int, not rounded.
    EXPECT_THROW(Read("<root priority=\"x\"/>"), Engine::Reflect::FormatError);
    EXPECT_THROW(Read("<root priority=\"99999999999\"/>"), Engine::Reflect::OverflowError);
    EXPECT_THROW(Read("<root><n>1.5</n></root>"), Engine::Reflect::FormatError);
    EXPECT_THROW(Read("<root stage=\"Unknown\"/>"), Engine::Reflect::FormatError);
}

TEST_F(XmlSerializerTest, MalformedAttributeValuesKeepTheirErrorTexts)
{
    struct Row
    {
        std::string xml;
        // Quotes the value as written and names the expected type, which for the nullable maybe is
        // plain int.
        std::string message;
    } rows[] = {
        {"<root priority=\"x\"/>", "\"x\" is not a valid int"},
        {"<root priority=\"\"/>", "\"\" is not a valid int"},
        {"<root priority=\"99999999999\"/>", "The value 99999999999 is outside the range of int"},
        {"<root flag=\"yes\"/>", "\"yes\" is not a valid bool"},
        {"<root maybe=\"1.5\"/>", "\"1.5\" is not a valid int"},
        {"<root><items><item a=\"one\"/></items></root>", "\"one\" is not a valid int"},
        {"<root><circle id=\"c\" r=\"2x\"/></root>", "\"2x\" is not a valid int"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ErrorOf(r.xml), r.message) << r.xml;
    // Good values of the same members, and an unmapped attribute beside them.
    auto root = Read("<root priority=\"-7\" flag=\"false\" maybe=\"0\" title=\"t\"/>");
    EXPECT_EQ(root->priority, -7);
    EXPECT_FALSE(root->flag);
    EXPECT_EQ(root->maybe, 0);
    // The title is read from an element, so an attribute of that name counts as unmapped.
    EXPECT_EQ(root->rest, (std::vector<XmlAttribute>{{"title", "t"}}));
}

TEST_F(XmlSerializerTest, ObjectsMadeInPlaceAndTheOnesThatAreNot)
{
    auto read = [](const std::string& xml) {
        XmlReader reader(xml);
        XmlSerializer serializer(*Registry::Instance().Find("XmlTest.Shelf"));
        return serializer.Deserialize(reader).As<std::shared_ptr<Shelf>>();
    };
    auto shelf = read("<shelf><e a=\"1\"/><m n=\"2\"/><e a=\"3\" q=\"x\"><text>t</text></e><preset level=\"4\"/>"
                      "<note level=\"5\"/><note level=\"6\"><e a=\"9\"/></note><count> 7 </count><maybe>8</maybe>"
                      "</shelf>");
    // The third e stands inside a note, where it is skipped and not handed up to the shelf. The m
    // between the other two does not split the list.
    ASSERT_EQ(shelf->entries.size(), 2u);
    EXPECT_EQ(shelf->entries[0]->a, 1);
    EXPECT_EQ(shelf->entries[1]->a, 3);
    EXPECT_EQ(shelf->entries[1]->text, "t");
    EXPECT_EQ(shelf->entries[1]->extra, (std::vector<XmlAttribute>{{"q", "x"}}));
    // A type with a factory of its own is made by it.
    ASSERT_EQ(shelf->made.size(), 1u);
    EXPECT_EQ(shelf->made[0]->origin, "factory");
    EXPECT_EQ(shelf->made[0]->n, 2);
    // The document gives the preset no text, so its element sets the level and leaves the text
    // that was there.
    EXPECT_EQ(shelf->preset->text, "kept");
    EXPECT_EQ(shelf->preset->level, 4);
    // The second element fills the object the first one made.
    ASSERT_TRUE(shelf->note);
    EXPECT_EQ(shelf->note->level, 6);
    EXPECT_EQ(shelf->count, 7);
    EXPECT_EQ(shelf->maybe, 8);

    // Child names alike in length and first letter are told apart, and unmapped ones among them skipped.
    auto alike = read("<shelf><nope a=\"4\"/><note level=\"1\"/><nose><e a=\"5\"/></nose>"
                      "<cover><e a=\"6\"/></cover><e a=\"7\"/><nope a=\"8\"/></shelf>");
    std::vector<int> entries;
    for (const auto& e : alike->entries)
        entries.push_back(e->a);
    // nope feeds the same list as e. nose and cover are skipped with their content, so 5 and 6 are
    // missing.
    EXPECT_EQ(entries, (std::vector<int>{4, 7, 8}));
    ASSERT_TRUE(alike->note);
    EXPECT_EQ(alike->note->level, 1);

    // An empty element leaves the number at 0 and the nullable one absent, whereas an empty
    // attribute value is refused for an int.
    auto plain = read("<shelf><count/><maybe></maybe></shelf>");
    EXPECT_EQ(plain->count, 0);
    EXPECT_FALSE(plain->maybe);
    EXPECT_FALSE(plain->note);
    EXPECT_THROW(read("<shelf><count>x</count></shelf>"), Engine::Reflect::FormatError);
    // Fails at the second entry, when the first has already been made, so a partly filled shelf
    // has to be given up.
    EXPECT_THROW(read("<shelf><e a=\"1\"/><e a=\"y\"/></shelf>"), Engine::Reflect::FormatError);
}

TEST_F(XmlSerializerTest, ObjectsKeptAloneOutliveTheReading)
{
    // Objects made in place share their reading's memory: one kept alone keeps it (under AddressSanitizer a
    // release too early fails here).
    std::shared_ptr<Entry> kept;
    std::shared_ptr<Note> note;
    {
        XmlReader reader("<shelf><e a=\"1\"/><e a=\"3\" q=\"x\"><text>a text too long to be kept inline</text></e>"
                         "<note level=\"6\"/></shelf>");
        XmlSerializer serializer(*Registry::Instance().Find("XmlTest.Shelf"));
        auto shelf = serializer.Deserialize(reader).As<std::shared_ptr<Shelf>>();
        // Only these two pointers leave the block; the reader, the serializer and the shelf end
        // with it.
        kept = shelf->entries[1];
        note = shelf->note;
    }
    EXPECT_EQ(kept->a, 3);
    EXPECT_EQ(kept->text, "a text too long to be kept inline");
    EXPECT_EQ(kept->extra, (std::vector<XmlAttribute>{{"q", "x"}}));
    // From here on the note is the only owner left, and reading it shows that releasing the entry
    // did not take the shared memory along.
    kept.reset();
    EXPECT_EQ(note->level, 6);
}

TEST_F(XmlSerializerTest, AnObjectMadeInPlaceIsFilledAgainByALaterElementInsideAnother)
{
    // The second inner <node> finds the object the first one made and fills it: its own child lands there.
    XmlReader reader("<node><node><node/><node><node/></node></node></node>");
    XmlSerializer serializer(*Registry::Instance().Find("XmlTest.Node"));
    auto node = serializer.Deserialize(reader).As<std::shared_ptr<Node>>();
    // Counts the outer node as 1 and adds one for each step to a child: outer, middle, the node
    // filled twice and its own child make 4.
    int depth = 1;
    for (auto n = node; n->child; n = n->child)
        ++depth;
    EXPECT_EQ(depth, 4);
}

TEST_F(XmlSerializerTest, DeepSelfNestingFailsCleanly)
{
    auto read = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<node>";
        for (int i = 0; i < depth; ++i)
            xml += "</node>";
        XmlReader reader(xml);
        XmlSerializer serializer(*Registry::Instance().Find("XmlTest.Node"));
        return serializer.Deserialize(reader).As<std::shared_ptr<Node>>();
    };
    auto node = read(50);
    int depth = 1;
    for (auto n = node; n->child; n = n->child)
        ++depth;
    EXPECT_EQ(depth, 50);
    // A limit between 50 and 100000 levels has to end the reading with an exception before the
    // nesting can use up the stack.
    EXPECT_THROW(read(100000), XmlSerializeException);
}

TEST_F(XmlSerializerTest, TruncatedAndDamagedDocumentsOnlyFailWithDocumentedErrors)
{
    const std::string doc = "<?xml version=\"1.0\"?>\n<root priority=\"2\" flag=\"true\" x=\"1\">\n"
                            "  <items><item a=\"1\" name=\"n\"><text>t</text></item><item a=\"2\"/></items>\n"
                            "  <circle id=\"c\" r=\"1\"/><note level=\"3\"/><t>x</t><n>5</n>\n</root>\n";
    std::vector<std::string> inputs;
    for (std::size_t n = 0; n <= doc.size(); ++n)
        inputs.push_back(doc.substr(0, n));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 3000; ++i) {
        std::string damaged = doc;
        // Replaces one to three bytes, depending on the round; the same place may be hit twice.
        for (int k = 0; k < 1 + i % 3; ++k)
            damaged[static_cast<std::size_t>(byte(rng)) % damaged.size()] = static_cast<char>(byte(rng));
        inputs.push_back(damaged);
    }
    for (const std::string& in : inputs) {
        // Damage inside a value can leave a readable document, so success is accepted along with
        // the three exceptions. Any other exception escapes and fails the test.
        try {
            Read(in);
        } catch (const XmlParseException&) {
        } catch (const XmlSerializeException&) {
        } catch (const Engine::Reflect::ReflectError&) {
        }
    }
}
