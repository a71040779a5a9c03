/*
 * Starts the content tests: GoogleTest first takes its own flags from the command line, then each
 * module adds its types to the one shared registry, and only after that do the tests run, so
 * content they load can find its types.
 */
#include <gtest/gtest.h>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"
#include "foundation/xml/XmlAttribute.h"
#include "game/constructor/ConstructorTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/tasks/LibraryTypes.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"

// Every module's types, as the game program registers them: content may use any of them.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    auto& registry = Engine::Reflect::Registry::Instance();
    Engine::RegisterTypes(registry);
    Engine::RegisterWorldTypes(registry);
    Corvane::Xml::RegisterTypes(registry);
    Corvane::Tasks::RegisterTypes(registry);
    Corvane::TaskTriggers::RegisterTypes(registry);
    Game::UI::RegisterTypes(registry);
    Game::Tasks::RegisterTypes(registry);
    Game::Logic::RegisterTypes(registry);
    Game::Logic::Gameplay::Constructor::RegisterTypes(registry);
    // Nonzero when a test fails; returning it makes the process report the failure.
    return RUN_ALL_TESTS();
}
