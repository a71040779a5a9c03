/*
 * Lets tests run the game's subtasks and lock conditions without the game itself. The fakes answer
 * queries from public fields that a test can set, and the commands to game logic, map and
 * constructor are noted in one shared journal, which keeps their common order. GameFixture owns
 * the journal and the fakes and builds on LibraryTest; a fixture derived from it that overrides
 * SetUp or TearDown has to call these versions too.
 */
#pragma once
// A player model filled from a document, and stand-ins for the game flow, constructor, cheat tool and
// notifications that the game's subtasks and lock conditions reach.
#include <memory>
#include <string>
#include <vector>

#include "game/contracts/GameServices.h"
#include "player/challenges/GameplayData.h"
#include "player/model/JsonReader.h"
#include "tests/game/tasks/support/LibraryTest.h"

namespace Game::Tasks::Testing {

// Records what the subtasks asked of the game, in order.
struct GameJournal
{
    // One entry per call, with its arguments separated by blanks.
    std::vector<std::string> calls;
    std::string Text() const;
};

class FakeMapScroll : public IMapScroll
{
public:
    explicit FakeMapScroll(GameJournal& j) : journal(j) {}
    void ScrollToStage(int island, int stage, float duration) override;
    void AnimateCompletedStages() override { journal.calls.push_back("AnimateCompletedStages"); }
    void AnimateActivatedStages() override { journal.calls.push_back("AnimateActivatedStages"); }
    // Not owned: the journal must outlive the fake.
    GameJournal& journal;
};

class FakeConstructor : public IGameVoxelConstructor
{
public:
    explicit FakeConstructor(GameJournal& j) : journal(j) {}
    void ResumeGame() override { journal.calls.push_back("ResumeGame"); }
    void StopGame() override { journal.calls.push_back("StopGame"); }
    void ShowNextPlatform() override { journal.calls.push_back("ShowNextPlatform"); }
    void CompleteModel() override { journal.calls.push_back("CompleteModel"); }
    void AddTime() override { journal.calls.push_back("AddTime"); }
    GameJournal& journal;
};

// One object plays the game logic and both of its states, which is why the state getters return
// this.
class FakeGameLogic : public IGameLogic, public IGameStateMain, public IGameStateGamePlay
{
public:
    explicit FakeGameLogic(GameJournal& j) : journal(j), scroll(j), constructor(j) {}
    GameState State() const override { return state; }
    // Only the getter that matches the current state returns an object. Changing the field is
    // therefore enough to make the main state unreachable for a subtask.
    IGameStateMain* GetGameStateMain() override { return state == GameState::Main ? this : nullptr; }
    IGameStateGamePlay* GetGameStateGamePlay() override { return state == GameState::GamePlay ? this : nullptr; }
    IMapScroll* MapScroll() override { return &scroll; }
    bool PostChallengeActionsStarted() const override { return started; }
    bool PostChallengeActionsFinished() const override { return finished; }
    void PlayTutorialLevel(const std::string& t, const std::string& b, const std::string& v) override;
    IGameVoxelConstructor* Constructor() override { return &constructor; }

    GameJournal& journal;
    GameState state = GameState::Main;
    // Nothing in this class raises these two flags; a test sets them to let waiting code go on.
    bool started = false;
    bool finished = false;
    FakeMapScroll scroll;
    FakeConstructor constructor;
};

// Getters and setters share the public fields, so a test can preset a switch as well as see what a
// subtask made of it.
class FakeCheatTool : public ICheatTool
{
public:
    bool AutoTutorial() const override { return autoTutorial; }
    bool PlayRandoms() const override { return playRandoms; }
    bool PlayStages() const override { return playStages; }
    void SetPlayStages(bool v) override { playStages = v; }
    void SetAutoTutorial(bool v) override { autoTutorial = v; }
    bool autoTutorial = false;
    bool playRandoms = false;
    bool playStages = false;
};

class FakeNotifications : public INotificationsManager
{
public:
    bool IsReady() const override { return ready; }
    // Returns a reference to the field, so a later SetDeepLink also changes what an earlier caller
    // still refers to.
    const std::string& DeepLink() const override { return link; }
    void SetDeepLink(std::string l) override { link = std::move(l); }
    // Starts as ready; a test of the waiting case has to clear it first.
    bool ready = true;
    std::string link;
};

class GameFixture : public LibraryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the player from the document (SampleWorld() when none is given).
    void FillPlayer(const PlayerData::Json& document);
    static PlayerData::Json SampleWorld();
    // Runs a construction game with this attempt record (GameplayFacade's host).
    void StartGameplay(Logic::Gameplay::GameplayState state, int bombs = 0, int wrongVoxels = 0);
    void EndGameplay();

    // Declared before the fakes that refer to it. Members are destroyed in reverse order, so the
    // fixture lets go of logic before the journal disappears.
    GameJournal journal;
    std::shared_ptr<FakeGameLogic> logic;
    std::shared_ptr<FakeCheatTool> cheat;
    std::shared_ptr<FakeNotifications> notifications;
    // Null before the first StartGameplay, then shared with the host, so changes made here reach
    // the facade directly.
    std::shared_ptr<Logic::Gameplay::GameplayData> gameplay;
};

} // namespace Game::Tasks::Testing
