// The island map's content: a template for every island the local game server's world has, with the
// markers its stages and spots need, and the stage, spot, overlay, effect, animator, text and sound
// files the map's code loads by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/map/IslandController.h"
#include "game/map/MapStateLooks.h"
#include "game/map/StageController.h"
#include "presentation/widgets/LabelLocalization.h"
#include "tests/support/HeadlessTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::SceneObject;

// Checks the map's content against the names, paths and counts that the map code relies on. The
// first test reads the local server's world and builds one numbered template for each island,
// comparing its marker lists with the stages and spots in the data. The second test builds the
// shared stage, spot and locked templates, follows their animator states to the looks they show,
// and checks that label ids exist in the English table. Build reports a failed load together with
// the log and returns null, so callers assert on the result before they use it.
class MapContentTest : public Engine::Testing::HeadlessTest
{
protected:
    static nlohmann::json World()
    {
        // A missing or malformed file makes the parse throw, which fails the calling test before
        // any island is looked at.
        std::ifstream in(fs::path(SourceDir()) / "devserver/content/world.json");
        return nlohmann::json::parse(in);
    }
    SceneObject* Build(const std::string& path)
    {
        auto tmpl = Engine::Resources::LoadTemplate(path);
        // This expectation records the failure but lets the function go on, since an ASSERT can't
        // be used in a function that returns a value. The null result then reaches the caller's
        // own ASSERT_TRUE, which ends the test.
        EXPECT_TRUE(tmpl) << path << "\n" << Engine::Testing::Dump(log());
        return tmpl ? Engine::Instantiate(*tmpl) : nullptr;
    }
    // The text ids of the labels under an object, inactive ones included.
    static std::vector<std::string> LabelIds(SceneObject& root)
    {
        std::vector<std::string> ids;
        for (auto* label : root.GetComponentsInChildren<Corvane::Localization::LabelLocalization>(true))
            ids.push_back(label->localizationId);
        return ids;
    }
    static std::set<std::string> TextIds()
    {
        std::set<std::string> ids;
        std::ifstream in(fs::path(SourceDir()) / "assets/tids/en.txt");
        // The id is the part before the first semicolon, so "ERROR;Oops; again" yields "ERROR".
        // Lines without a semicolon add nothing.
        for (std::string line; std::getline(in, line);)
            if (auto semi = line.find(';'); semi != std::string::npos)
                ids.insert(line.substr(0, semi));
        return ids;
    }
    // Every look a state's "ShowLook" event names is a child of the looks object.
    void ExpectStatesWithLooks(SceneObject& root, const std::vector<std::string>& states)
    {
        // The assertions in this helper leave only the helper: after a failure here the calling
        // test carries on with its next template.
        auto* animator = root.GetComponent<Engine::Animator>();
        ASSERT_TRUE(animator && animator->runtimeAnimatorController()) << root.name();
        auto* looks = root.GetComponent<Game::Map::MapStateLooks>();
        ASSERT_TRUE(looks && looks->looks.get()) << root.name();
        const auto& controller = *animator->runtimeAnimatorController();
        for (const auto& name : states) {
            const auto* state = controller.FindState(name);
            ASSERT_TRUE(state) << root.name() << " " << name;
            // front() is undefined on an empty vector, so a state without events has to stop here.
            // Only the first event is read, whatever its name, so the one that carries the look
            // must come first in the state.
            ASSERT_FALSE(state->events.empty()) << name;
            const std::string& look = state->events.front().stringParameter;
            EXPECT_TRUE(looks->looks->transform().Find(look)) << name << " shows a missing look " << look;
        }
    }
};

TEST_F(MapContentTest, EveryIslandOfTheWorldHasATemplateWithItsMarkers)
{
    auto world = World();
    // On this non-const value a missing "islands" key reads as null with size 0, so the check also
    // catches a world without the key.
    ASSERT_GE(world["islands"].size(), 1u);
    auto texts = TextIds();
    int number = 0;
    for (const auto& island : world["islands"]) {
        // Templates and music are numbered from 1 by the island's position in the array, not by an
        // id in the data: the first island needs map_1 and island1. Reordering the islands in the
        // world therefore changes which files they use.
        ++number;
        SceneObject* root = Build("Templates/Maps/map_" + std::to_string(number));
        ASSERT_TRUE(root);
        auto* controller = root->GetComponent<Game::Map::IslandController>();
        ASSERT_TRUE(controller) << number;
        EXPECT_GT(controller->MapHeight, 0);
        std::size_t spots = 0;
        // The island has one flat list of spot markers for all its stages, so the counts are added
        // up: stages with 2 and 3 spots need at least 5 markers. The island is read through a
        // const reference, where a missing key is not inserted, so "stages" and "spots" must be
        // present.
        for (const auto& stage : island["stages"])
            spots += stage["spots"].size();
        // Spare markers are allowed, too few are not. The loops below require each listed marker
        // to be set, spare ones included.
        EXPECT_GE(controller->stagesPositions.size(), island["stages"].size()) << number;
        EXPECT_GE(controller->spotsPositions.size(), spots) << number;
        for (auto& marker : controller->stagesPositions)
            EXPECT_TRUE(marker.get()) << number;
        for (auto& marker : controller->spotsPositions)
            EXPECT_TRUE(marker.get()) << number;
        EXPECT_TRUE(controller->hintContainer.get()) << number;
        for (const char* child : {"paral1", "paral2", "paral3", "spots"})
            EXPECT_TRUE(root->transform().Find(child)) << number << " " << child;
        // The music of the island in view.
        EXPECT_TRUE(Engine::Resources::Load<Engine::AudioClip>("AudioClips/Music/island" + std::to_string(number)))
            << number;
    }
}

TEST_F(MapContentTest, StageSpotOverlayAndEffectTemplatesLoadWithWhatTheMapAsksOfThem)
{
    auto texts = TextIds();
    SceneObject* stage = Build("Templates/Maps/StagesContent");
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->GetComponent<Game::Map::StageControllerAnimation>());
    // Asserted first because the next line dereferences the result of the same search.
    ASSERT_TRUE(stage->transform().Find("modelParent/model"));
    EXPECT_TRUE(stage->transform().Find("modelParent/model")->gameObject().GetComponent<Engine::SpriteRenderer>());
    ExpectStatesWithLooks(*stage, {"StagesUnlocked", "StagesLocked", "StagesBuy", "StagesBought", "StagesBuild",
                                   "StagesCompleted", "StagesCompletedIdle"});

    SceneObject* spot = Build("Templates/Maps/SpotContent");
    ASSERT_TRUE(spot);
    ASSERT_TRUE(spot->transform().Find("modelParent/model"));
    ExpectStatesWithLooks(*spot, {"Buy", "Occupied", "Activated", "Placing", "Deactivated", "Selection", "Unlock"});

    SceneObject* locked = Build("Templates/Maps/map_locked");
    ASSERT_TRUE(locked);
    // Inactive labels count too, so a second label hidden in the template would break the count
    // below. That count is asserted before labels[0] is read.
    auto labels = locked->GetComponentsInChildren<Corvane::Localization::LabelLocalization>(true);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->ReplaceKeys, std::vector<std::string>{"level"});
    SceneObject* soon = Build("Templates/Maps/map_coming_soon");
    ASSERT_TRUE(soon);

    // No label shows a bare text id.
    for (SceneObject* root : {stage, spot, locked, soon})
        for (const auto& id : LabelIds(*root))
            EXPECT_TRUE(texts.count(id)) << root->name() << " " << id;

    // These are loaded but not built, so only their presence and readability are checked. The file
    // name goes into the message because the loop continues after a failure.
    for (const char* fx :
         {"FXRayBase", "FXBaseSpotIdle", "FXBaseSpotSelection", "FXCubosExplosionSuaveSpot", "FXCubosExplosionSpot"})
        EXPECT_TRUE(Engine::Resources::LoadTemplate(std::string("Particles/Map/") + fx)) << fx;
    for (const char* sound :
         {"Select_model", "Stage_select", "Stage_buy", "Stage_blocked", "New_spot_SFX", "Place_model", "removeCoins"})
        EXPECT_TRUE(Engine::Resources::Load<Engine::AudioClip>(std::string("AudioClips/Fx/") + sound)) << sound;
}

} // namespace
