/*
 * Defines a single level that is won by completing the whole model. Its end sends only the
 * analytics event, with no server report, so the waiting flag is false from the start.
 */
#include "player/challenges/LevelChallengeDefinition.h"

#include "player/challenges/CorrectVoxelsRule.h"

namespace Game::GameData {

using namespace Logic::Gameplay::GameRules;

std::shared_ptr<LevelChallengeDefinition>
LevelChallengeDefinition::Create(std::string displayName, std::string blueprintId, int blueprintVersion)
{
    // Shared ownership matters here: ShowStageWinPopup obtains the popup's definition from it.
    return std::make_shared<LevelChallengeDefinition>(std::move(displayName), std::move(blueprintId), blueprintVersion);
}

LevelChallengeDefinition::LevelChallengeDefinition(std::string displayName, std::string blueprintId,
                                                   int blueprintVersion)
{
    _displayName = std::move(displayName);
    _blueprintId = std::move(blueprintId);
    _blueprintVersion = blueprintVersion;
    // The false argument counts inner voxels too, so a finished outer shell alone does not win.
    _levelRules = {std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN)};
    _modelType = GameMode::TUTORIAL;
    _isFirstTime = false;
    _waitServerResponse = false;
}

void LevelChallengeDefinition::OnChallengeCompleted(bool win, const GameplayData& data)
{
    SendEvent(win, data);
}

void LevelChallengeDefinition::ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters)
{
    // A null parameters pointer is ignored by the helper.
    ShowStageWinPopup(parameters);
}

} // namespace Game::GameData
