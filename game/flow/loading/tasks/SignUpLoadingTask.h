#pragma once
// Signs in with the game services, then links, signs up with the account or as a guest.
#include <memory>
#include <string>

#include "foundation/core/AsyncResult.h"
#include "player/model/SocialNetwork.h"
#include "server/endpoints/Credentials.h"

#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading::Tasks {

class SignUpLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "SignUpLoadingTask"; }
    Engine::Routine Update() override;
    using CredentialsResult = std::shared_ptr<Utils::AsyncResult<Api::Accounts::Credentials>>;
    static CredentialsResult SignUpGuest();
    static CredentialsResult SignUpSocial(const Social::SocialNetwork* network, const std::string& socialId,
                                          const std::string& token);
    static CredentialsResult LinkSocial(const Social::SocialNetwork* network, const std::string& socialId,
                                        const std::string& token);
};

} // namespace Game::Loading::Tasks
