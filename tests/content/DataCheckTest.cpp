// The packaged game data against the code: tasks, triggers, resource paths and text ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "engine/assets/Resources.h"
#include "game/tasks/locks/GameLocks.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/triggers/TaskTriggerDefinition.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Tasks::Settings::TaskSettings;
using Corvane::Tasks::Settings::TaskSettingsParser;
using TriggersParser = Corvane::TaskTriggers::TaskTriggersSettingsParser<Game::Locks::Parsers::GameLockDto>;

// The source tree's root, outside a fixture.
struct Source : Engine::Testing::HeadlessTest
{
    using HeadlessTest::SourceDir;
};

// A file that cannot be opened reads as empty text and raises no error, so a test that rests on
// one file needs a check that something was read.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under the given folders of the source tree with one of the extensions.
std::vector<fs::path> Files(const std::vector<std::string>& folders, const std::set<std::string>& extensions)
{
    std::vector<fs::path> files;
    fs::path root = Source::SourceDir();
    for (const auto& folder : folders) {
        // A folder that does not exist adds nothing and is no failure.
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            // Extensions are compared with their dot and in the case given, such as ".txt".
            if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
                files.push_back(entry.path());
        }
    }
    // Directories are walked in no fixed order; sorting makes failures come in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Turns a full path into one from the source root with forward slashes, for the failure texts.
std::string Relative(const fs::path& p)
{
    return fs::relative(p, Source::SourceDir()).generic_string();
}

// Text ids are looked up upper-cased.
std::string Upper(std::string id)
{
    // The character goes in as unsigned because toupper is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return id;
}

// The ids of an "ID;text" table.
std::set<std::string> TextIds(const fs::path& table)
{
    std::set<std::string> ids;
    std::istringstream in(Read(table));
    // An id starts the line with a letter and ends at the first semicolon, so "TID_OK;Yes; go"
    // gives TID_OK. Lines that do not begin like this are passed over.
    static const std::regex entry(R"(^([A-Za-z][A-Za-z0-9_.]*);)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, entry))
            ids.insert(Upper(m[1]));
    }
    return ids;
}

// Points the resources at the source tree's assets and offers the parsed tasks to the tests. The
// definitions live in a process-wide instance: a test has to call ParseTasks before it asks
// HasTask, and TearDown empties the instance again so that the next test parses into a clean one.
class DataCheckTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((fs::path(SourceDir()) / "assets").string());
    }
    void TearDown() override
    {
        TaskSettings::Instance().Clear();
        HeadlessTest::TearDown();
    }

    // Parses the packaged task definitions; the parse error as a failure.
    static bool ParseTasks()
    {
        // Returns a bool instead of using ASSERT, which works only in functions that return
        // nothing. The callers assert the result, since the checks that follow mean nothing
        // without the definitions.
        try {
            TaskSettingsParser parser(TaskSettingsParser::DefaultPath);
            parser.ParseNow();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "Data/task-config: " << e.what();
            return false;
        }
        return true;
    }
    static bool HasTask(const std::string& name)
    {
        // GetDefinition throws for a name it does not know, and that exception is the answer here.
        try {
            TaskSettings::Instance().GetDefinition(name);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

TEST_F(DataCheckTest, EveryTaskFileParsesAndIsIncluded)
{
    ASSERT_TRUE(ParseTasks());
    // A parse that ends without an error but yields no task would let the other checks say little.
    EXPECT_GT(TaskSettings::Instance().DefinitionsCount(), 0);
    // A task file nobody includes is never loaded by the game.
    std::string config = Read(fs::path(SourceDir()) / "assets/Data/task-config.txt");
    for (const auto& file : Files({"assets/Data/tasks"}, {".txt"})) {
        // The include names the file without its extension: for a file Map.txt the text looked for
        // is include "Data/tasks/Map".
        std::string include = "include \"Data/tasks/" + file.stem().string() + "\"";
        EXPECT_NE(config.find(include), std::string::npos) << Relative(file) << " is not included";
    }
}

// Names the code starts by name: Execute("Name"), ExecuteTask("Name") through any launcher.
TEST_F(DataCheckTest, EveryTaskTheCodeStartsByNameExists)
{
    ASSERT_TRUE(ParseTasks());
    // Finds only names written as a literal right after the bracket, as in
    // ExecuteTask("ButtonPressed"); a name held in a variable is not seen. The word boundary keeps
    // longer names that merely end in Execute from matching.
    static const std::regex call(R"((?:\bExecute|\bExecuteTask)\s*\(\s*"([A-Za-z_][A-Za-z0-9_]*)\")");
    std::set<std::string> names;
    for (const auto& file : Files({"app", "game", "presentation", "player"}, {".cpp", ".h"})) {
        std::string text = Read(file);
        // The iterator refers to the text and does not copy it, so the text is kept in a variable
        // for the whole loop.
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            std::string name = (*it)[1];
            names.insert(name);
            EXPECT_TRUE(HasTask(name)) << Relative(file) << " starts task \"" << name << "\", which is not in the data";
        }
    }
    // The scan must keep finding the known call sites.
    for (const char* known : {"ButtonPressed", "SetInputEnabled", "MapPostChallenge", "FinishChallengeWon"})
        EXPECT_TRUE(names.count(known)) << known;
}

TEST_F(DataCheckTest, EveryTriggerParsesAndItsTaskExists)
{
    ASSERT_TRUE(ParseTasks());
    // The exception is caught to name the data file in the failure; FAIL then leaves the test, as
    // there would be no full list of triggers to go through.
    try {
        TriggersParser parser(TriggersParser::DefaultPath);
        parser.ParseNow();
    } catch (const std::exception& e) {
        FAIL() << "Data/task-triggers-config: " << e.what();
    }
    // The parser fills this shared instance, which is why it is read only after ParseNow.
    for (const auto& trigger : Corvane::TaskTriggers::TaskTriggersSettings::Instance().GetTaskTriggersDefinitions())
        EXPECT_TRUE(HasTask(trigger->TaskName()))
            << "trigger " << trigger->Name() << " starts the unknown task \"" << trigger->TaskName() << "\"";
}

// The gameplay screen asks the bomb's question once the trigger "FirstBomb" has completed: the packaged
// triggers have it, once only, with a task to run.
TEST_F(DataCheckTest, TheFirstBombTriggerIsPackaged)
{
    ASSERT_TRUE(ParseTasks());
    TriggersParser parser(TriggersParser::DefaultPath);
    parser.ParseNow();
    // Checked after the loop, because without such a trigger the checks inside would not run at
    // all.
    bool found = false;
    for (const auto& trigger : Corvane::TaskTriggers::TaskTriggersSettings::Instance().GetTaskTriggersDefinitions())
        if (trigger->Name() == "FirstBomb") {
            found = true;
            EXPECT_TRUE(trigger->OnlyOnce());
            EXPECT_TRUE(HasTask(trigger->TaskName()));
        }
    EXPECT_TRUE(found);
}

// The XML reader skips elements it does not know, so a misspelt condition would leave a lock open: every
// element inside a lock is a condition kind, and the names it gives (states, stages, triggers) exist.
TEST_F(DataCheckTest, EveryLockConditionIsKnownAndNamesWhatExists)
{
    // Both files are read as plain text and searched with patterns, because going through the
    // parser would hide just the elements this test looks for.
    std::string triggers = Read(fs::path(SourceDir()) / "assets/Data/task-triggers-config.xml");
    std::string world = Read(fs::path(SourceDir()) / "devserver/content/world.json");
    static const std::set<std::string> kinds = {"device",       "taskTriggerId", "sessionFlags", "nested",
                                                "mapStage",     "user",          "gameState",    "gameplay",
                                                "capsuleState", "deepLink",      "profile",      "cheat"};
    // All trigger names are gathered before the first lock is looked at, since a lock may name a
    // trigger that comes later in the file. A failed insert means that the name was there already.
    std::set<std::string> names;
    static const std::regex trigger(R"re(<taskTrigger\s+name="([^"]+)")re");
    for (std::sregex_iterator it(triggers.begin(), triggers.end(), trigger), end; it != end; ++it)
        EXPECT_TRUE(names.insert((*it)[1]).second) << "two triggers are named " << (*it)[1];
    // Matches across line ends, which a plain dot would not, and stops at the first closing tag,
    // so two locks are not read as one.
    static const std::regex lock(R"(<lock>([\s\S]*?)</lock>)");
    // Matches opening and self-closing tags but not closing ones, whose slash comes before the
    // name. From <mapStage id="island1-stage1"/> it takes the kind mapStage and the attribute text
    // with the id.
    static const std::regex element(R"(<([A-Za-z]+)((?:\s+[A-Za-z-]+="[^"]*")*)\s*/?>)");
    static const std::regex attribute(R"re(([A-Za-z-]+)="([^"]*)")re");
    int conditions = 0;
    for (std::sregex_iterator l(triggers.begin(), triggers.end(), lock), lend; l != lend; ++l) {
        // A copy that lives as long as the inner iterators, which point into it. The attribute
        // text below is copied for the same reason.
        std::string body = (*l)[1];
        // The scan is flat, so conditions inside a nested element are found and checked like those
        // directly in the lock.
        for (std::sregex_iterator e(body.begin(), body.end(), element), eend; e != eend; ++e) {
            const std::string kind = (*e)[1];
            ++conditions;
            EXPECT_TRUE(kinds.count(kind)) << "unknown lock condition <" << kind << ">";
            std::map<std::string, std::string> values;
            std::string attributes = (*e)[2];
            for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute), aend; a != aend; ++a)
                values[(*a)[1]] = (*a)[2];
            // A missing attribute reads as an empty text, which is none of the allowed names and
            // so fails as well.
            if (kind == "gameState") {
                EXPECT_TRUE(values["state"] == "Loading" || values["state"] == "Main" || values["state"] == "GamePlay")
                    << "no game state is named \"" << values["state"] << "\"";
            }
            if (kind == "mapStage") {
                // The quotes are part of the search: without them "island1-stage1" would also be
                // found inside "island1-stage10".
                EXPECT_NE(world.find("\"" + values["id"] + "\""), std::string::npos)
                    << "the stage \"" << values["id"] << "\" is not in the server's world";
            }
            if (kind == "taskTriggerId") {
                EXPECT_TRUE(names.count(values["id"])) << "no trigger is named \"" << values["id"] << "\"";
            }
            if (kind == "nested") {
                EXPECT_TRUE(values["type"] == "AND" || values["type"] == "OR" || values["type"] == "NOT")
                    << "no operator is named \"" << values["type"] << "\"";
            }
        }
    }
    // Without this, a pattern that no longer fits the file would find nothing and the test would
    // pass.
    EXPECT_GT(conditions, 0);
    // Stage and spot ids the tasks point at are the world's too.
    for (const auto& file : Files({"assets/Data"}, {".txt"})) {
        std::string text = Read(file);
        // Takes quoted ids of the form island2-spot3 or island1-stage4, wherever they stand in a
        // task file.
        static const std::regex id(R"re("(island[0-9]+-(?:stage|spot)[0-9]+)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), id), end; it != end; ++it)
            EXPECT_NE(world.find("\"" + std::string((*it)[1]) + "\""), std::string::npos)
                << Relative(file) << " names \"" << (*it)[1] << "\", which is not in the server's world";
    }
}

// Resource paths in the data ("UI/Popups/X", "Particles/Y") name packaged files.
TEST_F(DataCheckTest, EveryResourcePathInTheDataExists)
{
    // Only quoted texts that begin with one of these folders count as paths; other texts in the
    // data are left alone.
    static const std::regex path(R"re("((?:UI|Particles|Scenes|Templates|AudioClips|Characters)/[^"]+)")re");
    fs::path assets = fs::path(SourceDir()) / "assets";
    for (const auto& file : Files({"assets/Data"}, {".txt", ".xml"})) {
        std::string text = Read(file);
        for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
            fs::path named = assets / std::string((*it)[1]);
            // The path may name a file in full. Otherwise each extension is tried in turn, so
            // "UI/Popups/X" is found as UI/Popups/X.json.
            bool found = fs::exists(named);
            for (const char* ext : {".json", ".png", ".wav", ".ogg"})
                found = found || fs::exists(fs::path(named.string() + ext));
            EXPECT_TRUE(found) << Relative(file) << " names \"" << (*it)[1] << "\", which is not packaged";
        }
    }
}

// Popups and dialogues the data shows are packaged: a template for each popup, a dialogue for each id.
TEST_F(DataCheckTest, EveryPopupAndDialogueInTheDataExists)
{
    fs::path assets = fs::path(SourceDir()) / "assets";
    std::set<std::string> dialogues = TextIds(assets / "tids/dialogues.txt");
    // Accepts both a colon and an equals sign, so that one pattern serves the task files and the
    // XML.
    static const std::regex popup(R"re(\bpopup\s*[:=]\s*"([^"]+)")re");
    static const std::regex dialog(R"re(\bdialog(?:Id|DefId)\s*[:=]\s*"([^"]*)")re");
    for (const auto& file : Files({"assets/Data"}, {".txt", ".xml"})) {
        std::string text = Read(file);
        for (std::sregex_iterator it(text.begin(), text.end(), popup), end; it != end; ++it) {
            std::string name = (*it)[1];
            // The template may lie with the popups or with the screens; one of the two is enough.
            EXPECT_TRUE(fs::exists(assets / ("UI/Popups/" + name + ".json")) ||
                        fs::exists(assets / ("UI/Screens/" + name + ".json")))
                << Relative(file) << " shows the popup \"" << name << "\", which has no template";
        }
        for (std::sregex_iterator it(text.begin(), text.end(), dialog), end; it != end; ++it) {
            std::string id = Upper((*it)[1]);
            // The pattern lets an empty id through, and it is passed over here, since it names no
            // dialogue to look for.
            if (id.empty())
                continue;
            // A dialogue is listed under its plain id or as numbered lines, of which the first
            // must be there: duck_intro is looked up as TID_DUCK_INTRO and as TID_DUCK_INTRO_1.
            EXPECT_TRUE(dialogues.count("TID_" + id) || dialogues.count("TID_" + id + "_1"))
                << Relative(file) << " plays the dialogue \"" << (*it)[1] << "\", which is not in dialogues.txt";
        }
    }
}

// The story dialogues a world's stages need ("{blueprint}_intro" before the build, "{blueprint}_ended" after
// the win) that the dialogue list or a language table lacks, one line each.
std::vector<std::string> MissingStoryDialogues(const std::string& world, const std::set<std::string>& dialogues,
                                               const std::map<std::string, std::set<std::string>>& tables)
{
    std::vector<std::string> missing;
    static const std::regex blueprint(R"re("blueprintId"\s*:\s*"([^"]+)")re");
    // Goes through each mention of a blueprint, so one that stands twice in the world is reported
    // twice.
    for (std::sregex_iterator it(world.begin(), world.end(), blueprint), end; it != end; ++it) {
        for (const char* part : {"_intro", "_ended"}) {
            // The blueprint duck gives TID_DUCK_INTRO_1 and TID_DUCK_ENDED_1. Only the first line
            // of each dialogue is asked for.
            const std::string id = Upper("TID_" + std::string((*it)[1]) + part + "_1");
            if (!dialogues.count(id))
                missing.push_back(id + " (dialogues.txt)");
            // A line missing everywhere gives one entry for the list and one for each table, so
            // the result says which file has to be filled.
            for (const auto& [language, ids] : tables)
                if (!ids.count(id))
                    missing.push_back(id + " (" + language + ")");
        }
    }
    return missing;
}

TEST_F(DataCheckTest, EveryStoryStageOfTheServersWorldHasItsIntroAndEndedDialogues)
{
    fs::path tids = fs::path(SourceDir()) / "assets/tids";
    std::set<std::string> dialogues = TextIds(tids / "dialogues.txt");
    // Keyed by the file name, such as en.txt, which is then the language shown in the failure. The
    // dialogue list lies in the same folder but is no language table, so it is left out.
    std::map<std::string, std::set<std::string>> tables;
    for (const auto& entry : fs::directory_iterator(tids))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "dialogues.txt")
            tables[entry.path().filename().string()] = TextIds(entry.path());
    // With no tables, or with a world that could not be read, nothing would be missing and the
    // test would pass without having compared anything.
    ASSERT_FALSE(tables.empty());
    const std::string world = Read(fs::path(SourceDir()) / "devserver/content/world.json");
    ASSERT_NE(world.find("blueprintId"), std::string::npos);
    std::string list;
    for (const auto& line : MissingStoryDialogues(world, dialogues, tables))
        list += "  " + line + "\n";
    EXPECT_TRUE(list.empty()) << "story dialogues missing:\n" << list;

    // A stage the texts know nothing of is named, in the list and in every table.
    auto planted =
        MissingStoryDialogues(R"({"stages": [{"blueprintId": "duck"}, {"blueprintId": "ghost"}]})", dialogues, tables);
    // The planted world has duck, which must be complete, and ghost, which no text knows. Ghost
    // lacks two dialogues in the list and in each table: with two tables that makes 2 * (1 + 2) =
    // 6 lines, the first for its intro in the list.
    EXPECT_EQ(planted.size(), 2 * (1 + tables.size()));
    EXPECT_EQ(planted.front(), "TID_GHOST_INTRO_1 (dialogues.txt)");
}

// Text ids in templates ("localizationId"), in the data and in the code are in the English table.
TEST_F(DataCheckTest, EveryTextIdIsInTheEnglishTable)
{
    std::set<std::string> ids = TextIds(fs::path(SourceDir()) / "assets/tids/en.txt");
    // An empty table would report each id as missing; stopping here points at the real cause.
    ASSERT_FALSE(ids.empty());
    // The last character must be a letter or digit, so a prefix such as "TID_STAGE_", to which
    // code adds the rest, is not taken for a whole id.
    static const std::regex tid(R"re("(TID_[A-Za-z0-9_]*[A-Za-z0-9])")re");
    static const std::regex localized(R"re("localizationId"\s*:\s*"([^"]+)")re");
    std::map<std::string, std::string> missing;
    // Collects the ids that a pattern finds in a file and the table lacks. The comparison is in
    // upper case, while the id is kept as written so that it can be searched for.
    auto scan = [&](const fs::path& file, const std::regex& pattern) {
        std::string text = Read(file);
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
            if (!ids.count(Upper((*it)[1])))
                missing.emplace((*it)[1], Relative(file));
        }
    };
    // Here the key decides and not the look of the value, so a localizationId that does not begin
    // with TID_ is checked too.
    for (const auto& file : Files({"assets/UI", "assets/Scenes", "assets/Templates"}, {".json"}))
        scan(file, localized);
    for (const auto& file :
         Files({"assets/Data", "assets/UI", "assets/Scenes", "assets/Templates"}, {".txt", ".xml", ".json"}))
        scan(file, tid);
    for (const auto& file : Files({"app", "game", "presentation", "player"}, {".cpp", ".h"}))
        scan(file, tid);
    // The ids in this list are not quoted but open a line, so it needs its own pattern; the
    // multiline flag lets ^ match at each line and not just at the start of the text.
    scan(fs::path(SourceDir()) / "assets/tids/dialogues.txt",
         std::regex(R"(^(TID_[A-Za-z0-9_]+);)", std::regex::multiline));
    std::string list;
    for (const auto& [id, file] : missing)
        list += "  " + id + " (" + file + ")\n";
    EXPECT_TRUE(missing.empty()) << "text ids not in assets/tids/en.txt:\n" << list;
}

} // namespace
