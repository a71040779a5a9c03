// The session's steps: each plays one part of the game through its own paths (buttons, commands, popups,
// the automated-play subtasks) and says whether it was done, not available or failed.
#include "app/AutoPlaySession.h"
#include "app/AutoPlayWaits.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/ModelComparison.h"
#include "devserver/core/Server.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/contracts/IAnimableComponent.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateMain.h"
#include "game/map/StageController.h"
#include "game/screens/components/SmallComponents.h"
#include "game/screens/main/LevelInfo.h"
#include "game/screens/main/MainScreen.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "game/views/GameCameraController.h"
#include "player/challenges/RulesManager.h"
#include "player/challenges/TimeLimitRule.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/InventoryItem.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerMap.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"
#include "presentation/widgets/LabelLocalization.h"
#include "server/commands/CommandsManager.h"
#include "server/endpoints/CapsuleTapFlows.h"
#include "services/debug/CheatTool.h"
#include "services/shop/ShopFacade.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/subtasks/ISubTask.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"

namespace Game::Program {

namespace {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopup;
using PlayerData::CapsuleSlotStatus;
using PlayerData::StageState;

// Time is sped up while the session waits for a challenge's clock to run out: about 17 s of the clock a frame,
// below the alert's last 20 s, so a frame always shows the alert before the loss.
constexpr float LoseTimeScale = 1000.0f;
// And while the model is completed.
constexpr float WinTimeScale = 4.0f;

// Null until the UI manager exists, which the helpers below take as no popup and no screen.
UIManager* Manager()
{
    return UIManager::IsReady() ? UIManager::Instance() : nullptr;
}

// A stage on the map shows its model's picture (true when no map scene is loaded: nothing to show it on).
bool ShowsModelPicture(const std::string& stageId)
{
    // A missing triggers manager, an unknown id and an object that is not a stage controller all
    // end as a null stage, and a null stage counts as showing its picture. The caller's wait then
    // ends at once.
    auto* triggers = TaskTriggers::GameTaskTriggersManager::GetInstance();
    auto* stage = dynamic_cast<Map::StageController*>(triggers ? triggers->FindAnimableComponent(stageId) : nullptr);
    return !stage || (stage->ModelPicture() && stage->ModelPicture()->sprite());
}

// The open popup of that class, or none.
UIPopup* OpenPopup(const std::string& type)
{
    // A popup can be in the active list in another state than Open. Such a popup is passed over,
    // so no click goes to it.
    if (auto* ui = Manager())
        for (UIPopup* popup : ui->ActivePopups())
            if (popup->TypeName() == type && popup->State() == Corvane::UI::UIState::Open)
                return popup;
    return nullptr;
}

// Gives the first open popup of the active list. With several open, callers close one and ask
// again on a later frame.
UIPopup* AnyOpenPopup()
{
    if (auto* ui = Manager())
        for (UIPopup* popup : ui->ActivePopups())
            if (popup->State() == Corvane::UI::UIState::Open)
                return popup;
    return nullptr;
}

// Without the game logic the answer is Loading, so a wait for Main holds on and a wait for Loading
// is met.
Logic::GameState State()
{
    auto* logic = Logic::GameLogic::IsReady() ? Logic::GameLogic::Instance() : nullptr;
    return logic ? logic->State() : Logic::GameState::Loading;
}

Logic::GameStateMain* MainState()
{
    return Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateMain() : nullptr;
}

Logic::Gameplay::Constructor::GameVoxelConstructor* Constructor()
{
    // The cast gives null for another kind of constructor as well as for none. Outside a challenge
    // null is a normal answer, which is why the waits test the pointer before IsPlaying.
    auto* gameplay = Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateGamePlay() : nullptr;
    return gameplay ? dynamic_cast<Logic::Gameplay::Constructor::GameVoxelConstructor*>(gameplay->Constructor())
                    : nullptr;
}

UI::MainScreen* MainScreen()
{
    auto* ui = Manager();
    return ui ? ui->GetActiveScreen<UI::MainScreen>(UI::MainScreen::SCREEN_NAME) : nullptr;
}

// The map in front of the player: the Main state with its screen, no challenge starting and no popup.
bool OnMap()
{
    // This only looks and closes nothing; OnMapClosingPopups is the variant that acts.
    // Post-challenge actions still running do not count here, so BackToMap tests them separately.
    auto* main = MainState();
    auto* screen = MainScreen();
    return State() == Logic::GameState::Main && main && screen && !main->ChallengeStarting() && !AnyOpenPopup() &&
           !screen->InventoryOrChestScreensOpen();
}

// What keeps the map from the player, for a failure's message.
std::string WhatHidesTheMap()
{
    // The text reads like "state Main, post-challenge actions running, inventory or capsules
    // open", with one entry for each thing that stands in the way.
    std::string what = "state " + std::string(Logic::EnumName(State()));
    auto* main = MainState();
    if (main)
        what += std::string(", post-challenge actions ") + (main->PostChallengeActionsFinished() ? "over" : "running") +
                (main->ChallengeStarting() ? ", a challenge starting" : "");
    if (!MainScreen())
        what += ", no main screen";
    else if (MainScreen()->InventoryOrChestScreensOpen())
        what += ", inventory or capsules open";
    // Popups are listed in whatever state they are, with the state as a number, so one that
    // AnyOpenPopup passes over still shows up in the message.
    if (auto* ui = Manager())
        for (UIPopup* popup : ui->ActivePopups())
            what += ", popup " + popup->TypeName() + " " + std::to_string(static_cast<int>(popup->State()));
    return what;
}

// While the session waits for the map, the dialogues and messages the triggers open are read and closed.
bool OnMapClosingPopups()
{
    // Meant to be polled once a frame: each call clicks at most one popup, and a stack of them is
    // worked off over several frames. Popups in other states than Main are left alone, because
    // there they belong to the challenge or to the loading.
    if (State() == Logic::GameState::Main)
        if (auto* popup = AnyOpenPopup()) {
            Engine::Debug::Log("Autoplay: closing " + popup->TypeName());
            popup->OnOkButtonClicked();
        }
    return OnMap();
}

Facades::PlayerFacade& Facade()
{
    return Facades::PlayerFacade::Instance();
}

// The first stage of the first island that has any; islands without stages are passed over. Null
// when the player has no map or no stage at all.
std::shared_ptr<PlayerData::Stage> OpeningStage()
{
    auto map = Facade().GetPlayer().Map();
    if (!map)
        return nullptr;
    for (const auto& island : map->Islands())
        for (const auto& stage : island->Stages)
            return stage;
    return nullptr;
}

// Counts copies and not kinds, so winning a model the player already owns also raises the number
// by one. RandomWon relies on that. A negative quantity counts as zero.
int ModelCount()
{
    int n = 0;
    for (const auto& item : Facade().GetInventoryItems())
        n += std::max(0, item->Quantity());
    return n;
}

// The gameplay camera shows the time alert's background.
bool TimeAlertShown()
{
    // Unlike Constructor, this does not ask whether the game logic is ready, so it may be called
    // only once a challenge has been in play.
    auto* gameplay = Logic::GameLogic::GetGameStateGamePlay();
    auto* camera = gameplay ? dynamic_cast<Logic::Gameplay::GameCameraController*>(gameplay->Camera()) : nullptr;
    auto* alert = camera ? camera->alertBackground.get() : nullptr;
    return alert && alert->activeInHierarchy();
}

// A button of the main screen, pressed as a tap would; false when it refuses or is missing.
bool Press(const Engine::Ref<Engine::UI::Button>& button)
{
    // Press may refuse, and callers use the result to choose another way to go on.
    auto* b = button.get();
    return b && b->Press();
}

} // namespace

// The scenario, in order: each step's name as the log gives it and its routine. A new step is declared in
// AutoPlaySession.h, written below and listed here.
const std::vector<AutoPlaySession::StepEntry>& AutoPlaySession::Steps()
{
    // The order carries meaning: a step starts from what the earlier ones left. The replay needs
    // the stage won before it, and the capsule step needs a capsule won in a challenge. The
    // comparison has to stay last, because after a failure the driver jumps to the last entry.
    static const std::vector<StepEntry> steps{
        {"server error on the first start-up", &AutoPlaySession::StartUpAfterServerError},
        {"start-up to the map", &AutoPlaySession::StartUp},
        {"tutorial", &AutoPlaySession::Tutorial},
        {"taps on the interface start no stage", &AutoPlaySession::TapsOnTheInterface},
        {"first story stage won", &AutoPlaySession::FirstStage},
        {"replay of the stage", &AutoPlaySession::Replay},
        {"random challenge won", &AutoPlaySession::RandomWon},
        {"random challenge lost on time", &AutoPlaySession::RandomLost},
        {"capsule activated, accelerated and collected", &AutoPlaySession::Capsule},
        {"model placed on a spot and one sold", &AutoPlaySession::PlaceAndSell},
        {"back after a notification's time", &AutoPlaySession::AwayPastANotification},
        {"coin pack and gem pack bought", &AutoPlaySession::Shop},
        {"restart after a server error", &AutoPlaySession::ServerError},
        {"language switched", &AutoPlaySession::Language},
        {"the map in every language", &AutoPlaySession::EveryLanguage},
        {"heads-up display and level tooltip", &AutoPlaySession::HudAndLevelTooltip},
        {"random challenge of an exceptional model won", &AutoPlaySession::RandomWonExceptional},
        {"client model equals the server state", &AutoPlaySession::Compare},
    };
    return steps;
}

Engine::Routine AutoPlaySession::StartUpAfterServerError()
{
    if (!context.server) {
        NotAvailable("the game plays against another server");
        co_return;
    }
    // The first requests of the start-up fail: the reload popup, then the whole start-up again, and the tutorial
    // still runs afterwards (next steps). The sign-up and the ad service's id go out together, in either order,
    // and only the sign-up's failure stops the start-up: both fail, and what is left is called off once the popup
    // shows.
    Engine::Debug::Log("Autoplay: the server fails the first start-up requests with 500 (an error line follows)");
    // The failures must be armed before the game sends its first requests, which is why this step
    // comes first in the scenario.
    context.server->FailNext(2, 500);
    AUTO_WAIT(OpenPopup("MessagePopup"), 60, "the reload popup of the first start-up");
    // A count of zero takes back a failure that was not used up. If it stayed armed, it would hit
    // a request of the second start-up.
    context.server->FailNext(0, 500);
    AUTO_PAUSE(0.3);
    // The popup is looked up again after the pause, since it may have gone in the frames between.
    if (auto* popup = OpenPopup("MessagePopup"))
        popup->OnOkButtonClicked();
    // The state alone would not prove the click worked, because State also answers Loading while
    // there is no game logic. The popup has to be gone as well.
    AUTO_WAIT(State() == Logic::GameState::Loading && !OpenPopup("MessagePopup"), 10, "the reload");
}

Engine::Routine AutoPlaySession::StartUp()
{
    int splashFrames = 0;
    // Written as a loop of its own because the splash screen has to be watched on each frame of
    // the wait. Popups are not closed here, so one that stays open over the map for 60 s fails the
    // step.
    for (Deadline until(60); !OnMap();) {
        if (until.Passed()) {
            Fail("the map did not show within 60 s");
            co_return;
        }
        // The splash screen a few frames after it opened.
        auto* ui = Manager();
        // The counter moves only on frames with a splash screen, and both screens add to the same
        // count: four frames of one and six of the other make ten. Comparing for equality takes
        // the picture on that single frame.
        if (ui && (ui->GetActiveScreen("GameSplashScreen") || ui->GetActiveScreen("CorvaneSplashScreen")) &&
            ++splashFrames == 10)
            Shot("splash");
        co_yield nullptr;
    }
    // The map's intro settles before the picture.
    AUTO_PAUSE(0.5);
    Shot("map");
    if (!MainState()->MapScroll())
        Engine::Debug::Log("Autoplay: no map scene is loaded; the map picture shows the main screen alone");
}

// The loop reacts to whatever the tutorial shows on a frame: the profile popup first, then a
// challenge in play, then any other popup. It follows no fixed sequence of its own, so added or
// reordered dialogues are still worked through.
Engine::Routine AutoPlaySession::Tutorial()
{
    // The first letter is left out of the search, so that names with "Tutorial" and with
    // "tutorial" both match.
    bool defined = false;
    if (auto definitions = Corvane::TaskTriggers::TaskTriggersSettings::Instance().Definitions())
        for (const auto& [name, definition] : *definitions)
            defined = defined || name.find("utorial") != std::string::npos;
    if (!defined) {
        NotAvailable("the triggers data starts no tutorial");
        co_return;
    }
    // The player's part of the tutorial: its dialogues read, the profile sent, the guide's model completed. It is
    // over once its first-stage step has run and the map stays free for a moment.
    auto preferences = [] { return Facade().GetPreferences(); };
    // Only the presence of the preference counts, not its value. Preferences are fetched anew on
    // each call, and OnMap keeps the step going while a popup is still open.
    auto over = [&] {
        auto p = preferences();
        return p && p->GetString("taskTrigger-TutorialFirstStage").has_value() && OnMap();
    };
    bool profileSent = false, challengePlayed = false;
    // This deadline is set anew on each frame the tutorial is not over, so it passes only after
    // 1.5 s without a break. A dialogue opening after 1.2 s starts the count again.
    Deadline free(1.5);
    for (Deadline until(60);;) {
        if (!over())
            free = Deadline(1.5);
        else if (free.Passed())
            break;
        // The time spent in the nested routines counts towards the 60 s, but it is looked at only
        // between them; a challenge under way is not cut off by this check.
        if (until.Passed()) {
            Fail("the tutorial did not reach the map's first stage within 60 s");
            co_return;
        }
        // This popup is taken before the general case below, which would press OK without a
        // profile having been sent.
        if (auto* profile = OpenPopup("FillUserProfilePopup")) {
            if (!profileSent) {
                profileSent = true;
                AUTO_RUN(RunSubTask("Game.Tasks.Auto.AutoSetUserProfile", {}));
                // The popup is confirmed only after the name has reached the player's model.
                AUTO_WAIT(Facade().GetPlayer().UserProfile() &&
                              Facade().GetPlayer().UserProfile()->Name() == "AutoTest",
                          10, "the profile to be stored");
                Engine::Debug::Log("Autoplay: profile AutoTest sent");
            }
            // Several frames may have passed in the waits above, so the earlier pointer may no
            // longer be good and the popup is looked up again. When the profile was sent on an
            // earlier frame, only this click is left to do.
            if ((profile = OpenPopup("FillUserProfilePopup")))
                profile->OnOkButtonClicked();
        } else if (!challengePlayed && Constructor() && Constructor()->IsPlaying()) {
            // Set before the challenge runs, so it is entered once even if the constructor still
            // says it is playing when control returns here.
            challengePlayed = true;
            // This has to come before PlayToWin, which completes the model and leaves the
            // challenge.
            AUTO_RUN(WrongVoxelUndone());
            AUTO_RUN(PlayToWin("the tutorial's challenge", false));
        } else if (auto* popup = AnyOpenPopup()) {
            Engine::Debug::Log("Autoplay: closing " + popup->TypeName());
            popup->OnOkButtonClicked();
        }
        co_yield nullptr;
    }
}

Engine::Routine AutoPlaySession::FirstStage()
{
    // The same stage object is held through the whole step, and its State is read again after the
    // win, so the check sees what the win changed in the player's model.
    auto stage = OpeningStage();
    if (!stage) {
        Fail("the map has no stage");
        co_return;
    }
    // A stage already won counts as done and not as unavailable, so the replay after it has what
    // it needs.
    if (stage->State == StageState::Completed) {
        Engine::Debug::Log("Autoplay: " + stage->Id + " was won in the tutorial");
        co_return;
    }
    if (stage->State != StageState::Activated) {
        Fail(stage->Id + " is not open to play");
        co_return;
    }
    // A tap on the stage of the map, or the map state's own start when no map scene is loaded.
    auto* triggers = TaskTriggers::GameTaskTriggersManager::GetInstance();
    // Both ways only set the challenge going; PlayToWin then waits for it to be in play, so
    // neither needs a wait here.
    if (auto* component = triggers ? triggers->FindAnimableComponent(stage->Id) : nullptr) {
        Engine::Debug::Log("Autoplay: tap on " + stage->Id);
        component->OnTap();
    } else {
        Engine::Debug::Log("Autoplay: " + stage->Id + " started through the map state (no map scene)");
        MainState()->PlayStoryLevel(stage);
    }
    AUTO_RUN(PlayToWin(stage->Id));
    // The win popup alone does not prove that the result was stored, so the stage's state in the
    // model is checked too.
    if (stage->State != StageState::Completed)
        Fail(stage->Id + " is not completed after the win");
    // The map with the stage won: it shows its model's picture once its animation is over.
    AUTO_WAIT(ShowsModelPicture(stage->Id), 20, "the model's picture on " + stage->Id);
    AUTO_PAUSE(1.0);
    Shot("map-stage-won");
}

Engine::Routine AutoPlaySession::Replay()
{
    auto stage = OpeningStage();
    if (!stage || stage->State != StageState::Completed) {
        Fail("no completed stage to replay");
        co_return;
    }
    const int coins = Facade().GetSoftCoins();
    // The replay is asked for by the blueprint's id, not by the stage's own id as in FirstStage.
    MainState()->ReplayStoryLevel(stage->BlueprintId);
    AUTO_RUN(PlayToWin("the replay of " + stage->Id));
    // The coins before and after are logged for the reader only; no change of them fails the step.
    Engine::Debug::Log("Autoplay: coins " + std::to_string(coins) + " -> " + std::to_string(Facade().GetSoftCoins()));
}

Engine::Routine AutoPlaySession::StartRandomChallenge()
{
    // Either sign is enough: the map state announcing a challenge, or the game having left the
    // Main state already. Testing one alone would miss a start caught on the other side of the
    // change.
    auto started = [] {
        return State() != Logic::GameState::Main || (MainState() && MainState()->ChallengeStarting());
    };
    // The main screen's button starts it after its transition; the map state's own start when the button cannot.
    if (auto* screen = MainScreen(); screen && Press(screen->map->randomGamePlayButton)) {
        // The glitch screen shows only for a while before the challenge, so its picture has to be
        // looked for on each frame of this wait.
        for (Deadline until(3); !started() && !until.Passed();) {
            GlitchShot();
            co_yield nullptr;
        }
    }
    // Reached with nothing started when the screen or the button is missing, when the button
    // refuses, or when three seconds pass without effect.
    if (!started()) {
        Engine::Debug::Log("Autoplay: the random button started nothing; the map state starts the challenge");
        MainState()->PlayRandomLevel();
    }
    // No frame passes between the direct start and this check, so PlayRandomLevel has to show its
    // effect at once.
    if (!started())
        Fail("the random challenge did not start");
}

Engine::Routine AutoPlaySession::RandomWon()
{
    // Availability is asked only once the map is free, as the left side of the condition has to
    // hold first.
    AUTO_WAIT(OnMapClosingPopups() && Facade().RandomChallengeAvailable(), 20, "a random challenge");
    // Counted before the start, so that the prize of this challenge is the only thing expected to
    // change the number.
    const int models = ModelCount();
    AUTO_RUN(StartRandomChallenge());
    AUTO_RUN(PlayToWin("the random challenge"));
    if (ModelCount() != models + 1)
        Fail("the won model is not in the inventory");
}

Engine::Routine AutoPlaySession::RandomLost()
{
    // The challenge drawn may reset on time instead of ending: that one is won and the next is drawn.
    for (int attempt = 1;; ++attempt) {
        AUTO_WAIT(OnMapClosingPopups() && Facade().RandomChallengeAvailable(), 20, "a random challenge");
        AUTO_RUN(StartRandomChallenge());
        AUTO_WAIT(Constructor() && Constructor()->IsPlaying(), 30, "the random challenge to start");
        // Without this rule the running clock would not lead to the lose popup, and the waits
        // below would be in vain.
        if (Constructor()->RulesManager()->GetRuleByType<Logic::Gameplay::GameRules::TimeLimitRule>())
            break;
        // The first four unsuitable challenges are won to get a new draw. The fifth is left
        // unplayed, so the step cannot go on drawing without end.
        if (attempt == 5) {
            // The outcome is set before the way back to the map. If the map then does not return,
            // BackToMap's Fail replaces it and the step counts as failed.
            NotAvailable("five random challenges in a row had no time limit that ends them");
            Constructor()->OnBackToMain();
            AUTO_RUN(BackToMap());
            co_return;
        }
        Engine::Debug::Log("Autoplay: this challenge starts again when its time runs out; won to draw another");
        AUTO_RUN(PlayToWin("the random challenge"));
    }
    const float limit = Constructor()->GameStateData()->TimeLimit;
    Engine::Debug::Log("Autoplay: waiting for the " + std::to_string(static_cast<int>(limit)) +
                       " s of the challenge to run out (time sped up)");
    Engine::Time::SetTimeScale(LoseTimeScale);
    // The clock runs out: the alert's background shows behind the model.
    AUTO_WAIT(TimeAlertShown() || OpenPopup(UI::LosePopup::POPUP_NAME), 40, "the time alert");
    if (TimeAlertShown()) {
        // At the raised scale one more frame could use up what is left of the clock, so it is
        // slowed down for the pause and the picture, then raised again.
        Engine::Time::SetTimeScale(1.0f);
        AUTO_PAUSE(0.5);
        Shot("time-alert");
        Engine::Time::SetTimeScale(LoseTimeScale);
    } else {
        Fail("the time ran out without the alert's background");
    }
    AUTO_WAIT(OpenPopup(UI::LosePopup::POPUP_NAME), 40, "the lose popup");
    // Extra time once when the popup offers it for gems, then the clock runs out again.
    if (Constructor()->GameStateData()->Extension) {
        AUTO_RUN(RunSubTask("Game.Tasks.Auto.AutoExtendChallengeSubTask", {}));
        AUTO_PAUSE(0.5);
        // Playing again means the extra time was granted, and the clock, still sped up, runs out a
        // second time. Otherwise the step goes on to close the first lose popup.
        if (Constructor() && Constructor()->IsPlaying()) {
            Engine::Debug::Log("Autoplay: extra time bought");
            AUTO_WAIT(OpenPopup(UI::LosePopup::POPUP_NAME), 40, "the lose popup after the extra time");
        }
    }
    // The popup and the way back run at normal speed. The reset comes before the click, as the
    // raised scale would carry over to the map.
    Engine::Time::SetTimeScale(1.0f);
    AUTO_PAUSE(0.3);
    // The No button turns down what the popup offers and accepts the loss.
    if (auto* popup = OpenPopup(UI::LosePopup::POPUP_NAME))
        popup->OnNoButtonClicked();
    AUTO_RUN(BackToMap());
}

Engine::Routine AutoPlaySession::WaitForPlay(std::string what)
{
    // Returns without waiting a frame when the challenge is already in play, as in RandomLost,
    // where an earlier wait has seen to that.
    for (Deadline until(30); !(Constructor() && Constructor()->IsPlaying());) {
        if (until.Passed()) {
            Fail("waited 30 s for " + what + " to start");
            co_return;
        }
        // The guide introduces a story model before its game starts: read, pictured once, closed.
        if (State() == Logic::GameState::GamePlay && OpenPopup("DialoguePopup")) {
            // The dialogue stays open for a second before it is closed, so the picture shows it
            // settled. It is then looked up again, as it may have closed by itself meanwhile.
            AUTO_PAUSE(1.0);
            Shot("story-intro");
            if (auto* popup = OpenPopup("DialoguePopup"))
                popup->OnOkButtonClicked();
        }
        co_yield nullptr;
    }
}

// The whole way of a challenge from its start to the free map. The caller has to set the challenge
// going first; this routine waits for it but starts none.
Engine::Routine AutoPlaySession::PlayToWin(std::string what, bool picture)
{
    // The subtask below acts on a model in play, so it must not run before this wait is over.
    AUTO_RUN(WaitForPlay(what));
    AUTO_PAUSE(0.3);
    // The first picture of a challenge in play, its palette slid in (1.5 s) and its stock still full.
    if (picture && std::find(shotsTaken.begin(), shotsTaken.end(), "gameplay") == shotsTaken.end()) {
        AUTO_PAUSE(1.5);
        Shot("gameplay");
    }
    // The model grows a voxel every 0.05 s of game time: the clock runs faster until the win popup.
    Engine::Time::SetTimeScale(WinTimeScale);
    AUTO_RUN(RunSubTask("Game.Tasks.Auto.AutoWinChallengeSubTask", {{"delay", 0.2f}}));
    // Story stages and random challenges end in different popups. Taking either lets one routine
    // serve both.
    AUTO_WAIT(OpenPopup(UI::WinStagePopup::POPUP_NAME) || OpenPopup(UI::WinRandomPopup::POPUP_NAME), 60,
              "the win popup of " + what);
    // Set back before the pause, so that the popup's animation and the ones after it run at their
    // normal speed.
    Engine::Time::SetTimeScale(1.0f);
    // Its opening animation over.
    AUTO_PAUSE(0.6);
    // The first win of the session takes this name, whichever popup it has; the random popup gets
    // a picture under a name of its own below.
    Shot("win-popup");
    // The random win popup with the won model's rarity look.
    if (OpenPopup(UI::WinRandomPopup::POPUP_NAME))
        Shot("win-random-popup");
    AUTO_RUN(RunSubTask("Game.Tasks.Auto.AutoClosePopupSubTask", {{"delay", 0.2f}}));
    AUTO_RUN(BackToMap());
}

// Used after a win, a loss and an abandoned challenge. It ends when the map is free and the
// post-challenge actions are over, and until then closes what comes up.
Engine::Routine AutoPlaySession::BackToMap()
{
    Deadline dialogueRead(2);
    for (Deadline until(40);;) {
        auto* main = MainState();
        // OnMap alone could already hold in a gap between two post-challenge actions, when no
        // popup happens to be open, so their end is asked for too.
        if (State() == Logic::GameState::Main && main && main->PostChallengeActionsFinished() && OnMap())
            break;
        // A hint dialogue still open as the challenge ends is read, then closed.
        if (State() != Logic::GameState::GamePlay || !OpenPopup("DialoguePopup"))
            dialogueRead = Deadline(2);
        else if (dialogueRead.Passed()) {
            Engine::Debug::Log("Autoplay: closing the DialoguePopup left open at the end of the challenge");
            OpenPopup("DialoguePopup")->OnOkButtonClicked();
            // A dialogue that follows the closed one gets its own two seconds.
            dialogueRead = Deadline(2);
        }
        // The check comes after the test for the free map, so a map that returns just as the time
        // ends still counts.
        if (until.Passed()) {
            Fail("the map did not come back within 40 s (" + WhatHidesTheMap() + ")");
            co_return;
        }
        // A random win's prize over the map, pictured once.
        if (State() == Logic::GameState::Main && !Engine::FindObjectsOfType<UI::RewardItemView>().empty() &&
            std::find(shotsTaken.begin(), shotsTaken.end(), "random-reward") == shotsTaken.end()) {
            AUTO_PAUSE(0.8);
            Shot("random-reward");
        }
        // The guide's word after a story stage, pictured once before it is read.
        if (State() == Logic::GameState::Main && OpenPopup("DialoguePopup") &&
            std::find(shotsTaken.begin(), shotsTaken.end(), "story-ended") == shotsTaken.end()) {
            AUTO_PAUSE(1.0);
            Shot("story-ended");
        }
        // What the post-challenge actions open (rewards, dialogues) is closed as the player would.
        if (State() == Logic::GameState::Main)
            if (auto* popup = AnyOpenPopup()) {
                Engine::Debug::Log("Autoplay: closing " + popup->TypeName());
                popup->OnOkButtonClicked();
            }
        co_yield nullptr;
    }
}

// Both parameters are taken by value because the routine goes on over many frames, long after the
// caller's temporaries are gone; references would be left dangling.
Engine::Routine AutoPlaySession::RunSubTask(std::string className,
                                            std::vector<std::pair<std::string, float>> parameters)
{
    Engine::Reflect::ValueMap record;
    for (auto& [name, value] : parameters)
        record.Set(name, Engine::Reflect::Value(value));
    const auto type = Corvane::Tasks::SubTaskTypes::FindType(className);
    // An unknown name fails the step with the name in the message, and nothing is created.
    if (!type) {
        Fail("no subtask " + className);
        co_return;
    }
    auto subtask = Corvane::Tasks::SubTaskTypes::Create(type, Corvane::Tasks::Parameter::SubTaskParametersFrom(record));
    // The update routine works on the subtask, so the subtask is declared first and thereby
    // destroyed last.
    Engine::Routine update = subtask->Update();
    // The subtask advances once per frame. This loop has no time limit of its own; a subtask that
    // does not end is stopped by the driver's limit for the whole step.
    while (update.MoveNext())
        co_yield nullptr;
}

Engine::Routine AutoPlaySession::Capsule()
{
    auto capsules = Facade().GetPlayer().Capsules();
    int slotId = -1;
    // The test for a negative slot keeps the first inactive one found; later ones do not replace
    // it.
    for (const auto& [id, slot] : capsules->Capsules())
        if (slot->Status() == CapsuleSlotStatus::INACTIVE && slotId < 0)
            slotId = id;
    if (slotId < 0) {
        NotAvailable("no capsule was won");
        co_return;
    }
    auto slot = capsules->Capsules().at(slotId);
    // A slot without a capsule id is named by its number. The name is kept now for the log lines
    // that follow after the slot has been emptied.
    const std::string capsuleId = slot->Id().value_or(std::to_string(slotId));
    if (auto* screen = MainScreen())
        Press(screen->map->chestsButton);
    // The flow is called directly, so the step goes on even if the button above was missing or
    // refused.
    PlayerData::CapsuleTapFlows::TryActivate(*capsules, slotId);
    AUTO_WAIT(slot->Status() == CapsuleSlotStatus::ACTIVE, 10, "capsule " + capsuleId + " to be active");
    Engine::Debug::Log("Autoplay: capsule " + capsuleId + " activated");
    // Read after the activation and before the acceleration, so the difference at the end is the
    // price of the acceleration.
    const int gems = Facade().GetHardCoins();
    PlayerData::CapsuleTapFlows::TryAccelerate(*capsules, slotId);
    AUTO_WAIT(OpenPopup("ConfirmationPopup"), 10, "the confirmation to open the capsule for gems");
    OpenPopup("ConfirmationPopup")->OnOkButtonClicked();
    // Either status is accepted, because the capsule may already have been collected by the time
    // it is looked at. It is opened below only when it is still waiting in the slot.
    AUTO_WAIT(slot->Status() == CapsuleSlotStatus::COMPLETED || slot->Status() == CapsuleSlotStatus::EMPTY, 10,
              "capsule " + capsuleId + " to open");
    Engine::Debug::Log("Autoplay: capsule " + capsuleId + " accelerated");
    if (slot->Status() == CapsuleSlotStatus::COMPLETED)
        PlayerData::CapsuleTapFlows::TryOpen(*capsules, slotId);
    AUTO_WAIT(slot->Status() == CapsuleSlotStatus::EMPTY, 10, "capsule " + capsuleId + " to be collected");
    AUTO_PAUSE(0.3);
    // One popup is closed per frame, with a yield between, so the game can react and bring up the
    // next one.
    while (auto* popup = AnyOpenPopup()) {
        Engine::Debug::Log("Autoplay: closing " + popup->TypeName());
        popup->OnOkButtonClicked();
        co_yield nullptr;
    }
    // OnMap does not hold while the capsules panel is open, so the wait for the map at the end
    // needs this.
    if (auto* screen = MainScreen())
        screen->CloseSubScreens();
    // The balance may fall later than the capsule opens, so it is waited for. With 50 gems before
    // and 38 after, the line below logs a cost of 12.
    AUTO_WAIT(Facade().GetHardCoins() < gems, 10, "the gems of the acceleration to be paid");
    Engine::Debug::Log("Autoplay: capsule " + capsuleId + " collected; it cost " +
                       std::to_string(gems - Facade().GetHardCoins()) + " gems");
    AUTO_WAIT(OnMapClosingPopups(), 10, "the map after the capsule");
}

Engine::Routine AutoPlaySession::Shop()
{
    auto* screen = MainScreen();
    if (screen && Press(screen->map->shopButton)) {
        AUTO_PAUSE(0.8);
        // The picture is taken only if the press really led to the shop tab. The purchases below
        // do not depend on the tab.
        if (screen->CurrentTab() == UI::MainScreen::Tabs::SHOP)
            Shot("shop");
    }
    auto& shop = ::Game::Shop::ShopFacade::Instance();
    // The first pass buys a coin pack and the second a gem pack; the flag picks the products, the
    // balance and the words of the log.
    for (bool gems : {false, true}) {
        auto list = gems ? shop.GetGemsProducts() : shop.GetCoinsProducts();
        // The products arrive later than the call, so success and data are read only once the
        // request is done.
        AUTO_WAIT(list->IsDone(), 10, "the shop's products");
        if (!list->Success() || list->Data().empty()) {
            Fail(std::string("no ") + (gems ? "gem" : "coin") + " pack in the shop");
            co_return;
        }
        auto product = list->Data().front();
        // Read anew in each pass and just before the purchase, so what the first pass changed does
        // not enter the second comparison.
        const int before = gems ? Facade().GetHardCoins() : Facade().GetSoftCoins();
        auto bought = shop.Buy(product);
        // A plain wait would not do: the purchase may stop at a question, and it ends only after
        // that has been answered.
        for (Deadline until(20); !bought->IsDone();) {
            if (until.Passed()) {
                Fail("the purchase of " + product->Id + " did not end");
                co_return;
            }
            // The store's own questions are answered yes.
            if (auto* popup = OpenPopup("ConfirmationPopup"))
                popup->OnOkButtonClicked();
            co_yield nullptr;
        }
        if (!bought->Success() || !bought->Data()) {
            Fail("the purchase of " + product->Id + " failed: " + bought->ErrorCode());
            co_return;
        }
        const int after = gems ? Facade().GetHardCoins() : Facade().GetSoftCoins();
        Engine::Debug::Log("Autoplay: bought " + product->Id + ", " + (gems ? "gems " : "coins ") +
                           std::to_string(before) + " -> " + std::to_string(after));
        // A purchase reported as successful must also show in the balance; an unchanged one fails
        // the step.
        if (after <= before) {
            Fail("the purchase of " + product->Id + " gave nothing");
            co_return;
        }
        AUTO_PAUSE(0.3);
        while (auto* popup = AnyOpenPopup()) {
            Engine::Debug::Log("Autoplay: closing " + popup->TypeName());
            popup->OnOkButtonClicked();
            co_yield nullptr;
        }
    }
    // The shop is left through the screen looked up anew, before the step waits for the map.
    if (auto* main = MainScreen())
        main->GoToMainScreen();
    AUTO_WAIT(OnMapClosingPopups(), 10, "the map after the shop");
}

Engine::Routine AutoPlaySession::ServerError()
{
    if (!context.server) {
        NotAvailable("the game plays against another server");
        co_return;
    }
    Engine::Debug::Log("Autoplay: the server fails the next request with 500 (an error line follows)");
    // Armed right before the preference is sent, so that this command is the request expected to
    // fail. The preference itself only serves to cause a request.
    context.server->FailNext(1, 500);
    Api::Commands::CommandsManager::Instance()->SetPreference("autoplay", "1");
    AUTO_WAIT(OpenPopup("MessagePopup"), 15, "the reload popup");
    OpenPopup("MessagePopup")->OnOkButtonClicked();
    // The restart has to be seen first. Right after the click the old map could still count as
    // free, and the next wait would end before anything had restarted.
    AUTO_WAIT(State() == Logic::GameState::Loading, 10, "the restart");
    AUTO_WAIT(OnMapClosingPopups(), 40, "the map after the restart");
}

Engine::Routine AutoPlaySession::Language()
{
    auto* localization = Corvane::Localization::LocalizationManager::IsReady()
                             ? Corvane::Localization::LocalizationManager::Instance()
                             : nullptr;
    // Without a localization manager the list is empty, so the size check covers both cases. The
    // decltype is not evaluated, so the null pointer is not followed.
    const auto languages =
        localization ? localization->EnabledLanguages() : decltype(localization->EnabledLanguages()){};
    if (languages.size() < 2) {
        NotAvailable("the game has one language");
        co_return;
    }
    const auto from = localization->CurrentLanguage();
    // With languages A and B and A current, the second entry B is taken; with B current, the first
    // entry A.
    const auto to = languages.front() == from ? languages[1] : languages.front();
    // The manager's answer and its current language must both confirm the switch. The language is
    // not switched back here, so the next steps run in the new one.
    if (!localization->SetLanguage(to) || localization->CurrentLanguage() != to) {
        Fail("the language did not change");
        co_return;
    }
    Engine::Debug::Log("Autoplay: language " + localization->GetLanguageName(from) + " -> " +
                       localization->GetLanguageName(to));
    AUTO_PAUSE(0.3);
}

Engine::Routine AutoPlaySession::Compare()
{
    if (!context.server) {
        NotAvailable("the game plays against another server");
        co_return;
    }
    // Every command answered first: on the map, a moment after the last step.
    for (Deadline until(20); !OnMapClosingPopups() && !until.Passed();)
        co_yield nullptr;
    if (!OnMap())
        Engine::Debug::Log("Autoplay: comparing away from the map");
    AUTO_PAUSE(0.5);
    auto& player = Facade().GetPlayer();
    // The server is handed the time of the calendar clock in milliseconds, not of the steady clock
    // that times the steps.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The request goes straight to the embedded server object and is answered within this call, so
    // no frame passes between the server's state and the client's model it is compared with.
    auto response =
        context.server->Handle(Devserver::Request::FromTarget("GET", "/users/" + player.UserId() +
                                                                         "/state?access_token=" + player.UserToken()),
                               now);
    // Parsing is told not to throw. A broken body gives a discarded value, tested below together
    // with the status.
    nlohmann::json state = nlohmann::json::parse(response.body, nullptr, false);
    if (response.status != 200 || state.is_discarded()) {
        Fail("the server's state could not be read (" + std::to_string(response.status) + ")");
        co_return;
    }
    auto differences = CompareModelWithServer(state);
    // Each difference gets its own line in the log, while the step's reason carries only their
    // number.
    for (const auto& line : differences)
        Engine::Debug::LogError("Autoplay comparison: " + line);
    if (!differences.empty()) {
        Fail(std::to_string(differences.size()) + " differences");
        co_return;
    }
    Engine::Debug::Log("Autoplay comparison: the client's model equals the server's state (coins " +
                       std::to_string(Facade().GetSoftCoins()) + ", gems " + std::to_string(Facade().GetHardCoins()) +
                       ", level " + std::to_string(Facade().GetUserLevel()) + ", models " +
                       std::to_string(ModelCount()) + ", capsules " +
                       std::to_string(Facade().GetNotEmptyCapsules().size()) + ")");
}

namespace {
// The labels in sight that show a bare text id, or a localized text outside their frame, as lines.
std::string LabelFaults()
{
    std::string faults;
    for (auto* text : Engine::FindObjectsOfType<Engine::UI::Text>()) {
        if (!text->isActiveAndEnabled() || text->text().empty())
            continue;
        const std::string& t = text->text();
        // The prefix must stand at the very start and no space may follow anywhere: "TID_PLAY"
        // counts as a bare id, a sentence that begins with it does not.
        const bool bareId = t.rfind("TID_", 0) == 0 && t.find(' ') == std::string::npos;
        auto* rt = text->rectTransform();
        // A frame without width or height gives nothing to measure against, so the overflow check
        // is left out for it.
        const bool sized = rt && rt->rect().width > 0 && rt->rect().height > 0;
        const bool localized = text->gameObject().GetComponent<Corvane::Localization::LabelLocalization>();
        // A bare id is reported on any visible label, while overflow counts only for labels with
        // the localization component. Each label gives at most one line, and the text id goes
        // first.
        if (bareId || (sized && localized && text->Overflows()))
            faults += "\n  " + text->gameObject().name() + (bareId ? " (text id): " : " (outside its frame): ") + t;
    }
    return faults;
}
} // namespace

Engine::Routine AutoPlaySession::EveryLanguage()
{
    auto* localization = Corvane::Localization::LocalizationManager::IsReady()
                             ? Corvane::Localization::LocalizationManager::Instance()
                             : nullptr;
    if (!localization || localization->EnabledLanguages().size() < 2) {
        NotAvailable("the game has one language");
        co_return;
    }
    AUTO_WAIT(OnMapClosingPopups(), 20, "the map");
    const auto from = localization->CurrentLanguage();
    // The current language is checked as well. A fault does not end the loop, so the remaining
    // languages are still checked and pictured; the step's reason is that of the last fault.
    for (auto lang : localization->EnabledLanguages()) {
        const std::string code = Corvane::Localization::LanguageCode(lang);
        if (!localization->SetLanguage(lang)) {
            Fail("the language " + code + " could not be set");
            continue;
        }
        // The labels get a moment to take the new text and layout before they are measured and
        // pictured.
        AUTO_PAUSE(0.4);
        if (const std::string faults = LabelFaults(); !faults.empty())
            Fail("labels in " + code + ":" + faults);
        Shot("map-" + code);
    }
    // The language found at the start is set again, so the later steps do not run in the last one
    // of the list.
    localization->SetLanguage(from);
    AUTO_PAUSE(0.2);
}

Engine::Routine AutoPlaySession::HudAndLevelTooltip()
{
    AUTO_WAIT(OnMapClosingPopups(), 20, "the map");
    auto* screen = MainScreen();
    auto* info = screen ? screen->gameObject().GetComponentInChildren<UI::LevelInfo>(true) : nullptr;
    if (!info) {
        Fail("the heads-up display has no level badge");
        co_return;
    }
    Shot("hud");
    Engine::UI::PointerEventData e;
    // The handler is called directly with a default event, as if the pointer had moved over the
    // badge.
    info->OnPointerEnter(e);
    AUTO_PAUSE(0.3);
    // The step goes on after this failure, so the picture shows what was there instead and the
    // pointer is still taken away again.
    if (!info->showingInfo)
        Fail("the level tooltip did not show");
    Shot("level-tooltip");
    info->OnPointerExit(e);
    // The tooltip has to be gone before the next step, which starts from the map.
    AUTO_WAIT(!info->showingInfo, 5, "the level tooltip to hide");
}

} // namespace Game::Program
