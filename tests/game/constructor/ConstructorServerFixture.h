#pragma once
// The constructor against the local server's core: the rig on the server fixture's frames, and the random
// challenge the player holds.
#include <memory>

#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/ChallengeServices.h"
#include "player/facades/PlayerFacade.h"
#include "tests/game/constructor/ConstructorRig.h"
#include "tests/server/ServerFixture.h"

namespace ConstructorTests {

class ConstructorServerFixture : public ServerTests::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        rig.step = [this](int frames, float dt) { Step(frames, dt); };
        rig.SetUp();
    }
    void TearDown() override
    {
        rig.TearDown();
        auto& services = Game::GameData::ChallengeServices::Current();
        services.ShowWinStagePopup = nullptr;
        services.ShowWinRandomPopup = nullptr;
        ServerFixture::TearDown();
    }
    std::shared_ptr<Game::GameData::ChallengeDefinition> TakeRandomChallenge()
    {
        auto& facade = Game::Facades::PlayerFacade::Instance();
        auto challenge = facade.GetRandomChallenge();
        facade.RemoveNextRandomChallenge();
        return challenge;
    }

    ConstructorRig rig;
};

} // namespace ConstructorTests
