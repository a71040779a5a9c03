#pragma once
// What the map's controllers ask of the screens and the Main state, exchangeable for tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game::PlayerData {
class Spot;
class Stage;
} // namespace Game::PlayerData

namespace Game::Map {

// The "MainScreen", as far as the map talks to it.
class IMapMainScreen
{
public:
    virtual ~IMapMainScreen() = default;
    virtual bool IsMapActive() const = 0;
    virtual bool IsCurrentModeEditing() const = 0;
    virtual void IsMapScrolling(bool scrolling) = 0;
};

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

// Plays "AudioClips/Fx/" + name at volume 1 as an interface sound; a missing clip is skipped.
void PlayMapSound(const std::string& name);

} // namespace Game::Map
