#pragma once
// Reports the result of a random challenge; answers with its prizes.
#include <memory>
#include <string>

#include "server/commands/Command.h"

namespace Game::Api::Commands {

class CompleteChallengeCommand : public EffectsCommand<>
{
public:
    CompleteChallengeCommand(bool success, int seconds) : success(success), seconds(seconds) {}
    std::string ToString() const override { return "CompleteChallengeCommand"; }
    bool WaitForResponse() const override { return success; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    void PostProcess(EffectList& data) override;

private:
    bool success;
    int seconds;
};

} // namespace Game::Api::Commands
