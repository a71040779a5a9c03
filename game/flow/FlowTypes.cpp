/*
 * Tells the reflection registry the name and base class of the managers and flow components, and
 * the data fields of two of them. RegisterTypes starts with the view types, returns early if
 * GameLogic is already known, and otherwise adds what is still missing and ends with the map
 * types. Its own registrations each follow a Find, so a type that another module registered first
 * keeps that registration.
 */
#include "game/flow/FlowTypes.h"

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "foundation/core/ManagersInstantiator.h"
#include "foundation/core/RoutineRunner.h"
#include "foundation/scene/InputManager.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/LoadMainScene.h"
#include "game/map/MapTypes.h"
#include "game/views/ViewTypes.h"
#include "player/blueprints/BlueprintsManager.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/localization/LocalizationConfig.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundManager.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/RequestsManager.h"
#include "tasks/engine/runtime/TaskManager.h"

namespace Game::Logic {

namespace {

using Engine::Reflect::ClassBuilder;
using Engine::Reflect::Registry;

// A behaviour without members of its own, unless its module registered it already.
template <typename T> void Plain(Registry& r, const char* name)
{
    // The lookup goes by C++ type, not by name: a type registered earlier under another name
    // counts as present, and the name given here is then unused.
    if (!r.Find(typeid(T)))
        r.Register<T>(name, [](ClassBuilder<T>& b) { b.template Base<Engine::Behaviour>(); });
}

} // namespace

void RegisterTypes(Registry& r)
{
    // Runs before the early return and so on each call, which means the view registration has to
    // accept repeats.
    Views::RegisterTypes(r);
    // GameLogic is the last type registered through Plain, so finding it means the list below has
    // been worked through. Registering it somewhere else first would make this return before the
    // remaining managers and the map types are added.
    if (r.Find(typeid(GameLogic)))
        return;
    if (!r.Find(typeid(Corvane::Utils::ManagersInstantiator)))
        r.Register<Corvane::Utils::ManagersInstantiator>(
            "Corvane.Utils.ManagersInstantiator", [](ClassBuilder<Corvane::Utils::ManagersInstantiator>& b) {
                b.Base<Engine::Behaviour>();
                // The strings are the names under which the fields are known to data. A member can
                // be renamed freely, but its string has to stay in step with the data that uses
                // it.
                b.Field("DontDestroy", &Corvane::Utils::ManagersInstantiator::DontDestroy);
                b.Field("templatesToInstantiate", &Corvane::Utils::ManagersInstantiator::templatesToInstantiate);
                b.Field("templatesToNotNest", &Corvane::Utils::ManagersInstantiator::templatesToNotNest);
            });
    if (!r.Find(typeid(Corvane::Localization::LocalizationConfig)))
        r.Register<Corvane::Localization::LocalizationConfig>(
            "Corvane.Localization.LocalizationConfig", [](ClassBuilder<Corvane::Localization::LocalizationConfig>& b) {
                b.Base<Engine::Behaviour>();
                b.Field("FilesPath", &Corvane::Localization::LocalizationConfig::FilesPath);
                b.Field("TextTemplatesPath", &Corvane::Localization::LocalizationConfig::TextTemplatesPath);
                b.Field("FallbackLanguage", &Corvane::Localization::LocalizationConfig::FallbackLanguage);
                b.Field("languagesMask", &Corvane::Localization::LocalizationConfig::languagesMask);
            });
    // Plain exposes no fields. A manager that needs a member set from data needs a full Register
    // block like the two above.
    Plain<Utils::RoutineRunner>(r, "Game.Utils.RoutineRunner");
    Plain<Inputs::InputManager>(r, "Game.Inputs.InputManager");
    Plain<Corvane::Sound::SoundManager>(r, "Corvane.Sound.SoundManager");
    Plain<Game::Sound::MusicManager>(r, "Game.Sound.MusicManager");
    Plain<Corvane::Localization::LocalizationManager>(r, "Corvane.Localization.LocalizationManager");
    Plain<Localization::GameLocalizationManager>(r, "Game.Localization.GameLocalizationManager");
    Plain<Corvane::Tasks::TaskManager>(r, "Corvane.Tasks.TaskManager");
    Plain<Api::Commands::RequestsManager>(r, "Game.Api.Commands.RequestsManager");
    Plain<Api::Commands::CommandsManager>(r, "Game.Api.Commands.CommandsManager");
    Plain<Blueprints::BlueprintsManager>(r, "Game.Blueprints.BlueprintsManager");
    Plain<LoadMainScene>(r, "Game.Logic.LoadMainScene");
    Plain<GameLogic>(r, "Game.Logic.GameLogic");
    // The "Map" scene and the map templates.
    Map::RegisterTypes(r);
}

} // namespace Game::Logic
