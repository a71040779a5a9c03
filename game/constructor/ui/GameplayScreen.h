/*
 * Declares a screen with two kinds of entry points: methods that change what is on view, and
 * handlers for the buttons and the back key, which pause the game and then lead to a callback or a
 * popup. The callbacks and the two flags are filled in OnInit, so before it ShowHudButtons shows
 * nothing.
 */
#pragma once
// The interface over a running challenge: the bomb and back buttons and the info panel. It decides
// nothing itself: it forwards to the constructor's callbacks and shows what it is told.
#include <functional>

#include "engine/core/Object.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/GameplayData.h"
#include "presentation/ui/UIScreen.h"

namespace Engine::UI {
class Button;
class TweenPosition;
} // namespace Engine::UI

namespace Game::UI {

class GameInfo;

class GameplayScreen : public Corvane::UI::UIScreen
{
public:
    static constexpr const char* SCREEN_NAME = "GameplayScreen";
    using Callback = std::function<void()>;
    using GameMode = GameData::ChallengeDefinition::GameMode;

    std::string TypeName() const override { return "GameplayScreen"; }

    void OnAwake() override;
    void OnInit(const Corvane::UI::UIBaseParametersPtr& parameters) override;
    void OnAndroidBackKey() override;

    void ShowHudButtons();
    void HideHudButtons();
    void ShowGameInfoUI(bool anim);
    void HideGameInfoUI(bool anim);
    void UpdateTexts(GameMode modelType, const Logic::Gameplay::GameplayData& gameState);
    void SetTime(bool isPaused);
    void UpdateBtnBombState(bool hasAdded);
    void OnIncorrectVoxelPlaced();
    void Reset();
    void HideMessage();
    void OnGameLostExplosionMode();
    void SetAlertVisible(bool visible);
    void PauseGame();
    void ResumeGame();
    void OnBackToMenu();
    void ShowExitGamePopup();
    void OnBombClick();
    bool IsFirstBombUsed() const;
    void ShowBombConfirmationPopup();

    // Null while no panel is set or once it is gone.
    GameInfo* GameInfoUI() const { return gameInfoUI.get(); }
    bool ShouldShowBombButton() const { return _shouldShowBombButton; }
    bool ShouldShowBackButton() const { return _shouldShowBackButton; }

    Engine::Ref<Engine::UI::Button> bombButton;
    Engine::Ref<Engine::UI::Button> backButton;
    Engine::Ref<GameInfo> gameInfoUI;
    // Any of them may be empty; each is tested before it is called.
    Callback onBack, onBomb, onPauseGame, onResumeGame;

private:
    void SetPanel(const glm::vec3& from, const glm::vec3& to, bool anim);

    // What the rules allow, not what is on view: HideHudButtons leaves both flags unchanged, so
    // ShowHudButtons can bring back just the allowed buttons.
    bool _shouldShowBombButton = false;
    bool _shouldShowBackButton = false;
};

} // namespace Game::UI
