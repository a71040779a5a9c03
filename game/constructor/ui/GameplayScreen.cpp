/*
 * Turns clicks and the back key into calls on the callbacks received in OnInit, and passes the
 * game's state on to the info panel. Leaving, and the bomb once the FirstBomb trigger has been
 * completed, go through a popup: the game is paused first, and the answer either runs the stored
 * callback or resumes the game. OnInit must run before ShowHudButtons, since it decides which
 * buttons may appear. Button and panel references are tested before use, so a layout lacking one
 * of them skips that part.
 */
#include "game/constructor/ui/GameplayScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITweener.h"
#include "game/constructor/ui/CancelGameConfirmationPopup.h"
#include "game/constructor/ui/GameInfo.h"
#include "game/constructor/ui/GamePlayScreenParameters.h"
#include "game/constructor/ui/LabelPosition.h"
#include "game/contracts/ButtonActions.h"
#include "game/contracts/GamePopups.h"
#include "player/challenges/DisableBombRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "tasks/engine/triggers/TaskTriggersService.h"

namespace Game::UI {

using Corvane::UI::UIPopupResult;

namespace {
void ShowButton(const Engine::Ref<Engine::UI::Button>& button, bool shown)
{
    if (auto* b = button.get())
        b->gameObject().SetActive(shown);
}

// A confirmation's answer: Ok runs the screen's callback, any other answer goes back to the game.
Corvane::UI::OnPopupClosedDelegate RunOnOkElseResume(GameplayScreen* self,
                                                     GameplayScreen::Callback GameplayScreen::*action)
{
    // Holds a reference instead of the raw pointer because the popup can answer after the screen
    // is gone; get() then gives null and nothing runs. The member pointer is followed only when
    // the answer arrives, so it runs the callback stored at that moment.
    return [screenRef = Engine::Ref<GameplayScreen>(self), action](Corvane::UI::UIPopup*, UIPopupResult result) {
        GameplayScreen* screen = screenRef.get();
        if (!screen)
            return;
        if (result == UIPopupResult::Ok) {
            if (screen->*action)
                (screen->*action)();
        } else {
            screen->ResumeGame();
        }
    };
}
} // namespace

void GameplayScreen::OnAwake()
{
    Corvane::UI::UIScreen::OnAwake();
    OnClickCall(bombButton, this, &GameplayScreen::OnBombClick);
    OnClickCall(backButton, this, &GameplayScreen::OnBackToMenu);
    HideHudButtons();
    HideGameInfoUI(false);
}

void GameplayScreen::OnInit(const Corvane::UI::UIBaseParametersPtr& parameters)
{
    Corvane::UI::UIScreen::OnInit(parameters);
    // Null for missing parameters or another type; the flags then keep the values they had, false
    // on a fresh screen.
    auto p = std::dynamic_pointer_cast<GamePlayScreenParameters>(parameters);
    if (!p)
        return;
    onBack = p->OnBack;
    onBomb = p->OnBomb;
    onPauseGame = p->OnPauseGame;
    onResumeGame = p->OnResumeGame;
    using namespace Logic::Gameplay::GameRules;
    // A button is allowed when there is no rules manager or when it holds no rule of the disabling
    // type: with only a DisableBombRule, the bomb flag is false and the back flag true.
    _shouldShowBombButton = !p->RulesManager || !p->RulesManager->GetRuleByType<DisableBombRule>();
    _shouldShowBackButton = !p->RulesManager || !p->RulesManager->GetRuleByType<DisableCancelRule>();
}

void GameplayScreen::ShowHudButtons()
{
    if (_shouldShowBombButton)
        ShowButton(bombButton, true);
    if (_shouldShowBackButton)
        ShowButton(backButton, true);
}

void GameplayScreen::HideHudButtons()
{
    ShowButton(bombButton, false);
    ShowButton(backButton, false);
}

// Slides the panel from one place to the other. Without animation or without a tween it goes
// straight to the end position, and from plays no part.
void GameplayScreen::SetPanel(const glm::vec3& from, const glm::vec3& to, bool anim)
{
    GameInfo* info = gameInfoUI.get();
    if (!info)
        return;
    auto* tween = info->gameObject().GetComponent<Engine::UI::TweenPosition>();
    if (anim && tween) {
        tween->ResetToBeginning();
        tween->from = glm::vec2(from);
        tween->to = glm::vec2(to);
        tween->PlayForward();
        return;
    }
    // A slide still running would go on moving the panel away from the position set next.
    if (tween)
        tween->Stop();
    SetLabelPosition(info->transform(), to);
}

// The panel's anchor is a fixed share of the screen's height above its bottom, where the palette ends at
// every window shape (the palette's camera keeps its height): shown it rests there, hidden below the screen.
void GameplayScreen::ShowGameInfoUI(bool anim)
{
    SetPanel(glm::vec3(0.0f, -700.0f, 0.0f), glm::vec3(0.0f), anim);
}

void GameplayScreen::HideGameInfoUI(bool anim)
{
    SetPanel(glm::vec3(0.0f), glm::vec3(0.0f, -700.0f, 0.0f), anim);
}

void GameplayScreen::UpdateTexts(GameMode modelType, const Logic::Gameplay::GameplayData& gameState)
{
    if (auto* info = gameInfoUI.get())
        info->UpdateTexts(modelType, gameState);
}

void GameplayScreen::SetTime(bool isPaused)
{
    if (auto* info = gameInfoUI.get())
        info->PauseSetData(isPaused);
}

void GameplayScreen::UpdateBtnBombState(bool hasAdded)
{
    if (auto* bomb = bombButton.get())
        bomb->SetInteractable(hasAdded);
}

void GameplayScreen::OnIncorrectVoxelPlaced()
{
    if (auto* info = gameInfoUI.get())
        info->OnIncorrectVoxelPlaced();
}

void GameplayScreen::Reset()
{
    if (auto* info = gameInfoUI.get())
        info->Reset();
}

void GameplayScreen::HideMessage()
{
    if (auto* info = gameInfoUI.get())
        info->Close();
}

void GameplayScreen::OnGameLostExplosionMode()
{
    SetAlertVisible(true);
    HideHudButtons();
}

void GameplayScreen::SetAlertVisible(bool visible)
{
    if (auto* info = gameInfoUI.get())
        info->SetAlertVisible(visible);
}

void GameplayScreen::PauseGame()
{
    if (onPauseGame)
        onPauseGame();
    SetTime(true);
}

void GameplayScreen::ResumeGame()
{
    if (onResumeGame)
        onResumeGame();
    SetTime(false);
}

void GameplayScreen::OnBackToMenu()
{
    PauseGame();
    ShowExitGamePopup();
}

void GameplayScreen::ShowExitGamePopup()
{
    CancelGameConfirmationPopup::Show(RunOnOkElseResume(this, &GameplayScreen::onBack));
}

void GameplayScreen::OnBombClick()
{
    // Pausing comes before the choice, so the game has been told to stop when onBomb runs or the
    // popup opens.
    PauseGame();
    if (IsFirstBombUsed()) {
        if (onBomb)
            onBomb();
    } else {
        ShowBombConfirmationPopup();
    }
}

bool GameplayScreen::IsFirstBombUsed() const
{
    // True while the trigger's completed count is 0, which is when onBomb runs without a question;
    // from a count of 1 on it is false and OnBombClick asks first.
    return Corvane::TaskTriggers::TaskTriggersService::Instance().GetTaskTriggersTimesCompleted("FirstBomb") == 0;
}

void GameplayScreen::ShowBombConfirmationPopup()
{
    GamePopups::Confirmation("BOMB", "BOMB", RunOnOkElseResume(this, &GameplayScreen::onBomb));
}

void GameplayScreen::OnAndroidBackKey()
{
    // The key works only while the back button is showing, so it does nothing under a
    // DisableCancelRule or after HideHudButtons.
    auto* back = backButton.get();
    if (!back || !back->isActiveAndEnabled())
        return;
    PauseGame();
    ShowExitGamePopup();
}

} // namespace Game::UI
