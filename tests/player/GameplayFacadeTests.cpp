// The gameplay facade inside and outside a construction game.
#include <algorithm>

#include "engine/render/Material.h"
#include "foundation/scene/TextureChanger.h"
#include "player/facades/GameplayFacade.h"
#include "tests/support/HeadlessTest.h"

namespace PlayerTests {
namespace {

using namespace Game::Facades;
using Game::Logic::Gameplay::GameplayData;
using Game::Logic::Gameplay::GameplayState;

// Stands for the game flow's objects; the facade only hands their addresses on.
struct Tokens
{
    // Four separate members have four different addresses, so a mixed-up pointer would not pass
    // for another one.
    int state = 0, constructor = 0, menu = 0, screen = 0;
};

class RecordingHost : public IGameplayHost
{
public:
    // The result points to an int and not to a T, so it may be compared or handed on but never
    // read through. Each such pointer must stay inside the facade and this host.
    template <typename T> static T* As(int& token) { return reinterpret_cast<T*>(&token); }
    Game::Logic::GameStateGamePlay* GameStateGamePlay() override
    {
        // Null stands for being outside a construction game. The flags can change during a test,
        // and the next call sees the new value.
        return inGame ? As<Game::Logic::GameStateGamePlay>(tokens.state) : nullptr;
    }
    Game::Logic::Gameplay::Constructor::BaseVoxelConstructor* Constructor(Game::Logic::GameStateGamePlay&) override
    {
        return hasConstructor ? As<Game::Logic::Gameplay::Constructor::BaseVoxelConstructor>(tokens.constructor)
                              : nullptr;
    }
    // This is a real record, unlike the tokens, because the facade reads the state from it.
    GameplayData* GameStateData(Game::Logic::Gameplay::Constructor::BaseVoxelConstructor&) override { return &data; }
    Game::Logic::Gameplay::Menu::VoxelColorsMenu* Menu(Game::Logic::GameStateGamePlay&) override
    {
        return As<Game::Logic::Gameplay::Menu::VoxelColorsMenu>(tokens.menu);
    }
    Game::UI::GameplayScreen* ActiveGameplayScreen() override
    {
        return hasScreen ? As<Game::UI::GameplayScreen>(tokens.screen) : nullptr;
    }
    void ShowWinPopup(std::string_view name, std::shared_ptr<Game::UI::WinPopupParameters>) override
    {
        // Calls of different kinds go to one list, so a test can check their order as well as
        // their number.
        calls.push_back(std::string(name));
    }
    Game::UI::LosePopup* ShowLosePopup(std::shared_ptr<Game::UI::LosePopupParameters>) override
    {
        calls.push_back("LosePopup");
        return nullptr;
    }
    void SetScreenAlertVisible(Game::UI::GameplayScreen&, bool visible) override
    {
        calls.push_back(std::string("screen alert ") + (visible ? "on" : "off"));
    }
    void SetCameraAlertVisible(Game::Logic::GameStateGamePlay&, bool visible) override
    {
        calls.push_back(std::string("camera alert ") + (visible ? "on" : "off"));
    }

    // With all flags false a new host is outside a game; tests switch on what they need.
    bool inGame = false, hasConstructor = false, hasScreen = false;
    Tokens tokens;
    GameplayData data;
    std::vector<std::string> calls;
};

class GameplayFacadeTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        host = std::make_shared<RecordingHost>();
        // The host is set on the class and not on one facade, so it serves a facade made in a test
        // as well as the shared instance.
        GameplayFacade::SetHost(host);
    }
    void TearDown() override
    {
        // The setting outlives the test object, so it is cleared here to keep this host away from
        // later tests.
        GameplayFacade::SetHost(nullptr);
        HeadlessTest::TearDown();
    }
    std::shared_ptr<RecordingHost> host;
};

TEST_F(GameplayFacadeTest, OutsideAConstructionGameEverythingIsNone)
{
    GameplayFacade facade;
    EXPECT_EQ(facade.GameStateGamePlay(), nullptr);
    EXPECT_EQ(facade.GetConstructor(), nullptr);
    EXPECT_EQ(facade.GetGameplayData(), nullptr);
    EXPECT_EQ(facade.GetColorsMenu(), nullptr);
    EXPECT_EQ(facade.GetGameplayState(), GameplayState::None);
    facade.SetTimeAlertVisible(true);
    // With no game and no screen, the alert request ends in the facade and does not reach the
    // host.
    EXPECT_TRUE(host->calls.empty());
    // Having no host at all must give the same answers as a host without a game.
    GameplayFacade::SetHost(nullptr);
    EXPECT_EQ(facade.GetGameplayState(), GameplayState::None);
    EXPECT_EQ(facade.ShowLosePopup(nullptr), nullptr);
}

TEST_F(GameplayFacadeTest, InsideAGameTheRecordAndPopupsAreReached)
{
    GameplayFacade& facade = GameplayFacade::Instance();
    host->inGame = true;
    EXPECT_NE(facade.GameStateGamePlay(), nullptr);
    // The record is reached through the constructor, so being in a game is not enough to get it.
    EXPECT_EQ(facade.GetGameplayData(), nullptr) << "no constructor yet";
    host->hasConstructor = true;
    host->data.State = GameplayState::Playing;
    // The addresses match, so the facade passes on the host's own record and not a copy.
    EXPECT_EQ(facade.GetGameplayData(), &host->data);
    EXPECT_EQ(facade.GetGameplayState(), GameplayState::Playing);
    EXPECT_NE(facade.GetColorsMenu(), nullptr);

    facade.ShowWinStagePopup(nullptr);
    facade.ShowWinRandomPopup(nullptr);
    // No screen is active yet, so this call switches on the camera alert alone. After the flag
    // below is set, the next call reaches the screen first and then the camera.
    facade.SetTimeAlertVisible(true);
    host->hasScreen = true;
    facade.SetTimeAlertVisible(false);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"WinStagePopup", "WinRandomPopup", "camera alert on",
                                                     "screen alert off", "camera alert off"}));
}

} // namespace
} // namespace PlayerTests

namespace PlayerTests {
namespace {

TEST_F(GameplayFacadeTest, MaterialFadesReachTheVoxelMaterialCache)
{
    // The two base materials are supplied as text, both with alpha 1, so a fade of either would
    // show.
    SetResourceText("Materials/Voxels/VoxelDefault", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
    SetResourceText("Materials/Voxels/VoxelBlink", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
    auto& cache = Game::Utils::TextureChanger::Instance();
    auto placed = cache.GetMaterialByColor("1a2b3c");
    // The prefix "blink" before the same colour gives a separate material, so the cache holds two
    // for 1a2b3c.
    auto blinking = cache.GetMaterialByColor("blink1a2b3c");
    GameplayFacade facade;
    auto materials = facade.GetVoxelsMaterials();
    EXPECT_NE(std::find(materials.begin(), materials.end(), placed), materials.end());
    // The list of voxel materials leaves the blinking ones out.
    EXPECT_EQ(std::find(materials.begin(), materials.end(), blinking), materials.end());
    // Alpha is given on a scale of 0 to 255 and stored as a fraction: 51 / 255 is 0.2. The
    // blinking material of the same colour keeps its 1.
    facade.ChangeAlphaToMaterial("1a2b3c", 51);
    EXPECT_FLOAT_EQ(placed->GetColor("_Color").a, 0.2f);
    EXPECT_FLOAT_EQ(blinking->GetColor("_Color").a, 1.0f);
}

} // namespace
} // namespace PlayerTests
