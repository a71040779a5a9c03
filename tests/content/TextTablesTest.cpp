// The packaged text tables: every enabled language is complete, reads cleanly and is drawable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Utf8.h"
#include "presentation/localization/CsvLocalizationParser.h"
#include "presentation/localization/Language.h"
#include "presentation/localization/LocalizationManager.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Localization::CsvLocalizationParser;
using Corvane::Localization::Language;
using Corvane::Localization::LocalizationManager;

// Tests the packaged text tables from two sides: as raw files, each parsed alone, and through the
// localization manager built from its template. The manager says which languages are enabled, and
// the files say what those languages should show. Reading the files apart matters because a
// fallback in the manager could hide a missing text. The tests check completeness against English,
// switching between languages, and whether the default font has glyphs for the characters used.
std::string Read(const fs::path& p)
{
    // Binary mode keeps the bytes as they are stored, with no line-ending conversion before the
    // parser sees them.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TextTablesTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }

    // The localization manager as the main scene makes it.
    LocalizationManager* MakeManager()
    {
        auto made = Engine::Resources::LoadTemplate("Templates/Managers/LocalizationManager");
        if (!made)
            return nullptr;
        Engine::Instantiate(*made);
        // The manager is fetched through its singleton, so instantiating the template must have
        // registered it. Callers assert on null, which also stands for a template that failed to
        // load.
        return LocalizationManager::Instance();
    }

    static fs::path Table(Language lang)
    {
        return fs::path(SourceDir()) / "assets/tids" / (Corvane::Localization::LanguageCode(lang) + ".txt");
    }
    // The table of one file, read alone (no fallback); malformed lines are logged.
    static Corvane::Localization::TextTable ReadTable(Language lang)
    {
        CsvLocalizationParser parser;
        return parser.Parse(Read(Table(lang)));
    }
};

TEST_F(TextTablesTest, AnotherLanguageThanEnglishIsEnabledAndEachHasEveryEnglishId)
{
    LocalizationManager* lm = MakeManager();
    ASSERT_NE(lm, nullptr);
    const auto enabled = lm->EnabledLanguages();
    // With English alone the loop below would compare the table with itself and prove nothing
    // about translations.
    ASSERT_GE(enabled.size(), 2u) << "only one language is enabled";
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), Language::en), enabled.end());

    const auto english = ReadTable(Language::en);
    ASSERT_GT(english.size(), 100u);
    for (Language lang : enabled) {
        SCOPED_TRACE(Corvane::Localization::LanguageCode(lang));
        ASSERT_TRUE(fs::exists(Table(lang)));
        const auto table = ReadTable(lang);
        std::string missing, unknown, empty;
        for (const auto& [id, text] : english) {
            auto it = table.find(id);
            if (it == table.end())
                missing += " " + id;
            else if (it->second.empty() && !text.empty())
                empty += " " + id;
        }
        // The reverse direction finds ids left in a translation after English dropped or renamed
        // them, which the loop above can't see.
        for (const auto& [id, text] : table)
            if (!english.count(id))
                unknown += " " + id;
        EXPECT_EQ(missing, "") << "ids of en.txt missing";
        EXPECT_EQ(empty, "") << "ids without text";
        EXPECT_EQ(unknown, "") << "ids that en.txt does not have";
    }
    // Checked once after the loop because the log gathers the parser's messages from all the
    // tables read in this test.
    EXPECT_FALSE(log().Contains("Malformed text line")) << Engine::Testing::Dump(log());
}

// The player switches to each language: its own texts show, with the markup filled in.
TEST_F(TextTablesTest, SwitchingLanguageShowsThatLanguagesTexts)
{
    LocalizationManager* lm = MakeManager();
    ASSERT_NE(lm, nullptr);
    for (Language lang : lm->EnabledLanguages()) {
        SCOPED_TRACE(Corvane::Localization::LanguageCode(lang));
        ASSERT_TRUE(lm->SetLanguage(lang));
        const auto table = ReadTable(lang);
        for (const char* id : {"TID_PROFILE_TITLE", "ERROR", "TID_tutorial_welcome_1"})
            EXPECT_EQ(lm->Item(id), table.at(Corvane::Localization::ToUpperId(id)));
        std::string fail =
            lm->GetText("CHECK_STATE_FAIL", {{"checkType", "Coins"}, {"expected", "500"}, {"current", "480"}}, 256);
        EXPECT_NE(fail.find("Coins"), std::string::npos) << fail;
        EXPECT_NE(fail.find("500"), std::string::npos) << fail;
        EXPECT_NE(fail.find("480"), std::string::npos) << fail;
        EXPECT_EQ(fail.find('{'), std::string::npos) << fail;
    }
    ASSERT_TRUE(lm->SetLanguage(Language::es));
    // A literal text is used here because the loop compares the manager only with files read by
    // the same parser; this one would also catch a fault common to both.
    EXPECT_EQ(lm->GetText("TID_PROFILE_TITLE"), "¿Quién eres?");
    // Switching the language also stores its code in the preferences, under the manager's own key.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LocalizationManager::PreferenceKey, ""), "es");
}

// Every character of every enabled table has a glyph in the font the game draws its labels with.
TEST_F(TextTablesTest, TheGamesFontCoversEveryCharacterOfEveryEnabledLanguage)
{
    const std::string file = Engine::GlyphAtlas::DefaultFontFile();
    if (file.empty())
        GTEST_SKIP() << "the default font file is not installed: " << Engine::GlyphAtlas::DefaultFontPath;
    std::string error;
    auto glyphs = Engine::GlyphAtlas::Open(file, &error);
    ASSERT_TRUE(glyphs) << error;
    LocalizationManager* lm = MakeManager();
    ASSERT_NE(lm, nullptr);
    for (Language lang : lm->EnabledLanguages()) {
        SCOPED_TRACE(Corvane::Localization::LanguageCode(lang));
        // A set lists each uncovered character once per language, however often the texts use it.
        std::set<char32_t> uncovered;
        for (const auto& [id, text] : ReadTable(lang))
            for (char32_t c : Engine::UI::Utf8::Decode(text)) {
                Engine::UI::Glyph glyph;
                // Characters below 0x20 are control codes such as line breaks, which need no
                // glyph. The comparison comes first so that the atlas is not asked for them.
                if (c >= 0x20 && !glyphs->GetGlyph(c, 24, false, false, glyph))
                    uncovered.insert(c);
            }
        std::string list;
        for (char32_t c : uncovered)
            list += " U+" + std::to_string(static_cast<unsigned long>(c));
        EXPECT_TRUE(uncovered.empty()) << "characters without a glyph:" << list;
    }
}

} // namespace
