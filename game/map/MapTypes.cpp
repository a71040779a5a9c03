/*
 * Describes the map's components to the type registry under fixed names, with their base types and
 * the fields that data may fill. RegisterTypes first installs the model placing contract, then
 * stops if the map's types are already known. Otherwise it adds the shared base types, and after
 * them the components that build on those.
 */
#include "game/map/MapTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/AnimationEventListener.h"
#include "foundation/scene/ClickeableSceneObject.h"
#include "foundation/scene/Draggable.h"
#include "foundation/scene/MapClickeableSceneObject.h"
#include "game/map/BGFader.h"
#include "game/map/IslandController.h"
#include "game/map/MapCameraFit.h"
#include "game/map/MapScroll.h"
#include "game/map/MapStateLooks.h"
#include "game/map/ModelPlacing.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"

namespace Game::Map {

using Engine::Reflect::ClassBuilder;
using Engine::Reflect::Registry;

namespace {
// Registers T with its base and no fields. The check by C++ type lets another module register the
// same type first, in which case that registration stands. The word template before Base is
// required because the builder's type depends on T.
template <typename T, typename B> void Plain(Registry& r, const char* name)
{
    if (!r.Find(typeid(T)))
        r.Register<T>(name, [](ClassBuilder<T>& b) { b.template Base<B>(); });
}
} // namespace

void RegisterTypes(Registry& r)
{
    // The inventory and the model previews place models through the contract.
    IModelPlacing::Install(&ModelPlacing::Instance());
    // MapScroll stands for the whole group: when it is present, everything below is skipped. The
    // contract above is installed before this test, so every call puts it in place again.
    if (r.Find(typeid(MapScroll)))
        return;
    // The bases the map's components share with other modules' components.
    Plain<Utils::Draggable, Engine::Behaviour>(r, "Game.Utils.Draggable");
    // Comes before MapClickeableSceneObject, which names it as its base; keep a base ahead of the
    // types built on it.
    Plain<Utils::ClickeableSceneObject, Engine::Behaviour>(r, "Game.Utils.ClickeableSceneObject");
    Plain<Utils::MapClickeableSceneObject, Utils::ClickeableSceneObject>(r, "Game.Utils.MapClickeableSceneObject");
    Plain<Utils::AnimationEventListener, Engine::Behaviour>(r, "Game.Utils.AnimationEventListener");

    // The quoted names are separate from the C++ identifiers. Renaming a member leaves data
    // readable, while changing a string cuts off data that uses the old spelling. Public members
    // that are left out, such as scrollTopLimit, are run-time state and not scene settings.
    r.Register<MapScroll>("Game.Map.MapScroll", [](ClassBuilder<MapScroll>& b) {
        b.Base<Utils::Draggable>();
        b.Field("cam", &MapScroll::cam);
        b.Field("paral1", &MapScroll::paral1);
        b.Field("paral2", &MapScroll::paral2);
        b.Field("paral3", &MapScroll::paral3);
        b.Field("paral1Speed", &MapScroll::paral1Speed);
        b.Field("paral2Speed", &MapScroll::paral2Speed);
        b.Field("paral3Speed", &MapScroll::paral3Speed);
    });
    r.Register<IslandController>("Game.Map.IslandController", [](ClassBuilder<IslandController>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("spotsHolder", &IslandController::spotsHolder);
        b.Field("MapHeight", &IslandController::MapHeight);
        b.Field("stagesPositions", &IslandController::stagesPositions);
        b.Field("spotsPositions", &IslandController::spotsPositions);
        b.Field("hintContainer", &IslandController::hintContainer);
    });
    // Added to the stage and spot copies when an island builds them; registered for writing back and tools.
    r.Register<StageController>("Game.Map.StageController",
                                [](ClassBuilder<StageController>& b) { b.Base<Utils::MapClickeableSceneObject>(); });
    r.Register<StageControllerAnimation>(
        "Game.Map.StageControllerAnimation",
        [](ClassBuilder<StageControllerAnimation>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<SpotController>("Game.Map.SpotController",
                               [](ClassBuilder<SpotController>& b) { b.Base<Utils::MapClickeableSceneObject>(); });
    // This type lists its fields in its own Bind function, so a new field for it is added in
    // MapStateLooks.cpp and not here.
    r.Register<MapStateLooks>("Game.Map.MapStateLooks", &MapStateLooks::Bind);
    r.Register<Colorfade>("Game.Map.Colorfade", [](ClassBuilder<Colorfade>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("bottomColor", &Colorfade::bottomColor);
        b.Field("topColor", &Colorfade::topColor);
    });
    r.Register<BGFader>("Game.Map.BGFader", [](ClassBuilder<BGFader>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("Cam", &BGFader::Cam);
        b.Field("Background", &BGFader::Background);
    });
    r.Register<MapClouds>("Game.Map.MapClouds", [](ClassBuilder<MapClouds>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("speed", &MapClouds::speed);
    });
    r.Register<MapCameraFit>("Game.Map.MapCameraFit", [](ClassBuilder<MapCameraFit>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("background", &MapCameraFit::background);
    });
}

} // namespace Game::Map
