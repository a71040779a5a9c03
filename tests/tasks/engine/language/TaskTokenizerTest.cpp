/*
 * Runs TaskTokenizer over short texts and checks the kind, text and place of the tokens it gives.
 * Append puts an included text on top of the one being read: its tokens come first, with its own
 * name and positions, and then the text below goes on from where it stood. Neither tokens nor
 * comments run from one text into the next, and the end-of-file token comes after the last text.
 * ReadAll stores the place together with the token, because the tokenizer reports the place of the
 * latest token alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tasks/engine/language/TaskParseException.h"
#include "tasks/engine/language/TaskTokenizer.h"

using namespace Corvane::Tasks::Settings::Parsers;

namespace {

// A copy of one token with its place, which stays valid when the tokenizer moves on or is
// destroyed.
struct Tok
{
    TaskTokenType type;
    std::string value;
    int line;
    int col;
    std::string file;
};

std::vector<Tok> ReadAll(TaskTokenizer& t)
{
    std::vector<Tok> out;
    // The limit ends the loop even if the end-of-file token does not come; the tests' size checks
    // then fail instead of the run hanging.
    for (int guard = 0; guard < 1000; ++guard) {
        const TaskToken& tok = t.GetNext();
        out.push_back({tok.Type(), tok.Value(), t.LastTokenLine(), t.LastTokenCol(), t.LastTokenFileName()});
        // Tested after the token is stored, so the end-of-file token is in the list too and the
        // expected sizes count it.
        if (tok.Is(TaskTokenType::EndOfFile))
            break;
    }
    return out;
}

std::vector<Tok> ReadAll(const std::string& text)
{
    TaskTokenizer t(text, "main");
    return ReadAll(t);
}

} // namespace

TEST(TaskTokenizer, TokenKindsTextsAndPositions)
{
    auto toks = ReadAll("task A.b-c_1 {\n\tx: \"hi there\", n: -3.5;\r\n}( )=/* c\nc */ * // line\n7.");
    std::vector<Tok> expected = {
        {TaskTokenType::Identifier, "task", 1, 1, "main"},
        {TaskTokenType::Identifier, "A.b-c_1", 1, 6, "main"},
        {TaskTokenType::OpenBrace, "", 1, 14, "main"},
        {TaskTokenType::Identifier, "x", 2, 5, "main"}, // a tab counts four columns
        {TaskTokenType::Colon, "", 2, 6, "main"},
        {TaskTokenType::String, "hi there", 2, 8, "main"},
        {TaskTokenType::Comma, "", 2, 18, "main"},
        {TaskTokenType::Identifier, "n", 2, 20, "main"},
        {TaskTokenType::Colon, "", 2, 21, "main"},
        {TaskTokenType::Number, "-3.5", 2, 23, "main"},
        {TaskTokenType::Semicolon, "", 2, 27, "main"},
        {TaskTokenType::CloseBrace, "", 3, 1, "main"},
        {TaskTokenType::OpenParentheses, "", 3, 2, "main"},
        {TaskTokenType::CloseParentheses, "", 3, 4, "main"},
        {TaskTokenType::Assign, "", 3, 5, "main"},
        {TaskTokenType::Error, "", 4, 6, "main"}, // a lone '*'
        {TaskTokenType::Number, "7.", 5, 1, "main"},
        {TaskTokenType::EndOfFile, "", 5, 3, "main"},
    };
    ASSERT_EQ(toks.size(), expected.size());
    for (size_t i = 0; i < toks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toks[i].type, expected[i].type);
        EXPECT_EQ(toks[i].value, expected[i].value);
        EXPECT_EQ(toks[i].line, expected[i].line);
        EXPECT_EQ(toks[i].col, expected[i].col);
    }
}

TEST(TaskTokenizer, NumbersAndIdentifiersSplitAsTheRulesSay)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<TaskTokenType, std::string>> tokens;
    };
    // A number takes one point, so in "1.2.3" the second point is an error by itself and 3 starts
    // a new number. After a letter a hyphen belongs to the identifier, so "a-1" is one token; the
    // space in "a -1" makes it a sign.
    const std::vector<Case> cases = {
        {"1.2.3", {{TaskTokenType::Number, "1.2"}, {TaskTokenType::Error, ""}, {TaskTokenType::Number, "3"}}},
        {"+3", {{TaskTokenType::Number, "+3"}}},
        {"-", {{TaskTokenType::Number, "-"}}},
        {"a-1", {{TaskTokenType::Identifier, "a-1"}}},
        {"a -1", {{TaskTokenType::Identifier, "a"}, {TaskTokenType::Number, "-1"}}},
        {"*/", {{TaskTokenType::CloseComment, ""}}},
        {"_ $", {{TaskTokenType::Error, ""}, {TaskTokenType::Error, ""}}},
        {"/x", {{TaskTokenType::Error, ""}, {TaskTokenType::Identifier, "x"}}},
        {"\"\"", {{TaskTokenType::String, ""}}},
        {"// only a comment", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto toks = ReadAll(c.text);
        // One more than listed, for the end-of-file token, which is all that a text with just a
        // comment gives.
        ASSERT_EQ(toks.size(), c.tokens.size() + 1);
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(toks[i].type, c.tokens[i].first);
            EXPECT_EQ(toks[i].value, c.tokens[i].second);
        }
        EXPECT_EQ(toks.back().type, TaskTokenType::EndOfFile);
    }
}

TEST(TaskTokenizer, NulEndsTheMainText)
{
    std::string text("a", 1);
    // Added separately, because a zero inside a plain literal would end the text when it is turned
    // into a string.
    text.push_back('\0');
    text += "b";
    auto toks = ReadAll(text);
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[0].value, "a");
    EXPECT_EQ(toks[1].type, TaskTokenType::EndOfFile);
}

TEST(TaskTokenizer, PositionsAfterMultiLineCommentsAndStrings)
{
    auto toks = ReadAll("/* one\n two\n */ a \"x\ny\" b");
    ASSERT_EQ(toks.size(), 4u);
    EXPECT_EQ(toks[0].line, 3);
    EXPECT_EQ(toks[0].col, 5);
    EXPECT_EQ(toks[1].value, "x\ny");
    EXPECT_EQ(toks[2].line, 4);
    EXPECT_EQ(toks[2].col, 4);
}

TEST(TaskTokenizer, AppendedTextIsReadInPlaceWithItsOwnPositions)
{
    TaskTokenizer t("before\nafter", "main");
    EXPECT_EQ(t.GetNext().Value(), "before");
    t.Append("  inner", "Data/inner"); // no final line feed: the last token touches the end
    auto toks = ReadAll(t);
    // Two words and one end-of-file token: the end of the included text gives no token of its own.
    ASSERT_EQ(toks.size(), 3u);
    EXPECT_EQ(toks[0].value, "inner");
    EXPECT_EQ(toks[0].file, "Data/inner");
    EXPECT_EQ(toks[0].line, 1);
    EXPECT_EQ(toks[0].col, 3);
    EXPECT_EQ(toks[1].value, "after");
    EXPECT_EQ(toks[1].file, "main");
    EXPECT_EQ(toks[1].line, 2);
    EXPECT_EQ(toks[1].col, 1);
}

TEST(TaskTokenizer, TheTextsShowTheirPlaceAfterTheLastToken)
{
    TaskTokenizer t("one\n  two three", "main");
    t.GetNext();
    t.GetNext();
    EXPECT_EQ(t.GetChar(), ' ');
    EXPECT_FALSE(t.IsEOF());
    // The cursor counts from 0 and points at the next character: "one", the line feed, two spaces
    // and "two" make 9. The column counts from 1 within the line, so the five characters read
    // there give 6.
    EXPECT_EQ(t.Buffer().cursor, 9);
    EXPECT_EQ(t.Buffer().line, 2);
    EXPECT_EQ(t.Buffer().col, 6);

    // The text below an included one keeps its place while the included one is read, and goes on from it.
    t.Append("inner", "inc");
    EXPECT_EQ(t.GetNext().Value(), "inner");
    ASSERT_EQ(t.Buffers().size(), 2u);
    // The included text is the last in the list. Its 5 characters are used up and IsEOF speaks of
    // it, although the text below still has "three" to give.
    EXPECT_EQ(t.Buffers()[0]->cursor, 9);
    EXPECT_EQ(t.Buffers()[1]->cursor, 5);
    EXPECT_TRUE(t.IsEOF());
    EXPECT_EQ(t.GetNext().Value(), "three");
    EXPECT_EQ(t.Buffer().cursor, 15);
    EXPECT_EQ(t.Buffer().col, 12);
    EXPECT_TRUE(t.IsEOF());
}

TEST(TaskTokenizer, TokenEndsWithTheTextItStartsIn)
{
    TaskTokenizer t("x", "main");
    t.Append("abc", "inc");
    auto toks = ReadAll(t);
    // No space or line feed stands between c and x; the change of text alone must keep them from
    // becoming "abcx".
    ASSERT_EQ(toks.size(), 3u);
    EXPECT_EQ(toks[0].value, "abc");
    EXPECT_EQ(toks[1].value, "x");

    TaskTokenizer empty("y", "main");
    // An empty text is passed over without a token, and y follows at once.
    empty.Append("", "empty");
    auto toks2 = ReadAll(empty);
    ASSERT_EQ(toks2.size(), 2u);
    EXPECT_EQ(toks2[0].value, "y");
}

TEST(TaskTokenizer, UnterminatedCommentOrStringIsAnError)
{
    struct Case
    {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a /* never closed", "Parse error at 'main' (1,3): unterminated comment."},
        {"\n  \"open", "Parse error at 'main' (2,3): unterminated string."},
        {"\"", "Parse error at 'main' (1,1): unterminated string."},
        {"/*", "Parse error at 'main' (1,1): unterminated comment."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TaskTokenizer t(c.text, "main");
        try {
            ReadAll(t);
            ADD_FAILURE() << "no error";
        } catch (const TaskParseException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Also at the end of an included text, even when the including text goes on.
    TaskTokenizer t("*/ x", "main");
    t.Append("/* open", "inc");
    try {
        ReadAll(t);
        ADD_FAILURE() << "no error";
    } catch (const TaskParseException& e) {
        EXPECT_EQ(std::string(e.what()), "Parse error at 'inc' (1,1): unterminated comment.");
    }
}

TEST(TaskTokenizer, LastTokenOfAnIncludedTextStaysReadableUntilTheNext)
{
    TaskTokenizer t("x", "main");
    t.Append("\"tail\"", "inc");
    // A reference, not a copy. The closing quote is the last character of the included text, so
    // that text is used up by this call, yet the token and its file name must stay readable until
    // GetNext is called again.
    const TaskToken& tail = t.GetNext();
    EXPECT_EQ(tail.Type(), TaskTokenType::String);
    EXPECT_EQ(tail.Text(), "tail");
    EXPECT_EQ(t.LastTokenFileName(), "inc");
    EXPECT_EQ(t.GetNext().Text(), "x");
}
