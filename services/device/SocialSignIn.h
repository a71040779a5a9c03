#pragma once
// Game-services sign-in: the facade the sign-up step asks for credentials, its adapters and the
// platforms behind them (none on this machine unless a simulated one is chosen).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/contracts/FlowServices.h"

namespace Game::Services {

using Logic::SocialCredentials;
using CredentialsResult = Utils::AsyncResult<SocialCredentials>;

// What the game needs of a game-services platform.
class IGameServicesPlatform
{
public:
    virtual ~IGameServicesPlatform() = default;
    virtual bool IsSupported() const = 0;
    virtual void Authenticate(bool silent, std::function<void(bool success, const std::string& message)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserId() const = 0;
    virtual std::string IdToken() const = 0;
    virtual void SignOut() = 0;
};

// This machine has no game-services platform.
class UnsupportedGameServicesPlatform : public IGameServicesPlatform
{
public:
    bool IsSupported() const override { return false; }
    void Authenticate(bool, std::function<void(bool, const std::string&)> done) override
    {
        done(false, "not supported");
    }
    bool IsAuthenticated() const override { return false; }
    std::string UserId() const override { return {}; }
    std::string IdToken() const override { return {}; }
    void SignOut() override {}
};

// Signs in at once as a player of this device; the local game server takes its token in test mode only.
class SimulatedGameServicesPlatform : public IGameServicesPlatform
{
public:
    bool IsSupported() const override { return true; }
    void Authenticate(bool silent, std::function<void(bool, const std::string&)> done) override;
    bool IsAuthenticated() const override { return authenticated; }
    std::string UserId() const override { return authenticated ? userId : std::string(); }
    std::string IdToken() const override { return authenticated && withToken ? "local-id-token-" + userId : ""; }
    void SignOut() override { authenticated = false; }

    // Test knobs: refuse the sign-in, or sign in without an id token.
    bool refuse = false;
    bool withToken = true;
    int authentications = 0;

private:
    bool authenticated = false;
    std::string userId;
};

class ISocialAdapter
{
public:
    virtual ~ISocialAdapter() = default;
    virtual std::shared_ptr<CredentialsResult> Login(bool silent) = 0;
    virtual void Logout() = 0;
};

class EngineSocialAdapter : public ISocialAdapter
{
public:
    std::shared_ptr<CredentialsResult> Login(bool silent) override;
    virtual const Social::SocialNetwork& Network() const = 0;
    bool IsAuthenticated() const { return platform().IsAuthenticated(); }
    std::optional<SocialCredentials> GetCredentials() const;

protected:
    virtual std::shared_ptr<CredentialsResult> Authenticate(bool silent) = 0;
    virtual std::string GetToken() const = 0;
    virtual IGameServicesPlatform& platform() const = 0;
    void OnAuthenticate(bool success, const std::string& message, const std::shared_ptr<CredentialsResult>& result);
};

class PlayGamesAdapter : public EngineSocialAdapter
{
public:
    explicit PlayGamesAdapter(std::shared_ptr<IGameServicesPlatform> platform) : games(std::move(platform)) {}
    const Social::SocialNetwork& Network() const override { return Social::SocialNetwork::PLAY_GAMES; }
    void Logout() override { games->SignOut(); }

protected:
    std::shared_ptr<CredentialsResult> Authenticate(bool silent) override;
    std::string GetToken() const override { return games->IdToken(); }
    IGameServicesPlatform& platform() const override { return *games; }

private:
    std::shared_ptr<IGameServicesPlatform> games;
};

class DummySocialAdapter : public ISocialAdapter
{
public:
    std::shared_ptr<CredentialsResult> Login(bool) override
    {
        return CredentialsResult::WithError("not.supported", "Cannot login with dummy social network");
    }
    void Logout() override {}
};

class SocialFacade
{
public:
    // The platform from the developer property "social.simulated" (true: simulated, else none).
    static std::shared_ptr<IGameServicesPlatform> PlatformFromProperties();

    explicit SocialFacade(std::shared_ptr<IGameServicesPlatform> platform)
        : adapter(std::make_unique<PlayGamesAdapter>(std::move(platform)))
    {}
    std::shared_ptr<CredentialsResult> Login() { return adapter->Login(false); }
    void Logout() { adapter->Logout(); }

private:
    std::unique_ptr<ISocialAdapter> adapter;
};

} // namespace Game::Services
