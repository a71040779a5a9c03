/*
 * Carries a rewarded video from request to outcome. The controller builds a bundle of handlers,
 * the service subscribes it to the library's seven events and then starts the video, and the
 * library reports back through those events until close or failure lets the bundle go. The
 * simulated library needs Init before a show and repeated Update calls after it; only a video of
 * zero length ends inside ShowRewardedVideo.
 */
#include "services/device/VideoAds.h"

#include "engine/log/Debug.h"
#include "player/settings/LocalProperties.h"

namespace Game::Services {

std::shared_ptr<SimulatedVideoAdLibrary> SimulatedVideoAdLibrary::FromProperties()
{
    using Settings::LocalProperties;
    auto outcome = Outcome::Complete;
    const auto text = LocalProperties::GetString("ads.simulated.outcome").value_or("complete");
    if (text == "skip")
        outcome = Outcome::Skip;
    else if (text == "close")
        outcome = Outcome::CloseEarly;
    else if (text == "fail")
        outcome = Outcome::Fail;
    else if (text != "complete" && !text.empty())
        Engine::Debug::LogWarning("Unknown ads.simulated.outcome '" + text + "', videos complete");
    float seconds = LocalProperties::GetFloat("ads.simulated.seconds").value_or(3.0f);
    // Written as a negated comparison so that NaN, which fails every comparison, also falls back
    // to 3 seconds along with negative values. Zero is kept and makes videos end at once.
    if (!(seconds >= 0.0f))
        seconds = 3.0f;
    return std::make_shared<SimulatedVideoAdLibrary>(outcome, seconds);
}

void SimulatedVideoAdLibrary::Init(const std::string&)
{
    initialized = true;
    availabilityChanged.Invoke(true);
}

void SimulatedVideoAdLibrary::ShowRewardedVideo(const std::string& name)
{
    // A refused show changes no state, so a video already running goes on. When several reasons
    // hold, the missing Init is reported before the running video, and that before "no fill".
    if (!initialized || playing || outcome == Outcome::Fail) {
        showFailed.Invoke(!initialized ? "not initialized" : playing ? "already showing" : "no fill");
        return;
    }
    placement = name;
    // Set before the events go out, so a handler that asks IsRewardedVideoAvailable already gets
    // false.
    playing = true;
    elapsed = 0;
    availabilityChanged.Invoke(false);
    opened.Invoke();
    started.Invoke();
    if (seconds <= 0.0f)
        Finish();
}

void SimulatedVideoAdLibrary::Update(float dt)
{
    if (!playing || paused)
        return;
    elapsed += dt;
    // A skipped video closes half-way, one closed early at once.
    const float end = outcome == Outcome::CloseEarly ? 0.0f : outcome == Outcome::Skip ? seconds / 2 : seconds;
    // With 3 seconds and steps of 0.5, a complete video ends on the sixth update and a skipped one
    // on the third, at 1.5. One closed early ends on the first update that is not paused, even
    // with dt 0.
    if (elapsed >= end)
        Finish();
}

void SimulatedVideoAdLibrary::Finish()
{
    // Cleared before the events, so a handler of closed finds the library free for another video.
    // The reward comes before closed, and only for a complete video.
    playing = false;
    if (outcome == Outcome::Complete) {
        ended.Invoke();
        rewarded.Invoke(placement);
    }
    closed.Invoke();
    availabilityChanged.Invoke(true);
}

IronSourceVideoAdsService::IronSourceVideoAdsService(std::shared_ptr<IVideoAdLibrary> lib, AdvertisingIdRequest req)
    : library(std::move(lib)), request(std::move(req))
{}

IronSourceVideoAdsService::~IronSourceVideoAdsService()
{
    RemoveCallbacks();
}

void IronSourceVideoAdsService::GetAdvertisingIdAndTryToInit(const std::string& appId)
{
    if (!request) {
        Engine::Debug::LogWarning("ADVERTISING ID NOT FOUND, VIDEO ADS WILL NOT BE AVAILABLE");
        return;
    }
    request([this, appId](const std::string& id, bool, const std::optional<std::string>& error) {
        // No error text at all is no error, as an empty one.
        if (!error || error->empty())
            Init(appId, id);
        else
            Engine::Debug::LogWarning("ADVERTISING ID NOT FOUND, VIDEO ADS WILL NOT BE AVAILABLE");
    });
}

void IronSourceVideoAdsService::Init(const std::string& appKey, const std::string& uniqueUserId)
{
    library->SetUserId(uniqueUserId);
    library->Init(appKey);
    // Set last, so HasAd stays false for handlers that run while the library is still inside its
    // Init.
    initialized = true;
}

void IronSourceVideoAdsService::PlayVideo(std::shared_ptr<IronSourceVideoAdEvents> events,
                                          const std::string& placementName)
{
    // The old bundle must go first, because SetCallbacks overwrites the tokens needed to
    // unsubscribe it. The new one is subscribed before the show, since a show can fail or even
    // finish inside the call.
    RemoveCallbacks();
    SetCallbacks(std::move(events));
    library->ShowRewardedVideo(placementName);
}

void IronSourceVideoAdsService::SetCallbacks(std::shared_ptr<IronSourceVideoAdEvents> events)
{
    currentEvents = std::move(events);
    // The bundle is held weakly: a handler that lets the callbacks go must not destroy what runs.
    std::weak_ptr<IronSourceVideoAdEvents> weak = currentEvents;
    // The lock keeps the bundle alive until its handler returns; once the bundle is gone, the call
    // does nothing.
    auto call = [weak](auto member, auto... args) {
        if (auto e = weak.lock())
            ((*e).*member)(args...);
    };
    tokens[0] = library->opened.Add([call] { call(&IronSourceVideoAdEvents::onRewardedVideoAdOpenedEvent); });
    tokens[1] = library->closed.Add([call] { call(&IronSourceVideoAdEvents::onRewardedVideoAdClosedEvent); });
    tokens[2] = library->availabilityChanged.Add(
        [call](bool a) { call(&IronSourceVideoAdEvents::onRewardedVideoAvailabilityChangedEvent, a); });
    tokens[3] = library->started.Add([call] { call(&IronSourceVideoAdEvents::onRewardedVideoAdStartedEvent); });
    tokens[4] = library->ended.Add([call] { call(&IronSourceVideoAdEvents::onRewardedVideoAdEndedEvent); });
    tokens[5] = library->rewarded.Add(
        [call](const std::string& p) { call(&IronSourceVideoAdEvents::onRewardedVideoAdRewardedEvent, p); });
    tokens[6] = library->showFailed.Add(
        [call](const std::string& e) { call(&IronSourceVideoAdEvents::onRewardedVideoAdShowFailedEvent, e); });
}

void IronSourceVideoAdsService::RemoveCallbacks()
{
    // A held bundle marks the tokens as live, which makes a second call harmless. Each token index
    // must match the event it got in SetCallbacks.
    if (!currentEvents)
        return;
    library->opened.Remove(tokens[0]);
    library->closed.Remove(tokens[1]);
    library->availabilityChanged.Remove(tokens[2]);
    library->started.Remove(tokens[3]);
    library->ended.Remove(tokens[4]);
    library->rewarded.Remove(tokens[5]);
    library->showFailed.Remove(tokens[6]);
    currentEvents.reset();
}

void TimeOutPopupVideoAdController::PlayAd(std::function<void()> onFailed, std::function<void()> onFinished)
{
    auto events = std::make_shared<IronSourceVideoAdEvents>();
    auto* svc = &service;
    // The extension is granted when the video screen closes, however early.
    events->onRewardedVideoAdClosedEvent = [svc, onFinished = std::move(onFinished)] {
        auto finish = onFinished;
        // Unsubscribing comes before the caller's function, which may start another video; done
        // afterwards, it would remove that video's new bundle instead.
        svc->RemoveCallbacks();
        if (finish)
            finish();
    };
    events->onRewardedVideoAdShowFailedEvent = [svc, onFailed = std::move(onFailed)](const std::string&) {
        auto failed = onFailed;
        svc->RemoveCallbacks();
        if (failed)
            failed();
    };
    service.PlayVideo(std::move(events), Placement);
}

} // namespace Game::Services
