/*
 * Plays flat box models of different footprints and checks which platform toggles the mini map
 * shows and what turning one on does. Start runs the level and returns the map under the gameplay
 * screen, so a test picks only a width and a depth. In a toggle's id the first digit counts along
 * the width and the second along the depth.
 */
#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "game/constructor/layout/IModelsUsher.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/MiniMap.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;

namespace {

class MiniMapTest : public ConstructorTest
{
protected:
    Game::UI::MiniMap* Start(int w, int d)
    {
        auto challenge = std::make_shared<TestChallenge>(std::vector<Game::GameData::ChallengeDefinition::RulePtr>{
            std::make_shared<Game::Logic::Gameplay::GameRules::CorrectVoxelsRule>(
                100, false, Game::Logic::Gameplay::GameRules::RuleType::Result::WIN)});
        Play(MakeBox("map", w, 1, d, {"FFFFFF"}), challenge);
        // The map is looked up even when hidden: with one platform its object is inactive, yet a
        // pointer is still expected.
        return rig.screen()->gameObject().GetComponentInChildren<Game::UI::MiniMap>(true);
    }
    static bool Shown(const Engine::Ref<Engine::UI::Toggle>& t) { return t && t->gameObject().activeSelf(); }
};

} // namespace

TEST_F(MiniMapTest, HiddenForOnePlatform)
{
    Game::UI::MiniMap* map = Start(5, 5);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->gameObject().activeSelf());
}

TEST_F(MiniMapTest, TwoPlatformsInWidthShowTheirTwoToggles)
{
    Game::UI::MiniMap* map = Start(20, 5);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->gameObject().activeSelf());
    EXPECT_TRUE(Shown(map->plat00Tgl));
    EXPECT_TRUE(Shown(map->plat10Tgl));
    EXPECT_FALSE(Shown(map->plat01Tgl));
    EXPECT_FALSE(Shown(map->plat11Tgl));
}

TEST_F(MiniMapTest, AToggleTurnedOnCentresItsPlatform)
{
    Game::UI::MiniMap* map = Start(20, 20);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(Shown(map->plat11Tgl));
    // Turning a toggle on also moves the usher, so both must agree.
    map->plat11Tgl->SetIsOn(true);
    EXPECT_EQ(rig.constructor()->Usher()->CurrentPlatformId(), "11");
    EXPECT_TRUE(log().Contains("Center at: 11(1,1)"));
    map->plat10Tgl->SetIsOn(true);
    EXPECT_EQ(rig.constructor()->Usher()->CurrentPlatformId(), "10");
}
