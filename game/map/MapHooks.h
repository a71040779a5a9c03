#pragma once
// What the map's controllers ask of the screens and the Main state, exchangeable for tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/contracts/MapContracts.h"

namespace Game::PlayerData {
class Spot;
class Stage;
} // namespace Game::PlayerData

namespace Game::Map {

struct MapHooks
{
    // The active main screen, or none.
    std::function<IMapMainScreen*()> mainScreen;
    // A message popup with a title and a message id.
    std::function<void(const std::string&, const std::string&)> showMessage;
    // A tap on a bought spot, handed to the Main state.
    std::function<void(const std::shared_ptr<PlayerData::Spot>&)> onFreeSpotTap;
    // Starts the stage's challenge.
    std::function<void(const std::shared_ptr<PlayerData::Stage>&)> playStoryLevel;
    // Opens the model preview of a completed stage.
    std::function<void(const std::string&, const std::string&, const std::vector<std::string>&)> previewModel;

    static MapHooks& Current();
    // Back to the screens and the Main state of the running game.
    static void Reset();
};

} // namespace Game::Map
