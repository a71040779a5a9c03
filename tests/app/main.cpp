/*
 * Registers the game's types, then runs the linked tests.
 */
#include <gtest/gtest.h>

#include "app/GameProgram.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Game::Program::GameProgram::RegisterTypes();
    return RUN_ALL_TESTS();
}
