/*
 * Checks how a model's footprint is divided into platforms and how the game moves between them.
 * NormalModelsUsher serves one platform under the id "default"; BigModelsUsher builds a grid,
 * gives each platform its limits and share of the voxels, and shows one at a time by moving voxel
 * containers between the holder and its "invisible" child. Initialize must run first, as the
 * layout and the current platform come from it. The last test takes a model beyond the grid's
 * range through a level start to its refusal.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/constructor/layout/BigModelsUsher.h"
#include "game/constructor/layout/NormalModelsUsher.h"
#include "game/contracts/GamePopups.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/challenges/ChallengeResult.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::Logic::Gameplay::Constructor::BigModelsUsher;
using Game::Logic::Gameplay::Constructor::IModelsUsher;
using Game::Logic::Gameplay::Constructor::Limit;
using Game::Logic::Gameplay::Constructor::NormalModelsUsher;

namespace {

class PlatformLayoutTest : public ConstructorTest
{
protected:
    // The level's platform holder with its parking place.
    Engine::Transform* Holder()
    {
        // The "invisible" child is where the containers of platforms not on show are kept. Its
        // zero scale shrinks whatever hangs under it to nothing.
        Engine::SceneObject* holder = Engine::SceneObject::Create("PlataforAnim");
        Engine::SceneObject::Create("invisible", holder)->transform().SetLocalScale(glm::vec3(0.0f));
        return &holder->transform();
    }
    // Gives the size of the turn without its axis, so a test can tell that a platform is turned
    // but not about which axis.
    static float TurnOf(Engine::SceneObject* platform)
    {
        return glm::degrees(glm::angle(platform->transform().localRotation()));
    }
};

// What is expected of one platform. Limits are in model coordinates, From included and To
// excluded: in the 12 by 5 case "00" ends at x 6 and "10" begins there, so x 6 belongs to "10".
// From can be negative, because the model is centred on a grid larger than itself.
struct GridPlatform
{
    std::string id;
    const char* templateName;
    bool turned;
    Limit limit;
};

// One footprint and its layout. An empty platforms list selects the one-platform usher, and only
// then are singleTemplate and singleTurned read; across and deep are checked either way.
struct LayoutCase
{
    int w, d;
    int across, deep;
    std::vector<GridPlatform> platforms; // none: the one-platform layout
    const char* singleTemplate = "";
    bool singleTurned = false;
};

} // namespace

TEST_F(PlatformLayoutTest, OnePlatformOrAGridWithTheirIdsTemplatesAndLimits)
{
    // The 12 by 5 row worked through: in x, (20 + 1 - 12) / 2 is 4 in whole numbers, so the grid
    // starts at -4 and two platforms of ten end at 16. In z, (10 + 1 - 5) / 2 is 3, so it starts
    // at -3, and the odd depth makes the platform 11 long, ending at 8.
    const std::vector<LayoutCase> cases = {
        {1, 1, 1, 1, {}, "plataforma11x11", false},
        {10, 10, 1, 1, {}, "plataforma10x10", false},
        {11, 11, 1, 1, {}, "plataforma11x11", false},
        {10, 11, 1, 1, {}, "plataforma10x11", true},
        {11, 10, 1, 1, {}, "plataforma10x11", false},
        {12,
         5,
         2,
         1,
         {{"00", "plataforma10x11", true, {-4, -3, 6, 8}}, {"10", "plataforma10x11", true, {6, -3, 16, 8}}}},
        {20,
         20,
         2,
         2,
         {{"00", "plataforma10x10", true, {0, 0, 10, 10}},
          {"01", "plataforma10x10", true, {0, 10, 10, 20}},
          {"10", "plataforma10x10", true, {10, 0, 20, 10}},
          {"11", "plataforma10x10", true, {10, 10, 20, 20}}}},
        // sx = (30 + 1 - 21) / 2 = 5.
        {21,
         20,
         3,
         2,
         {{"00", "plataforma10x10", true, {-5, 0, 5, 10}},
          {"01", "plataforma10x10", true, {-5, 10, 5, 20}},
          {"10", "plataforma10x10", true, {5, 0, 15, 10}},
          {"11", "plataforma10x10", true, {5, 10, 15, 20}},
          {"20", "plataforma10x11", false, {15, 0, 26, 10}},
          {"21", "plataforma10x11", false, {15, 10, 26, 20}}}},
        // Odd both ways: the last row and the last column are 11 long; the model is centred.
        {13,
         17,
         2,
         2,
         {{"00", "plataforma10x10", true, {-4, -2, 6, 8}},
          {"01", "plataforma10x11", true, {-4, 8, 6, 19}},
          {"10", "plataforma10x11", false, {6, -2, 17, 8}},
          {"11", "plataforma11x11", true, {6, 8, 17, 19}}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.d));
        auto blueprint = MakeBox("layout", c.w, 1, c.d, {"FFFFFF"});
        Engine::Transform* holder = Holder();
        std::unique_ptr<IModelsUsher> usher;
        if (c.platforms.empty())
            usher = std::make_unique<NormalModelsUsher>();
        else
            usher = std::make_unique<BigModelsUsher>();
        usher->Initialize(blueprint, holder, "Textures/Platforms/randomPlatform");
        EXPECT_EQ(usher->NumWidthPlatforms(), c.across);
        EXPECT_EQ(usher->NumDepthPlatforms(), c.deep);
        if (c.platforms.empty()) {
            auto* normal = static_cast<NormalModelsUsher*>(usher.get());
            EXPECT_EQ(NormalModelsUsher::PlatformTemplateName(c.w, c.d),
                      std::string("Templates/Screens/Gameplay/") + c.singleTemplate);
            ASSERT_TRUE(normal->Platform);
            EXPECT_NEAR(TurnOf(normal->Platform.get()), c.singleTurned ? 90.0f : 0.0f, 0.05f);
            EXPECT_EQ(usher->CurrentPlatformId(), "default");
            EXPECT_EQ(usher->GetPlatformId(glm::vec3(0.0f)), "default");
            EXPECT_EQ(usher->CurrentPlatformTotalVoxels(), c.w * c.d);
            EXPECT_FALSE(usher->IsBoundaryPosition(glm::vec3(0.0f)));
            glm::vec3 container = normal->VoxelsContainer->localPosition();
            // Centres the voxels on the platform: a width of 10 gives -4.5, so columns 0 to 9
            // stand from -4.5 to 4.5.
            EXPECT_FLOAT_EQ(container.x, 0.5f - static_cast<float>(c.w) / 2.0f);
            EXPECT_FLOAT_EQ(container.z, 0.5f - static_cast<float>(c.d) / 2.0f);
            continue;
        }
        auto* big = static_cast<BigModelsUsher*>(usher.get());
        std::vector<std::string> ids;
        for (const GridPlatform& p : c.platforms)
            ids.push_back(p.id);
        // The order runs through the depth before moving along the width: 00, 01, 10, 11, and so
        // on. The ids in the table must be listed that way.
        EXPECT_EQ(big->PlatformsOrder(), ids);
        int total = 0;
        for (const GridPlatform& p : c.platforms) {
            SCOPED_TRACE(p.id);
            const Limit& limit = big->Limits.at(p.id);
            EXPECT_EQ(limit.FromX, p.limit.FromX);
            EXPECT_EQ(limit.FromZ, p.limit.FromZ);
            EXPECT_EQ(limit.ToX, p.limit.ToX);
            EXPECT_EQ(limit.ToZ, p.limit.ToZ);
            Engine::SceneObject* platform = big->Platforms.at(p.id).get();
            ASSERT_NE(platform, nullptr);
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix and leaves the name free to carry a suffix.
            EXPECT_EQ(platform->name().rfind("plat" + p.id + "_" + p.templateName, 0), 0u) << platform->name();
            EXPECT_NEAR(std::abs(TurnOf(platform)), p.turned ? 90.0f : 0.0f, 0.05f);
            // The share is added to the sum checked after the loop. The position tried next is
            // clamped to zero because a negative From lies before the model's first voxel: -5
            // becomes 0.
            total += big->TotalVoxels.at(p.id);
            // A position inside the platform's limits belongs to it.
            EXPECT_EQ(usher->GetPlatformId(glm::vec3(std::max(0, limit.FromX), 0, std::max(0, limit.FromZ))), p.id);
        }
        // The box is one full layer, so a voxel left out or counted for two platforms would shift
        // this sum.
        EXPECT_EQ(total, c.w * c.d);
        EXPECT_EQ(usher->CurrentPlatformId(), "00");
        // A position outside the grid gets "default", the id the one-platform layout uses for its
        // only platform.
        EXPECT_EQ(usher->GetPlatformId(glm::vec3(-50.0f, 0.0f, -50.0f)), "default");
    }
}

TEST_F(PlatformLayoutTest, GridShowsOnePlatformAtATimeAndWrapsAround)
{
    auto blueprint = MakeBox("grid", 21, 1, 20, {"FFFFFF"});
    Engine::Transform* holder = Holder();
    BigModelsUsher usher;
    usher.Initialize(blueprint, holder, "Textures/Platforms/randomPlatform");
    Engine::Transform* invisible = holder->Find("invisible");
    // The last row stands at 2 x 10.5 in the holder.
    EXPECT_FLOAT_EQ(usher.Platforms.at("20")->transform().localPosition().x, 21.0f);
    // Reads the parent afresh at each call, since showing a platform changes it.
    auto parentOf = [&](const std::string& id) { return usher.VoxelsContainers.at(id)->parent(); };
    EXPECT_EQ(parentOf("00"), holder);
    EXPECT_EQ(parentOf("01"), invisible);
    EXPECT_TRUE(usher.HasNextPlatform());
    usher.ShowNextPlatform();
    EXPECT_EQ(usher.CurrentPlatformId(), "01");
    EXPECT_EQ(parentOf("01"), holder);
    EXPECT_EQ(parentOf("00"), invisible);
    // Centred on column 1 of row 0: x = -z * 11 (odd width), z = -x * 10.
    EXPECT_EQ(holder->localPosition(), glm::vec3(0.0f, 0.0f, -10.0f));
    // From 01, four steps pass 10, 11 and 20 and stop at 21, the last one.
    for (int i = 0; i < 4; ++i)
        usher.ShowNextPlatform();
    EXPECT_EQ(usher.CurrentPlatformId(), "21");
    // HasNextPlatform is false on the last platform, yet ShowNextPlatform still works there and
    // wraps to the first. Callers that must not wrap have to ask first.
    EXPECT_FALSE(usher.HasNextPlatform());
    usher.ShowNextPlatform();
    EXPECT_EQ(usher.CurrentPlatformId(), "00");
    // Showing the whole grid changes the parents of the containers only; the current platform
    // stays 00.
    usher.ShowAllPlatforms();
    for (const std::string& id : usher.PlatformsOrder())
        EXPECT_EQ(parentOf(id), holder);
    EXPECT_EQ(usher.CurrentPlatformId(), "00");
    EXPECT_TRUE(log().Contains("Show next platform: current 21 - next 00"));
    EXPECT_TRUE(log().Contains("Center at: 00(0,0)"));
    // Row 1 starts at x 5 (the model is centred): its first row is an edge, whatever z is.
    EXPECT_TRUE(usher.IsBoundaryPosition(glm::vec3(5.0f, 0.0f, 4.0f)));
    // x 2, z 4 lies well within 00, whose limits are x -5 to 5 and z 0 to 10.
    EXPECT_FALSE(usher.IsBoundaryPosition(glm::vec3(2.0f, 0.0f, 4.0f)));
}

TEST_F(PlatformLayoutTest, IdsCoverTenPlatformsASideAndALargerModelIsRefusedAtTheStart)
{
    // An id has one digit for each direction, so ten platforms of ten voxels, 100 a side, is the
    // most it can name.
    EXPECT_TRUE(BigModelsUsher::FitsLayout(100, 100));
    EXPECT_FALSE(BigModelsUsher::FitsLayout(101, 20));
    EXPECT_FALSE(BigModelsUsher::FitsLayout(20, 101));
    // Two voxels at the far ends are enough, since the width is given separately. With a depth of
    // 1 the ids go from 00 to 90.
    auto widest = MakeBlueprint("wide", 100, 1, 1, {"FFFFFF"}, {{99, 0, 0, 0}, {0, 0, 0, 0}});
    BigModelsUsher usher;
    usher.Initialize(widest, Holder(), "");
    EXPECT_EQ(usher.PlatformsOrder().back(), "90");
    EXPECT_EQ(usher.GetPlatformId(glm::vec3(99.0f, 0.0f, 0.0f)), "90");

    auto tooWide = MakeBlueprint("tooWide", 101, 1, 1, {"FFFFFF"}, {{100, 0, 0, 0}});
    auto challenge = std::make_shared<TestChallenge>(std::vector<Game::GameData::ChallengeDefinition::RulePtr>{});
    std::vector<std::string> shown;
    // The close callback is dropped without being called, so the finish checked below does not
    // depend on the popup being closed.
    auto capture = [&](const std::string& title, const std::string& message, Corvane::UI::OnPopupClosedDelegate) {
        shown.push_back(title + "/" + message);
    };
    Game::UI::GamePopups::Install(capture, capture);
    GameVoxelConstructor* c = rig.Build(tooWide, challenge);
    Step(1);
    // The real popups go back in before the first check on the level. A failed ASSERT returns
    // early, and capture, which refers to the local list, must not stay installed after that.
    Game::UI::GamePopups::Install(
        [](const std::string& t, const std::string& m, Corvane::UI::OnPopupClosedDelegate cb) {
            Game::UI::MessagePopup::Show(t, m, std::move(cb));
        },
        [](const std::string& t, const std::string& m, Corvane::UI::OnPopupClosedDelegate cb) {
            Game::UI::ConfirmationPopup::Show(t, m, std::move(cb));
        });
    // Its own text, not the connection one.
    EXPECT_EQ(shown, std::vector<std::string>{"ERROR/MODEL_TOO_BIG"});
    EXPECT_TRUE(c->IsRefused());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "too large"));
    // A refused level has no usher, so code that reaches for it must check for null or ask
    // IsRefused first.
    EXPECT_EQ(c->Usher(), nullptr);
    EXPECT_FALSE(c->ReadyToStartPlaying());
    Step(2);
    // The refusal still ends the attempt, once and as a loss. The size is asserted because the
    // next line reads the first entry.
    ASSERT_EQ(rig.finished.size(), 1u);
    auto result = std::dynamic_pointer_cast<Game::Logic::GameStateMainParameters>(rig.finished[0]);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->ChallengeResult->Won());
    EXPECT_EQ(CountTask("SetInputEnabled:true"), 1);
}
