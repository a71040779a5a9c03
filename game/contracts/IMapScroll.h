#pragma once
// What the Main state asks of the island map's scroll, which registers itself when the "Map" scene wakes.
#include <memory>

namespace Game::GameData {
class ChallengeResult;
}

namespace Game::Map {

class IMapScroll
{
public:
    virtual ~IMapScroll() = default;
    // Builds the map for the result of the challenge just played (an empty result when none).
    virtual void InitMapScroll(std::shared_ptr<GameData::ChallengeResult> result) = 0;
    virtual void AnimateActivatedStages() = 0;
    // Remembers the camera height for the return to the map.
    virtual void SaveCameraPosition() = 0;
    // For task scripts: automatic scrolls and the stage animations.
    virtual void ScrollToStage(int /*islandNumber*/, int /*stageNumber*/, float /*duration*/) {}
    virtual void ScrollToIsland(int /*islandNumber*/, float /*duration*/) {}
    virtual void AnimateCompletedStages() {}
    // The spots' selection look while a model is being placed.
    virtual void SwitchAllIslandSpotsState(bool /*state*/) {}
};

} // namespace Game::Map
