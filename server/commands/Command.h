#pragma once
// One server operation: local check, optimistic change, one request through the queue,
// the answer's effects, and the mapped result handed to the caller.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/TimeHelper.h"
#include "player/effects/EffectsParser.h"
#include "player/effects/IEffect.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/JsonReader.h"
#include "server/commands/IRequestsManager.h"
#include "server/commands/UrlBuilder.h"
#include "server/commands/Validation.h"
#include "server/http/HttpRequestFactory.h"

namespace Game::Api::Commands {

using Json = PlayerData::Json;
using JsonObject = nlohmann::ordered_json;
using EffectPtr = std::shared_ptr<Effects::IEffect>;
using EffectList = std::vector<EffectPtr>;
using ValidationCallback = std::function<void(const ValidationPtr&)>;
using FailCallback = std::function<void(const std::string& code, const std::string& message)>;

template <typename T> class CommandHandler;

template <typename T> class Command : public std::enable_shared_from_this<Command<T>>
{
public:
    using Result = T;
    using SuccessCallback = std::function<void(const T&)>;

    virtual ~Command() = default;

    // The short class name, for log lines.
    virtual std::string ToString() const = 0;
    // Whether the commands manager keeps the wait blocker up until the command has finished.
    virtual bool WaitForResponse() const { return true; }
    virtual std::shared_ptr<IRequestHandler<Json>> GetRequestHandler();
    virtual ValidationPtr Validate() { return Validation::Ok(); }
    virtual void PreProcess() {}
    // A fresh request for every attempt.
    virtual std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() = 0;
    // Applies the answer's effects, each parsed just before it is applied.
    virtual void ProcessDirectives(const Json* response)
    {
        if (!response)
            return;
        for (const EffectPtr& effect : GetEffects(response))
            if (effect)
                effect->Apply();
    }
    virtual Effects::EffectSequence GetEffects(const Json* response)
    {
        return Effects::EffectsParser::Instance().Parse(EffectsOf(response));
    }
    virtual T MapResponse(const Json& response) = 0;
    // Why a parsed answer cannot be this command's answer (a member it must carry is missing); empty when it
    // can. Such an answer is handled as an unreadable one: logged, the reload popup, nothing stored.
    virtual std::string UnreadableAnswer(const Json& /*response*/) const { return std::string(); }
    virtual void PostProcess(T& /*data*/) {}

    // How a run of the command ended: null when it ended normally, else what was thrown.
    using EndCallback = std::function<void(std::exception_ptr error)>;

    // The command's routine; nothing runs until it is started. What the command throws is
    // thrown by the routine.
    Engine::Routine Execute(IRequestsManager& requestsManager, ValidationCallback validationCallback,
                            SuccessCallback successCallback, FailCallback failCallback)
    {
        return Run(this->shared_from_this(), &requestsManager, std::move(validationCallback),
                   std::move(successCallback), std::move(failCallback));
    }

    // Runs the command without a routine of its own: the check, the local change and the queuing
    // now, the answer's handling as soon as its request has run. `ended` is called once, however
    // the run ended (after a rejection, a failure, a success or a throw), unless the queue dies first.
    void Start(IRequestsManager& requestsManager, ValidationCallback validationCallback,
               SuccessCallback successCallback, FailCallback failCallback, EndCallback ended)
    {
        auto self = this->shared_from_this();
        auto end = [ended = std::move(ended)](std::exception_ptr error) {
            if (ended)
                ended(error);
        };
        try {
            ValidationPtr validation = Validate();
            if (validationCallback)
                validationCallback(validation);
            if (!validation->Success()) {
                end(nullptr);
                return;
            }
            PreProcess();
            requestsManager.SendRequest<Json>(GetRequestHandler(), [self, successCallback = std::move(successCallback),
                                                                    failCallback = std::move(failCallback),
                                                                    end](const Utils::AsyncResultPtr<Json>& r) {
                std::exception_ptr error;
                try {
                    self->Complete(*r, successCallback, failCallback);
                } catch (...) {
                    error = std::current_exception();
                }
                end(error);
            });
        } catch (...) {
            end(std::current_exception());
        }
    }

    // The absolute URL of an endpoint path template, with the language parameter and the arguments.
    std::string GetUrl(const std::string& path, const std::vector<std::string>& args = {}) const
    {
        return UrlBuilder::Build(path, args);
    }

    const Utils::DateTime& ExecutionTime() const { return executionTime; }

protected:
    Command() : playerFacade(Facades::PlayerFacade::Instance()), executionTime(Utils::TimeHelper::ServerTime()) {}

    // The "effects" member of an answer, or none.
    static const Json* EffectsOf(const Json* response)
    {
        if (!response || !response->is_object())
            return nullptr;
        auto it = response->find("effects");
        return it == response->end() ? nullptr : &*it;
    }

    Facades::PlayerFacade& playerFacade;
    Utils::DateTime executionTime;

private:
    // The answer's handling: effects, mapping, post-processing and the caller's callback.
    void Complete(Utils::AsyncResult<Json>& result, const SuccessCallback& successCallback,
                  const FailCallback& failCallback)
    {
        if (result.Success()) {
            const Json& response = result.Data();
            ProcessDirectives(&response);
            T data = MapResponse(response);
            PostProcess(data);
            if (successCallback)
                successCallback(data);
        } else if (failCallback) {
            failCallback(result.ErrorCode(), result.ErrorMessage());
        }
    }

    static Engine::Routine Run(std::shared_ptr<Command<T>> self, IRequestsManager* requestsManager,
                               ValidationCallback validationCallback, SuccessCallback successCallback,
                               FailCallback failCallback)
    {
        struct Outcome
        {
            bool ended = false;
            std::exception_ptr error;
        };
        auto outcome = std::make_shared<Outcome>();
        self->Start(*requestsManager, std::move(validationCallback), std::move(successCallback),
                    std::move(failCallback), [outcome](std::exception_ptr error) {
                        outcome->ended = true;
                        outcome->error = error;
                    });
        while (!outcome->ended)
            co_yield nullptr;
        if (outcome->error)
            std::rethrow_exception(outcome->error);
    }
};

// A command that returns no data.
class CommandVoid : public Command<Corvane::Utils::Void>
{
public:
    Corvane::Utils::Void MapResponse(const Json&) override { return {}; }
};

// A command whose result is the list of its answer's effects, parsed apart from the applied ones.
template <typename Base = Command<EffectList>> class EffectsCommand : public Base
{
public:
    Effects::EffectSequence GetEffects(const Json* response) override
    {
        data = Base::GetEffects(response).ToList();
        return Base::GetEffects(response);
    }
    EffectList MapResponse(const Json&) override { return data; }

protected:
    EffectList data;
};

} // namespace Game::Api::Commands

#include "server/commands/CommandHandler.h"

namespace Game::Api::Commands {
template <typename T> std::shared_ptr<IRequestHandler<Json>> Command<T>::GetRequestHandler()
{
    return std::make_shared<CommandHandler<T>>(this->shared_from_this(), true);
}
} // namespace Game::Api::Commands
