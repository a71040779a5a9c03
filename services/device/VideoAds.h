#pragma once
// Rewarded videos: the ad library's interface, a simulated library of set length, the service that plays
// one callback bundle at a time, and the lose popup's controller of the "NoMoreTime" placement.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace Game::Services {

struct IronSourceVideoAdEvents
{
    std::function<void()> onRewardedVideoAdOpenedEvent = [] {};
    std::function<void()> onRewardedVideoAdClosedEvent = [] {};
    std::function<void(bool)> onRewardedVideoAvailabilityChangedEvent = [](bool) {};
    std::function<void()> onRewardedVideoAdStartedEvent = [] {};
    std::function<void()> onRewardedVideoAdEndedEvent = [] {};
    std::function<void(const std::string& placement)> onRewardedVideoAdRewardedEvent = [](const std::string&) {};
    std::function<void(const std::string& error)> onRewardedVideoAdShowFailedEvent = [](const std::string&) {};
};

// What the game needs of an ad network's client library.
class IVideoAdLibrary
{
public:
    virtual ~IVideoAdLibrary() = default;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    Engine::Event<> opened, closed, started, ended;
    Engine::Event<bool> availabilityChanged;
    Engine::Event<const std::string&> rewarded, showFailed;
};

// Plays a video of a set length that completes, is skipped, is closed early by the player or fails to show.
class SimulatedVideoAdLibrary : public IVideoAdLibrary
{
public:
    enum class Outcome
    {
        Complete,
        Skip,
        // The player closes the video screen at the first moment after it started.
        CloseEarly,
        Fail,
    };
    // From the developer properties "ads.simulated.outcome" (complete, skip, close, fail) and
    // "ads.simulated.seconds"; complete and 3 seconds by default.
    static std::shared_ptr<SimulatedVideoAdLibrary> FromProperties();

    SimulatedVideoAdLibrary(Outcome outcome, float seconds) : outcome(outcome), seconds(seconds) {}

    void SetUserId(const std::string& id) override { userId = id; }
    void Init(const std::string& appKey) override;
    bool IsRewardedVideoAvailable() const override { return initialized && !playing; }
    void ShowRewardedVideo(const std::string& placement) override;
    void OnApplicationPause(bool value) override { paused = value; }

    // Runs the playing video on by dt seconds (not while paused).
    void Update(float dt);
    void SetOutcome(Outcome value) { outcome = value; }
    bool Playing() const { return playing; }
    const std::string& UserId() const { return userId; }

private:
    void Finish();

    Outcome outcome;
    float seconds;
    float elapsed = 0;
    bool initialized = false, playing = false, paused = false;
    std::string userId, placement;
};

class IronSourceVideoAdsService
{
public:
    // The device's advertising id: (id, tracking enabled, error text, absent when there is none).
    using AdvertisingIdRequest =
        std::function<void(std::function<void(const std::string&, bool, const std::optional<std::string>&)>)>;

    IronSourceVideoAdsService(std::shared_ptr<IVideoAdLibrary> library, AdvertisingIdRequest request);
    ~IronSourceVideoAdsService();

    void GetAdvertisingIdAndTryToInit(const std::string& appId);
    void Init(const std::string& appKey, const std::string& uniqueUserId);
    void PlayVideo(std::shared_ptr<IronSourceVideoAdEvents> events, const std::string& placementName);
    void SetCallbacks(std::shared_ptr<IronSourceVideoAdEvents> events);
    void RemoveCallbacks();
    bool HasAd() const { return initialized && library->IsRewardedVideoAvailable(); }
    void OnApplicationPause(bool paused) { library->OnApplicationPause(paused); }
    bool Subscribed() const { return currentEvents != nullptr; }

private:
    std::shared_ptr<IVideoAdLibrary> library;
    AdvertisingIdRequest request;
    bool initialized = false;
    std::shared_ptr<IronSourceVideoAdEvents> currentEvents;
    Engine::EventToken tokens[7] = {};
};

class TimeOutPopupVideoAdController
{
public:
    static constexpr const char* Placement = "NoMoreTime";
    explicit TimeOutPopupVideoAdController(IronSourceVideoAdsService& service) : service(service) {}

    bool Available() const { return service.HasAd(); }
    // onFinished runs when the video screen closes, also when the player closed it early; the library's
    // rewarded event is not used. The callbacks are let go on close or failure.
    void PlayAd(std::function<void()> onFailed, std::function<void()> onFinished);

private:
    IronSourceVideoAdsService& service;
};

} // namespace Game::Services
