/*
 * Plays simulated video ads through the ads service and the time-out popup's controller, and
 * counts the rewards and failures that come back. The service has to be initialised with an
 * advertising id before it can offer a video. After that, playback advances as Run feeds time to
 * the library, whose events lead to the callbacks given to PlayAd.
 */
#include <gtest/gtest.h>

#include "services/device/VideoAds.h"
#include "tests/support/HeadlessTest.h"

namespace {

using namespace Game::Services;
using Outcome = SimulatedVideoAdLibrary::Outcome;

class VideoAdsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        library = std::make_shared<SimulatedVideoAdLibrary>(Outcome::Complete, 4.0f);
        // Answers at once with whatever `error` holds at the time of the call, so a test can
        // change the member before initialising.
        service =
            std::make_unique<IronSourceVideoAdsService>(library, [this](auto answer) { answer("ad-id", true, error); });
    }
    void TearDown() override
    {
        service.reset();
        HeadlessTest::TearDown();
    }
    void Play()
    {
        // The failure callback comes first, then the reward. The controller is a temporary that is
        // gone before the video ends, so the callbacks must outlive it.
        TimeOutPopupVideoAdController(*service).PlayAd([this] { ++failed; }, [this] { ++rewards; });
    }
    void Run(float seconds)
    {
        // Steps of 0.5 are exact in binary, so Run(1.0f) makes exactly two updates and Run(10.0f)
        // twenty.
        for (float t = 0; t < seconds; t += 0.5f)
            library->Update(0.5f);
    }

    std::optional<std::string> error = std::string();
    std::shared_ptr<SimulatedVideoAdLibrary> library;
    std::unique_ptr<IronSourceVideoAdsService> service;
    int rewards = 0, failed = 0;
};

TEST_F(VideoAdsTest, TheExtensionIsGrantedOnceWhenTheVideoCloses)
{
    service->GetAdvertisingIdAndTryToInit("app-key");
    ASSERT_TRUE(TimeOutPopupVideoAdController(*service).Available());
    EXPECT_EQ(library->UserId(), "ad-id");

    struct Case
    {
        Outcome outcome;
        int rewardsAfterOneSecond, rewards, failed;
    };
    // A video closed before its end (skipped half-way, or closed by the player at once) still closes, and
    // the closed event grants the extension; only a video that cannot be shown gives nothing.
    for (const Case& c : {Case{Outcome::Complete, 0, 1, 0}, Case{Outcome::Skip, 0, 1, 0},
                          Case{Outcome::CloseEarly, 1, 1, 0}, Case{Outcome::Fail, 0, 0, 1}}) {
        rewards = failed = 0;
        int rewardedEvents = 0;
        // Counts the library's own event beside the grant. The handler refers to a local of this
        // pass, so it is removed before the pass ends.
        const auto token = library->rewarded.Add([&](const std::string&) { ++rewardedEvents; });
        library->SetOutcome(c.outcome);
        Play();
        Run(1.0f);
        // The video lasts 4 seconds: after one second neither a full nor a half-way skipped one
        // has closed, while the one closed early already has.
        EXPECT_EQ(rewards, c.rewardsAfterOneSecond) << static_cast<int>(c.outcome);
        Run(10.0f);
        EXPECT_EQ(rewards, c.rewards) << static_cast<int>(c.outcome);
        EXPECT_EQ(failed, c.failed) << static_cast<int>(c.outcome);
        if (c.outcome != Outcome::Complete) {
            EXPECT_EQ(rewardedEvents, 0) << "the library's rewarded event is not what grants it";
        }
        library->rewarded.Remove(token);
        // Let go after close or failure: later library events reach nobody.
        EXPECT_FALSE(service->Subscribed());
        // Closed is raised both before and after rewarded, so a leftover handler would show up in
        // either order.
        library->closed.Invoke();
        library->rewarded.Invoke(TimeOutPopupVideoAdController::Placement);
        library->closed.Invoke();
        EXPECT_EQ(rewards, c.rewards);
    }
}

TEST_F(VideoAdsTest, SecondPlayReplacesFirstBundle)
{
    service->GetAdvertisingIdAndTryToInit("app-key");
    int first = 0;
    TimeOutPopupVideoAdController(*service).PlayAd([] {}, [&] { ++first; });
    // The first video is still running: the second play takes over (and the library refuses it).
    Play();
    Run(10.0f);
    // The first caller hears of no reward, even though its video had time to finish; the failure
    // counted below is the library refusing the second play.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(VideoAdsTest, AdvertisingIdErrorsDecideInit)
{
    struct Case
    {
        std::optional<std::string> error;
        bool available;
    };
    // An absent error and an empty one both allow initialisation. Any text in it blocks the ads,
    // although the answer's flag is still true.
    for (const Case& c : {Case{std::nullopt, true}, Case{std::string(), true}, Case{std::string("no id"), false}}) {
        error = c.error;
        // A new library and service for each case, so that an earlier initialisation cannot make a
        // later one look available.
        library = std::make_shared<SimulatedVideoAdLibrary>(Outcome::Complete, 1.0f);
        service =
            std::make_unique<IronSourceVideoAdsService>(library, [this](auto answer) { answer("ad-id", true, error); });
        service->GetAdvertisingIdAndTryToInit("app-key");
        EXPECT_EQ(service->HasAd(), c.available) << c.error.value_or("(absent)");
    }
    EXPECT_TRUE(log().Contains("ADVERTISING ID NOT FOUND, VIDEO ADS WILL NOT BE AVAILABLE"));
}

TEST_F(VideoAdsTest, PausedVideoWaits)
{
    service->GetAdvertisingIdAndTryToInit("app-key");
    Play();
    service->OnApplicationPause(true);
    Run(10.0f);
    // Ten seconds would outlast the 4-second video, so still playing means that the updates did
    // not advance it.
    EXPECT_TRUE(library->Playing());
    service->OnApplicationPause(false);
    Run(10.0f);
    EXPECT_EQ(rewards, 1);
}

} // namespace
