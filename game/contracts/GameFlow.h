#pragma once
// What the map, the views, the screens and the constructor ask of the game's state machine: the current
// Loading, Main or GamePlay state, as far as they use it. The flow installs the look-up; without it (or
// without a state machine) there is no current state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Behaviour;
}
namespace Game::PlayerData {
class Stage;
}
namespace Game::Map {
class IMapScroll;
}

namespace Game::Logic {

class ILoadingState
{
public:
    virtual ~ILoadingState() = default;
    // Called by the maker's splash when its animation has ended.
    virtual void OnCorvSplashEnded() = 0;
    // Whether a graph is being run, and its weighted progress (0 without one).
    virtual bool HasLoader() const = 0;
    virtual float LoaderProgress() const = 0;
};

class IMainState
{
public:
    virtual ~IMainState() = default;
    virtual void PlayRandomLevel() = 0;
    virtual void PlayCustomLevel(const std::string& modelId) = 0;
    virtual void PlayStoryLevel(std::shared_ptr<PlayerData::Stage> stage) = 0;
    virtual void ReplayStoryLevel(const std::string& blueprintId) = 0;
    virtual void OnEditionCanceled() = 0;
    virtual void PreviewModel(const std::string& blueprintId, const std::string& popupName,
                              std::optional<std::vector<std::string>> blueprintIdList = std::nullopt) = 0;
    // The map scroll of the "Map" scene, set when it wakes; none once it is gone.
    virtual Map::IMapScroll* MapScroll() const = 0;
    virtual void MapScroll(Engine::Behaviour* mapScroll) = 0;
};

class IGamePlayState
{
public:
    virtual ~IGamePlayState() = default;
    // The gameplay camera registers itself with its aspect ratio as text (CameraAspectText).
    virtual void Camera(Engine::Behaviour* camera, const std::string& aspect) = 0;
    virtual Engine::Behaviour* Camera() const = 0;
};

struct GameFlowLookup
{
    std::function<ILoadingState*()> loading;
    std::function<IMainState*()> main;
    std::function<IGamePlayState*()> gamePlay;
};

class GameFlow
{
public:
    // The current state when it is of that kind, else none.
    static ILoadingState* Loading();
    static IMainState* Main();
    static IGamePlayState* GamePlay();
    static void Install(GameFlowLookup lookup);
};

} // namespace Game::Logic
