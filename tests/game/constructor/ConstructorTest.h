#pragma once
// A headless engine with a construction game rig.
#include "tests/game/constructor/ConstructorRig.h"
#include "tests/support/HeadlessTest.h"

namespace ConstructorTests {

class ConstructorTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        rig.step = [this](int frames, float dt) { Step(frames, dt); };
        rig.SetUp();
    }
    void TearDown() override
    {
        rig.TearDown();
        HeadlessTest::TearDown();
    }
    // Builds, waits for the initial voxels and starts the game.
    GameVoxelConstructor* Play(std::shared_ptr<Game::GameData::BlueprintDefinition> blueprint,
                               std::shared_ptr<Game::GameData::ChallengeDefinition> challenge)
    {
        GameVoxelConstructor* c = rig.Build(std::move(blueprint), std::move(challenge));
        for (int i = 0; i < 100 && !c->ReadyToStartPlaying(); ++i)
            Step();
        rig.StartGame();
        return c;
    }

    ConstructorRig rig;
};

} // namespace ConstructorTests
