/*
 * Decides when feedback is shown and keeps the info text, face, antenna lights and clock in step
 * with it. UpdateTexts drives the panel: it sets up on first use, lets SetDialogueState compare
 * the progress with the next threshold, then refreshes either the clock or the face. Positive
 * messages are released by percentage and negative ones by wrong voxels, both in list order
 * through an index. A message closes the info text, and OnMovilMessageOut brings it back.
 */
#include "game/constructor/ui/GameInfo.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITweener.h"
#include "game/constructor/ui/FixedText.h"
#include "game/constructor/ui/MovilText.h"
#include "game/constructor/ui/ZuvevidFaceColor.h"
#include "player/model/Player.h"
#include "player/model/PlayerProfile.h"
#include "presentation/localization/GameLocalizationManager.h"

namespace Game::UI {

using Game::Localization::GameLocalizationManager;

namespace {
GameLocalizationManager* Texts()
{
    // Null when localization is not available, so callers have to test the result.
    return GameLocalizationManager::IsAvailable() ? GameLocalizationManager::Instance() : nullptr;
}
} // namespace

void GameInfo::Awake()
{
    if (auto* dialogues = Dialogues.get())
        dialogues->Initialize(this);
    if (auto* info = Info.get())
        info->Initialize();
    if (auto* time = TimeTxt.get())
        time->SetText("");
}

void GameInfo::Initialize(const std::string& blueprintId, GameMode modelType)
{
    positiveMessagesIndex = 0;
    negativeMessagesIndex = 0;
    positiveMessages.clear();
    negativeMessages.clear();
    // Nothing said in the last game is left over.
    if (auto* dialogues = Dialogues.get())
        dialogues->Hide();
    // Without localization both lists stay empty, and then no feedback message comes up.
    if (auto* texts = Texts()) {
        if (blueprintId == "random")
            texts->GetRandomFeedbackTexts(blueprintId, positiveMessages, negativeMessages);
        else
            texts->GetGameplayFeedbackTexts(blueprintId, positiveMessages, negativeMessages);
    }
    // Has to follow the loading, since the thresholds depend on how many positive messages were
    // found.
    InitializePositiveMessagesPercents(modelType);
    ShowFace(modelType != GameMode::RANDOM);
    initialized = true;
}

// The thresholds rise in order and follow the message count: three for fewer than four messages,
// four for exactly four, five for more. The tutorial has its own five, close to the end, whatever
// the count.
void GameInfo::InitializePositiveMessagesPercents(GameMode modelType)
{
    if (modelType == GameMode::TUTORIAL)
        positivePercents = {92, 94, 95, 97, 99};
    else if (positiveMessages.size() < 4)
        positivePercents = {30, 60, 90};
    else if (positiveMessages.size() == 4)
        positivePercents = {20, 45, 70, 95};
    else
        positivePercents = {15, 35, 55, 75, 95};
}

void GameInfo::ShowFace(bool shown)
{
    if (auto* face = ZuvevidFace.get())
        face->gameObject().SetActive(shown);
}

void GameInfo::UpdateTexts(GameMode modelType, const Logic::Gameplay::GameplayData& gameState)
{
    // Random mode passes the word "random" in place of the blueprint id, which makes Initialize
    // choose the random texts.
    if (!initialized)
        Initialize(modelType == GameMode::RANDOM ? std::string("random") : gameState.BlueprintId, modelType);
    SetDialogueState(gameState);
    if (IsPlayingRandom(modelType)) {
        UpdateTimeText(gameState);
        ShowFace(false);
    } else {
        auto* dialogues = Dialogues.get();
        // The face makes room while a message is active and returns on a later update.
        ShowFace(!(dialogues && dialogues->Active()));
    }
}

void GameInfo::SetDialogueState(const Logic::Gameplay::GameplayData& gameState)
{
    auto* dialogues = Dialogues.get();
    // The index stays put while a message is active, so progress made meanwhile is not lost: the
    // same threshold is tested again on the next call.
    if (dialogues && dialogues->Active())
        return;
    // The shorter list sets the limit. Two messages get the thresholds 30, 60 and 90, but 90 is
    // then never reached, as there is no third message for it.
    std::size_t limit = std::min(positivePercents.size(), positiveMessages.size());
    if (static_cast<std::size_t>(positiveMessagesIndex) >= limit)
        return;
    // One call releases at most one message. With thresholds 30, 60 and 90, a jump from 10 to 70
    // percent shows the first message now and the second only on a call after the first has gone.
    if (gameState.CurrentCorrectVoxelsPercent() < static_cast<float>(positivePercents[positiveMessagesIndex]))
        return;
    PlayAntennaState(AntennaOnAlphaGroup.get(), AntennaErrorAlphaGroup.get());
    ShowMovilMessage(positiveMessages[static_cast<std::size_t>(positiveMessagesIndex)], true);
    ++positiveMessagesIndex;
}

// 125.4 seconds become 125400 ms, then 125 seconds, and read "02:05". The rounding to milliseconds
// comes first, so 59.9996 reads "01:00". There are no hours: 3725 seconds read "62:05".
std::string GameInfo::FormatRemaining(float seconds)
{
    // Whole milliseconds, then whole seconds cut down; the minutes are the total minutes.
    long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    if (ms < 0)
        ms = -((-ms) / 1000 * 1000);
    long long totalSeconds = ms / 1000;
    if (totalSeconds < 0)
        totalSeconds = 0;
    long long minutes = totalSeconds / 60, rest = totalSeconds % 60;
    return Engine::Format("{0}:{1}", minutes < 10 ? "0" + std::to_string(minutes) : std::to_string(minutes),
                          rest < 10 ? "0" + std::to_string(rest) : std::to_string(rest));
}

void GameInfo::UpdateTimeText(const Logic::Gameplay::GameplayData& gameState)
{
    timeRemaining = gameState.TimeLimit - gameState.ElapsedTime;
    if (auto* time = TimeTxt.get())
        time->SetText(FormatRemaining(timeRemaining));
}

void GameInfo::OnIncorrectVoxelPlaced()
{
    auto* dialogues = Dialogues.get();
    // A wrong voxel during an active message is passed over: no light, and no negative message
    // used up.
    if (dialogues && dialogues->Active())
        return;
    PlayAntennaState(AntennaErrorAlphaGroup.get(), AntennaOnAlphaGroup.get());
    // Once the negative messages run out, a wrong voxel still plays the error light but says
    // nothing.
    if (static_cast<std::size_t>(negativeMessagesIndex) < negativeMessages.size()) {
        ShowMovilMessage(negativeMessages[static_cast<std::size_t>(negativeMessagesIndex)], false);
        ++negativeMessagesIndex;
    }
}

void GameInfo::ShowMovilMessage(const std::string& msg, bool isRight)
{
    if (auto* info = Info.get())
        info->Close();
    auto* dialogues = Dialogues.get();
    if (!dialogues)
        return;
    dialogues->SetTextColor(isRight ? RightColor : WrongColor);
    std::string name;
    // Without a profile the name stays empty and is passed on like that.
    if (const auto& profile = PlayerData::Player::Instance().UserProfile())
        name = profile->Name();
    auto* texts = Texts();
    // The message is looked up as a text with the player's name as its argument; without
    // localization it is shown as it stands.
    dialogues->Show(texts ? texts->getText(msg, std::vector<std::string>{name}) : msg);
}

void GameInfo::PlayAntennaState(Engine::UI::UITweener* on, Engine::UI::UITweener* off)
{
    // The other light goes back to its start, so the two do not stay lit from different events.
    if (off)
        off->ResetToBeginning();
    if (on) {
        // Rewound first, so that the same light can play again from its start on the next message.
        on->ResetToBeginning();
        on->PlayForward();
    }
}

void GameInfo::OnMovilMessageOut()
{
    if (auto* info = Info.get())
        info->Show();
}

void GameInfo::SetTimeColor(const Engine::Color& color)
{
    if (auto* time = TimeTxt.get())
        time->SetColor(color);
}

void GameInfo::PauseSetData(bool isPaused)
{
    if (auto* face = ZuvevidFace.get())
        face->SetColor(isPaused, PausedColor);
    auto* pulse = TimeTweening.get();
    auto* time = TimeTxt.get();
    if (isPaused) {
        SetTimeColor(PausedColor);
        // The pulse may have left the clock at any size, so a pause puts it back to normal.
        if (time)
            time->transform().SetLocalScale(glm::vec3(1.0f));
        if (pulse)
            pulse->SetEnabled(false);
        return;
    }
    // On resume isEnding tells whether the alert was on, and its colour and pulse come back with
    // it.
    SetTimeColor(isEnding ? WrongColor : RightColor);
    if (pulse)
        pulse->SetEnabled(isEnding);
    // During the alert the pulse sets the scale, so it is left alone here.
    if (!isEnding && time)
        time->transform().SetLocalScale(glm::vec3(1.0f));
}

void GameInfo::SetAlertVisible(bool visible)
{
    // Remembered for PauseSetData, which restores the alert after a pause.
    isEnding = visible;
    if (auto* pulse = TimeTweening.get())
        pulse->SetEnabled(visible);
    SetTimeColor(visible ? WrongColor : RightColor);
}

void GameInfo::Close()
{
    if (auto* info = Info.get())
        info->Close();
    if (auto* dialogues = Dialogues.get())
        dialogues->Close();
}

void GameInfo::Reset()
{
    // Only the indexes go back: the loaded messages and thresholds stay, so the same feedback can
    // run again from its first message.
    positiveMessagesIndex = 0;
    negativeMessagesIndex = 0;
}

} // namespace Game::UI
