// Every translation keeps the placeholders of its English text, so no value is lost in another language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "presentation/localization/CsvLocalizationParser.h"
#include "presentation/localization/Language.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Localization::Language;

// Compares the placeholders of each translated text with those of the English text under the same
// id. A table's file is read whole, parsed into ids and texts, and each text is reduced to a
// multiset of placeholders, so their order is free but their number is not. The first test pins
// down what counts as a placeholder, which the comparison in the second depends on.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The placeholders of a text: "{name}", "{#ID}", "{#{ID}}" and numbered values "@%1".
std::multiset<std::string> Placeholders(const std::string& text)
{
    // The doubled form needs its own alternative: without it, "{#{TITLE_ID}}" would be found only
    // as its inner "{TITLE_ID}", and a translation that lost the outer part would pass.
    static const std::regex pattern(R"(\{#\{[A-Za-z0-9_]+\}\}|\{#?[A-Za-z0-9_]+\}|@%[0-9]+)");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

class TextPlaceholdersTest : public Engine::Testing::HeadlessTest
{
protected:
    static fs::path File(const std::string& code) { return fs::path(SourceDir()) / "assets/tids" / (code + ".txt"); }
    static Corvane::Localization::TextTable Table(const std::string& code)
    {
        Corvane::Localization::CsvLocalizationParser parser;
        return parser.Parse(Read(File(code)));
    }
};

TEST_F(TextPlaceholdersTest, PlaceholdersAreFoundInMarkupOfEveryKind)
{
    EXPECT_EQ(Placeholders("Stage {STAGE_NUMBER}: @%1 of @%2 {#{TITLE_ID}} {#TID_OK}"),
              (std::multiset<std::string>{"{STAGE_NUMBER}", "@%1", "@%2", "{#{TITLE_ID}}", "{#TID_OK}"}));
    // A percent sign without "@" before it is ordinary text, and a brace counts only when letters,
    // digits or underscores run up to a closing one.
    EXPECT_TRUE(Placeholders("Plain text, 100% {not closed").empty());
}

TEST_F(TextPlaceholdersTest, EveryTranslationKeepsEachPlaceholderOfItsEnglishText)
{
    const auto english = Table("en");
    ASSERT_GT(english.size(), 100u);
    int tables = 0;
    for (Language lang : Corvane::Localization::AllLanguages()) {
        const std::string code = Corvane::Localization::LanguageCode(lang);
        // A language without a file is passed over and not counted, so the total at the end is
        // what notices missing files.
        if (lang == Language::en || !fs::exists(File(code)))
            continue;
        ++tables;
        SCOPED_TRACE(code);
        const auto table = Table(code);
        std::string lost;
        for (const auto& [id, text] : english) {
            auto it = table.find(id);
            if (it == table.end())
                continue; // a missing id is the completeness check's concern
            const auto want = Placeholders(text), have = Placeholders(it->second);
            // Counts are compared, not just presence: "@%1 @%1" in English against a single "@%1"
            // is 1 < 2 and counts as lost. Extra placeholders in the translation are accepted.
            for (const auto& p : want)
                if (have.count(p) < want.count(p)) {
                    lost += " " + id + ":" + p;
                    // One lost placeholder per id is enough for the report, and stopping avoids
                    // listing a repeated one twice.
                    break;
                }
        }
        EXPECT_EQ(lost, "") << "placeholders missing from the translation";
    }
    EXPECT_GE(tables, 7) << "the seven translations are packaged";
}

} // namespace
