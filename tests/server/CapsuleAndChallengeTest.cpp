/*
 * Drives capsule taps, capsule commands and challenge definitions against a server running inside
 * the test. A tap or a command is first checked on the client, then queued as a request, and its
 * answer changes the player model only as frames are stepped; hence the Settle and StepUntil calls
 * between an action and its checks. The outcome is read from the requests sent, the fake popups
 * shown and the model, often compared with the server's own state. The intercept hook replaces
 * single answers to play lost, failed or altered replies, and the player has to be signed up and
 * loaded before the model is used.
 */
#include <gtest/gtest.h>

#include "player/challenges/ChallengeResult.h"
#include "player/challenges/ChallengeServices.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/LevelChallengeDefinition.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/challenges/ReplayStageChallengeDefinition.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/challenges/TutorialChallengeDefinition.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "server/commands/ClientServices.h"
#include "server/endpoints/CapsuleTapFlows.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using namespace Game::Api::Commands;
using Game::PlayerData::CapsuleSlotStatus;
using Game::PlayerData::CapsuleTapFlows;

// Leaves the player with inactive capsules in slots 0 and 1 and 500 more gems, the starting point
// for the tap tests and, through inheritance, the clock tests.
class CapsuleTapTest : public ServerFixture
{
protected:
    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Each event is stored as its name, a colon and the capsule type. The type stays empty
        // when the event has no data, no capsule_type, or one that is not an enum value.
        ClientServices::SetAnalytics([this](const std::string& name, const Game::Metrics::PropertyBag* data) {
            std::string type;
            for (const auto& [key, value] : data ? *data : Game::Metrics::PropertyBag{})
                if (key == "capsule_type" && std::holds_alternative<Game::Metrics::EnumValue>(value))
                    type = std::get<Game::Metrics::EnumValue>(value).name;
            events.push_back(name + ":" + type);
        });
        SignUpAndLoad();
        // Two won capsules: one from the first stage, one from a random challenge.
        bool done = false;
        // The answer arrives in a later frame, so the flag set by the callback is waited for
        // before the next command relies on the prize.
        Commands().CompleteStage("island1-stage1", [&](const EffectList&) { done = true; });
        StepUntil([&] { return done; });
        // The robot's challenge gives a capsule: asked for with the test-mode cheat, not left to the pool's draw.
        done = false;
        Commands().GetCustomChallenge(
            "robot", nullptr, [&](const ChallengePtr&) { done = true; }, nullptr);
        StepUntil([&] { return done; });
        done = false;
        // The challenge is taken out of the model before it is reported, the same order
        // TakeRandomChallenge prepares for the challenge tests.
        Facade().RemoveNextRandomChallenge();
        Commands().CompleteChallenge(true, 10, [&](const EffectList&) { done = true; });
        StepUntil([&] { return done; });
        Settle(10);
        // Enough gems for an acceleration to be a real choice; the test about lacking gems takes
        // them away again itself.
        Commands().AddFunds("gems", 500);
        Settle(10);
    }
    Game::PlayerData::PlayerCapsules& Capsules() { return *Player().Capsules(); }
    Game::PlayerData::Player& Player() { return Game::PlayerData::Player::Instance(); }
    std::vector<std::string> events;
};

TEST_F(CapsuleTapTest, InactiveTapActivatesAndASecondOneAsksForGems)
{
    ASSERT_GE(Facade().GetNotEmptyCapsules().size(), 2u);
    CapsuleTapFlows::TryActivate(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(Capsules().Capsules().at(0)->Status(), CapsuleSlotStatus::ACTIVE);
    EXPECT_EQ(events.front(), "Capsules Inventory - Activate Capsule:COMMON");

    // With one opening, tapping the other inactive one offers to open it at once for its whole duration.
    auto second = Capsules().Capsules().at(1);
    // The second capsule has not been started, so its price covers the full duration and not a
    // remainder.
    int price = second->GetAccelerationCost()->Calculate(*second->AccelerationTime());
    // Keeps the question open, so the test can see that nothing is sent before the player has
    // answered it.
    popups->autoClose = false;
    int opened = 0;
    second->CapsuleOpened.Add([&](Game::PlayerData::CapsuleSlot*) { ++opened; });
    CapsuleTapFlows::TryActivate(Capsules(), 1);
    ASSERT_FALSE(popups->shown.empty());
    EXPECT_EQ(popups->shown.back().title, "CAPSULE");
    EXPECT_EQ(popups->shown.back().message, "TID_popup_open_capsule_text");
    EXPECT_EQ(popups->shown.back().parameters, std::vector<std::string>{std::to_string(price)});
    EXPECT_TRUE(SentTo("/accelerate").empty());
    // From here the fake closes the popup by itself, which accepts the offer; the request follows
    // while the frames settle.
    popups->autoClose = true;
    Settle(10);
    EXPECT_EQ(SentTo("/accelerate").size(), 1u);
    EXPECT_EQ(opened, 1);
    // The input blocker must be gone once the capsule is open, or the player could not tap
    // anything else.
    EXPECT_FALSE(popups->blockerVisible);
}

TEST_F(CapsuleTapTest, DecliningOrLackingGemsSendsNothing)
{
    // The popup is answered with Cancel, so the flow has to stop before any request is made.
    popups->closeWith = FakePopups::PopupResult::Cancel;
    CapsuleTapFlows::TryAccelerate(Capsules(), 0);
    Settle(10);
    EXPECT_TRUE(SentTo("/accelerate").empty());

    popups->closeWith = FakePopups::PopupResult::Ok;
    // Subtracts the whole balance to bring it to zero. Accepting the offer then leads to the popup
    // about missing gems and on to the shop instead of to a request.
    Facade().UpdateGems(-Facade().GetHardCoins());
    CapsuleTapFlows::TryAccelerate(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(popups->Count("NoMoreGemsPopup"), 1);
    EXPECT_EQ(popups->shopOpened, 1);
    EXPECT_TRUE(SentTo("/accelerate").empty());
}

TEST_F(CapsuleTapTest, CompletedTapCollectsAndAutoCompleteSkipsTheQuestion)
{
    CapsuleTapFlows::TryActivate(Capsules(), 0);
    Settle(10);
    // Three hours, far beyond the 30 minutes this capsule needs.
    AdvanceClock(3LL * 3600 * 1000);
    // Moving the clock does not change the slot's status. This call compares the time and turns
    // ACTIVE into COMPLETED, which TryOpen needs in order to collect.
    Capsules().Capsules().at(0)->TimeForCompletion();
    ASSERT_EQ(Capsules().Capsules().at(0)->Status(), CapsuleSlotStatus::COMPLETED);
    int coins = Facade().GetSoftCoins();
    CapsuleTapFlows::TryOpen(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(SentTo("/collect").size(), 1u);
    EXPECT_GT(Facade().GetSoftCoins(), coins);
    EXPECT_EQ(events.back(), "Capsules Inventory - Open Capsule:COMMON");
    // An empty slot's tap does nothing.
    CapsuleTapFlows::TryOpen(Capsules(), 0);
    // The slot was emptied by the first collection, so the count of collect requests has to stay
    // at one.
    Settle(5);
    EXPECT_EQ(SentTo("/collect").size(), 1u);

    // With automatic completion on, the acceleration is sent without a question: the number of
    // popups stays the same while one request goes out.
    ClientServices::SetAutoComplete([] { return true; });
    std::size_t shown = popups->shown.size();
    CapsuleTapFlows::TryAccelerate(Capsules(), 1);
    Settle(10);
    EXPECT_EQ(popups->shown.size(), shown);
    EXPECT_EQ(SentTo("/accelerate").size(), 1u);
}

// The client's capsule checks read the server's clock and the gems that queued commands will take, so
// what they let through the server accepts (a refusal would show the reload popup).
class CapsuleClockTest : public CapsuleTapTest
{
protected:
    // Runs a command and returns why it was refused, or nothing when it was let through. The
    // command has to call back before it returns: the flag is checked right afterwards, and the
    // callback refers to local variables that are gone once this function ends.
    std::optional<RejectCause> Cause(const std::function<void(ValidationCallback)>& run)
    {
        std::optional<RejectCause> cause;
        bool called = false;
        run([&](const ValidationPtr& v) {
            called = true;
            if (!v->Success())
                cause = v->Cause();
        });
        EXPECT_TRUE(called);
        return cause;
    }
    // An empty slot gives an empty id instead of failing.
    std::string IdOf(int slot) { return Capsules().Capsules().at(slot)->Id().value_or(""); }
    // The player state again, with the gems the server holds replaced by the given number.
    void ReloadWithGems(int gems)
    {
        // The server answers the state request itself and only its reply is edited. The server
        // therefore keeps its own gem count, and a test that uses this helper cannot expect the
        // two models to match.
        intercept = [this, gems](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
            if (d.url.find("/state?") == std::string::npos)
                return std::nullopt;
            auto answer = ToWebResponse(server->Handle(ToServerRequest(d), NowMs()));
            auto state = nlohmann::json::parse(answer.body);
            for (auto& fund : state["vault"]["funds"])
                if (fund["currency"] == "GEM")
                    fund["quantity"] = gems;
            answer.body = state.dump();
            return answer;
        };
        bool loaded = false;
        Commands().GetPlayerState([&](const PlayerStatePtr&) { loaded = true; });
        ASSERT_TRUE(StepUntil([&] { return loaded; }));
        // Removed only after the state has loaded, so that the edited answer is the one read and
        // later requests go straight to the server.
        intercept = nullptr;
    }
};

TEST_F(CapsuleClockTest, CapsuleOpenOnTheClockIsNotBoughtAndItsTapCollectsIt)
{
    std::string id = IdOf(0);
    Commands().ActivateCapsule(id, nullptr);
    Settle(10);
    // Its time is up, but no timer has been read: the slot still says ACTIVE.
    AdvanceClock(31 * 60 * 1000);
    ASSERT_EQ(Capsules().Capsules().at(0)->Status(), CapsuleSlotStatus::ACTIVE);
    // The check goes by the server's clock and not by the slot's status: at 31 minutes a 30-minute
    // capsule is open already, and buying it would cost gems for nothing.
    EXPECT_EQ(Cause([&](ValidationCallback v) { Commands().AccelerateCapsule(id, v, nullptr); }),
              RejectCause::InvalidCapsuleState);
    EXPECT_EQ(Capsules().Capsules().at(0)->ShouldShowConfirmationPopup(), false);
    Settle(10);
    EXPECT_TRUE(SentTo("/accelerate").empty());
    // A tap on it collects it, with no question about gems.
    CapsuleTapFlows::TryAccelerate(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(SentTo("/collect").size(), 1u);
    EXPECT_EQ(popups->Count("TID_popup_open_capsule_text"), 0);
    EXPECT_EQ(popups->Count("NoMoreGemsPopup"), 0);
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 0);
    ExpectModelMatchesServer();
}

TEST_F(CapsuleClockTest, OneCapsuleOpensAtATimeOnTheClock)
{
    std::string first = IdOf(0), second = IdOf(1);
    Commands().ActivateCapsule(first, nullptr);
    // The first activation has not been answered yet, but it already counts, so two taps in a row
    // cannot start two capsules.
    EXPECT_EQ(Cause([&](ValidationCallback v) { Commands().ActivateCapsule(second, v); }),
              RejectCause::InvalidCapsuleState);
    Settle(10);
    EXPECT_EQ(SentTo("/activate").size(), 1u);
    // Once the first one's time is up (no timer read yet), the second may start.
    AdvanceClock(30 * 60 * 1000);
    // Exactly 30 minutes is enough: the end of the duration already counts as finished. Nothing
    // has read the timer, so the first slot has not been told.
    EXPECT_EQ(Cause([&](ValidationCallback v) { Commands().ActivateCapsule(second, v); }), std::nullopt);
    Settle(10);
    EXPECT_EQ(SentTo("/activate").size(), 2u);
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 0);
    ExpectModelMatchesServer();
}

TEST_F(CapsuleClockTest, BackToBackAccelerationsSpendTheGemsOnce)
{
    // Two inactive capsules; gems for one of them only.
    auto first = Capsules().Capsules().at(0), second = Capsules().Capsules().at(1);
    int cost = Game::PlayerData::PlayerCapsules::CalculateCost(*first);
    int secondCost = Game::PlayerData::PlayerCapsules::CalculateCost(*second);
    // One gem short of paying for both. With costs of 10 and 12, say, the player has 21: the first
    // purchase leaves 11, which cannot pay for the second.
    ReloadWithGems(cost + secondCost - 1);
    first = Capsules().Capsules().at(0);
    std::string firstId = IdOf(0), secondId = IdOf(1);
    EXPECT_EQ(Cause([&](ValidationCallback v) { Commands().AccelerateCapsule(firstId, v, nullptr); }), std::nullopt);
    // The first one's gems are not off yet, but they are taken.
    EXPECT_EQ(Facade().GetHardCoins(), cost + secondCost - 1);
    // Spendable gems are the balance less the cost of accelerations still queued, while the
    // balance itself waits for the server's answer.
    EXPECT_EQ(Facade().GetSpendableGems(), secondCost - 1);
    // Without enough spendable gems there is no point in asking for confirmation, so the question
    // is not offered either.
    EXPECT_FALSE(Capsules().Capsules().at(1)->ShouldShowConfirmationPopup());
    EXPECT_EQ(Cause([&](ValidationCallback v) { Commands().AccelerateCapsule(secondId, v, nullptr); }),
              RejectCause::NotEnoughGems);
    Settle(20);
    EXPECT_EQ(SentTo("/accelerate").size(), 1u);
    // The answer took the gems off; nothing is held back twice.
    EXPECT_EQ(Facade().GetHardCoins(), secondCost - 1);
    // Once the answer is in, the cost leaves the balance and the reservation together, so both
    // numbers agree. A reservation kept longer would charge the first capsule twice.
    EXPECT_EQ(Facade().GetSpendableGems(), secondCost - 1);
}

TEST_F(CapsuleClockTest, ActivationAfterTheClockLearntFromALateAnswerStartsWhereTheServerStartsIt)
{
    // An answer read a minute after the server made it sets the client's clock a minute back, behind a
    // command made just before; the next command's time must not go back past that one's.
    std::string id = IdOf(0);
    Commands().SetPreference("a", "1");
    Step(2);
    AdvanceClock(60000);
    Commands().SetPreference("b", "2");
    Step(2);
    Commands().ActivateCapsule(id, nullptr);
    Settle(10);
    ExpectModelMatchesServer();
    // As soon as it is ready on the client's clock, the server lets it be collected.
    auto slot = Capsules().Capsules().at(0);
    // Small steps of 5 seconds catch the capsule soon after it becomes ready, which leaves hardly
    // any slack to hide a difference between the two clocks. The limit of 400 steps is 2000
    // seconds, a little over 33 minutes, so a capsule that stays ACTIVE fails the test instead of
    // looping for ever.
    for (int i = 0; i < 400 && slot->Status() == CapsuleSlotStatus::ACTIVE; ++i) {
        AdvanceClock(5000);
        slot->TimeForCompletion();
    }
    ASSERT_EQ(slot->Status(), CapsuleSlotStatus::COMPLETED);
    CapsuleTapFlows::TryOpen(Capsules(), 0);
    Settle(10);
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 0);
    ExpectModelMatchesServer();
}

TEST_F(CapsuleClockTest, ActivationWhoseFirstAnswerIsLostStartsWhereTheServerStartsIt)
{
    std::string id = IdOf(0);
    int lost = 0;
    // The first activation does reach the server, but the client sees a timeout with status 0.
    // Later attempts pass through, so the server receives the same command twice.
    intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        if (d.url.find("/activate") == std::string::npos || lost > 0)
            return std::nullopt;
        ++lost;
        server->Handle(ToServerRequest(d), NowMs());
        return Engine::WebResponseData{0, {}, "", "Operation timed out"};
    };
    // Noted before the command, as this is the time the capsule must count from however late the
    // answer arrives.
    std::int64_t tap = NowMs();
    Commands().ActivateCapsule(id, nullptr);
    // Lets five minutes pass in steps of 15 seconds, room for the timeout to be handled and the
    // command sent again.
    for (int i = 0; i < 20; ++i) {
        AdvanceClock(15000);
        Step();
    }
    Settle(10);
    ASSERT_EQ(lost, 1);
    EXPECT_EQ(SentTo("/activate").size(), 2u);
    // An activation stamped when it was repeated would start later than the tap, and the client's
    // timer would then run behind the server's.
    EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(*Capsules().Capsules().at(0)->ActivationTime()), tap);
    ExpectModelMatchesServer();
}

// Replaces the finish event and the win popups with recorders, so the tests can see what a
// definition announces and when, without any popup being built.
class ChallengeDefinitionTest : public ServerFixture
{
protected:
    using Services = Game::GameData::ChallengeServices;
    using WinParameters = std::shared_ptr<Game::GameData::WinPopupParameters>;

    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }
    void SetUp() override
    {
        ServerFixture::SetUp();
        auto& services = Services::Current();
        services.SendFinishEvent = [this](const Game::Logic::Gameplay::GameplayData&,
                                          const Game::GameData::ChallengeDefinition&,
                                          bool won) { finishEvents.push_back(won); };
        services.ShowWinStagePopup = [this](const WinParameters& p) { stagePopups.push_back(p); };
        services.ShowWinRandomPopup = [this](const WinParameters& p) {
            randomPopups.push_back(p);
            // Read at the moment the popup appears, which is how a test can tell that the prizes
            // were applied before it and not after.
            coinsAtRandomPopup = Facade().GetSoftCoins();
        };
    }
    void TearDown() override
    {
        // The services outlive the fixture and their callbacks point into it, so they are cleared
        // before it is torn down.
        auto& services = Services::Current();
        services.SendFinishEvent = nullptr;
        services.ShowWinStagePopup = nullptr;
        services.ShowWinRandomPopup = nullptr;
        ServerFixture::TearDown();
    }
    // The challenge the player state holds, taken out of the model as the game flow does.
    std::shared_ptr<Game::GameData::ChallengeDefinition> TakeRandomChallenge()
    {
        auto challenge = Facade().GetRandomChallenge();
        Facade().RemoveNextRandomChallenge();
        return challenge;
    }

    std::vector<bool> finishEvents;
    std::vector<WinParameters> stagePopups, randomPopups;
    // Stays at -1 until a random popup has been shown.
    int coinsAtRandomPopup = -1;
};

TEST_F(ChallengeDefinitionTest, StageKindsRulesModesAndLooks)
{
    SignUpAndLoad();
    using namespace Game::GameData;
    using namespace Game::Logic::Gameplay::GameRules;
    auto first = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    // Both the number of rules and their order are checked: the first stage forbids cancelling on
    // top of the voxel rule, while the next stage tested has one rule only.
    ASSERT_EQ(first->LevelRules().size(), 2u);
    EXPECT_NE(dynamic_cast<DisableCancelRule*>(first->LevelRules()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CorrectVoxelsRule*>(first->LevelRules()[1].get()), nullptr);
    EXPECT_EQ(first->ModelType(), ChallengeDefinition::GameMode::STORY);
    EXPECT_EQ(first->PlatformTextureName(), "Textures/Platforms/island1Platform");
    EXPECT_EQ(first->BlueprintId().value_or(""), "duck");

    auto second = StageChallengeDefinition::Create(Facade().GetMapStage("island2-stage1"));
    EXPECT_EQ(second->LevelRules().size(), 1u);
    // Colours are held as fractions, so a byte value of 71 becomes 71 / 255, about 0.278.
    EXPECT_FLOAT_EQ(second->GetBackgroundColors()[0].r, 71 / 255.0f);

    // A replay uses the same stage but takes its blueprint version from the caller, here 3, and
    // reports the TUTORIAL mode.
    auto replay = ReplayStageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"), 3);
    EXPECT_EQ(replay->ModelType(), ChallengeDefinition::GameMode::TUTORIAL);
    EXPECT_FALSE(replay->IsFirstTime());
    EXPECT_FALSE(replay->WaitServerResponse());
    EXPECT_EQ(replay->BlueprintVersion(), 3);
    Game::Logic::Gameplay::GameplayData data;
    std::size_t before = Sent().size();
    replay->OnChallengeCompleted(true, data);
    Settle(5);
    // All requests are counted, not just stage ones: winning a replay tells the server nothing.
    EXPECT_EQ(Sent().size(), before);

    auto random = std::make_shared<RandomChallengeDefinition>(nullptr);
    struct Case
    {
        std::shared_ptr<ChallengeDefinition> definition;
        bool stage, replay, random, notDone;
    };
    // The columns are not exclusive: a replay also counts as a stage challenge. A tutorial and a
    // missing definition are none of the three kinds and are treated as a model not done yet.
    const Case cases[] = {
        {first, true, false, false, false},
        {replay, true, true, false, false},
        {random, false, false, true, false},
        {TutorialChallengeDefinition::Create("T", "zuvevid", 1), false, false, false, true},
        {nullptr, false, false, false, true},
    };
    for (auto& c : cases) {
        auto result = EmptyChallengeResult::Create(c.definition);
        EXPECT_EQ(result->IsStageChallenge(), c.stage);
        EXPECT_EQ(result->IsReplayStageChallenge(), c.replay);
        EXPECT_EQ(result->IsRandomChallenge(), c.random);
        EXPECT_EQ(result->HasNotDoneModel(), c.notDone);
        EXPECT_FALSE(result->Won());
    }
}

TEST_F(ChallengeDefinitionTest, WonStageWaitsForItsReportAndAFailedReportEndsTheWait)
{
    SignUpAndLoad();
    using namespace Game::GameData;
    Game::Logic::Gameplay::GameplayData data;
    auto stage = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    // The definition waits from the moment of the win until the report is answered, and a stage
    // does this without showing the input blocker.
    stage->OnChallengeCompleted(true, data);
    EXPECT_TRUE(stage->WaitServerResponse());
    EXPECT_FALSE(popups->blockerVisible);
    EXPECT_TRUE(StepUntil([&] { return !stage->WaitServerResponse(); }));
    EXPECT_EQ(SentTo("island1-stage1/complete").size(), 1u);

    auto lost = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    lost->OnChallengeCompleted(false, data);
    // A loss has nothing to wait for, so the flag is already down when the call returns.
    EXPECT_FALSE(lost->WaitServerResponse());

    intercept = [](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        return Engine::WebResponseData{500, {}, "down", ""};
    };
    auto failing = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    failing->OnChallengeCompleted(true, data);
    // The flag has to drop after an error too, or a game that waits on it would hang when the
    // server is down.
    EXPECT_TRUE(StepUntil([&] { return !failing->WaitServerResponse(); }));
}

TEST_F(ChallengeDefinitionTest, TutorialPreloadedCellsAndBadPositions)
{
    using namespace Game::GameData;
    SetResourceText("zuvevidBlueprint/initial_setup", R"({"initial_voxels":["1|2|3","0|0|0"]})");
    auto tutorial = TutorialChallengeDefinition::Create("Tutorial", "zuvevid", 1);
    ASSERT_TRUE(tutorial->PreloadedVoxels().has_value());
    ASSERT_EQ(tutorial->PreloadedVoxels()->size(), 2u);
    // The last two numbers change places: the text "1|2|3" becomes x 1, y 3, z 2.
    EXPECT_EQ((*tutorial->PreloadedVoxels())[0], glm::vec3(1, 3, 2));
    EXPECT_EQ(tutorial->LevelRules().size(), 4u);
    EXPECT_FALSE(tutorial->WaitServerResponse());
    EXPECT_EQ(tutorial->PlatformTextureName(), "Textures/Platforms/island1Platform");
    // Too few parts, parts that are not numbers and broken JSON all surface as the same exception
    // from Create, so a caller has one type to catch.
    for (std::string bad : {R"({"initial_voxels":["1|2"]})", R"({"initial_voxels":["a|b|c"]})", "{oops"}) {
        SetResourceText("zuvevidBlueprint/initial_setup", bad);
        EXPECT_THROW(TutorialChallengeDefinition::Create("T", "zuvevid", 1), Game::PlayerData::DataFormatException)
            << bad;
    }
}

TEST_F(ChallengeDefinitionTest, LooksOfEachKind)
{
    SignUpAndLoad();
    using namespace Game::GameData;
    auto stage = StageChallengeDefinition::Create(Facade().GetMapStage("island1-stage1"));
    struct Case
    {
        std::shared_ptr<ChallengeDefinition> definition;
        std::string effect, platform;
        // Given in byte values from 0 to 255 for easy reading; the checks below scale the
        // definition's fractions up by 255 to compare.
        Engine::Color first;
    };
    const Case cases[] = {
        {stage, "Particles/FX_EndStageModel", "Textures/Platforms/island1Platform", {57, 238, 247}},
        {ReplayStageChallengeDefinition::Create(stage->StageData(), 2),
         "Particles/FX_EndStageModel",
         "Textures/Platforms/island1Platform",
         {57, 238, 247}},
        {std::make_shared<RandomChallengeDefinition>(nullptr),
         "Particles/FX_EndRandomModel",
         "Textures/Platforms/randomPlatform",
         {0, 39, 71}},
        {TutorialChallengeDefinition::Create("T", "zuvevid", 1),
         "Particles/FX_EndStageModel",
         "Textures/Platforms/island1Platform",
         {57, 238, 247}},
        {LevelChallengeDefinition::Create("L", "duck", 1),
         "Particles/FX_EndStageModel",
         "Textures/Platforms/randomPlatform",
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.definition->FinishAnimEffect(), c.effect) << c.platform;
        EXPECT_EQ(c.definition->PlatformTextureName(), c.platform);
        auto colors = c.definition->GetBackgroundColors();
        EXPECT_FLOAT_EQ(colors[0].r * 255.0f, c.first.r) << c.effect;
        EXPECT_FLOAT_EQ(colors[0].g * 255.0f, c.first.g) << c.effect;
        EXPECT_FLOAT_EQ(colors[0].b * 255.0f, c.first.b) << c.effect;
    }
    auto random = std::make_shared<RandomChallengeDefinition>(nullptr)->GetBackgroundColors();
    EXPECT_FLOAT_EQ(random[1].r * 255.0f, 173);
    EXPECT_FLOAT_EQ(random[1].b * 255.0f, 192);
    EXPECT_FLOAT_EQ(random[1].a, 1.0f);
    // The level's second colour is fully transparent, unlike the random challenge's, which is
    // opaque.
    EXPECT_FLOAT_EQ(LevelChallengeDefinition::Create("L", "duck", 1)->GetBackgroundColors()[1].a, 0.0f);

    // The stage kinds, the tutorial and the level show the stage popup with themselves at once.
    for (const auto& c : cases) {
        // A random challenge holds its popup back until its report is answered, so it cannot be
        // checked in the same call and has tests of its own.
        if (std::dynamic_pointer_cast<RandomChallengeDefinition>(c.definition))
            continue;
        stagePopups.clear();
        auto parameters = std::make_shared<WinPopupParameters>();
        c.definition->ShowWinPopup(parameters);
        ASSERT_EQ(stagePopups.size(), 1u) << c.platform;
        EXPECT_EQ(stagePopups[0], parameters);
        EXPECT_EQ(parameters->challengeDef, c.definition);
    }
    EXPECT_TRUE(randomPopups.empty());
}

TEST_F(ChallengeDefinitionTest, RandomWonWaitsForItsPrizesShowsThePopupAfterThemAndFetchesTheNext)
{
    SignUpAndLoad();
    using namespace Game::GameData;
    auto challenge = TakeRandomChallenge();
    ASSERT_NE(std::dynamic_pointer_cast<RandomChallengeDefinition>(challenge), nullptr);
    int coins = Facade().GetSoftCoins();
    int items = Facade().GetInventoryItemsQuantity();
    // The number of challenge requests so far, used further down as the index of the first one
    // sent after the win.
    std::size_t gets = SentTo("/challenge?").size();

    Game::Logic::Gameplay::GameplayData data;
    data.ElapsedTime = 59.9f;
    challenge->OnChallengeCompleted(true, data);
    EXPECT_EQ(finishEvents, std::vector<bool>{true});
    EXPECT_TRUE(challenge->WaitServerResponse());
    EXPECT_FALSE(popups->blockerVisible);
    // A blocker is requested at once but stays invisible, so the win animation can be seen; the
    // end of the animation makes it visible if the answer is still to come.
    EXPECT_EQ(popups->blockers, 1);
    challenge->OnGameWonAnimFinished();
    EXPECT_TRUE(popups->blockerVisible);

    auto parameters = std::make_shared<WinPopupParameters>();
    challenge->ShowWinPopup(parameters);
    // Asking for the popup only starts a wait. It comes up once the answer has brought the prizes,
    // which are copied into its parameters first.
    EXPECT_TRUE(randomPopups.empty());
    ASSERT_TRUE(StepUntil([&] { return !randomPopups.empty(); }));
    ASSERT_EQ(randomPopups.size(), 1u);
    EXPECT_EQ(randomPopups[0], parameters);
    EXPECT_EQ(parameters->challengeDef, challenge);
    ASSERT_TRUE(challenge->Effects().has_value());
    EXPECT_FALSE(challenge->Effects()->empty());
    EXPECT_EQ(parameters->effects, *challenge->Effects());
    EXPECT_FALSE(challenge->WaitServerResponse());
    // The prizes were applied before the popup came up.
    EXPECT_GT(coinsAtRandomPopup, coins);
    EXPECT_EQ(Facade().GetInventoryItemsQuantity(), items + 1);

    auto puts = SentTo("/challenge?");
    ASSERT_GT(puts.size(), gets);
    EXPECT_EQ(puts[gets].method, "PUT");
    // The elapsed time is cut to whole seconds, so 59.9 is sent as 59 and not rounded to 60. Both
    // values travel as strings.
    EXPECT_EQ(puts[gets].body.value_or(""), R"({"success":"true","seconds":"59"})");
    // The next challenge is fetched and held.
    EXPECT_TRUE(StepUntil([&] { return Facade().RandomChallengeAvailable(); }));
    // The report and the fetch share one address and differ by method: the PUT comes first, the
    // GET for the next challenge last.
    EXPECT_EQ(SentTo("/challenge?").back().method, "GET");
    Settle(5);
    // Each blocker requested has to be released, or the screen would stay locked behind the popup.
    EXPECT_EQ(popups->blockers, 0);
    EXPECT_EQ(randomPopups.size(), 1u);
}

TEST_F(ChallengeDefinitionTest, RandomLostOrCancelledStopsWaitingAtOnceAndStillKeepsItsPrizes)
{
    SignUpAndLoad();
    auto challenge = TakeRandomChallenge();
    ASSERT_NE(challenge, nullptr);
    Game::Logic::Gameplay::GameplayData data;
    data.ElapsedTime = 12.5f;
    challenge->OnChallengeCompleted(false, data);
    EXPECT_FALSE(challenge->WaitServerResponse());
    EXPECT_EQ(popups->blockerShows, 0);
    // After a loss there is no win animation to protect, so the blocker is visible without a call
    // to OnGameWonAnimFinished.
    EXPECT_TRUE(popups->blockerVisible);
    // The flag that holds the game is down already, but the report still runs in the background
    // and its prizes reach the definition.
    EXPECT_TRUE(StepUntil([&] { return challenge->Effects().has_value(); }));
    auto puts = SentTo("/challenge?");
    ASSERT_FALSE(puts.empty());
    // Fetches of a challenge use the same address, so the report is picked out by its method.
    auto put = std::find_if(puts.begin(), puts.end(), [](auto& d) { return d.method == "PUT"; });
    ASSERT_NE(put, puts.end());
    EXPECT_EQ(put->body.value_or(""), R"({"success":"false","seconds":"12"})");
    EXPECT_EQ(finishEvents, std::vector<bool>{false});
}

TEST_F(ChallengeDefinitionTest, FailedRandomReportEndsTheWaitAndTheWinPopupComesWithoutPrizes)
{
    SignUpAndLoad();
    auto challenge = TakeRandomChallenge();
    ASSERT_NE(challenge, nullptr);
    intercept = [](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        // Only the report fails. Fetching a challenge uses GET on the same address and still
        // works.
        if (d.method == "PUT" && d.url.find("/challenge?") != std::string::npos)
            return Engine::WebResponseData{500, {}, "down", ""};
        return std::nullopt;
    };
    int coins = Facade().GetSoftCoins();
    Game::Logic::Gameplay::GameplayData data;
    challenge->OnChallengeCompleted(true, data);
    challenge->OnGameWonAnimFinished();
    auto parameters = std::make_shared<Game::GameData::WinPopupParameters>();
    challenge->ShowWinPopup(parameters);
    EXPECT_TRUE(StepUntil([&] { return !challenge->WaitServerResponse(); }));
    ASSERT_TRUE(StepUntil([&] { return !randomPopups.empty(); }));
    // The popup appears in spite of the failure, just without prizes, so a player who won is not
    // left waiting; the coins stay as they were and the reload popup is shown once.
    EXPECT_TRUE(parameters->effects.empty());
    EXPECT_EQ(Facade().GetSoftCoins(), coins);
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 1);
    Settle(5);
    EXPECT_EQ(popups->blockers, 0);
}

TEST_F(ChallengeDefinitionTest, RandomPopupRoutineEndsWithItsDefinition)
{
    auto challenge = std::make_shared<Game::GameData::RandomChallengeDefinition>(nullptr);
    challenge->ShowWinPopup(std::make_shared<Game::GameData::WinPopupParameters>());
    // No report was made, so the popup routine is still waiting for prizes when its definition
    // goes away. It has to end quietly, without keeping the definition alive and without showing a
    // popup.
    challenge.reset();
    Settle(5);
    EXPECT_TRUE(randomPopups.empty());
    // One not held by a shared pointer cannot be waited on: it says so instead of waiting for ever.
    Game::GameData::RandomChallengeDefinition local(nullptr);
    local.ShowWinPopup(std::make_shared<Game::GameData::WinPopupParameters>());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "shared pointer"));
}

} // namespace
} // namespace ServerTests
