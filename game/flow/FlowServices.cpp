/*
 * Holds the one replaceable service object of the flow and the fallback behaviour of its base
 * class. Get returns the object given to Set, or a plain IFlowServices while none is set, so
 * callers need no null test.
 */
#include "game/flow/FlowServices.h"

#include "engine/log/Debug.h"
#include "player/settings/GameSettings.h"

namespace Game::Logic {

namespace {
std::shared_ptr<IFlowServices>& Installed()
{
    // A local static is built on first use, so Set also works during another file's static
    // initialisation.
    static std::shared_ptr<IFlowServices> services;
    return services;
}
} // namespace

std::shared_ptr<Utils::AsyncResult<SocialCredentials>> IFlowServices::SocialLogin()
{
    return Utils::AsyncResult<SocialCredentials>::WithError("not.supported", "Play games not supported");
}

std::shared_ptr<Utils::AsyncResult<std::vector<std::string>>> IFlowServices::GetProducts()
{
    return Utils::AsyncResult<std::vector<std::string>>::WithData({});
}

void IFlowServices::InitVideoAds(const std::string&)
{
    Engine::Debug::LogWarning("ADVERTISING ID NOT FOUND, VIDEO ADS WILL NOT BE AVAILABLE");
}

bool IFlowServices::SkipCheckStates() const
{
    return !Settings::GameSettings::DebugCheckStates();
}

std::string IFlowServices::StorePage() const
{
    const auto& identifier = Settings::GameSettings::Identifier();
    if (!identifier || identifier->empty())
        return std::string();
    return "https://play.google.com/store/apps/details?id=" + *identifier;
}

IFlowServices& FlowServices::Get()
{
    static IFlowServices defaults;
    return Installed() ? *Installed() : defaults;
}

void FlowServices::Set(std::shared_ptr<IFlowServices> services)
{
    // Passing null brings the defaults back. References from Get do not keep a replaced object
    // alive.
    Installed() = std::move(services);
}

} // namespace Game::Logic
