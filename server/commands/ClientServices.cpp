/*
 * Keeps one process-wide set of services and provider callbacks, which the setters replace and the
 * other methods read at the moment of each call. Every entry may be absent, and each use has its
 * own fallback: a default value, a skipped call, or, for the two popups with a callback, an
 * immediate answer of None. A provider or service installed later therefore takes effect on the
 * next call.
 */
#include "server/commands/ClientServices.h"

#include "engine/log/Debug.h"

namespace Game::Api::Commands {

namespace {
struct State
{
    std::shared_ptr<IPopupService> popups;
    std::shared_ptr<IStateChecker> checker;
    std::function<std::string()> language;
    std::function<std::string()> appUrl;
    ClientServices::AnalyticsSink analytics;
    std::function<bool()> autoComplete;
};
// The set is built on first use, so a setter may be called even while other globals are still
// being constructed.
State& S()
{
    static State s;
    return s;
}
} // namespace

const std::shared_ptr<IPopupService>& ClientServices::Popups()
{
    return S().popups;
}
void ClientServices::SetPopups(std::shared_ptr<IPopupService> popups)
{
    S().popups = std::move(popups);
}
const std::shared_ptr<IStateChecker>& ClientServices::StateChecker()
{
    return S().checker;
}
void ClientServices::SetStateChecker(std::shared_ptr<IStateChecker> checker)
{
    S().checker = std::move(checker);
}

std::string ClientServices::UserLanguage()
{
    // An installed provider that returns an empty string gives "en" too, so callers never get an
    // empty language code.
    if (S().language) {
        std::string lang = S().language();
        if (!lang.empty())
            return lang;
    }
    return "en";
}
void ClientServices::SetUserLanguage(std::function<std::string()> provider)
{
    S().language = std::move(provider);
}

std::string ClientServices::AppUrl()
{
    return S().appUrl ? S().appUrl() : std::string();
}
void ClientServices::SetAppUrl(std::function<std::string()> provider)
{
    S().appUrl = std::move(provider);
}

void ClientServices::SendEvent(const std::string& name)
{
    // A null bag tells the sink that the event has no parameters, which differs from passing an
    // empty bag.
    if (S().analytics)
        S().analytics(name, nullptr);
}
void ClientServices::SendEvent(const std::string& name, const Metrics::PropertyBag& data)
{
    // The sink gets a pointer to the caller's bag, so one that needs the data after it returns
    // must copy it.
    if (S().analytics)
        S().analytics(name, &data);
}
void ClientServices::SetAnalytics(AnalyticsSink sink)
{
    S().analytics = std::move(sink);
}

bool ClientServices::AutoComplete()
{
    return S().autoComplete && S().autoComplete();
}
void ClientServices::SetAutoComplete(std::function<bool()> provider)
{
    S().autoComplete = std::move(provider);
}

void ClientServices::ShowMessage(const std::string& titleId, const std::string& messageId, PopupClosedCallback onClosed)
{
    if (auto& p = S().popups) {
        p->ShowMessage(titleId, messageId, std::move(onClosed));
        return;
    }
    // Here the callback runs before ShowMessage returns, so a caller must have everything the
    // callback uses ready beforehand.
    Engine::Debug::LogWarning("No popup service for " + titleId + "/" + messageId);
    if (onClosed)
        onClosed(PopupResult::None);
}

void ClientServices::ShowConfirmation(const std::string& titleId, const std::string& messageId,
                                      const std::vector<std::string>& parameters, PopupClosedCallback onClosed)
{
    if (auto& p = S().popups) {
        p->ShowConfirmation(titleId, messageId, parameters, std::move(onClosed));
        return;
    }
    Engine::Debug::LogWarning("No popup service for " + titleId + "/" + messageId);
    if (onClosed)
        onClosed(PopupResult::None);
}

void ClientServices::ShowWaitBlocker()
{
    if (auto& p = S().popups)
        p->ShowWaitBlocker();
}
void ClientServices::HideWaitBlocker()
{
    if (auto& p = S().popups)
        p->HideWaitBlocker();
}
void ClientServices::SetWaitBlockerVisibility(bool visible)
{
    if (auto& p = S().popups)
        p->SetWaitBlockerVisibility(visible);
}
void ClientServices::RestartApp()
{
    if (auto& p = S().popups)
        p->RestartApp();
}

void ClientServices::Reset()
{
    // References handed out earlier by Popups() and StateChecker() stay valid but now refer to
    // empty pointers.
    S() = State{};
}

} // namespace Game::Api::Commands
