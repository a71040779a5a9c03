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
};

} // namespace Game::Map
