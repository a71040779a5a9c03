/*
 * Supplies the default behaviour of a construction game: fixed asset paths, transparent background
 * colours, and an end of game that only sends the analytics event. Derived classes override the
 * virtual methods and call the protected helpers, which pass their work to the installed services
 * and skip those that are absent.
 */
#include "player/challenges/ChallengeDefinition.h"

#include "player/challenges/ChallengeServices.h"

namespace Game::GameData {

std::string ChallengeDefinition::FinishAnimEffect() const
{
    return "Particles/FX_EndStageModel";
}

std::string ChallengeDefinition::PlatformTextureName() const
{
    return "Textures/Platforms/randomPlatform";
}

void ChallengeDefinition::OnChallengeCompleted(bool win, const GameplayData& data)
{
    SendEvent(win, data);
}

void ChallengeDefinition::OnGameWonAnimFinished() {}

void ChallengeDefinition::ShowWinPopup(std::shared_ptr<WinPopupParameters> /*parameters*/) {}

std::array<Engine::Color, 2> ChallengeDefinition::GetBackgroundColors() const
{
    return {Engine::Color(0, 0, 0, 0), Engine::Color(0, 0, 0, 0)};
}

void ChallengeDefinition::SendEvent(bool win, const GameplayData& data)
{
    if (auto& send = ChallengeServices::Current().SendFinishEvent)
        send(data, *this, win);
}

void ChallengeDefinition::ShowStageWinPopup(const std::shared_ptr<WinPopupParameters>& parameters)
{
    if (!parameters)
        return;
    // Yields null, without throwing, when no shared pointer owns this definition.
    parameters->challengeDef = weak_from_this().lock();
    if (auto& show = ChallengeServices::Current().ShowWinStagePopup)
        show(parameters);
}

Engine::Color ChallengeDefinition::Rgb(int r, int g, int b)
{
    // Maps 0..255 to 0..1 with full opacity; 51 becomes 0.2.
    return Engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                         1.0f);
}

} // namespace Game::GameData
