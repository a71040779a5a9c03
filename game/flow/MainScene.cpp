/*
 * Supplies code-built manager templates, scenes and screens under the names the flow asks for.
 * Register adds each one only where its path or name is still free, so content that can already be
 * loaded takes precedence. The builders it stores run later, when a template or scene is created.
 * The Main scene then passes the manager templates to a ManagersInstantiator in the order of
 * ManagerNames, which the managers' start-up depends on.
 */
#include "game/flow/MainScene.h"

#include <glm/glm.hpp>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/ManagersInstantiator.h"
#include "foundation/core/RoutineRunner.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/LoadMainScene.h"
#include "player/blueprints/BlueprintsManager.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/localization/LocalizationConfig.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"
#include "presentation/ui/UIScreen.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/RequestsManager.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/triggers/TaskTriggersManager.h"

namespace Game::Logic {

namespace {

using Engine::SceneObject;
using Engine::UI::RectTransform;

// The manager template list, in the order the managers come to life; GameLogic last, so that the
// others are awake when it enters Loading.
const char* const ManagerNames[] = {"RoutineRunner",       "UIManager",   "SoundManager",        "MusicManager",
                                    "LocalizationManager", "TaskManager", "TaskTriggersManager", "CommandsManager",
                                    "BlueprintsManager",   "GameLogic"};

// Fills a template root according to its name. An unknown name leaves the root without components
// and reports nothing, so a new entry in ManagerNames also needs a branch here.
void BuildManager(const std::string& name, SceneObject& root)
{
    if (name == "RoutineRunner") {
        root.AddComponent<Utils::RoutineRunner>();
    } else if (name == "UIManager") {
        RectTransform::Ensure(root);
        root.AddComponent<Engine::UI::Canvas>();
        // The interface is laid out for a portrait canvas 1080 units wide and 1920 high.
        root.AddComponent<Engine::UI::CanvasScaler>()->referenceResolution = glm::vec2(1080.0f, 1920.0f);
        SceneObject::Create("EventSystem", &root)->AddComponent<Engine::UI::EventSystem>();
        SceneObject::Create("UIManagerFactory", &root)->AddComponent<Corvane::UI::UIManagerFactory>();
        // The manager sits on a child of the canvas root, beside the event system, the factory and
        // the popups container.
        SceneObject* managerObject = RectTransform::CreateObject("UIManager", &root);
        auto* manager = managerObject->AddComponent<Corvane::UI::UIManager>();
        // The static_cast relies on RectTransform::CreateObject, which gives the new object a
        // RectTransform as its transform. An object made with SceneObject::Create must not be cast
        // this way.
        manager->popupsContainer =
            static_cast<RectTransform*>(&RectTransform::CreateObject("Popups", &root)->transform());
    } else if (name == "SoundManager") {
        root.AddComponent<Corvane::Sound::SoundManager>();
    } else if (name == "MusicManager") {
        root.AddComponent<Game::Sound::MusicManager>();
    } else if (name == "LocalizationManager") {
        // The configuration is added and filled before the two managers on the same object, so it
        // is complete by the time they can look for it.
        Localization::GameLocalizationManager::SetupConfig(
            *root.AddComponent<Corvane::Localization::LocalizationConfig>());
        root.AddComponent<Corvane::Localization::LocalizationManager>();
        root.AddComponent<Localization::GameLocalizationManager>();
    } else if (name == "TaskManager") {
        root.AddComponent<Corvane::Tasks::TaskManager>();
    } else if (name == "TaskTriggersManager") {
        root.AddComponent<Corvane::TaskTriggers::TaskTriggersManager>();
    } else if (name == "CommandsManager") {
        // RequestsManager has no entry of its own in ManagerNames; it comes to life with the
        // CommandsManager template.
        root.AddComponent<Api::Commands::RequestsManager>();
        root.AddComponent<Api::Commands::CommandsManager>();
    } else if (name == "BlueprintsManager") {
        root.AddComponent<Blueprints::BlueprintsManager>();
    } else if (name == "GameLogic") {
        root.AddComponent<GameLogic>();
    }
}

// A screen the flow shows before the screens of the game are there: an empty screen of that name.
void RegisterStandInScreen(const std::string& name)
{
    const std::string path = "UI/Screens/" + name;
    // A screen that loads, from data or from an earlier call, is left alone. "MainScreen", for
    // example, is looked for at "UI/Screens/MainScreen".
    if (Engine::Resources::LoadTemplate(path))
        return;
    Engine::Resources::RegisterTemplate(path, [](SceneObject& root) {
        RectTransform::Ensure(root);
        root.AddComponent<Corvane::UI::UIScreen>();
    });
}

void RegisterEmptyScene(const char* name)
{
    // The scene is given no content; it only needs to exist under its name so that it can be
    // loaded.
    if (!Engine::SceneManager::IsSceneRegistered(name))
        Engine::SceneManager::RegisterScene(name, [](Engine::Scene&) {});
}

} // namespace

// Can be repeated, since each registration is preceded by a test for the same path or name.
void MainScene::Register()
{
    for (const char* name : ManagerNames) {
        const std::string path = std::string(MANAGERS_FOLDER) + name;
        // The builder keeps its own std::string copy of the name because it runs long after this
        // loop. For "TaskManager" the path is "Templates/Managers/TaskManager".
        if (!Engine::Resources::LoadTemplate(path))
            Engine::Resources::RegisterTemplate(
                path, [name = std::string(name)](SceneObject& root) { BuildManager(name, root); });
    }
    // The first scene holds a single object, whose LoadMainScene component takes over from there.
    if (!Engine::SceneManager::IsSceneRegistered(FIRST_SCENE))
        Engine::SceneManager::RegisterScene(
            FIRST_SCENE, [](Engine::Scene&) { SceneObject::Create("LoadMainScene")->AddComponent<LoadMainScene>(); });
    if (!Engine::SceneManager::IsSceneRegistered(MAIN_SCENE))
        Engine::SceneManager::RegisterScene(MAIN_SCENE, [](Engine::Scene&) {
            // This runs when the scene is built, not now. By then the loop above has covered the
            // same names, so the templates can be loaded.
            auto* instantiator = SceneObject::Create("Managers")->AddComponent<Corvane::Utils::ManagersInstantiator>();
            // The order of this list is the order of start-up, so it must follow ManagerNames
            // without sorting.
            for (const char* name : ManagerNames)
                instantiator->templatesToInstantiate.push_back(
                    Engine::Resources::LoadTemplate(std::string(MANAGERS_FOLDER) + name));
        });
    RegisterEmptyScene("Map");
    RegisterEmptyScene("Gameplay");
    for (const char* screen : {"GameSplashScreen", "MainScreen", "LoaderScreen"})
        RegisterStandInScreen(screen);
    // The builder adds nothing, so the level starts as a bare object.
    if (!Engine::Resources::LoadTemplate("Templates/Screens/Gameplay/EmptyLevel"))
        Engine::Resources::RegisterTemplate("Templates/Screens/Gameplay/EmptyLevel", [](SceneObject&) {});
}

} // namespace Game::Logic
