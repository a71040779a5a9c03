/*
 * Plugs the construction game into the layers around it by filling their static slots with
 * callbacks and objects. Install registers the component types, then hands over the win popup
 * openers, the finish event, the gameplay facade's host, the factory for the GamePlay state's
 * parts and the camera lookup. The stored code looks up the UI manager, the state and the camera
 * when it is called, not when it is installed. The screen callbacks are the exception: they hold
 * one constructor and test a reference to it before use.
 */
#include "game/flow/ConstructorWiring.h"

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/reflect/Registry.h"
#include "game/constructor/ConstructorTypes.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GamePlayScreenParameters.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/WinPopupUIParameters.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/contracts/IGameCameraController.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/views/GameCameraController.h"
#include "player/challenges/ChallengeServices.h"
#include "player/facades/GameplayFacade.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/ClientServices.h"

namespace Game::Logic::Gameplay::Constructor {

namespace {

// The returned opener captures the pointer, not the text, so popupName must outlive the slot it is
// stored in.
GameData::ChallengeServices::ShowPopup Opener(const char* popupName)
{
    return [popupName](const std::shared_ptr<GameData::WinPopupParameters>& win) {
        auto* ui = Corvane::UI::UIManager::Instance();
        // Without a UI manager or win data nothing opens, and onClosed is not called either.
        if (!ui || !win)
            return;
        auto parameters = std::make_shared<Game::UI::WinPopupUIParameters>(win);
        // The closing callback runs once, whatever the result.
        ui->ShowPopup(
            popupName, parameters,
            [win](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult) {
                // The callback is moved into a local before it is called, and an empty one is
                // skipped.
                if (auto onClosed = std::move(win->onClosed))
                    onClosed();
            },
            Corvane::UI::UIPopupShowMode::KeepPrevious);
    };
}

// The running construction game through the GamePlay state, with this module's screen and popups.
class ConstructorHost : public Facades::IGameplayHost
{
public:
    Logic::GameStateGamePlay* GameStateGamePlay() override { return GameLogic::GetGameStateGamePlay(); }
    BaseVoxelConstructor* Constructor(Logic::GameStateGamePlay& state) override
    {
        // Null means either that the state has no constructor yet or that the constructor offers
        // no base voxel view.
        auto* constructor = state.Constructor();
        return constructor ? constructor->AsBaseVoxelConstructor() : nullptr;
    }
    GameplayData* GameStateData(BaseVoxelConstructor& c) override
    {
        // The data is reached through the concrete class, so a constructor of another class gives
        // null.
        auto* game = dynamic_cast<GameVoxelConstructor*>(&c);
        return game ? game->GameStateData() : nullptr;
    }
    Menu::VoxelColorsMenu* Menu(Logic::GameStateGamePlay& state) override
    {
        auto* menu = state.Menu();
        return menu ? menu->AsVoxelColorsMenu() : nullptr;
    }
    UI::GameplayScreen* ActiveGameplayScreen() override
    {
        auto* ui = Corvane::UI::UIManager::Instance();
        // A missing screen and a screen of another class both come back as null, since
        // dynamic_cast passes null through.
        return ui ? dynamic_cast<UI::GameplayScreen*>(ui->GetActiveScreen(UI::GameplayScreen::SCREEN_NAME)) : nullptr;
    }
    // Left empty because Install gives the win popups to ChallengeServices as openers instead.
    void ShowWinPopup(std::string_view, std::shared_ptr<UI::WinPopupParameters>) override {}
    UI::LosePopup* ShowLosePopup(std::shared_ptr<UI::LosePopupParameters> parameters) override
    {
        auto* ui = Corvane::UI::UIManager::Instance();
        if (!ui)
            return nullptr;
        // Callers must accept null here, with no UI manager as well as with a popup of another
        // class.
        return dynamic_cast<UI::LosePopup*>(
            ui->ShowPopup(UI::LosePopup::POPUP_NAME, parameters, Corvane::UI::UIPopupShowMode::KeepPrevious));
    }
    void SetScreenAlertVisible(UI::GameplayScreen& screen, bool visible) override { screen.SetAlertVisible(visible); }
    void SetCameraAlertVisible(Logic::GameStateGamePlay& state, bool visible) override
    {
        if (auto* camera = dynamic_cast<Logic::Gameplay::GameCameraController*>(state.Camera()))
            camera->SetAlertVisible(visible);
    }
};

} // namespace

void ConstructorWiring::Install()
{
    // Its templates are data files that name these types.
    RegisterTypes(Engine::Reflect::Registry::Instance());
    auto& services = GameData::ChallengeServices::Current();
    services.ShowWinStagePopup = Opener(UI::WinStagePopup::POPUP_NAME);
    services.ShowWinRandomPopup = Opener(UI::WinRandomPopup::POPUP_NAME);
    // "Gameplay - Finish Building", with what the player did with the gameplay camera.
    services.SendFinishEvent = [](const Logic::Gameplay::GameplayData& data,
                                  const GameData::ChallengeDefinition& challenge, bool won) {
        Metrics::CameraUsage usage;
        // Without a camera the usage keeps its default values and the event is still sent.
        if (auto* camera = Engine::FindObjectOfType<Logic::Gameplay::GameCameraController>(true)) {
            usage.zoomed = camera->UserUsedCameraZoom;
            usage.panned = camera->UserUsedCameraPan;
        }
        Api::Commands::ClientServices::SendEvent(
            Metrics::MetricEvents::EVENT_GP_FINISH_BUILD,
            Metrics::MetricsDataGenerator::DataForFinishLevel(data, challenge, won, usage));
    };
    // ServiceWiring sets a more limited host before it calls this Install, and this one takes its
    // place.
    Facades::GameplayFacade::SetHost(std::make_shared<ConstructorHost>());
    GameplayFactory factory;
    factory.AddConstructor = [](Engine::SceneObject& level) -> IGameVoxelConstructor* {
        return level.AddComponent<GameVoxelConstructor>();
    };
    factory.ScreenParameters = [](IGameVoxelConstructor& c) -> std::shared_ptr<Corvane::UI::UIBaseParameters> {
        IGameVoxelConstructor* constructor = &c;
        // If the constructor is not a component the cast gives null, and the callbacks below then
        // do nothing.
        Engine::Ref<Engine::Component> alive(dynamic_cast<Engine::Component*>(constructor));
        // Turns a member function into a callback without arguments. For example,
        // call(&IGameVoxelConstructor::StopGame) gives a function that runs
        // constructor->StopGame() while the reference tests true. The raw pointer must not be used
        // without that test.
        auto call = [alive, constructor](void (IGameVoxelConstructor::*action)()) {
            return [alive, constructor, action] {
                if (alive)
                    (constructor->*action)();
            };
        };
        return std::make_shared<UI::GamePlayScreenParameters>(
            c.RulesManager(), call(&IGameVoxelConstructor::OnBackToMain), call(&IGameVoxelConstructor::OnBombPressed),
            call(&IGameVoxelConstructor::StopGame), call(&IGameVoxelConstructor::ResumeGame));
    };
    GameplayParts::Set(std::move(factory));
    // Gives null outside the GamePlay state and for a camera that does not implement the
    // interface, so users of the lookup have to test the result.
    GameVoxelConstructor::CameraLookup() = []() -> Logic::IGameCameraController* {
        auto* state = GameLogic::GetGameStateGamePlay();
        return state ? dynamic_cast<Logic::IGameCameraController*>(state->Camera()) : nullptr;
    };
}

} // namespace Game::Logic::Gameplay::Constructor
