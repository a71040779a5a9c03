/*
 * Bundles the played definition with the outcome, the earlier XP and optional effects. The
 * definition is held by a shared pointer, so it lives at least as long as the result, and the type
 * queries inspect it on each call.
 */
#pragma once
// What a finished game reports back to the map.
#include <memory>
#include <optional>

#include "player/challenges/ChallengeDefinition.h"

namespace Game::GameData {

using ChallengeDefinitionPtr = std::shared_ptr<ChallengeDefinition>;
using ChallengeEffectList = ChallengeDefinition::EffectList;

class ChallengeResult
{
public:
    ChallengeResult(ChallengeDefinitionPtr definition, bool won, std::optional<ChallengeEffectList> effects, int prevXp)
        : Effects(std::move(effects)), definition_(std::move(definition)), won_(won), prevXp_(prevXp)
    {}
    virtual ~ChallengeResult() = default;

    // This method hides the class of the same name inside ChallengeResult, which is why the
    // aliases are declared outside it.
    const ChallengeDefinitionPtr& ChallengeDefinition() const { return definition_; }
    bool Won() const { return won_; }
    int PrevXp() const { return prevXp_; }

    bool IsStageChallenge() const;
    bool IsReplayStageChallenge() const;
    bool IsRandomChallenge() const;
    // Neither a random nor a stage challenge (tutorial, level, or no definition).
    bool HasNotDoneModel() const;

    // Stays open to change, unlike the other values; nullopt is distinct from an empty list.
    std::optional<ChallengeEffectList> Effects;

private:
    ChallengeDefinitionPtr definition_;
    bool won_;
    int prevXp_;
};

// A result that counts as not won, with no effects and 0 XP, but keeps the definition so the type
// queries still work.
class EmptyChallengeResult : public ChallengeResult
{
public:
    static std::shared_ptr<EmptyChallengeResult> Create(ChallengeDefinitionPtr definition)
    {
        return std::make_shared<EmptyChallengeResult>(std::move(definition));
    }
    explicit EmptyChallengeResult(ChallengeDefinitionPtr definition)
        : ChallengeResult(std::move(definition), false, std::nullopt, 0)
    {}
};

} // namespace Game::GameData
