/*
 * Registers the engine's types once, before any test runs and creates components.
 */
#include <gtest/gtest.h>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Engine::RegisterTypes(Engine::Reflect::Registry::Instance());
    return RUN_ALL_TESTS();
}
