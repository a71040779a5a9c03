/*
 * Holds what the panel remembers between updates: two message lists with an index into each, the
 * thresholds of the positive list, and whether the time alert is on. Initialize loads the lists
 * for one blueprint, and Reset only rewinds them. The panel's parts are public references, and the
 * methods skip those that are not set.
 */
#pragma once
// The info panel of the gameplay screen: feedback messages, the info text, the guide's face, the
// antenna lights and, in random challenges, the remaining time.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/GameplayData.h"

namespace Engine::UI {
class RichText;
class TweenScale;
class TweenAlpha;
class UITweener;
} // namespace Engine::UI

namespace Game::UI {

class MovilText;
class FixedText;
class ZuvevidFaceColor;

class GameInfo : public Engine::Behaviour
{
public:
    using GameMode = GameData::ChallengeDefinition::GameMode;

    std::string TypeName() const override { return "GameInfo"; }

    void Awake() override;
    // Has to be called for each new blueprint: UpdateTexts does it by itself only while
    // initialized is still false.
    void Initialize(const std::string& blueprintId, GameMode modelType);
    void InitializePositiveMessagesPercents(GameMode modelType);
    void UpdateTexts(GameMode modelType, const Logic::Gameplay::GameplayData& gameState);
    void SetDialogueState(const Logic::Gameplay::GameplayData& gameState);
    void UpdateTimeText(const Logic::Gameplay::GameplayData& gameState);
    void OnIncorrectVoxelPlaced();
    void ShowMovilMessage(const std::string& msg, bool isRight);
    // Either tween may be null; the first is played from its start, the second only rewound.
    void PlayAntennaState(Engine::UI::UITweener* on, Engine::UI::UITweener* off);
    // The counterpart of ShowMovilMessage, which closes the info text.
    void OnMovilMessageOut();
    void PauseSetData(bool isPaused);
    void SetAlertVisible(bool visible);
    void Close();
    void Reset();
    static bool IsPlayingRandom(GameMode modelType) { return modelType == GameMode::RANDOM; }
    // The remaining time as whole minutes and seconds, "{0:D2}:{1:D2}"; below zero it reads 00:00.
    static std::string FormatRemaining(float seconds);

    const std::vector<int>& PositivePercents() const { return positivePercents; }
    const std::vector<std::string>& PositiveMessages() const { return positiveMessages; }
    const std::vector<std::string>& NegativeMessages() const { return negativeMessages; }
    int PositiveMessagesIndex() const { return positiveMessagesIndex; }
    int NegativeMessagesIndex() const { return negativeMessagesIndex; }
    bool IsEnding() const { return isEnding; }
    bool Initialized() const { return initialized; }

    Engine::Ref<MovilText> Dialogues;
    Engine::Ref<FixedText> Info;
    Engine::Ref<Engine::UI::RichText> TimeTxt;
    // Pulses the clock during the alert; PauseSetData switches it off for a pause.
    Engine::Ref<Engine::UI::TweenScale> TimeTweening;
    // Serves both positive messages and the clock in its normal state.
    Engine::Color RightColor = Engine::Color(0.2f, 0.8f, 0.3f, 1.0f);
    // Serves both negative messages and the clock during the alert.
    Engine::Color WrongColor = Engine::Color(0.9f, 0.2f, 0.2f, 1.0f);
    Engine::Color PausedColor = Engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    Engine::Ref<ZuvevidFaceColor> ZuvevidFace;
    Engine::Ref<Engine::UI::TweenAlpha> AntennaErrorAlphaGroup;
    Engine::Ref<Engine::UI::TweenAlpha> AntennaOnAlphaGroup;

private:
    void ShowFace(bool shown);
    void SetTimeColor(const Engine::Color& color);

    // The next positive message to show, which is also the number shown since the last Initialize
    // or Reset.
    int positiveMessagesIndex = 0;
    std::vector<std::string> positiveMessages;
    // Moves on only when a negative message is really shown, not with each wrong voxel.
    int negativeMessagesIndex = 0;
    std::vector<std::string> negativeMessages;
    // Rising percentages matched to positiveMessages by position: entry 0 releases message 0. The
    // two lists may differ in length.
    std::vector<int> positivePercents;
    // Stays true once set, even through Reset.
    bool initialized = false;
    // In seconds. It goes below zero once the elapsed time passes the limit, though the text stops
    // at 00:00.
    float timeRemaining = 0;
    bool isEnding = false;
};

} // namespace Game::UI
