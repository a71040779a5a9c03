/*
 * Builds a challenge from a JSON object, reports its result and holds the win popup back until the
 * prizes are known. Two paths run independently: the replies to OnChallengeCompleted end in
 * OnChallengeEffectsReceived, while ShowWinPopup starts a routine that polls Effects() frame by
 * frame. Either may start first, since the routine simply keeps waiting. Both paths hold weak
 * pointers, so neither a pending report nor a waiting popup prolongs the challenge's life.
 */
#include "player/challenges/RandomChallengeDefinition.h"

#include "engine/log/Debug.h"
#include "foundation/core/RoutineRunner.h"
#include "player/challenges/ChallengeServices.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/GameRule.h"

namespace Game::GameData {

using Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Logic::Gameplay::GameRules::RuleType;
using PlayerData::JsonReader;

namespace {

void ShowRandomWinPopup(const std::shared_ptr<ChallengeDefinition>& definition,
                        const std::shared_ptr<WinPopupParameters>& parameters)
{
    parameters->challengeDef = definition;
    parameters->effects = definition->Effects().value_or(ChallengeDefinition::EffectList{});
    if (auto& show = ChallengeServices::Current().ShowWinRandomPopup)
        show(parameters);
}

// Both parameters are taken by value because the coroutine outlives the call that creates it;
// references could dangle after the first suspension.
Engine::Routine WaitForEffects(std::weak_ptr<ChallengeDefinition> weak, std::shared_ptr<WinPopupParameters> parameters)
{
    while (true) {
        co_yield Engine::WaitForEndOfFrame{};
        // The lock is taken afresh after every yield and dropped at the end of the pass, so the
        // routine owns no challenge while it is suspended.
        auto definition = weak.lock();
        if (!definition)
            co_return;
        // Tests that a list is present, not that it has entries: the empty list stored after a
        // failed report ends the wait too.
        if (definition->Effects()) {
            ShowRandomWinPopup(definition, parameters);
            co_return;
        }
    }
}

} // namespace

RandomChallengeDefinition::RandomChallengeDefinition(const PlayerData::Json* data)
{
    _displayName = JsonReader::String(data, "displayName");
    _blueprintId = JsonReader::String(data, "blueprintId");
    _blueprintVersion = JsonReader::Int(data, "blueprintVersion");
    if (const PlayerData::Json* rules = JsonReader::Array(data, "rules")) {
        for (const PlayerData::Json& rule : *rules) {
            if (auto created = GameRule::CreateRule(&rule))
                _levelRules.push_back(std::move(created));
        }
    }
    _levelRules.push_back(std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN));
    _modelType = GameMode::RANDOM;
    _isFirstTime = JsonReader::Bool(data, "firstTime");
    // Cleared on a loss in OnChallengeCompleted, or by OnChallengeEffectsReceived.
    _waitServerResponse = true;
}

std::string RandomChallengeDefinition::FinishAnimEffect() const
{
    return "Particles/FX_EndRandomModel";
}

void RandomChallengeDefinition::OnChallengeCompleted(bool win, const GameplayData& data)
{
    SendEvent(win, data);
    auto& services = ChallengeServices::Current();
    // Whole seconds, the fraction dropped.
    int seconds = static_cast<int>(data.ElapsedTime);
    if (services.CompleteChallenge) {
        std::weak_ptr<ChallengeDefinition> weak = weak_from_this();
        services.CompleteChallenge(
            win, seconds,
            [weak, this](const EffectList& effects) {
                // A late reply is dropped once the challenge is gone, hence the check before the
                // member call.
                if (weak.lock())
                    OnChallengeEffectsReceived(effects);
            },
            [weak, this](const std::string& code, const std::string& message) {
                Engine::Debug::LogError("Challenge report failed: " + code + " - " + message);
                if (weak.lock())
                    OnChallengeEffectsReceived({});
            });
    } else {
        // Nobody to report to: no prizes will come.
        OnChallengeEffectsReceived({});
    }
    // A win does not touch _waitServerResponse here, so it stays set until a reply arrives, or was
    // already cleared when no service was there to report to.
    if (win) {
        if (services.SetWaitBlockerVisibility)
            services.SetWaitBlockerVisibility(false);
    } else {
        _waitServerResponse = false;
    }
}

void RandomChallengeDefinition::OnChallengeEffectsReceived(const EffectList& effects)
{
    // The first list wins: a second call leaves the stored prizes as they are and just clears the
    // waiting flag.
    if (!_effects)
        _effects = effects;
    _waitServerResponse = false;
}

void RandomChallengeDefinition::OnGameWonAnimFinished()
{
    if (auto& visibility = ChallengeServices::Current().SetWaitBlockerVisibility)
        visibility(true);
}

void RandomChallengeDefinition::ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters)
{
    if (!parameters)
        return;
    std::weak_ptr<ChallengeDefinition> weak = weak_from_this();
    // The routine would end at its first lock without showing a popup, so this case is logged
    // instead of passing silently.
    if (weak.expired()) {
        Engine::Debug::LogError("A random challenge shows its win popup only while a shared pointer holds it");
        return;
    }
    if (!Utils::RoutineRunner::Execute(WaitForEffects(std::move(weak), std::move(parameters))).IsValid())
        Engine::Debug::LogError("No routine runner for the random win popup");
}

std::array<Engine::Color, 2> RandomChallengeDefinition::GetBackgroundColors() const
{
    return {Rgb(0, 39, 71), Rgb(173, 0, 192)};
}

} // namespace Game::GameData
