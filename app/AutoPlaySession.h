#pragma once
// The game playing itself (debug builds): a scenario of steps through the game's own paths (buttons, commands,
// popups, the automated-play subtasks), each named in the log, pictures at named moments, and at the end the
// client's model compared with the server's state.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"

namespace Devserver {
class Server;
}
namespace Engine {
class SceneObject;
namespace UI {
class Button;
}
} // namespace Engine

namespace Game::Program {

class AutoPlaySession
{
public:
    struct Context
    {
        // The embedded server (test controls and the state to compare); null with another server.
        Devserver::Server* server = nullptr;
        // Writes the last frame as PNG; null when nothing is drawn.
        std::function<bool(const std::string& file)> screenshot;
        // Where the named pictures go; empty for none.
        std::string screenshotDir;
        // The player's scenario (PlayerSessionSteps.cpp): only touches at the points the player sees, no cheat
        // and no automated-play subtask.
        bool playerInput = false;
    };

    // The scenario's steps in order.
    static const std::vector<std::string>& StepNames();
    static const std::vector<std::string>& PlayerStepNames();

    explicit AutoPlaySession(Context context);
    ~AutoPlaySession();
    AutoPlaySession(const AutoPlaySession&) = delete;
    AutoPlaySession& operator=(const AutoPlaySession&) = delete;

    // One step of the scenario after each frame.
    void Tick();
    bool Finished() const { return finished; }
    // A step failed, or the model and the server's state differ.
    bool Failed() const { return failures > 0; }

private:
    enum class Outcome
    {
        Done,
        NotAvailable,
        Failed,
    };

    // The driver (AutoPlaySession.cpp): the steps in order, each logged with its outcome.
    Engine::Routine Run();

    // The steps (AutoPlaySteps.cpp). A new step is declared here, written there and listed in Steps().
    using Step = Engine::Routine (AutoPlaySession::*)();
    struct StepEntry
    {
        std::string name; // as the log gives it
        Step run;
    };
    // The scenario: every step in order.
    static const std::vector<StepEntry>& Steps();
    // The player's scenario: every step in order.
    static const std::vector<StepEntry>& PlayerSteps();

    Engine::Routine StartUpAfterServerError();
    Engine::Routine StartUp();
    Engine::Routine Tutorial();
    Engine::Routine FirstStage();
    Engine::Routine Replay();
    Engine::Routine RandomWon();
    Engine::Routine RandomLost();
    Engine::Routine Capsule();
    // A stage and a spot bought, a model placed and one sold, all by taps (AutoPlayPlacingSteps.cpp).
    Engine::Routine PlaceAndSell();
    // The game in the background past its first notification, then back.
    Engine::Routine AwayPastANotification();
    // A tap where the map shows the object, scrolled to the stage first when it is out of sight.
    Engine::Routine TapOnTheMap(std::string what, std::function<Engine::SceneObject*()> target, int islandNumber,
                                int stageNumber);
    // Waits for the open inventory panel to show the model, its rarity's tab tapped when it is another.
    Engine::Routine ShowInInventory(std::string model);
    // Waits for the map free of popups and panels for a moment, closing the popups the triggers open.
    Engine::Routine SettleOnTheMap(std::string what);
    // A tap at the middle of the button, once nothing covers it.
    Engine::Routine TapButton(std::string what, std::function<Engine::UI::Button*()> button);
    Engine::Routine Shop();
    Engine::Routine ServerError();
    Engine::Routine Language();
    Engine::Routine EveryLanguage();
    Engine::Routine HudAndLevelTooltip();
    Engine::Routine Compare();
    // A random-mode challenge of an exceptional model won, its popup pictured (AutoPlayRarityStep.cpp).
    Engine::Routine RandomWonExceptional();
    // Taps where a popup or panel covers a stage (AutoPlayInterfaceSteps.cpp).
    Engine::Routine TapsOnTheInterface();
    // In the tutorial's model: a voxel in a wrong colour, then held away.
    Engine::Routine WrongVoxelUndone();
    // The player's steps (PlayerSessionSteps.cpp).
    Engine::Routine PlayerStartUp();
    Engine::Routine PlayerTutorial();
    Engine::Routine PlayerFirstStage();
    Engine::Routine PlayerRandomChallenge();
    Engine::Routine PlayerPanels();
    // Taps the element, the point found from the layout; fails the step when no tap reaches it.
    Engine::Routine TapOn(const Engine::SceneObject* element, std::string what);
    // Builds the model in play with taps on the palette and the nodes until the win popup opens.
    Engine::Routine BuildByTaps(std::string what);
    // Taps what the dialogues, rewards and messages show until the condition holds.
    Engine::Routine TapThroughUntil(std::function<bool()> condition, double seconds, std::string what);

    // The glitch screen before a random challenge, once, while it is open.
    void GlitchShot();

    // Plays the challenge being started to a win, through the win popup and back to the map.
    // The first challenge played with `picture` true leaves the gameplay screenshot (the tutorial's
    // dialogue covers the palette).
    Engine::Routine PlayToWin(std::string what, bool picture = true);
    // Starts the random challenge with the main screen's button.
    Engine::Routine StartRandomChallenge();
    // Waits for the map with the post-challenge actions over, closing what they open.
    Engine::Routine BackToMap();
    // Waits for the game of a challenge to start, reading the guide's intro on the way.
    Engine::Routine WaitForPlay(std::string what);
    // Runs an automated-play subtask of the task library by its parameters.
    Engine::Routine RunSubTask(std::string className, std::vector<std::pair<std::string, float>> parameters);

    void NotAvailable(const std::string& reason);
    void Fail(const std::string& reason);
    void Shot(const std::string& name);
    double Elapsed() const;

    Context context;
    Engine::Routine routine;
    bool started = false;
    bool finished = false;
    int failures = 0;
    int skipped = 0;
    int done = 0;
    Outcome outcome = Outcome::Done;
    std::string reason;
    std::vector<std::string> shotsTaken;
    int glitchOpenSince = -1; // the frame the glitch screen was first seen open
    std::chrono::steady_clock::time_point stepStart;
};

} // namespace Game::Program
