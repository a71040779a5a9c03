/*
 * Builds the stage, replay, tutorial and level definitions and handles the end of their games.
 * Each Create makes the shared object first and then calls BindSelf; the win popup and the server
 * callbacks later reach the definition through the weak self. The constructors set the rules, mode
 * and waiting flag. Completing a game sends the analytics event, and a stage win outside a replay
 * can also be reported to the server.
 */
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableBombRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/challenges/TutorialChallengeDefinition.h"
#include "player/model/Island.h"
#include "player/model/JsonReader.h"
#include "player/settings/GameSettings.h"

namespace Game::GameData {

using namespace Logic::Gameplay::GameRules;

namespace {
// The float divisor keeps the fraction: 71 becomes about 0.28, where integer division would give
// 0.
Engine::Color Rgb(int r, int g, int b)
{
    return Engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}
// Holds until 100 percent of all voxels, inner ones included, are correct: 49 of 50 is 98 percent
// and play goes on, 50 of 50 finishes with WIN. Each call makes a new rule, so definitions do not
// share its enabled flag.
std::shared_ptr<CorrectVoxelsRule> WinRule()
{
    return std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN);
}
} // namespace

void PlayableChallengeDefinition::OnChallengeCompleted(bool win, const GameplayData& data)
{
    if (auto& send = ChallengeServices::Current().SendFinishEvent)
        send(data, *this, win);
}

void PlayableChallengeDefinition::ShowStageWinPopup(WinPopupParameters& parameters)
{
    // The popup receives null here if the definition is already gone.
    parameters.challengeDef = self.lock();
    if (auto& show = ChallengeServices::Current().ShowWinStagePopup)
        show(parameters);
}

std::shared_ptr<StageChallengeDefinition> StageChallengeDefinition::Create(std::shared_ptr<PlayerData::Stage> stage)
{
    auto d = std::make_shared<StageChallengeDefinition>(std::move(stage));
    // Binding waits until make_shared returns, because no shared pointer to the object exists
    // while its constructor runs.
    BindSelf(d);
    return d;
}

StageChallengeDefinition::StageChallengeDefinition(std::shared_ptr<PlayerData::Stage> stage)
    : _stageData(std::move(stage))
{
    // Later methods dereference _stageData without a check, so a null stage is refused here.
    if (!_stageData)
        throw std::invalid_argument("A stage challenge needs a stage");
    _displayName = _stageData->DisplayName;
    _blueprintId = _stageData->BlueprintId;
    _blueprintVersion = _stageData->BlueprintVersion;
    auto island = _stageData->Island();
    // Island number 1 alone adds the cancel rule; a stage without an island gets just the win
    // rule.
    if (island && island->Number == 1)
        _levelRules.push_back(std::make_shared<DisableCancelRule>());
    _levelRules.push_back(WinRule());
    _modelType = GameMode::STORY;
    _isFirstTime = true;
    _waitServerResponse = true;
}

std::string StageChallengeDefinition::PlatformTextureName() const
{
    // The id "island2" gives "Textures/Platforms/island2Platform"; without an island the id part
    // is empty.
    auto island = _stageData->Island();
    return "Textures/Platforms/" + (island ? island->Id : std::string()) + "Platform";
}

void StageChallengeDefinition::OnChallengeCompleted(bool win, const GameplayData& data)
{
    // The event goes out before the early return below, so losses and replays are sent too.
    PlayableChallengeDefinition::OnChallengeCompleted(win, data);
    auto& services = ChallengeServices::Current();
    // When no report is made no answer will come, so the waiting flag is cleared at once.
    if (_isRebuild || Settings::GameSettings::DebugIgnoreLocks() || !win || !services.CompleteStage) {
        _waitServerResponse = false;
        return;
    }
    // The answer may arrive after the definition is gone. A weak reference does not prolong its
    // life, and the callback checks it before touching this.
    std::weak_ptr<PlayableChallengeDefinition> weak = self;
    auto stopWaiting = [weak, this] {
        if (weak.lock())
            _waitServerResponse = false;
    };
    services.CompleteStage(
        _stageData->Id, [stopWaiting](const EffectList&) { stopWaiting(); },
        [stopWaiting](const std::string& code, const std::string& message) {
            // A failed report ends the wait as well, so an error does not leave the flag set.
            Engine::Debug::LogError("Stage report failed: " + code + " - " + message);
            stopWaiting();
        });
    if (services.SetWaitBlockerVisibility)
        services.SetWaitBlockerVisibility(false);
}

std::array<Engine::Color, 2> StageChallengeDefinition::GetBackgroundColors() const
{
    auto island = _stageData->Island();
    std::string id = island ? island->Id : std::string();
    if (id == "island2")
        return {Rgb(71, 32, 144), Rgb(5, 22, 36)};
    if (id == "island3")
        return {Rgb(105, 0, 105), Rgb(5, 0, 221)};
    if (id == "island4")
        return {Rgb(237, 225, 156), Rgb(54, 107, 153)};
    // An unknown or missing island is logged but still gets the island1 colours.
    if (id != "island1")
        Engine::Debug::LogError("Missing island color definition");
    return {Rgb(57, 238, 247), Rgb(0, 54, 146)};
}

std::shared_ptr<ReplayStageChallengeDefinition>
ReplayStageChallengeDefinition::Create(std::shared_ptr<PlayerData::Stage> stage, int blueprintVersion)
{
    auto d = std::make_shared<ReplayStageChallengeDefinition>(std::move(stage), blueprintVersion);
    BindSelf(d);
    return d;
}

ReplayStageChallengeDefinition::ReplayStageChallengeDefinition(std::shared_ptr<PlayerData::Stage> stage,
                                                               int blueprintVersion)
    : StageChallengeDefinition(std::move(stage))
{
    // The stage constructor has already run, so these lines replace its values; clearing the rules
    // also drops the cancel rule that island 1 adds. With _isRebuild set, a win is not reported to
    // the server.
    _isRebuild = true;
    _blueprintVersion = blueprintVersion;
    _levelRules.clear();
    _levelRules.push_back(WinRule());
    _modelType = GameMode::TUTORIAL;
    _isFirstTime = false;
    _waitServerResponse = false;
}

std::shared_ptr<TutorialChallengeDefinition>
TutorialChallengeDefinition::Create(std::string displayName, std::string blueprintId, int blueprintVersion)
{
    auto d =
        std::make_shared<TutorialChallengeDefinition>(std::move(displayName), std::move(blueprintId), blueprintVersion);
    BindSelf(d);
    return d;
}

TutorialChallengeDefinition::TutorialChallengeDefinition(std::string displayName, std::string blueprintId,
                                                         int blueprintVersion)
{
    _displayName = std::move(displayName);
    _blueprintId = std::move(blueprintId);
    _blueprintVersion = blueprintVersion;
    // Only the win rule can finish the game; the other three have type NONE and matter by being in
    // the list.
    _levelRules = {WinRule(), std::make_shared<DisableBombRule>(), std::make_shared<DisableCancelRule>(),
                   std::make_shared<DisableDeleteVoxelRule>()};
    _modelType = GameMode::TUTORIAL;
    _isFirstTime = true;
    _waitServerResponse = false;
    std::vector<glm::vec3> cells;
    // A missing resource leaves cells empty, and _preloadedVoxels then holds an empty list, not
    // nullopt.
    if (auto text = Engine::Resources::LoadText("zuvevidBlueprint/initial_setup")) {
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // check turns into a DataFormatException.
        PlayerData::Json setup = PlayerData::Json::parse(*text, nullptr, false);
        if (setup.is_discarded())
            throw PlayerData::DataFormatException("The tutorial setup is not JSON");
        if (const PlayerData::Json* list = PlayerData::JsonReader::Array(&setup, "initial_voxels")) {
            for (const auto& position : *list) {
                std::string p = PlayerData::JsonReader::AsText(&position);
                // For "2|5|1" the bars are at 1 and 3, so x is 2, y is 5, z is 1 and the cell is
                // (2, 1, 5). With a bar missing, y and z are nullopt and the entry is refused.
                auto a = p.find('|');
                auto b = a == std::string::npos ? a : p.find('|', a + 1);
                auto x = a == std::string::npos ? std::nullopt : PlayerData::JsonReader::ParseInteger(p.substr(0, a));
                auto y = b == std::string::npos ? std::nullopt
                                                : PlayerData::JsonReader::ParseInteger(p.substr(a + 1, b - a - 1));
                auto z = b == std::string::npos ? std::nullopt : PlayerData::JsonReader::ParseInteger(p.substr(b + 1));
                if (!x || !y || !z)
                    throw PlayerData::DataFormatException("Invalid tutorial position '" + p + "'");
                // a|b|c is the scene cell (a, c, b).
                cells.emplace_back(static_cast<float>(*x), static_cast<float>(*z), static_cast<float>(*y));
            }
        }
    }
    _preloadedVoxels = std::move(cells);
}

std::array<Engine::Color, 2> TutorialChallengeDefinition::GetBackgroundColors() const
{
    return {Rgb(57, 238, 247), Rgb(0, 54, 146)};
}

std::shared_ptr<LevelChallengeDefinition>
LevelChallengeDefinition::Create(std::string displayName, std::string blueprintId, int blueprintVersion)
{
    auto d =
        std::make_shared<LevelChallengeDefinition>(std::move(displayName), std::move(blueprintId), blueprintVersion);
    BindSelf(d);
    return d;
}

LevelChallengeDefinition::LevelChallengeDefinition(std::string displayName, std::string blueprintId,
                                                   int blueprintVersion)
{
    _displayName = std::move(displayName);
    _blueprintId = std::move(blueprintId);
    _blueprintVersion = blueprintVersion;
    // Unlike the tutorial, a level adds no rule against bombs, cancelling or deleting.
    _levelRules = {WinRule()};
    _modelType = GameMode::TUTORIAL;
    _isFirstTime = false;
    _waitServerResponse = false;
}

bool ChallengeResult::IsStageChallenge() const
{
    return dynamic_cast<const StageChallengeDefinition*>(definition_.get()) != nullptr;
}
bool ChallengeResult::IsReplayStageChallenge() const
{
    return dynamic_cast<const ReplayStageChallengeDefinition*>(definition_.get()) != nullptr;
}
bool ChallengeResult::IsRandomChallenge() const
{
    return dynamic_cast<const RandomChallengeDefinition*>(definition_.get()) != nullptr;
}
bool ChallengeResult::HasNotDoneModel() const
{
    return !IsRandomChallenge() && !IsStageChallenge();
}

} // namespace Game::GameData
