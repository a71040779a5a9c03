/*
 * Hands the touch to InputManager, which does the scaling; no state is kept.
 */
#include "game/views/MathHelper.h"

#include "foundation/scene/InputManager.h"

glm::vec2 MathHelper::NormalizePosition(const Engine::Touch& touch)
{
    return Game::Inputs::InputManager::NormalizePosition(touch);
}
