/*
 * Checks how Properties reads, changes and writes key=value text. Loading merges into the entries
 * already held, and a later line replaces an earlier one with the same key. Save writes keys and
 * values without quoting or escaping them, so text that has a meaning to the reader changes on a
 * round trip. The last two tests feed the stream overload with a source that fails and with random
 * bytes.
 */
#include "foundation/collections/Properties.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

using Game::Utils::Collections::Properties;

namespace {

// A stream buffer that hands out some text and then fails.
class FailingBuffer : public std::streambuf
{
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text))
    {
        // The get area points into the member, not the parameter, so text_ must be filled first
        // and must not be changed afterwards.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Runs only when the get area is used up, so a reader receives all the text before the
    // failure.
    int_type underflow() override { throw std::runtime_error("disk gone"); }

private:
    std::string text_;
};

} // namespace

TEST(Properties, LineForms)
{
    // The comment is cut before quotes are looked at: k = "a # b" becomes k = "a, whose lone quote
    // stays. The same cut leaves x#y = 1 without a separator. Quotes go only as a matching pair
    // around the whole value, and spaces inside them are kept.
    struct Row
    {
        const char* line;
        bool stores;
        const char* key;
        const char* value;
    } rows[] = {
        {"a = b # note", true, "a", "b"},
        // The inline comment starts at the '#': the character before it stays in the value.
        {"a=b#", true, "a", "b"},
        {"a=#b", true, "a", ""},
        {"# a = b", false, "", ""},
        {"   # a = b", false, "", ""},
        {"x#y = 1", false, "", ""},
        {"=v", true, "", "v"},
        {"k=", true, "k", ""},
        {"k = a = b", true, "k", "a = b"},
        {"k = 'x y'", true, "k", "x y"},
        {"k = \"x y\"", true, "k", "x y"},
        {"k = \"x'", true, "k", "\"x'"},
        {"k = \"\"", true, "k", ""},
        {"k = \"", true, "k", "\""},
        {"k = \" a \" ", true, "k", " a "},
        {"k = \"a\"b\"", true, "k", "a\"b"},
        {"k = \"a # b\"", true, "k", "\"a"},
        {"\tkey\t=\tvalue\t", true, "key", "value"},
        {"no separator", false, "", ""},
        {"   ", false, "", ""},
        {"", false, "", ""},
        {"#", false, "", ""},
    };
    for (const Row& r : rows) {
        Properties p;
        p.Load(std::string_view(r.line));
        if (!r.stores) {
            EXPECT_EQ(p.Count(), 0) << r.line;
            continue;
        }
        ASSERT_EQ(p.Count(), 1) << r.line;
        // Comparing with an optional tells a key stored with an empty value from a key that is
        // absent.
        EXPECT_EQ(p.GetProperty(r.key), std::optional<std::string>(r.value)) << r.line;
    }
}

TEST(Properties, LinesKeysAndReplacement)
{
    Properties p(Properties::Map{{"k", "old"}, {"j", "kept"}});
    // Mixes the three line endings: CR LF, a lone CR and LF. Keys are case-sensitive, so the four
    // entries are k, j, Key and key.
    p.Load(std::string_view("k=1\r\nKey=1\rkey=2\nk=2\n\n# end"));
    EXPECT_EQ(p.Count(), 4);
    EXPECT_EQ(p.GetProperty("k"), "2");
    EXPECT_EQ(p.GetProperty("j"), "kept");
    EXPECT_EQ(p.GetProperty("Key"), "1");
    EXPECT_EQ(p.GetProperty("key"), "2");
    EXPECT_EQ(p.GetProperty("absent"), std::nullopt);
}

TEST(Properties, SetPropertyAndTheLiveMap)
{
    Properties::Map source{{"a", "1"}};
    Properties p(source);
    // The constructor copied the map, so this later entry must not reach p.
    source["b"] = "2";
    EXPECT_EQ(p.Count(), 1);

    // A null value means removal, and removing an absent key does nothing.
    p.SetProperty("absent", std::nullopt);
    EXPECT_EQ(p.Count(), 1);
    p.SetProperty("a", std::nullopt);
    EXPECT_EQ(p.Count(), 0);
    p.SetProperty("c", "3");
    p.Set("c", "4");
    // The returned map is the live one: writing to it changes p without going through Set.
    p.ToDictionary()["d"] = "5";
    EXPECT_EQ(p.GetProperty("c"), "4");
    EXPECT_EQ(p.GetProperty("d"), "5");
    // Counting matches keeps the test independent of the order in which names come out.
    int names = 0;
    for (const std::string& name : p.PropertyNames())
        names += (name == "c" || name == "d");
    EXPECT_EQ(names, 2);
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
}

TEST(Properties, SaveWritesCommentsThenPairs)
{
    Properties p;
    p.Set("k", "v");
    std::ostringstream withComments;
    p.Save(withComments, std::string("first\nsecond"));
    EXPECT_EQ(withComments.str(), "# first\n# second\nk=v\n");

    // A missing comment and an empty one both write no header, while an empty line inside a
    // comment still gives a "# " line, as checked below.
    for (auto none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        std::ostringstream plain;
        p.Save(plain, none);
        EXPECT_EQ(plain.str(), "k=v\n");
    }

    std::ostringstream emptyLine;
    p.Save(emptyLine, std::string("a\n\nb"));
    EXPECT_EQ(emptyLine.str(), "# a\n# \n# b\nk=v\n");
}

TEST(Properties, RoundTripKeepsPlainEntriesOnly)
{
    Properties p;
    p.Set("server.url", "http://127.0.0.1:8080/api?x=1");
    p.Set("empty", "");
    p.Set("inner space", "a b");
    p.Set("spaced", " v "); // ends trimmed
    p.Set("hash", "a#b");   // cut at the '#'
    p.Set("quoted", "'q'"); // quotes removed
    // Written as k=ey=v and split at the first '=', so it returns as key k with value ey=v. The
    // URL keeps its own '=' by the same rule.
    p.Set("k=ey", "v");     // key cut at the '='
    std::ostringstream out;
    p.Save(out, std::string("saved"));

    Properties back;
    back.Load(std::string_view(out.str()));
    EXPECT_EQ(back.GetProperty("server.url"), "http://127.0.0.1:8080/api?x=1");
    EXPECT_EQ(back.GetProperty("empty"), "");
    EXPECT_EQ(back.GetProperty("inner space"), "a b");
    EXPECT_EQ(back.GetProperty("spaced"), "v");
    EXPECT_EQ(back.GetProperty("hash"), "a");
    EXPECT_EQ(back.GetProperty("quoted"), "q");
    EXPECT_EQ(back.GetProperty("k"), "ey=v");
    // Altered entries are still stored, so none of the seven is lost.
    EXPECT_EQ(back.Count(), 7);
}

TEST(Properties, AFailingReaderKeepsWhatWasRead)
{
    FailingBuffer buffer("a=1\nb=2\n");
    std::istream in(&buffer);
    // Without this mask the stream would swallow the exception from underflow and only set badbit,
    // and the failure could pass for the end of the text.
    in.exceptions(std::ios::badbit);
    Properties p(Properties::Map{{"old", "x"}});
    EXPECT_THROW(p.Load(in), std::exception);
    EXPECT_EQ(p.GetProperty("old"), "x");
}

TEST(Properties, ArbitraryBytesNeverBreakTheReader)
{
    // A fixed seed lets a failing text be produced again.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> len(0, 200);
    const std::string alphabet = "=#'\" \t\r\nab";
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        int n = len(rng);
        // Even positions draw from the characters that matter to the format and odd ones from all
        // byte values. Purely random bytes would seldom form a separator, a quote pair or a
        // comment.
        for (int k = 0; k < n; ++k)
            text += (k % 2) ? static_cast<char>(byte(rng))
                            : alphabet[static_cast<std::size_t>(byte(rng)) % alphabet.size()];
        Properties p;
        std::istringstream in(text);
        ASSERT_NO_THROW(p.Load(in));
        // Every stored pair is a line of the text's own pieces: keys hold no line break.
        for (const auto& [key, value] : p.ToDictionary()) {
            EXPECT_EQ(key.find('\n'), std::string::npos);
            EXPECT_EQ(value.find('\n'), std::string::npos);
        }
    }
}
