/*
 * Keeps the process's one gameplay factory and turns the camera aspect into text. Set replaces the
 * whole factory, so a function left empty in the new one is empty afterwards.
 */
#include "game/contracts/GameplayContracts.h"

#include <cstdio>

namespace Game::Logic {

namespace {
GameplayFactory& Factory()
{
    static GameplayFactory factory;
    return factory;
}
} // namespace

const GameplayFactory& GameplayParts::Get()
{
    return Factory();
}

void GameplayParts::Set(GameplayFactory factory)
{
    Factory() = std::move(factory);
}

std::string CameraAspectText(float aspect)
{
    char buffer[32];
    // Seven significant digits without trailing zeros: 4/3 gives "1.333333".
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(aspect));
    return buffer;
}

} // namespace Game::Logic
