/*
 * Feeds short in-memory texts to the CSV parser and compares the whole resulting table, so an
 * extra entry fails a case just as a lost one does. The first test runs a list of inputs, with a
 * new parser and an emptied log per case, and checks the number of logged errors next to the
 * table. The second passes a base table to check that parsed entries lie over a copy of it.
 */
#include <gtest/gtest.h>

#include "presentation/localization/CsvLocalizationParser.h"
#include "tests/support/HeadlessTest.h"

using Corvane::Localization::CsvLocalizationParser;
using Corvane::Localization::TextTable;

namespace {

class CsvLocalizationParserTest : public Engine::Testing::HeadlessTest
{};

struct ParseCase
{
    // Shown through SCOPED_TRACE when a check fails, so it states the rule the case stands for.
    const char* name;
    std::string data;
    TextTable expected;
    int errors; // malformed lines logged
};

} // namespace

TEST_F(CsvLocalizationParserTest, ReadsEntriesContinuationsAndQuotedLines)
{
    // Expected ids are in upper case because the parser folds them: "TID_a" in the first case is
    // stored as "TID_A". In that case the empty line adds nothing, so "world\n\nagain" ends up
    // with a single line feed.
    const ParseCase cases[] = {
        {"continuation lines join with line feeds; an empty line does not end the entry",
         "TID_a;Hello\nworld\n\nagain",
         {{"TID_A", "Hello\nworld\nagain"}},
         0},
        {"fields after the text are ignored", "TID_X;x;y", {{"TID_X", "x"}}, 0},
        {"CR LF and lone CR line ends",
         "TID_A;one\r\ntwo\rTID_B;three\r\n",
         {{"TID_A", "one\ntwo"}, {"TID_B", "three"}},
         0},
        {"lines before the first entry are skipped", "# header\nnotes\nTID_A;a", {{"TID_A", "a"}}, 0},
        {"a lower-case tid line is a continuation", "TID_A;a\ntid_b;b", {{"TID_A", "a\ntid_b;b"}}, 0},
        {"a later entry with the same id replaces the text",
         "TID_A;first\ntid\nTID_a;second",
         {{"TID_A", "second"}},
         0},
        {"the id is not trimmed and the text is kept exactly", "TID_SP ; padded ", {{"TID_SP ", " padded "}}, 0},
        {"an empty text", "TID_E;", {{"TID_E", ""}}, 0},
        {"a byte-order mark does not hide the first entry", "\xEF\xBB\xBFTID_A;a", {{"TID_A", "a"}}, 0},
        {"quoted entry drops the first character of id and text", "\"TID_Q;\"Quoted; text\"", {{"TID_Q", "Quoted"}}, 0},
        {"quoted entry keeps a closing quote", "\"TID_Q\";\" spaced \"", {{"TID_Q\"", " spaced \""}}, 0},
        {"a TID line without ';' is skipped with its continuation",
         "TID_A;a\nTID_BROKEN\nlost\nTID_C;c",
         {{"TID_A", "a"}, {"TID_C", "c"}},
         1},
        {"a quoted entry without a text field is skipped", "\"TID_Q;\nTID_A;a\n\"TID_R", {{"TID_A", "a"}}, 2},
        {"nothing at all", "", {}, 0},
        {"short upper-case ids are entries",
         "ERROR;Something broke\nOUCH;Ouch\nNO_2_MODELS;none",
         {{"ERROR", "Something broke"}, {"OUCH", "Ouch"}, {"NO_2_MODELS", "none"}},
         0},
        {"other lines with ';' stay continuations",
         "TID_A;a\nNot an id;x\nOk;y\n_X;z\nERROR ;w\n2A;v",
         {{"TID_A", "a\nNot an id;x\nOk;y\n_X;z\nERROR ;w\n2A;v"}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The error count below is compared exactly, so messages from the previous case must be
        // gone.
        log().Clear();
        CsvLocalizationParser parser;
        // Logged errors have to carry this name, which the check on failing cases looks for.
        parser.sourceName = "tids/test";
        EXPECT_EQ(parser.Parse(c.data), c.expected);
        EXPECT_EQ(log().Count(Engine::LogType::Error), c.errors) << Engine::Testing::Dump(log());
        if (c.errors > 0) {
            EXPECT_TRUE(log().Contains(Engine::LogType::Error, "tids/test"));
        }
    }
}

TEST_F(CsvLocalizationParserTest, MergesOverACopyOfTheGivenTable)
{
    const TextTable base{{"TID_A", "base a"}, {"TID_B", "base b"}};
    CsvLocalizationParser parser;
    // TID_B is in both tables and takes the parsed text, TID_A comes from the base alone and TID_C
    // from the input alone.
    TextTable merged = parser.Parse("TID_B;own b\nTID_C;own c", &base);
    EXPECT_EQ(merged, (TextTable{{"TID_A", "base a"}, {"TID_B", "own b"}, {"TID_C", "own c"}}));
    EXPECT_EQ(base.at("TID_B"), "base b") << "the merged table is a copy";
    EXPECT_EQ(parser.Parse("TID_A;x", nullptr), (TextTable{{"TID_A", "x"}}));
}
