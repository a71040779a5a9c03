/*
 * Registers the engine, world, XML and task types in the shared reflection registry before the
 * tests run, so that they are there before a test needs them.
 */
#include <gtest/gtest.h>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"
#include "foundation/xml/XmlAttribute.h"
#include "game/tasks/LibraryTypes.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    auto& registry = Engine::Reflect::Registry::Instance();
    Engine::RegisterTypes(registry);
    Engine::RegisterWorldTypes(registry);
    Corvane::Xml::RegisterTypes(registry);
    Game::Tasks::RegisterTypes(registry);
    return RUN_ALL_TESTS();
}
