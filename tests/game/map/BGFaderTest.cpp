// The map background's gradient following the colour areas, and the clouds.
#include <gtest/gtest.h>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/map/BGFader.h"
#include "game/map/MapScroll.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::Color;
using Game::Map::BGFader;
using Game::Map::Colorfade;

class BGFaderTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        cam = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
        auto* bg = Engine::SceneObject::Create("Background")->AddComponent<Engine::SpriteRenderer>();
        // The material has no shader behind it: the tests compare the colours stored under their
        // property names, not drawn pixels.
        bg->SetSharedMaterial(std::make_shared<Engine::Material>(std::shared_ptr<Engine::Shader>()));
        scroll = Engine::SceneObject::Create("Map")->AddComponent<Game::Map::MapScroll>();
        // With markers at 10 and 30, a camera at 0 is below both, at 15 between them and at 50
        // above both; the tests use these three cases.
        Marker(10.0f, Color::red(), Color::green());
        Marker(30.0f, Color::black(), Color::white());
        fader = Engine::SceneObject::Create("Fader")->AddComponent<BGFader>();
        // The three references are filled in before any Step, so the fader's first frame already
        // has them.
        fader->Cam = Engine::Ref<Engine::Camera>(cam);
        fader->Background = Engine::Ref<Engine::SpriteRenderer>(bg);
        fader->mapScroll = Engine::Ref<Game::Map::MapScroll>(scroll);
    }
    void Marker(float y, Color bottom, Color top)
    {
        auto* o = Engine::SceneObject::Create("Area");
        o->SetTag("Colorfade");
        o->transform().SetPosition({0, y, 0});
        auto* c = o->AddComponent<Colorfade>();
        c->bottomColor = bottom;
        c->topColor = top;
    }
    // _Color carries an area's bottomColor and _Color2 its topColor: after the first step they
    // read red and green, from the marker at 10.
    Color Bottom() { return fader->GradientProxy()->GetColor("_Color"); }
    Color Top() { return fader->GradientProxy()->GetColor("_Color2"); }
    void CameraAt(float y) { cam->transform().SetPosition({0, y, 0}); }

    Engine::Camera* cam = nullptr;
    Game::Map::MapScroll* scroll = nullptr;
    BGFader* fader = nullptr;
};

TEST_F(BGFaderTest, FirstAreaAtOnceThenFadesAndAboveTheLastMarkerNothingChanges)
{
    // The camera still stands at 0, so the marker at 10 is the next one up, and its colours apply
    // without a fade.
    Step(1);
    EXPECT_EQ(Bottom(), Color::red());
    EXPECT_EQ(Top(), Color::green());
    // 15 is past the marker at 10, which makes the one at 30 current. The bottom's red channel
    // then has to go from 1 to 0: not there after one step, within 0.001 of it two seconds later.
    CameraAt(15.0f);
    Step(1);
    EXPECT_NE(Bottom(), Color::black()) << "a fade, not a jump";
    StepSeconds(2.0f);
    EXPECT_NEAR(Bottom().r, 0.0f, 1e-3f);
    EXPECT_NEAR(Top().g, 1.0f, 1e-3f);
    // No marker lies above 50, so the last area found, with the black bottom, stays current.
    CameraAt(50.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(fader->Current()->bottomColor, Color::black());
}

TEST_F(BGFaderTest, MarkerOrderIsAStrictOrderingWithMissingObjectsFirst)
{
    Game::Map::PosYComparer less;
    auto* a = Engine::SceneObject::Create("A");
    auto* b = Engine::SceneObject::Create("B");
    b->transform().SetPosition({0, 1, 0});
    // A sort needs less(x, x) to be false, for two nulls as well, and must not hold both ways
    // round for a pair. A null goes before an object; a stays at height 0 and b is at 1, so a goes
    // before b.
    EXPECT_FALSE(less(nullptr, nullptr));
    EXPECT_TRUE(less(nullptr, a));
    EXPECT_FALSE(less(a, nullptr));
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));
    EXPECT_FALSE(less(a, a));
}

TEST_F(BGFaderTest, WithoutAMapScrollTheFrameIsSkipped)
{
    fader->mapScroll = {};
    Step(2);
    // Current() starts out null and is still null after two frames, so no area was picked without
    // the scroll.
    EXPECT_EQ(fader->Current(), nullptr);
}

class MapCloudsTest : public Engine::Testing::HeadlessTest
{};

TEST_F(MapCloudsTest, CloudLeavingTheBandReappearsOnTheOtherSide)
{
    auto* cloud = Engine::SceneObject::Create("Cloud")->AddComponent<Game::Map::MapClouds>();
    // The cloud gets one frame to start before its speed and position are set by hand, so the next
    // step shows the move alone.
    Step(1);
    cloud->speed = 3.0f;
    // The cloud is 0.01 short of 12; at speed 3 a step longer than 1/300 s takes it over. It is
    // then put at exactly -12, without the overshoot, and y and z stay as they were.
    cloud->transform().SetLocalPosition({11.99f, 4.0f, 1.0f});
    Step(1);
    EXPECT_EQ(cloud->transform().localPosition(), glm::vec3(-12.0f, 4.0f, 1.0f));
    cloud->speed = -3.0f;
    cloud->transform().SetLocalPosition({-11.99f, 4.0f, 1.0f});
    Step(1);
    EXPECT_EQ(cloud->transform().localPosition().x, 12.0f);
}

TEST_F(MapCloudsTest, CloudsMoveTogetherEveryFrameByTheirSpeed)
{
    using Game::Map::MapClouds;
    std::vector<MapClouds*> clouds;
    for (int i = 0; i < 3; ++i)
        clouds.push_back(Engine::SceneObject::Create("Cloud")->AddComponent<MapClouds>());
    Step(1);
    const float speeds[] = {0.5f, -2.0f, 3.0f};
    for (std::size_t c = 0; c < clouds.size(); ++c) {
        clouds[c]->speed = speeds[c];
        // Starting at x 0, the middle of the band, keeps the clouds from wrapping during the run;
        // a wrap would break the distance check at the end.
        clouds[c]->transform().SetLocalPosition({0.0f, 4.0f, 1.0f});
    }
    // Frame by frame, either every cloud moved or none did: every frame, all of them.
    constexpr int kFrames = 60;
    int changed = 0;
    // These match the positions just set, so a move in the very first frame is counted too.
    std::vector<float> last = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kFrames; ++i) {
        Step(1);
        int moved = 0;
        for (std::size_t c = 0; c < clouds.size(); ++c) {
            const float x = clouds[c]->transform().localPosition().x;
            // The comparison adds 1 for a cloud whose x differs from the frame before. None of the
            // speeds is 0, so a cloud that is updated does change.
            moved += x != last[c];
            last[c] = x;
        }
        EXPECT_TRUE(moved == 0 || moved == 3) << "frame " << i;
        changed += moved == 3;
    }
    // The check inside the loop also accepts frames in which nothing moved; this total rules them
    // out.
    EXPECT_EQ(changed, kFrames);
    // The way each came is the frames' worth of its speed.
    for (std::size_t c = 0; c < clouds.size(); ++c)
        EXPECT_NEAR(last[c], clouds[c]->speed * Engine::Time::fixedDeltaTime() * kFrames, 1e-3f);
}

} // namespace
