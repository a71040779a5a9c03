/*
 * Covers the localization manager from start to shutdown of a scene: choosing the start language,
 * lookup with fallback, switching, markup, numbered values, formatting and missing files. The
 * fixture writes English, French and Spanish texts, then each scene test enables a set of
 * languages and loads the scene, during which the start language is chosen and saved. Device
 * language, preferences and resources must therefore be set before loading. A few tests work on
 * the static helpers or on a TextManager built from ready tables, without any scene.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "presentation/localization/LocalizationManager.h"
#include "tests/presentation/localization/LocalizationTestScene.h"
#include "tests/support/HeadlessTest.h"

using namespace Corvane::Localization;
using Engine::LogType;

namespace {

class LocalizationManagerTest : public Engine::Testing::HeadlessTest
{
protected:
    // French and Spanish define just TID_HELLO, so other ids show the fallback at work. German has
    // no file, which the missing-file test needs. The English texts include chains (DEEP to
    // GREETING to NAME to HELLO), a group inside a group, and two texts that include themselves.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Application::SetSystemLanguage("English");
        SetResourceText("loc/en", "TID_HELLO;Hello\n"
                                  "TID_ONLY_EN;English only\n"
                                  "TID_NAME;{#TID_HELLO}, {player}!\n"
                                  "TID_GREETING;{#TID_NAME}\n"
                                  "TID_DEEP;{#TID_GREETING}\n"
                                  "TID_PICK;{#{choice}}\n"
                                  "TID_SELF;a{#TID_SELF}\n"
                                  "TID_TWICE;{#TID_TWICE}{#TID_TWICE}\n"
                                  "TID_SPACES;{not a group} {} {#TID_HELLO}\n"
                                  "TID_PARAMS;@%1 @%2 @%10 @%11 @%01 @%3x\n"
                                  "TID_FORMAT;{0} of {1:D2}\n");
        SetResourceText("loc/fr", "TID_HELLO;Bonjour\n");
        SetResourceText("loc/es", "TID_HELLO;Hola\n");
    }
    // For tests that need one language: with en as device language, fallback and sole enabled
    // language, the start choice cannot vary.
    LocalizationManager* English()
    {
        return LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::en}));
    }
};

} // namespace

TEST_F(LocalizationManagerTest, LanguagesLieOverTheFallback)
{
    auto* lm = LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::en, Language::fr}));
    ASSERT_TRUE(lm);
    ASSERT_TRUE(lm->SetLanguage(Language::fr));
    EXPECT_EQ(lm->Item("TID_HELLO"), "Bonjour");
    EXPECT_EQ(lm->Item("tid_hello"), "Bonjour") << "ids ignore case";
    EXPECT_EQ(lm->Item("TID_ONLY_EN"), "English only");
    EXPECT_TRUE(lm->ContainKey("tid_only_en"));
    // An id without a text comes back as its own text, in upper case. ContainKey is the way to
    // tell this from a real entry.
    EXPECT_EQ(lm->Item("tid_nowhere"), "TID_NOWHERE");
    EXPECT_FALSE(lm->ContainKey("TID_NOWHERE"));
    EXPECT_EQ(lm->GetLanguageCode(), "fr");
    EXPECT_EQ(lm->EnabledLanguages(), (std::vector<Language>{Language::en, Language::fr}));
}

TEST_F(LocalizationManagerTest, ChoosesTheStartLanguage)
{
    struct Case
    {
        const char* name;
        const char* saved; // preference, "" for none
        const char* device;
        std::initializer_list<Language> enabled;
        Language expected;
        const char* logged; // a line the choice must log, or ""
    };
    // The order of choice is the saved preference, then the device language, then the fallback. A
    // saved value that cannot be used logs a message and the search goes on. The fallback may be
    // missing from the enabled languages as long as an earlier step succeeds, as in the Spanish
    // case.
    const Case cases[] = {
        {"saved preference wins",
         "fr",
         "Spanish",
         {Language::en, Language::es, Language::fr},
         Language::fr,
         "I18n: set current language from player pref: fr"},
        {"saved text naming no language warns, then the device",
         "xx",
         "Spanish",
         {Language::en, Language::es},
         Language::es,
         "I18n: Could not set current language from Player Prefs. Exception: Language 'xx' not found"},
        {"saved language that is not enabled warns", "fr", "English", {Language::en}, Language::en, "is not enabled"},
        {"device language without a table gives the fallback",
         "",
         "Portuguese",
         {Language::en, Language::fr},
         Language::en,
         ""},
        {"unknown device language gives en", "", "Klingon", {Language::en, Language::fr}, Language::en, ""},
        {"device Chinese (simplified) is cn", "", "ChineseSimplified", {Language::en, Language::cn}, Language::cn, ""},
        {"fallback not enabled, but the device language is", "", "Spanish", {Language::es}, Language::es, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager of the previous case has to go, and so do the preferences: every successful
        // start saves its choice, which would win over the device language in the next case.
        Engine::Application::ResetWorld();
        Engine::PlayerPrefs::DeleteAll();
        log().Clear();
        if (*c.saved)
            Engine::PlayerPrefs::SetString("LanguageSelected", c.saved);
        // The language is chosen while the scene loads, so the device language must be known by
        // then.
        Engine::Application::SetSystemLanguage(c.device);
        auto* lm = LocalizationTestScene::Load(LocalizationTestScene::Languages(c.enabled));
        ASSERT_TRUE(lm);
        EXPECT_EQ(lm->CurrentLanguage(), c.expected);
        // The saved value is replaced even when it was unusable: after the "xx" case it reads
        // "es".
        EXPECT_EQ(Engine::PlayerPrefs::GetString("LanguageSelected"), LanguageCode(c.expected))
            << "the choice is saved";
        if (*c.logged) {
            EXPECT_TRUE(log().Contains(c.logged)) << Engine::Testing::Dump(log());
        }
    }
}

TEST_F(LocalizationManagerTest, AFallbackLanguageThatIsNotEnabledFailsTheStart)
{
    // Neither a saved preference nor the device language applies: a packaging error, not a quiet
    // choice. The engine logs the wake hook's exception and goes on.
    Engine::Application::SetSystemLanguage("German");
    // Languages leaves the fallback at its default "en" while es alone is enabled, so all three
    // steps of the choice fail.
    LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::es}));
    EXPECT_TRUE(log().Contains("The fallback language 'en' is not enabled")) << Engine::Testing::Dump(log());
}

TEST_F(LocalizationManagerTest, SwitchingRaisesTheEventAndSavesThePreference)
{
    auto* lm = LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::en, Language::fr}));
    std::vector<std::pair<Language, Language>> seen;
    LocalizationManager* sender = nullptr;
    lm->LanguageChanged.Add([&](LocalizationManager* s, const LanguageChangedEventArgs& e) {
        sender = s;
        seen.emplace_back(e.OldLang, e.NewLang);
    });
    // The two setters differ for the language already in use: SetCurrentLanguage does nothing,
    // whereas SetLanguage raises the event anyway. That is why the list below starts with the pair
    // en, en.
    lm->SetCurrentLanguage(Language::en);
    EXPECT_TRUE(seen.empty()) << "setting the current language is no switch";
    lm->SetLanguage(Language::en);
    lm->SetCurrentLanguage(Language::fr);
    EXPECT_EQ(seen,
              (std::vector<std::pair<Language, Language>>{{Language::en, Language::en}, {Language::en, Language::fr}}));
    EXPECT_EQ(sender, lm);
    // Reads the preferences again, so the next check sees what was stored and not a value held in
    // memory.
    Engine::PlayerPrefs::Reload();
    EXPECT_EQ(Engine::PlayerPrefs::GetString("LanguageSelected"), "fr") << "written to disk";

    // A language that is not enabled is refused with false and an error. The checks below make
    // sure that the language, the preference, the texts and the number of events stay as they
    // were.
    EXPECT_FALSE(lm->SetLanguage(Language::ja));
    EXPECT_TRUE(log().Contains(LogType::Error, "Language 'ja' is not enabled"));
    EXPECT_EQ(lm->CurrentLanguage(), Language::fr) << "a refused switch changes nothing";
    EXPECT_EQ(Engine::PlayerPrefs::GetString("LanguageSelected"), "fr");
    EXPECT_EQ(lm->Item("TID_HELLO"), "Bonjour");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LocalizationManagerTest, ResolvesMarkup)
{
    auto* lm = English();
    // "choice" holds an id, for a group that builds another group. "empty" is a known name with an
    // empty value, which removes its group, unlike an unknown name, whose group stays in the text.
    const LocalizationManager::ReplaceValues values{{"player", "Ana"}, {"choice", "TID_ONLY_EN"}, {"empty", ""}};
    struct Case
    {
        const char* key;
        // The number of passes allowed after the first, so 0 still replaces groups once.
        int limit;
        bool withValues;
        std::string expected;
    };
    // TID_DEEP with limit 1 gets two passes: "{#TID_GREETING}" becomes "{#TID_NAME}" and then
    // "{#TID_HELLO}, {player}!", where it stops. TID_PICK needs two as well: the inner group of
    // "{#{choice}}" gives "{#TID_ONLY_EN}", which the next pass replaces by the text.
    const Case cases[] = {
        {"TID_NAME", 256, true, "Hello, Ana!"},
        {"TID_GREETING", 256, true, "Hello, Ana!"},           // include, then the included text's value
        {"TID_DEEP", 1, true, "{#TID_HELLO}, {player}!"},     // two passes only
        {"TID_GREETING", 0, true, "{#TID_HELLO}, {player}!"}, // zero: one pass
        {"TID_NAME", 256, false, "Hello, {player}!"},         // an unknown name stays
        {"TID_PICK", 256, true, "English only"},              // a value picks the included id
        {"TID_SPACES", 256, true, "{not a group} {} Hello"},  // no white space or emptiness in groups
        {"tid_missing", 256, true, "TID_MISSING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " limit " << c.limit);
        EXPECT_EQ(c.withValues ? lm->GetText(c.key, values, c.limit) : lm->GetText(c.key, c.limit), c.expected);
    }
    // A null value table is allowed and includes still work. An include of an unknown id leaves
    // the id, and "{#}" leaves nothing.
    EXPECT_EQ(lm->ReplaceText("{#tid_hello} {#TID_NONE} {#}", nullptr), "Hello TID_NONE ");
    EXPECT_EQ(lm->ReplaceText("{empty}|{player}", &values), "|Ana");
}

TEST_F(LocalizationManagerTest, SelfInclusionStopsGrowing)
{
    auto* lm = English();
    std::string once = lm->GetText("TID_SELF", 256);
    // The stored text already has one "a" and each of the 257 passes adds another, which makes
    // 258, with the include still at the end.
    EXPECT_EQ(once, std::string(258, 'a') + "{#TID_SELF}") << "one include per pass, 257 passes";
    log().Clear();
    // Here every pass doubles the text: 24 characters, then 48, then 96. The limit of 256 passes
    // could not hold this back, so the length limit has to.
    std::string doubled = lm->GetText("TID_TWICE", 256);
    EXPECT_LE(doubled.size(), LocalizationManager::MaxMarkupLength);
    // Growth by doubling that stops just short of the limit ends above half of it; a quarter
    // leaves some room while still catching a stop that comes far too early.
    EXPECT_GT(doubled.size(), LocalizationManager::MaxMarkupLength / 4);
    EXPECT_TRUE(log().Contains(LogType::Warning, "TID_TWICE keeps growing"));
}

TEST_F(LocalizationManagerTest, NumberedValuesMatchWholeIndexes)
{
    auto* lm = English();
    // Eleven values are needed to tell @%1 followed by a digit from the indexes 10 and 11.
    std::vector<std::string> eleven;
    for (int i = 1; i <= 11; ++i)
        eleven.push_back("v" + std::to_string(i));
    // The longest index that has a value wins, so @%10 gives v10. A leading zero is no index and
    // @%01 stays, while @%3x gives v3 followed by the x.
    EXPECT_EQ(lm->GetText("TID_PARAMS", eleven), "v1 v2 v10 v11 @%01 v3x");
    // With two values, @%3x has neither a third value nor a shorter index to fall back on, so it
    // stays as written.
    EXPECT_EQ(lm->GetText("TID_PARAMS", std::vector<std::string>{"a", "b"}), "a b a0 a1 @%01 @%3x")
        << "without a tenth value, @%10 is the first value and a 0";
    EXPECT_EQ(lm->GetText("TID_PARAMS", std::vector<std::string>{}), "@%1 @%2 @%10 @%11 @%01 @%3x");
    // The first marker inserts "@%2" and the second inserts "x". Reading the inserted text again
    // would give "xx".
    EXPECT_EQ(LocalizationManager::ReplaceIndexedValues("@%1@%2", {"@%2", "x"}), "@%2x")
        << "an inserted value is not read again";
}

TEST_F(LocalizationManagerTest, FormatAndDynamicTexts)
{
    auto* lm = English();
    // D2 pads the second value to two digits, so 7 is shown as 07.
    EXPECT_EQ(lm->Format("TID_FORMAT", 3, 7), "3 of 07");
    // Brace groups are looked for in the text behind the id, but @% is looked for in the argument
    // itself. TID_PARAMS is thus not dynamic although its text is full of @% markers, and a plain
    // string with @%1 is.
    EXPECT_TRUE(lm->IsDynamicText("TID_NAME"));
    EXPECT_FALSE(lm->IsDynamicText("TID_HELLO"));
    EXPECT_FALSE(lm->IsDynamicText("TID_PARAMS")) << "only the asked text itself is checked for @%";
    EXPECT_TRUE(lm->IsDynamicText("not an id @%1"));
    EXPECT_FALSE(lm->IsDynamicText("TID_SPACES_NOT_THERE"));
}

TEST_F(LocalizationManagerTest, KeyGroupsMatchTheBraceExpression)
{
    // The scanner stands in for the expression ({[^\s\{\}]+}); both must find the same groups.
    const std::regex keySearcher(R"((\{[^\s\{\}]+\}))", std::regex::icase);
    // Mostly nested and unbalanced braces. In "{a{b}" the first brace opens nothing, because a
    // group may not contain another brace, and the match is "{b}" from 2 to 5.
    const char* texts[] = {"",
                           "{a}",
                           "{}",
                           "{ a}",
                           "{a b}",
                           "{{a}}",
                           "{#{x}}",
                           "x{a}{b}y",
                           "{a{b}",
                           "{a}}",
                           "{#TID_A} and {name}",
                           "{\t}",
                           "}{a}{",
                           "{ab\ncd}",
                           "{{{",
                           "{@%1}",
                           "{é}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::vector<std::pair<std::size_t, std::size_t>> expected, found;
        // The regex iterator keeps positions into the string it searches, so the text needs a
        // named copy that lives through the loop.
        std::string s(text);
        for (auto it = std::sregex_iterator(s.begin(), s.end(), keySearcher); it != std::sregex_iterator(); ++it)
            expected.emplace_back(it->position(), it->position() + it->length());
        LocalizationManager::ForEachKeyGroup(s, [&](std::size_t b, std::size_t e) { found.emplace_back(b, e); });
        EXPECT_EQ(found, expected);
    }
}

TEST_F(LocalizationManagerTest, MissingFilesAreLoggedAndTheManagerGoesOn)
{
    auto* lm = LocalizationTestScene::Load(LocalizationTestScene::Languages({Language::en, Language::de}));
    ASSERT_TRUE(lm);
    EXPECT_TRUE(log().Contains(LogType::Error, "Localization file loc/de not found"));
    // A missing file does not disable the language: the switch succeeds and lookups go to the
    // fallback.
    ASSERT_TRUE(lm->SetLanguage(Language::de));
    EXPECT_EQ(lm->Item("TID_HELLO"), "Hello") << "a language without a file shows the fallback texts";

    // Clears away the first manager, so that the instance checked next belongs to the second
    // scene.
    Engine::Application::ResetWorld();
    log().Clear();
    lm = LocalizationTestScene::Load([](LocalizationConfig& c) {
        // The path ends in a slash here and has none in the shared helper; the logged names
        // "nowhere/en" and "loc/de" show that both forms are joined correctly.
        c.FilesPath = "nowhere/";
        c.EnableLanguage(Language::en);
    });
    ASSERT_TRUE(lm);
    EXPECT_TRUE(log().Contains(LogType::Error, "Localization file nowhere/en not found"));
    // With the fallback file missing too, there is no table left to ask and the id itself is
    // returned.
    EXPECT_EQ(lm->GetText("TID_HELLO"), "TID_HELLO");
}

TEST_F(LocalizationManagerTest, TemplatesFillTheFallbackWithoutReplacingIt)
{
    // TID_HELLO is also in the English file and TID_TEMPLATE is new, so one load shows both the
    // refused duplicate and the added entry.
    SetResourceText("loc/templates", "TID_HELLO;template hello\nTID_TEMPLATE;from the templates\n");
    auto* lm = LocalizationTestScene::Load([](LocalizationConfig& c) {
        c.FilesPath = "loc/";
        c.TextTemplatesPath = "loc/templates";
        c.EnableLanguage(Language::en);
        c.EnableLanguage(Language::fr);
    });
    EXPECT_TRUE(log().Contains(LogType::Error, "Key duplicated TID_HELLO"));
    EXPECT_EQ(lm->Item("TID_HELLO"), "Hello");
    // Templates belong to the fallback, so French sees TID_TEMPLATE as well, while its own
    // TID_HELLO still comes first.
    lm->SetLanguage(Language::fr);
    EXPECT_EQ(lm->Item("TID_TEMPLATE"), "from the templates");
    EXPECT_EQ(lm->Item("TID_HELLO"), "Bonjour");
}

TEST_F(LocalizationManagerTest, PreparedTablesAreCompletedFromTheFallback)
{
    // French lacks TID_B and has to receive it from English. Spanish has both ids, so there is
    // nothing to add or to log.
    TextManager::Localizations tables{
        {Language::en, std::make_shared<TextTable>(TextTable{{"TID_A", "a"}, {"TID_B", "b"}})},
        {Language::fr, std::make_shared<TextTable>(TextTable{{"TID_A", "fr a"}})},
        {Language::es, std::make_shared<TextTable>(TextTable{{"TID_A", "es a"}, {"TID_B", "es b"}})},
    };
    TextManager manager(tables, "", "en");
    ASSERT_TRUE(manager.SetCurrentLang(Language::fr));
    EXPECT_EQ(manager.Item("TID_A"), "fr a");
    EXPECT_EQ(manager.Item("TID_B"), "b");
    EXPECT_TRUE(log().Contains("Add fallback lang en to lang fr"));
    EXPECT_FALSE(log().Contains("to lang es")) << "a language lacking nothing is not reported";
    EXPECT_FALSE(manager.SetCurrentLang(Language::ja));
    EXPECT_EQ(manager.CurrentLang(), Language::fr);

    SetResourceText("tpl", "TID_A;dup");
    // Building from ready tables is stricter than loading through the config: a template id that
    // already exists in the fallback throws here, where the other test sees a logged error.
    EXPECT_THROW(TextManager(tables, "tpl", "en"), std::invalid_argument);
}

TEST_F(LocalizationManagerTest, NamesAndCodes)
{
    EXPECT_EQ(LocalizationManager::GetLanguageName(Language::cn), "ChineseSimplified");
    EXPECT_EQ(LocalizationManager::GetLanguageName(Language::zh), "Chinese");
    // A number outside the enumeration must give a name and not fail.
    EXPECT_EQ(LocalizationManager::GetLanguageName(static_cast<Language>(42)), "Unknown");
    EXPECT_EQ(LocalizationManager::Get2LetterISOCodeFromSystemLanguage("ChineseTraditional", Language::en), "zh");
    EXPECT_EQ(LocalizationManager::Get2LetterISOCodeFromSystemLanguage("Norwegian", Language::en), "nb");
    EXPECT_EQ(LocalizationManager::Get2LetterISOCodeFromSystemLanguage("Hungarian", Language::de), "de");
    // Round trip over all languages: a code that is missing or used twice makes one of them come
    // back as something else.
    for (Language lang : AllLanguages())
        EXPECT_EQ(ParseLanguage(LanguageCode(lang)), lang);
    EXPECT_EQ(ParseLanguage("EN"), std::nullopt) << "codes match exactly";
    // A new config with nothing enabled by the test. The size check is fatal because the last name
    // is read by index afterwards.
    LocalizationConfig config;
    auto names = config.GetLanguages();
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names[0], "English");
    EXPECT_EQ(names[18], "Turkish");
}
