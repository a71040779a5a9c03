/*
 * Sets up the tutorial game with a fixed rule set and the cells that are already built when it
 * starts. The constructor does nearly all the work: it reads the setup resource, splits its
 * position texts and swaps their axes into scene order. The remaining methods return fixed looks,
 * send the finish event or open the stage win popup.
 */
#include "player/challenges/TutorialChallengeDefinition.h"

#include "engine/assets/Resources.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableBombRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "player/model/JsonReader.h"

namespace Game::GameData {

using namespace Logic::Gameplay::GameRules;
using PlayerData::JsonReader;

std::shared_ptr<TutorialChallengeDefinition>
TutorialChallengeDefinition::Create(std::string displayName, std::string blueprintId, int blueprintVersion)
{
    return std::make_shared<TutorialChallengeDefinition>(std::move(displayName), std::move(blueprintId),
                                                         blueprintVersion);
}

TutorialChallengeDefinition::TutorialChallengeDefinition(std::string displayName, std::string blueprintId,
                                                         int blueprintVersion)
{
    _displayName = std::move(displayName);
    _blueprintId = std::move(blueprintId);
    _blueprintVersion = blueprintVersion;
    _levelRules = {std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN),
                   std::make_shared<DisableBombRule>(), std::make_shared<DisableCancelRule>(),
                   std::make_shared<DisableDeleteVoxelRule>()};
    _modelType = GameMode::TUTORIAL;
    _isFirstTime = true;
    // Starts cleared because no report is sent, so OnChallengeCompleted has nothing to reset.
    _waitServerResponse = false;
    std::vector<glm::vec3> cells;
    // A resource that cannot be loaded is tolerated and leaves the tutorial without pre-built
    // cells; text that is present but malformed throws.
    if (auto text = Engine::Resources::LoadText("zuvevidBlueprint/initial_setup")) {
        // With exceptions turned off, a syntax error comes back as a discarded value, which is
        // then turned into the project's own exception type.
        PlayerData::Json setup = PlayerData::Json::parse(*text, nullptr, false);
        if (setup.is_discarded())
            throw PlayerData::DataFormatException("The tutorial setup is not JSON");
        if (const PlayerData::Json* list = JsonReader::Array(&setup, "initial_voxels")) {
            for (const auto& position : *list) {
                std::string p = JsonReader::AsText(&position);
                auto a = p.find('|');
                // Without a first bar, b becomes npos as well, so the substr calls below never use
                // an invalid position.
                auto b = a == std::string::npos ? a : p.find('|', a + 1);
                auto x = a == std::string::npos ? std::nullopt : JsonReader::ParseInteger(p.substr(0, a));
                // For "3|12|4", a is 1 and b is 4, so this takes two characters from index 2,
                // "12". The parts are 3, 12 and 4, and the stored cell is (3, 4, 12).
                auto y = b == std::string::npos ? std::nullopt : JsonReader::ParseInteger(p.substr(a + 1, b - a - 1));
                auto z = b == std::string::npos ? std::nullopt : JsonReader::ParseInteger(p.substr(b + 1));
                if (!x || !y || !z)
                    throw PlayerData::DataFormatException("Invalid tutorial position '" + p + "'");
                // a|b|c is the scene cell (a, c, b).
                cells.emplace_back(static_cast<float>(*x), static_cast<float>(*z), static_cast<float>(*y));
            }
        }
    }
    _preloadedVoxels = std::move(cells);
}

std::string TutorialChallengeDefinition::PlatformTextureName() const
{
    return "Textures/Platforms/island1Platform";
}

void TutorialChallengeDefinition::OnChallengeCompleted(bool win, const GameplayData& data)
{
    SendEvent(win, data);
}

void TutorialChallengeDefinition::ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters)
{
    ShowStageWinPopup(parameters);
}

std::array<Engine::Color, 2> TutorialChallengeDefinition::GetBackgroundColors() const
{
    // The same pair that StageChallengeDefinition returns for island1.
    return {Rgb(57, 238, 247), Rgb(0, 54, 146)};
}

} // namespace Game::GameData
