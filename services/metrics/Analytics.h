#pragma once
// Analytics: event names and user-property keys, the builders of event parameters, the manager that
// fans every call out to the back-end adapters in a fixed order, and the adapters themselves. The
// back ends are not on this device: each adapter writes what it would send, one JSON line a call, to
// the file "analytics.jsonl" of the persistent data folder.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "player/metrics/MetricTypes.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/model/PlayerProfile.h"

namespace Game::Metrics {

namespace Adapters {

class IAnalyticsAdapter
{
public:
    virtual ~IAnalyticsAdapter() = default;
    virtual void Init(bool isDebug) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserGender(PlayerData::UserGender gender) = 0;
    virtual void SetUserAge(int age) = 0;
    virtual void SetUserProperties(const PropertyBag& properties) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const PropertyBag& parameters) = 0;
    virtual void LogRevenue(const std::string& productId, int quantity, double price, const std::string& receipt,
                            const std::string& receiptSignature) = 0;
};

// Appends one JSON object a line to a file (opened for each line, so nothing is lost at a crash).
class AnalyticsLog
{
public:
    // "analytics.jsonl" in the persistent data folder; none: nothing is written.
    static std::string DefaultPath();
    explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}
    // backend, call, then the given members in order.
    void Write(const std::string& backend, const std::string& call, const std::string& membersJson) const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class AmplitudeAdapter : public IAnalyticsAdapter
{
public:
    explicit AmplitudeAdapter(std::shared_ptr<AnalyticsLog> log) : log(std::move(log)) {}
    static std::string GetAmplitudeGender(PlayerData::UserGender gender);
    void Init(bool isDebug) override;
    void SetUserId(const std::string& userId) override;
    void SetUserGender(PlayerData::UserGender gender) override;
    void SetUserAge(int age) override;
    void SetUserProperties(const PropertyBag& properties) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const PropertyBag& parameters) override;
    void LogRevenue(const std::string& productId, int quantity, double price, const std::string& receipt,
                    const std::string& receiptSignature) override;
    // Which of the two key settings the client started with ("debug" or "release"); the key itself is never
    // written.
    const std::string& KeyKind() const { return keyKind; }

private:
    std::shared_ptr<AnalyticsLog> log;
    std::string keyKind;
};

class EngineAnalyticsAdapter : public IAnalyticsAdapter
{
public:
    explicit EngineAnalyticsAdapter(std::shared_ptr<AnalyticsLog> log) : log(std::move(log)) {}
    static std::string GetEngineGender(PlayerData::UserGender gender);
    void Init(bool isDebug) override { enabled = !isDebug; }
    void SetUserId(const std::string& userId) override;
    void SetUserGender(PlayerData::UserGender gender) override;
    void SetUserAge(int age) override;
    void SetUserProperties(const PropertyBag&) override {}
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const PropertyBag& parameters) override;
    void LogRevenue(const std::string&, int, double, const std::string&, const std::string&) override {}

private:
    std::shared_ptr<AnalyticsLog> log;
    bool enabled = false;
};

class FirebaseAnalyticsAdapter : public IAnalyticsAdapter
{
public:
    explicit FirebaseAnalyticsAdapter(std::shared_ptr<AnalyticsLog> log) : log(std::move(log)) {}
    static std::string GetFirebaseGender(PlayerData::UserGender gender);
    static std::string RemoveSpaces(const std::string& str);
    void Init(bool isDebug) override;
    void SetUserId(const std::string& userId) override;
    void SetUserGender(PlayerData::UserGender gender) override;
    void SetUserAge(int age) override;
    void SetUserProperties(const PropertyBag& properties) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const PropertyBag& parameters) override;
    void LogRevenue(const std::string&, int, double, const std::string&, const std::string&) override {}

private:
    void Write(const std::string& call, const std::string& members) const;
    std::shared_ptr<AnalyticsLog> log;
    bool collection = false;
};

} // namespace Adapters

class AnalyticsManager
{
public:
    static AnalyticsManager& Instance();
    // Whether Initialize has run (senders before that drop their events).
    static bool Exists();
    // Drops the instance (tests: a new process).
    static void DestroyInstance();

    // Makes the three adapters over the log, initialises them and sends the device's properties.
    void Initialize(std::shared_ptr<Adapters::AnalyticsLog> log = nullptr);
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const PropertyBag& data);
    void SendRevenue(const std::string& productId, int quantity, double totalAmount, const std::string& receipt,
                     const std::string& currency, const std::string& receiptsign);
    // After every player-state document; the change handlers are subscribed once per process.
    void SetInitialUserProperties();
    void OnUserProfileUpdated();
    void SendEventOutOfResources(const std::string& type);

    const std::vector<std::unique_ptr<Adapters::IAnalyticsAdapter>>& Adapters() const { return adapters; }

private:
    void SetUserProperties(const PropertyBag& bag);
    void Subscribe();

    std::vector<std::unique_ptr<Adapters::IAnalyticsAdapter>> adapters;
    std::vector<std::unique_ptr<Engine::Subscription>> subscriptions;
    bool subscribed = false;
};

} // namespace Game::Metrics
