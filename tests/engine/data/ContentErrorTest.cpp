/*
 * Feeds faulty template and scene files to the loader and checks both the exact error and that
 * nothing half-built stays behind. A table pairs each faulty text with its full message, and one
 * test runs every row twice: directly through ContentLoader, which throws, and through Resources,
 * which logs and returns null. Other tests cover faults that show only while a copy is being
 * built, the separate parts of an error, and scenes that fail to load. Each of them compares the
 * world or the scenes with their state before the attempt.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLoader.h"
#include "tests/engine/data/ContentFixture.h"

namespace Engine::Testing {
namespace {

using Data::ContentError;
using Data::ContentLoader;

// One faulty text and the complete message expected for it. The table is compared with the whole
// of what(), so a change to the wording of a message has to be made here as well.
struct BadFile
{
    const char* what;
    std::string text;
    std::string error;
};

// A good file around one faulty line: the root "Bad" with a child "Box" holding a gadget.
std::string Around(const std::string& box)
{
    return "{\"kind\": \"template\", \"root\": {\"name\": \"Bad\", \"children\": [\n" + box + "\n]}}";
}

// Messages run from the outside in: file and line, then the object's path, the component and the
// member as far as they are known, then the reason. A fault in the file as a whole stops after the
// line, while a wrong member names everything down to itself. The number row uses 3000000000
// because it is above 2147483647, the largest 32-bit int.
const std::vector<BadFile> kBadFiles = {
    {"malformed JSON", "{\"kind\": \"template\",\n \"root\": {\"name\": \"Bad\"\n \"children\": []}}",
     "UI/Bad.json:3: malformed JSON: syntax error while parsing object - unexpected string literal; expected '}'"},
    {"unknown version", "{\"kind\": \"template\",\n \"version\": 2, \"root\": {}}",
     "UI/Bad.json:2: only version 1 of the format is known"},
    {"no root", "{\"kind\": \"template\", \"objects\": []}", "UI/Bad.json:1: unknown key \"objects\" in the file"},
    {"unknown object key", "{\"kind\": \"template\", \"root\": {\"name\": \"Bad\",\n \"colour\": 1}}",
     "UI/Bad.json:2: object \"Bad\": unknown key \"colour\" in an object"},
    {"unknown component type",
     "{\"kind\": \"template\", \"root\": {\"name\": \"Bad\",\n \"components\": [{\"type\": \"Tests.Widget\"}]}}",
     "UI/Bad.json:2: object \"Bad\": unknown component type \"Tests.Widget\""},
    {"not a component type",
     "{\"kind\": \"template\", \"root\": {\"name\": \"Bad\",\n \"components\": [{\"type\": \"Tests.Reward\"}]}}",
     "UI/Bad.json:2: object \"Bad\": \"Tests.Reward\" is not a component type that data files can add"},
    {"unknown member",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"colour\": 1}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"colour\": unknown member"},
    {"read-only member",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"awoke\": true}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"awoke\": the member is read-only"},
    {"text for a number",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"count\": \"3\"}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"count\": expected a whole number, found a "
     "text"},
    {"number out of range",
     Around(
         "{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"count\": 3000000000}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"count\": the number 3000000000 is out of "
     "range for int"},
    {"short vector",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"offset\": [1, 2]}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"offset\": expected [x, y, z], found a list"},
    {"unknown enum name",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"mood\": \"Happy\"}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"mood\": \"Happy\" is no name of Tests.Mood "
     "(Calm, Eager, Grumpy)"},
    {"path naming nothing",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"target\": {\"path\": "
            "\"Box/Lid\"}}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"target\": the reference's path \"Box/Lid\" "
     "names no object in the file"},
    {"id naming nothing",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"target\": {\"ref\": "
            "\"lid\"}}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"target\": the reference names no id \"lid\" "
     "in the file"},
    {"missing component on target",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"button\": {\"path\": "
            "\"Box\"}}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"button\": the object \"Bad/Box\" has no "
     "Engine.UI.Button"},
    {"missing asset",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"icon\": {\"asset\": "
            "\"UI/Icons/none\"}}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"icon\": no Engine.Sprite at "
     "\"UI/Icons/none\""},
    {"missing sound",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"sound\": {\"asset\": "
            "\"AudioClips/Fx/none\"}}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"sound\": no Engine.AudioClip at "
     "\"AudioClips/Fx/none\""},
    {"member of a plain value",
     Around("{\"name\": \"Box\", \"components\": [{\"type\": \"Tests.Gadget\", \"members\": {\"reward\": {\"members\": "
            "{\"gold\": 1}}}}]}"),
     "UI/Bad.json:2: object \"Bad/Box\", component Tests.Gadget, member \"reward.gold\": unknown member"},
    {"missing nested template", Around("{\"template\": \"UI/Nothing\", \"name\": \"Box\"}"),
     "UI/Bad.json:2: object \"Bad\": no template file at \"UI/Nothing\""},
    {"override naming nothing",
     Around("{\"template\": \"UI/Good\", \"overrides\": [{\"path\": \"Lid\", \"active\": false}]}"),
     "UI/Bad.json:2: object \"Bad/Good\": the override's path \"Lid\" names no object of the instance"},
    {"template in itself", Around("{\"template\": \"UI/Bad\"}"),
     "UI/Bad.json:2: object \"Bad\": in the template \"UI/Bad\": UI/Bad.json: the template contains itself"},
    {"id used twice", Around("{\"name\": \"Box\", \"id\": \"x\"},\n{\"name\": \"Lid\", \"id\": \"x\"}"),
     "UI/Bad.json:3: object \"Bad/Lid\": the id \"x\" is used twice in the file"},
    {"key twice", Around("{\"name\": \"Box\",\n \"name\": \"Lid\"}"), "UI/Bad.json:3: the key \"name\" appears twice"},
};

class ContentErrorTest : public ContentTest
{};

// Every row is written to the same path, so each load has to read the file anew. The row about a
// template within itself also depends on that path, since its text names "UI/Bad".
TEST_F(ContentErrorTest, EachBadFileGivesItsOneErrorAndBuildsNothing)
{
    // Needed by the row whose override names no object: the nested template itself must load, so
    // that the missing "Lid" is the only fault.
    SetResourceText("UI/Good.json",
                    R"({"kind": "template", "root": {"name": "Good", "children": [{"name": "Inner"}]}})");
    // A bystander in the active scene. After each row it must still be the one root object, which
    // shows that a failed load neither adds to the scene nor clears it.
    SceneObject* existing = SceneObject::Create("Existing");
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        SetResourceText("UI/Bad.json", bad.text);
        // Counted anew for each row and before the first attempt, so the later comparison covers
        // both the throwing and the logging route.
        std::size_t objects = World::Get().objectCount();
        try {
            ContentLoader::LoadTemplate("UI/Bad");
            // ADD_FAILURE records the miss and carries on, so one row that wrongly loads doesn't
            // hide the results of the others.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), bad.error);
        }
        // Through Resources: logged, none loaded, nothing made.
        log().Clear();
        EXPECT_EQ(Resources::LoadTemplate("UI/Bad"), nullptr);
        EXPECT_EQ(Dump(log()).find(bad.error) != std::string::npos, true) << Dump(log());
        EXPECT_EQ(World::Get().objectCount(), objects);
        // An ASSERT, because the next check reads element 0 and would be out of bounds in an empty
        // scene.
        ASSERT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
        EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects()[0], existing);
    }
}

TEST_F(ContentErrorTest, ACopyThatFailsWhileBuiltLeavesNothing)
{
    // The file itself is well formed, so loading succeeds. The value -1 is refused only when a
    // copy is built and the member is set, at a point where the objects Strict and Inner may
    // already exist.
    SetResourceText("UI/Strict.json", R"({"kind": "template", "root": {"name": "Strict",
        "children": [{"name": "Inner", "components": [{"type": "Tests.Gadget", "members": {"label": "x", "strict": -1}}]}]}})");
    SceneObject* existing = SceneObject::Create("Existing");
    // Taken before the template is loaded, so the later comparison also requires that the loaded
    // template does not add to the count.
    std::size_t objects = World::Get().objectCount();
    auto original = Resources::LoadTemplate("UI/Strict");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(Instantiate(original), nullptr);
    EXPECT_TRUE(log().Contains(LogType::Error, "Cannot instantiate Strict: strict must not be negative"))
        << Dump(log());
    EXPECT_EQ(World::Get().objectCount(), objects);
    // A step gives anything left over the chance to wake. Gadgets write to the journal in Awake,
    // so an empty journal means that none did.
    Step();
    EXPECT_TRUE(journal.empty()) << "nothing of it woke";
    ASSERT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects()[0], existing);

    // A is without fault and stands before B, so it shows whether objects made ahead of the
    // failing one are taken away again.
    SetResourceText("Scenes/Strict.json", R"({"kind": "scene", "objects": [{"name": "A"},
        {"name": "B", "components": [{"type": "Tests.Gadget", "members": {"strict": -1}}]}]})");
    Scene* before = SceneManager::GetActiveScene();
    // Loaded additively, so the scene already open is meant to stay in any case, and what is
    // tested is whether the failed scene leaves traces: no scene by that name, no object A and an
    // unchanged object count.
    EXPECT_EQ(SceneManager::LoadScene("Strict", LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Strict"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), before);
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
    EXPECT_EQ(World::Get().objectCount(), objects);
}

TEST_F(ContentErrorTest, TheErrorNamesItsParts)
{
    // Borrows the row from the table by its label, so renaming "unknown member" there would break
    // this lookup.
    auto unknownMember = std::find_if(kBadFiles.begin(), kBadFiles.end(),
                                      [](const BadFile& b) { return std::string(b.what) == "unknown member"; });
    SetResourceText("UI/Bad.json", unknownMember->text);
    try {
        ContentLoader::LoadTemplate("UI/Bad");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // The same fault as in the table, taken apart. The joined message reads: UI/Bad.json:2:
        // object "Bad/Box", component Tests.Gadget, member "colour": unknown member.
        EXPECT_EQ(e.file(), "UI/Bad.json");
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.objectPath(), "Bad/Box");
        EXPECT_EQ(e.component(), "Tests.Gadget");
        EXPECT_EQ(e.member(), "colour");
        EXPECT_EQ(e.reason(), "unknown member");
    }
}

TEST_F(ContentErrorTest, ABadSceneFileLeavesTheLoadedScenesAsTheyWere)
{
    SetResourceText("Scenes/Good.json", R"({"kind": "scene", "objects": [{"name": "Keeper"}]})");
    // Half is valid and comes first, while Broken, on the second line, points at a path that no
    // object in the file has. If objects were put into a scene as they are read, Half would be
    // found afterwards.
    SetResourceText("Scenes/Bad.json", R"({"kind": "scene", "objects": [{"name": "Half"},
        {"name": "Broken", "components": [{"type": "Tests.Gadget", "members": {"target": {"path": "Nowhere"}}}]}]})");
    Scene* good = SceneManager::LoadScene("Good");
    ASSERT_NE(good, nullptr);
    // Loaded without the additive mode, so success would have replaced Good. The failure has to
    // come to light before the loaded scene is given up, or the checks below would find Keeper
    // gone.
    EXPECT_EQ(SceneManager::LoadScene("Bad"), nullptr);
    EXPECT_NE(Dump(log()).find("Scene 'Bad' couldn't be loaded: Scenes/Bad.json:2: object \"Broken\", component "
                               "Tests.Gadget, member \"target\": the reference's path \"Nowhere\" names no object in "
                               "the file"),
              std::string::npos)
        << Dump(log());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), good);
    // Being the active scene is not enough: Good must also still count as loaded and hold its
    // object.
    EXPECT_TRUE(good->isLoaded());
    EXPECT_EQ(SceneObject::Find("Keeper") != nullptr, true);
    EXPECT_EQ(SceneObject::Find("Half"), nullptr);
}

} // namespace
} // namespace Engine::Testing
