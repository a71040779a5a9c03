// The packaged map in a landscape window: the stages' labels keep the size on screen they have on a
// phone held upright (the interface keeps its size there too), and the background spans the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/map/IslandController.h"
#include "game/map/MapCameraFit.h"
#include "game/map/MapScroll.h"
#include "game/map/StageController.h"
#include "player/challenges/ChallengeResult.h"
#include "tests/game/map/MapRig.h"

namespace MapTests {
namespace {

using Game::Map::MapCameraFit;

class MapLandscapeTest : public MapFixture
{
protected:
    void TearDown() override
    {
        Engine::Screen::Reset();
        MapFixture::TearDown();
    }
    // The map scene over the loaded player, its scroll started.
    void OpenMap()
    {
        ASSERT_TRUE(Engine::SceneManager::LoadScene("Map", Engine::LoadSceneMode::Additive));
        scroll = Engine::FindObjectOfType<Game::Map::MapScroll>();
        ASSERT_TRUE(scroll);
        scroll->InitMapScroll(Game::GameData::EmptyChallengeResult::Create(nullptr));
        Step(2);
    }
    struct Look
    {
        float labelPixels = 0;     // the first stage's first label, its height on screen
        float backgroundWidth = 0; // in world units
        float viewWidth = 0;       // in world units
        float islandShare = 0;     // the first island's width over the window's
    };
    Look LookAt(int width, int height)
    {
        Engine::Screen::SetResolution(width, height);
        Step(2);
        Look look;
        auto* fit = Engine::FindObjectOfType<MapCameraFit>();
        EXPECT_NE(fit, nullptr);
        if (!fit)
            return look;
        auto* camera = fit->gameObject().GetComponent<Engine::Camera>();
        const float pixelsPerUnit = float(height) / (2.0f * camera->orthographicSize());
        look.viewWidth = 2.0f * camera->orthographicSize() * camera->aspect();
        auto stages = Engine::FindObjectsOfType<Game::Map::StageController>();
        EXPECT_FALSE(stages.empty());
        if (!stages.empty())
            if (auto* label = stages.front()->gameObject().GetComponentInChildren<Engine::UI::RichText>(true))
                look.labelPixels =
                    label->rectTransform()->rect().height * label->transform().lossyScale().y * pixelsPerUnit;
        if (auto* background = fit->background.get())
            if (auto* sprite = background->gameObject().GetComponent<Engine::SpriteRenderer>())
                look.backgroundWidth =
                    sprite->sprite()->rect().width / sprite->sprite()->pixelsPerUnit() * background->lossyScale().x;
        if (auto* island = scroll->GetIsland(1))
            if (auto* picture = island->gameObject().GetComponentInChildren<Engine::SpriteRenderer>())
                look.islandShare = picture->bounds().size().x * pixelsPerUnit / float(width);
        return look;
    }
};

TEST_F(MapLandscapeTest, ALandscapeWindowShowsTheMapAtThePhonesScaleAcrossItsWholeWidth)
{
    SignUpAndLoad();
    ASSERT_NO_FATAL_FAILURE(OpenMap());

    // The interface's scale is sqrt(width/1080 x height/1920): 1 for both of these.
    const Look portrait = LookAt(1080, 1920);
    const Look tall = LookAt(1080, 2340);
    const Look landscape = LookAt(1920, 1080);
    ASSERT_GT(portrait.labelPixels, 0.0f);
    // A phone's shapes keep the layout the map was drawn for.
    EXPECT_FLOAT_EQ(tall.labelPixels, portrait.labelPixels * 2340.0f / 1920.0f);
    // The landscape window: labels as large as upright, not shrunk with the window's height.
    EXPECT_GE(landscape.labelPixels, 0.99f * portrait.labelPixels);
    EXPECT_LE(landscape.labelPixels, 1.01f * portrait.labelPixels);
    EXPECT_GE(landscape.labelPixels, 24.0f);
    for (const Look& look : {portrait, tall, landscape}) {
        EXPECT_GE(look.backgroundWidth, look.viewWidth);
        EXPECT_GT(look.islandShare, 0.3f);
    }
}

TEST_F(MapLandscapeTest, TheTopOfTheLastIslandScrollsIntoViewInEveryWindowShape)
{
    SignUpAndLoad();
    CompleteStages({"island1-stage1", "island1-stage2", "island1-stage3", "island1-stage4"});
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    auto* last = scroll->PlayedDefinition().LastIsland.get();
    ASSERT_TRUE(last);
    const float islandTop = float(last->position()) + float(last->MapHeight) / 2.0f;
    auto* camera = Engine::FindObjectOfType<MapCameraFit>()->gameObject().GetComponent<Engine::Camera>();

    struct Shape
    {
        const char* label;
        int width, height;
    };
    for (const Shape& shape : {Shape{"9:16", 1080, 1920}, Shape{"9:19.5", 1080, 2340}, Shape{"16:9", 1920, 1080}}) {
        SCOPED_TRACE(shape.label);
        Engine::Screen::SetResolution(shape.width, shape.height);
        Step(2);
        // As far up as a drag goes without the elastic overshoot: the view's top edge meets the island's.
        for (int i = 0; i < 50; ++i)
            scroll->ScrollMap(1000.0f, false);
        const float viewTop = scroll->CameraHeight() + camera->orthographicSize();
        EXPECT_NEAR(viewTop, islandTop, 1e-3f);
        scroll->ScrollMap(-100000.0f, false);
    }
}

// The share of the window's height the main screen's heads-up display covers at its top, from its template
// on the game's canvas (1080 x 1920 matched half by width, half by height).
float HudShare(const std::string& sourceDir, int width, int height)
{
    std::ifstream in(std::filesystem::path(sourceDir) / "assets/UI/Screens/MainScreen.json");
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    float bottomFromTop = 0;
    for (const auto& child : root["root"]["children"])
        if (child["name"] == "HUD") {
            const auto& m = child["transform"]["members"];
            EXPECT_EQ(m["anchorMin"][1], 1) << "anchored to the top";
            const float pivot = m.contains("pivot") ? m["pivot"][1].get<float>() : 0.5f;
            bottomFromTop = -m["anchoredPosition"][1].get<float>() + pivot * m["sizeDelta"][1].get<float>();
        }
    EXPECT_GT(bottomFromTop, 0.0f);
    Engine::UI::CanvasScaler scaler;
    scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = glm::vec2(1080.0f, 1920.0f);
    scaler.matchWidthOrHeight = 0.5f;
    const float canvasHeight = float(height) / scaler.ComputeScaleFactor(glm::vec2(width, height));
    return bottomFromTop / canvasHeight;
}

TEST_F(MapLandscapeTest, ANewPlayersStagesCanAllBeSeenBelowTheHeadsUpDisplay)
{
    SignUpAndLoad();
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    auto* camera = Engine::FindObjectOfType<MapCameraFit>()->gameObject().GetComponent<Engine::Camera>();
    // Each stage's marker and labels, their lowest and highest points.
    auto extent = [](Game::Map::StageController* stage) {
        float lo = stage->transform().position().y, hi = lo;
        for (auto* label : stage->gameObject().GetComponentsInChildren<Engine::UI::RichText>(false))
            for (const glm::vec3& c : label->rectTransform()->GetWorldCorners()) {
                lo = std::min(lo, c.y);
                hi = std::max(hi, c.y);
            }
        return std::pair{lo, hi};
    };
    struct Shape
    {
        const char* label;
        int width, height;
    };
    for (const Shape& shape : {Shape{"9:16", 1080, 1920}, Shape{"9:19.5", 1080, 2340}, Shape{"16:9", 1920, 1080}}) {
        SCOPED_TRACE(shape.label);
        Engine::Screen::SetResolution(shape.width, shape.height);
        scroll->InitMapScroll(Game::GameData::EmptyChallengeResult::Create(nullptr));
        Step(2);
        const float half = camera->orthographicSize();
        auto hudBottom = [&] {
            return scroll->CameraHeight() + half - HudShare(SourceDir(), shape.width, shape.height) * 2 * half;
        };
        // Where the map starts: the stage to play is in the view, below the display.
        auto* first = StageOf("island1-stage1");
        ASSERT_TRUE(first);
        EXPECT_LT(extent(first).second, hudBottom());
        EXPECT_GT(extent(first).first, scroll->CameraHeight() - half);
        // Scrolled as far up as it goes, the island's top stage comes out from under the display.
        for (int i = 0; i < 50; ++i)
            scroll->ScrollMap(1000.0f, false);
        auto* top = StageOf("island1-stage4");
        ASSERT_TRUE(top);
        EXPECT_LT(extent(top).second, hudBottom());
    }
}

TEST_F(MapLandscapeTest, TheCameraSizeForEachWindowShape)
{
    struct Row
    {
        float aspect, size;
    } rows[] = {{9.0f / 16.0f, 8}, {9.0f / 19.5f, 8}, {0.0f, 8}, {16.0f / 9.0f, 4.5f}, {1.0f, 6}};
    for (const Row& r : rows)
        EXPECT_NEAR(MapCameraFit::OrthographicSizeFor(8, r.aspect), r.size, 1e-4f) << r.aspect;
}

} // namespace
} // namespace MapTests
