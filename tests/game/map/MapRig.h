#pragma once
// The "Map" scene for tests: island, stage and spot templates built in code, a main screen stand-in,
// island music clips, and a player state from the local game server.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/map/MapHooks.h"
#include "tests/server/ServerFixture.h"

namespace Engine {
class Transform;
}
namespace Game::Map {
class MapScroll;
class IslandController;
class StageController;
class SpotController;
} // namespace Game::Map

namespace MapTests {

class FakeMainScreen : public Game::Map::IMapMainScreen
{
public:
    bool IsMapActive() const override { return mapActive; }
    bool IsCurrentModeEditing() const override { return editing; }
    void IsMapScrolling(bool value) override { scrolling = value; }
    bool mapActive = true;
    bool editing = false;
    bool scrolling = false;
};

class MapFixture : public ServerTests::ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    struct Templates
    {
        std::set<int> missing; // islands without a template
        int mapHeight = 20;
        int stageMarkers = 4;
        int upperStageMarkers = -1; // for islands above the first; -1: as stageMarkers
        bool hintContainer = true;
        bool stageTemplate = true;
        bool effects = false; // the "Particles/Map/" effects
    };
    void RegisterTemplates(const Templates& options);
    void RegisterTemplates() { RegisterTemplates(Templates{}); }
    // Creates the "Map" objects and builds the map for an empty result.
    Game::Map::MapScroll* BuildMap();
    // Completes the stages (buying each first) through the server, in order.
    void CompleteStages(const std::vector<std::string>& stageIds);
    // One fixed step per frame.
    void Fixed(int steps = 1);
    Game::Map::StageController* StageOf(const std::string& stageId);
    Game::Map::SpotController* SpotOf(const std::string& spotId);

    FakeMainScreen screen;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> spotTaps;
    std::vector<std::string> plays;
    std::set<std::string> musicMissing;
    // The map templates a test registered in code; the packaged ones are then not loaded.
    std::set<std::string> codeTemplates;
    Game::Map::MapScroll* scroll = nullptr;
    Engine::Transform* cam = nullptr;
};

// Island templates: 4 stage markers and 6 spot markers, height 20.
constexpr int kMapHeight = 20;

} // namespace MapTests
