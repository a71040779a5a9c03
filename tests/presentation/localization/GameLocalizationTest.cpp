/*
 * Runs the game's localization layer over small English and French texts: the dialogue table, text
 * groups, feedback ids, fallback ids and the mapping of device languages. The fixture puts the
 * texts in place first, then a test calls Load to build the scene and wake the managers, so extra
 * resources have to be set before that call. Dialogue tables are also built directly from strings
 * to check their parsing. The last test drops the fixture's overlay and checks the packaged texts
 * instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "presentation/localization/DialogsInfoManager.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/localization/SystemLanguageHelper.h"
#include "tests/presentation/localization/LocalizationTestScene.h"
#include "tests/support/HeadlessTest.h"

using namespace Game::Localization;
using Corvane::Localization::LocalizationConfig;
using Corvane::Localization::LocalizationManager;
using CLanguage = Corvane::Localization::Language;
using Engine::LogType;

namespace {

class GameLocalizationTest : public Engine::Testing::HeadlessTest
{
protected:
    // French is the device language and has one text of its own, so the other ids resolve through
    // the English fallback. The gaps in the numbering matter: TID_STEP lacks 3 and the positive
    // house texts jump from 2 to 5, which the group and feedback tests use to see where a search
    // stops.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Application::SetSystemLanguage("French");
        SetResourceText("loc/en", "TID_TUTO;single\nTID_TUTO_1;one\nTID_TUTO_2;two\n"
                                  "TID_STEP_1;a\nTID_STEP_2;b\nTID_STEP_4;d\n"
                                  "TID_ONLY_EN;english\nTID_FALLBACK;the fallback\n"
                                  "TID_SCORE;@%1 of @%2\n"
                                  "TID_house_positive_1;p1\nTID_house_positive_2;p2\nTID_house_positive_5;p5\n"
                                  "TID_house_negative_1;n1\nTID_house_negative_2;n2\nTID_house_negative_3;n3\n"
                                  "TID_house_negative_4;n4\n");
        SetResourceText("loc/fr", "TID_FALLBACK;le repli\n");
    }
    // Adds the game's manager on a second object, created after the LocalizationManager component
    // inside the same scene setup. Resources and the system language must be set before this call.
    GameLocalizationManager* Load()
    {
        LocalizationTestScene::Load(
            LocalizationTestScene::Languages({CLanguage::en, CLanguage::fr}), [](Engine::SceneObject&) {
                Engine::SceneObject::Create("GameLocalization")->AddComponent<GameLocalizationManager>();
            });
        return GameLocalizationManager::Instance();
    }
};

} // namespace

TEST_F(GameLocalizationTest, ReadsTheDialogueTable)
{
    Load();
    // Empty fields in the first row become the defaults "zuvevid" and "default", and the later
    // lower-case row with the same id is dropped. Ids are trimmed and put in upper case, fields
    // are trimmed too, and "/n" or "/N" turns into a line feed. The row with two fields is the one
    // logged error; the row with an empty id and the blank line are skipped silently.
    DialogsInfoManager table("TID_INTRO_1;;\n"
                             "tid_intro_1;guide;wave\n"
                             "  tid_hello  ;  Mira ; jump/nhigh \r"
                             "TID_BROKEN;only two\n"
                             ";nobody;nothing\n"
                             "\n"
                             "TID_LINES;a/Nb;c;ignored extra\n");
    const auto& rows = table.dialoguesCharInfo();
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at("TID_INTRO_1"), (DialogueCharacterInfo{"zuvevid", "default"})) << "the first row of an id wins";
    EXPECT_EQ(rows.at("TID_HELLO"), (DialogueCharacterInfo{"Mira", "jump\nhigh"}));
    EXPECT_EQ(rows.at("TID_LINES"), (DialogueCharacterInfo{"a\nb", "c"}));
    EXPECT_EQ(log().Count(LogType::Error), 1) << Engine::Testing::Dump(log());
    EXPECT_TRUE(log().Contains(LogType::Error, "Malformed dialogue line 4"));
}

TEST_F(GameLocalizationTest, DialogueRowsWithFallbacks)
{
    Load();
    DialogsInfoManager table("TID_A;guide;wave\nTID_DEF;robot;idle\n");
    using Opt = std::optional<std::string>;
    // A missing id (nullopt) differs from an empty or unknown one. With both ids missing the
    // result is nullopt, while an id that is given but not found yields a default-constructed row.
    struct Case
    {
        // The row of tid is preferred, and def is looked up when tid gives none.
        Opt tid, def;
        std::optional<DialogueCharacterInfo> expected;
    } cases[] = {
        {"tid_a", "", DialogueCharacterInfo{"guide", "wave"}},
        {"TID_MISSING", "tid_def", DialogueCharacterInfo{"robot", "idle"}},
        {"TID_MISSING", "", DialogueCharacterInfo{}},
        {"TID_MISSING", "TID_ALSO_MISSING", DialogueCharacterInfo{}},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "TID_DEF", DialogueCharacterInfo{"robot", "idle"}}, // one id missing: no crash
        {"TID_A", std::nullopt, DialogueCharacterInfo{"guide", "wave"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tid.value_or("<none>") + " / " + c.def.value_or("<none>"));
        EXPECT_EQ(table.getDialogueInfo(c.tid, c.def), c.expected);
    }
}

TEST_F(GameLocalizationTest, TextGroups)
{
    GameLocalizationManager* game = Load();
    ASSERT_TRUE(game);
    // The id without a number exists, so it is the whole group, although TID_TUTO_1 and TID_TUTO_2
    // exist as well.
    EXPECT_EQ(game->getTextGroupIds("TUTO"), std::vector<std::string>{"TID_TUTO"});
    // There is no plain TID_STEP, so the numbered ids are collected from 1 upwards. The lookup
    // ignores case, but the returned ids are built from the argument as given.
    EXPECT_EQ(game->getTextGroupIds("step"), (std::vector<std::string>{"TID_step_1", "TID_step_2"}))
        << "stops at the first gap and keeps the caller's case";
    EXPECT_TRUE(game->getTextGroupIds("NOTHING").empty());
}

TEST_F(GameLocalizationTest, GameplayFeedbackTexts)
{
    GameLocalizationManager* game = Load();
    std::vector<std::string> positive, negative;
    // Three texts is a minimum, not a maximum: positive number 3 is missing for "house" and is
    // filled by TID_default_positive_3, while all four negative ids are returned.
    game->GetGameplayFeedbackTexts("house", positive, negative);
    EXPECT_EQ(positive,
              (std::vector<std::string>{"TID_house_positive_1", "TID_house_positive_2", "TID_default_positive_3"}))
        << "text 5 is never reached";
    EXPECT_EQ(negative, (std::vector<std::string>{"TID_house_negative_1", "TID_house_negative_2",
                                                  "TID_house_negative_3", "TID_house_negative_4"}));

    // Emptied so that the exact comparison below covers the next call alone.
    positive.clear();
    negative.clear();
    game->GetGameplayFeedbackTexts("plain", positive, negative);
    EXPECT_EQ(positive,
              (std::vector<std::string>{"TID_default_positive_1", "TID_default_positive_2", "TID_default_positive_3"}));
    EXPECT_EQ(negative.size(), 3u);

    // One entry is left in the positive list to show that the random ids are added behind it. The
    // loop below therefore compares positive[i + 1] with negative[i].
    positive = {"kept"};
    negative.clear();
    game->GetRandomFeedbackTexts("tree", positive, negative);
    ASSERT_EQ(positive.size(), 4u) << "appended";
    ASSERT_EQ(negative.size(), 3u);
    // Collects the number at the end of each id; three different strings in the set prove that no
    // number was drawn twice.
    std::set<std::string> numbers;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& p = positive[i + 1];
        // Finding the prefix at position 0 means the id starts with it. This must be a fatal
        // check, since substr and stoi below could throw on an id of another form.
        ASSERT_EQ(p.rfind("TID_tree_positive_", 0), 0u) << p;
        std::string n = p.substr(std::string("TID_tree_positive_").size());
        int value = std::stoi(n);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 70);
        EXPECT_EQ(negative[i], "TID_tree_negative_" + n) << "the same numbers in the same order";
        numbers.insert(n);
    }
    EXPECT_EQ(numbers.size(), 3u) << "distinct";
}

TEST_F(GameLocalizationTest, TextsWithFallbackIdsAndValues)
{
    // Set before Load because the manager reads the dialogue table while it initialises. The CR LF
    // ending must not become part of "wave", which the dialogue check below compares.
    SetResourceText("tids/dialogues", "TID_TUTO_1;guide;wave\r\n");
    GameLocalizationManager* game = Load();
    ASSERT_EQ(game->UserLanguage(), CLanguage::fr) << "the device language";
    EXPECT_EQ(game->getText("TID_FALLBACK"), "le repli");
    // The second string is an id to fall back on, not a literal text. It is used when the first id
    // is in neither the current language nor the fallback language.
    EXPECT_EQ(game->getText("TID_ONLY_EN", "TID_FALLBACK"), "english")
        << "an id only the fallback language defines still counts as present";
    EXPECT_EQ(game->getText("TID_NONE", "TID_FALLBACK"), "le repli");
    EXPECT_EQ(game->getText("TID_NONE", ""), "") << "an empty fallback id gives an empty text";
    EXPECT_EQ(game->getText("TID_SCORE", std::vector<std::string>{"3", "5"}), "3 of 5");
    // The numbered values are also filled into the text of the fallback id: "@%1 of @%2" becomes
    // "3 of 5".
    EXPECT_EQ(game->getText("TID_NONE", std::vector<std::string>{"3", "5"}, "TID_SCORE"), "3 of 5");
    EXPECT_TRUE(game->TextExist("tid_tuto"));
    EXPECT_FALSE(game->TextExist("TID_NONE"));
    EXPECT_EQ(game->getDialogueInfo("TID_TUTO_1", ""), (DialogueCharacterInfo{"guide", "wave"}));

    // Switching on the game's manager has to reach the LocalizationManager underneath, and texts
    // asked for afterwards come from the new language.
    game->SetUserLanguage(CLanguage::en);
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLanguage(), CLanguage::en);
    EXPECT_EQ(game->getText("TID_FALLBACK"), "the fallback");
}

TEST_F(GameLocalizationTest, AMissingDialogueTableFailsTheInitialisation)
{
    // The engine logs an exception from a wake hook and goes on with the frame: the failure shows
    // as that exception, not as a quiet start.
    Engine::Resources::SetRoot(dataPath()); // no packaged files at all
    // The result is not used: the exception ends up in the log, so the message there is what
    // proves the failure.
    Load();
    EXPECT_TRUE(log().Contains("Dialogue table tids/dialogues is missing")) << Engine::Testing::Dump(log());
}

// "Chinese" and "ChineseTraditional" both map to zh, and only "ChineseSimplified" maps to cn.
// Names without a mapping, such as "Hungarian" or an empty string, return the default passed in,
// here de.
TEST_F(GameLocalizationTest, DeviceLanguagesInTheGamesOrder)
{
    struct Case
    {
        const char* device;
        Language expected;
    } cases[] = {{"Catalan", Language::ca},           {"Chinese", Language::zh},   {"ChineseTraditional", Language::zh},
                 {"ChineseSimplified", Language::cn}, {"Norwegian", Language::nb}, {"Turkish", Language::tr},
                 {"Hungarian", Language::de},         {"", Language::de}};
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguageHelper::Get2LetterISOCodeFromSystemLanguage(c.device, Language::de), c.expected)
            << c.device;
    // Pins the number behind the enumerator, so adding or moving entries ahead of en fails here.
    EXPECT_EQ(static_cast<int>(Language::en), 5);
    EXPECT_EQ(LanguageCode(Language::zh), "zh");
}

TEST_F(GameLocalizationTest, ThePackagedTextsLoad)
{
    // The overlay goes before the scene is loaded, so that the packaged files are read and not the
    // fixture's texts.
    Engine::Resources::ClearOverlay();
    Engine::Application::SetSystemLanguage("English");
    // Uses the game's own SetupConfig in place of the test languages, which puts the real paths
    // and enabled languages under test too.
    LocalizationTestScene::Load(
        [](LocalizationConfig& c) { GameLocalizationManager::SetupConfig(c); },
        [](Engine::SceneObject&) {
            Engine::SceneObject::Create("GameLocalization")->AddComponent<GameLocalizationManager>();
        });
    GameLocalizationManager* game = GameLocalizationManager::Instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(log().Count(LogType::Error), 0) << Engine::Testing::Dump(log());
    // Ids that have to exist in the packaged texts; those without the TID_ prefix rely on the
    // parser taking short upper-case ids as entries.
    for (const char* id :
         {"ERROR", "CONNECTION_PROBLEM", "NO_INTERNET", "FORCED_UPDATE", "ERROR_RELOAD", "BOMB", "UPDATE", "CAPSULE",
          "OUCH", "TID_popup_open_capsule_text", "CHECK_STATE_FAIL", "TID_default_positive_1", "TID_default_positive_3",
          "TID_default_negative_1", "TID_default_negative_3"})
        EXPECT_TRUE(game->TextExist(id)) << id;
    // Ties the two data sets together: a dialogue row whose id has no text fails with that id in
    // the message.
    for (const auto& [id, row] : game->dialogsInfoManager()->dialoguesCharInfo())
        EXPECT_TRUE(game->TextExist(id)) << "dialogue row without a text: " << id;
}
