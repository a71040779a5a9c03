#pragma once
// The game's top states; the names are matched as text by the game-state lock condition.
#include <string_view>

namespace Game::Logic {

enum class GameState
{
    Loading = 0,
    Main = 1,
    GamePlay = 2,
};

constexpr std::string_view EnumName(GameState state)
{
    switch (state) {
    case GameState::Loading:
        return "Loading";
    case GameState::Main:
        return "Main";
    case GameState::GamePlay:
        return "GamePlay";
    }
    return "Loading";
}

} // namespace Game::Logic
