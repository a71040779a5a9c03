// Model previews and portraits: the pooled cubes, where a portrait stands and how it frames a model, its
// turn, its tilt by keys and by finger, the thumbnail save and its cancelling, the screenshot's render
// size; the rotation follower and the touch movement per step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/views/MathHelper.h"
#include "game/views/ModelPortraitManager.h"
#include "game/views/ModelPreview.h"
#include "game/views/ModelPreviewCameraController.h"
#include "game/views/ModelPreviewManager.h"
#include "game/views/PortraitThumbnails.h"
#include "game/views/RotationFollow.h"
#include "game/views/ScreenshotUtils.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/JsonReader.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::GameData::BlueprintDefinition;
using Game::Logic::Gameplay::Constructor::ModelPreview;
using Game::Views::ModelPortraitManager;
using Game::Views::ScreenshotUtils;

// A block w wide, h high and d deep, all of the first colour unless striped by height. Documents write
// sizes as (width, depth, height) and positions as x|z|y.
std::shared_ptr<BlueprintDefinition> Block(const std::string& id, int w, int h, int d, bool striped = false)
{
    // Height is the outermost loop, so the voxels come layer by layer from the bottom and the last
    // one is the far top corner. Block("b", 5, 1, 4) gives 20 voxels and ends with "4|3|0".
    // Striped blocks switch between the two palette entries at each layer, starting with the
    // first.
    std::string voxels;
    for (int y = 0; y < h; ++y)
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x)
                voxels += std::string(voxels.empty() ? "" : ",") + "{\"position\": \"" + std::to_string(x) + "|" +
                          std::to_string(z) + "|" + std::to_string(y) +
                          "\", \"color\": " + std::to_string(striped ? y % 2 : 0) + "}";
    // Depth goes into y and height into z, the order of the documents. The views must swap them
    // back, which the position checks below rely on.
    return std::make_shared<BlueprintDefinition>(Game::PlayerData::Json::parse(
        "{\"id\": \"" + id + "\", \"version\": 3, \"size\": {\"x\": " + std::to_string(w) +
        ", \"y\": " + std::to_string(d) + ", \"z\": " + std::to_string(h) +
        "}, \"palette\": [\"D04030\", \"30A0E0\"], \"voxels\": [" + voxels + "]}"));
}

// Gives each test the same portrait screen and an empty input state, which is static and would
// otherwise pass from one test to the next.
class ModelViewsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Screen::SetResolution(1080, 1920);
        Engine::Input::Reset();
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        HeadlessTest::TearDown();
    }
    void Frame() { Step(1, Engine::Time::fixedDeltaTime()); }
};

// The offset is minus half the size in whole numbers, rounded towards zero: a width of 5 gives -2,
// 11 gives -5 and 1 gives 0. Whole units keep the cubes on the grid, at the price of odd sizes
// being half a unit off centre.
TEST_F(ModelViewsTest, TheContainerStandsRoughlyCentredOnWholeUnits)
{
    struct Row
    {
        int w, d;
        glm::vec3 at;
    } rows[] = {{5, 4, {-2, 0, -2}}, {1, 1, {0, 0, 0}}, {4, 4, {-2, 0, -2}}, {11, 20, {-5, 0, -10}}};
    for (const Row& r : rows)
        EXPECT_EQ(ModelPreview::ContainerPosition(r.w, r.d), r.at) << r.w << "x" << r.d;
    Engine::SceneObject* hidden = Engine::SceneObject::Create("Hidden");
    Engine::SceneObject* container = Engine::SceneObject::Create("Container");
    ModelPreview preview(&hidden->transform(), 0);
    preview.Create(Block("b", 5, 1, 4), &container->transform());
    EXPECT_EQ(container->transform().localPosition(), glm::vec3(-2, 0, -2));
    // Fatal on purpose: with no cubes shown, back() on the next line would have nothing to return.
    ASSERT_EQ(preview.VoxelsShown(), 20);
    // The last voxel is written "4|3|0" in the document and must stand at x 4, height 0, z 3.
    EXPECT_EQ(preview.Voxels().back()->transform().localPosition(), glm::vec3(4, 0, 3));
}

// Follows the cube counts over three models in one preview. Small needs 10 x 2 x 10 = 200 cubes
// and big 300, so the second model reuses the 200 and makes 100 more. Going back to small makes
// none and leaves 100 in the pool. At each point the cubes shown and the cubes pooled add up to
// the cubes created.
TEST_F(ModelViewsTest, CubesArePooledAndOneColourSharesOneMaterial)
{
    Engine::SceneObject* hidden = Engine::SceneObject::Create("Hidden");
    Engine::SceneObject* container = Engine::SceneObject::Create("Container");
    ModelPreview preview(&hidden->transform(), 0);
    auto big = Block("big", 10, 3, 10), small = Block("small", 10, 2, 10, true);
    preview.Create(small, &container->transform());
    EXPECT_EQ(preview.VoxelsCreated(), 200);
    preview.Create(big, &container->transform());
    EXPECT_EQ(preview.VoxelsCreated(), 300);
    EXPECT_EQ(preview.VoxelsShown(), 300);
    EXPECT_EQ(preview.PoolSize(), 0);
    preview.Create(small, &container->transform());
    EXPECT_EQ(preview.VoxelsCreated(), 300);
    EXPECT_EQ(preview.VoxelsShown(), 200);
    EXPECT_EQ(preview.PoolSize(), 100);
    // Collects addresses, not names: 200 cubes in two colours must share just two material
    // objects.
    std::set<Engine::Material*> materials;
    for (const auto& cube : preview.Voxels()) {
        ASSERT_TRUE(cube->sharedMaterial());
        materials.insert(cube->sharedMaterial().get());
        // Some of these cubes have been shown for big before, so this also checks that a reused
        // cube hangs under the container and not under the hidden parent.
        EXPECT_EQ(&cube->transform().parent()->gameObject(), container);
    }
    EXPECT_EQ(materials.size(), 2u);
    // The first cube belongs to the bottom layer, which has the first palette entry, and the
    // material's name is "preview" followed by that colour.
    EXPECT_EQ(preview.Voxels().front()->sharedMaterial()->name(), "previewD04030");
    preview.Clear();
    EXPECT_EQ(preview.PoolSize(), 300);
    // Pooled cubes are kept as children of the hidden object, so clearing moves them there rather
    // than destroying them.
    EXPECT_EQ(hidden->transform().childCount(), 300);
}

TEST_F(ModelViewsTest, AMissingCubeTemplateIsLoggedOnceAndNothingIsShown)
{
    // The text cannot be parsed, which stands for a damaged template as well as for a missing one.
    // It must be replaced before the previews are built, since they ask for cubes ahead in the
    // constructor.
    SetResourceText(ModelPreview::VOXEL_TEMPLATE, "{ not a template");
    Engine::SceneObject* container = Engine::SceneObject::Create("Container");
    ModelPreview first(nullptr, 3), second(nullptr, 3);
    first.Create(Block("b", 2, 2, 2), &container->transform());
    second.Create(Block("b", 2, 2, 2), &container->transform());
    EXPECT_EQ(first.VoxelsShown(), 0);
    // Two previews that each ask for cubes several times may add at most one line between them;
    // otherwise a single broken template would fill the log.
    EXPECT_LE(log().CountContaining("no cube template"), 1);
}

TEST_F(ModelViewsTest, AColourWithoutPreviewMaterialIsLoggedOnceAndTheCubeKeepsItsLook)
{
    Engine::SceneObject* hidden = Engine::SceneObject::Create("Hidden");
    ModelPreview preview(&hidden->transform(), 1);
    Engine::Renderer* cube = preview.GetFromPool();
    ASSERT_NE(cube, nullptr);
    auto before = cube->sharedMaterial();
    // The same colour is asked for twice, so the single log line checked below shows that the
    // failure is remembered by colour name and not reported for each cube.
    ModelPreview::SetColor(cube, "not-a-colour");
    ModelPreview::SetColor(cube, "not-a-colour");
    EXPECT_EQ(cube->sharedMaterial(), before);
    EXPECT_EQ(log().CountContaining("no preview material previewnot-a-colour"), 1);
}

// The index sets the place, 1000 units along x for each step, so that portraits open at the same
// time do not appear in each other's pictures. Thumbnails must therefore not get index 1, where
// the preview portrait of this test stands, whatever index they are asked for.
TEST_F(ModelViewsTest, PortraitsStandApartByIndexAndNeverWhereThumbnailsAreMade)
{
    auto* win = ModelPortraitManager::Create(Block("a", 2, 2, 2), nullptr, 0);
    auto* preview = ModelPortraitManager::Create(Block("b", 2, 2, 2), nullptr, 1);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(win->transform().position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(preview->transform().position(), glm::vec3(1000, 0, 0));
    for (int index : {-1, 0, 1, 7})
        EXPECT_NE(Game::Views::PortraitThumbnails::PortraitIndex(index), 1);
    // Each shows its own model, under its own root.
    EXPECT_EQ(win->BlueprintName(), "a");
    EXPECT_EQ(preview->BlueprintName(), "b");
    // Both models are the same size, so once the 1000 units are taken off, the first cubes must
    // stand at the same x.
    EXPECT_EQ(preview->Preview()->Voxels().front()->transform().position().x - 1000.0f,
              win->Preview()->Voxels().front()->transform().position().x);
}

// Checks the camera against the model's size, as offsets from the start positions the portrait
// remembers. The rows fit a holder at height / 2 - 4, a camera moved by height along x and by
// height / 4 upwards, and a screenshot camera lowered by 12 - 0.35 x width. For a width of 40 that
// is -2, so the camera goes up instead of down.
TEST_F(ModelViewsTest, APortraitFramesTheModelBySize)
{
    struct Row
    {
        int w, h, d;
        float holderY;
        glm::vec3 cameraOffset;
        float screenshotDown;
    } rows[] = {
        {4, 10, 4, 1, {10, 2.5f, 0}, 12 - 1.4f},
        {20, 2, 8, -3, {2, 0.5f, 0}, 5},
        {40, 2, 8, -3, {2, 0.5f, 0}, -2},
    };
    for (const Row& r : rows) {
        auto* portrait = ModelPortraitManager::Create(Block("m", r.w, r.h, r.d), nullptr, 1);
        ASSERT_NE(portrait, nullptr);
        EXPECT_NEAR(portrait->camHolder->localPosition().y, r.holderY, 1e-4f);
        glm::vec3 offset = portrait->camera->transform().localPosition() - portrait->CameraStartPosition();
        EXPECT_NEAR(glm::distance(offset, r.cameraOffset), 0.0f, 1e-4f) << r.h;
        glm::vec3 shot = portrait->screenshotCamera->transform().localPosition();
        EXPECT_NEAR(portrait->ScreenshotCameraStartPosition().y - shot.y, r.screenshotDown, 1e-4f) << r.w;
        // The orthographic size grows by the same 12 for all three models; only the position
        // follows the width.
        EXPECT_FLOAT_EQ(portrait->screenshotCamera->orthographicSize(), portrait->ScreenshotCameraStartSize() + 12);
        // The rows use the same index and so the same place. The old portrait is removed and a
        // frame passes before the next one is built there.
        portrait->Remove();
        Step();
    }
}

TEST_F(ModelViewsTest, ShowingAModelTurnsTheViewOnceAroundIt)
{
    auto* portrait = ModelPortraitManager::Create(Block("m", 3, 3, 3), nullptr, 1);
    ASSERT_NE(portrait, nullptr);
    // The checks fall at 0.4, 0.7, 1.25 and 2.25 s. The turn runs from 0.5 to 2.0 s, so they lie
    // before it, inside it, at its middle and after its end.
    StepSeconds(0.4f);
    EXPECT_FALSE(portrait->Turning());
    StepSeconds(0.3f);
    EXPECT_TRUE(portrait->Turning());
    StepSeconds(0.55f);
    // Half way round: the turn started at 0.5 s and lasts 1.5 s.
    EXPECT_NEAR(std::abs(portrait->camHolder->localEulerAngles().y - 180.0f), 0.0f, 25.0f);
    StepSeconds(1.0f);
    EXPECT_FALSE(portrait->Turning());
    glm::quat q = portrait->camHolder->localRotation();
    // A full turn may end at a quaternion with w = -1, which is the same rotation as w = 1, hence
    // the absolute value.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-3f);
}

TEST_F(ModelViewsTest, HoldingWTiltsInStepsOfTwoDegreesUntilTheNextStepWouldPassTwenty)
{
    auto* portrait = ModelPortraitManager::Create(Block("m", 3, 3, 3), nullptr, 1);
    ASSERT_NE(portrait, nullptr);
    // Brings the angle to the range around zero, so that a tilt of -2 degrees, which may read as
    // 358, can be compared.
    auto tilt = [portrait] {
        float z = portrait->subCamHolder->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    Engine::Input::InjectKey(Engine::KeyCode::W, true);
    std::vector<float> seen;
    // Ten frames reach -20 degrees and four more must change nothing: the next step would make
    // -22.
    for (int i = 0; i < 14; ++i) {
        Frame();
        seen.push_back(tilt());
    }
    Engine::Input::InjectKey(Engine::KeyCode::W, false);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], std::max(-2.0f * float(i + 1), -20.0f), 1e-3f) << i;
}

TEST_F(ModelViewsTest, AFingerTurnsTheViewOnlyOnceItHasBeenInTheMiddleBand)
{
    auto* portrait = ModelPortraitManager::Create(Block("m", 3, 3, 3), nullptr, 1);
    ASSERT_NE(portrait, nullptr);
    // The opening turn moves the same holder and ends at 2.0 s; before that, the comparison with
    // the start rotation would say nothing about the finger.
    StepSeconds(2.5f); // the first turn is over
    const glm::quat start = portrait->camHolder->localRotation();
    Engine::Input::InjectTouchBegin(0, {540, 200});
    Frame();
    Engine::Input::InjectTouchMove(0, {600, 300});
    Frame();
    EXPECT_FALSE(portrait->IsTouching());
    EXPECT_EQ(portrait->camHolder->localRotation(), start);
    // At heights 200 and 300 the finger did nothing, and 800 is the first position that counts.
    // From then on the touch is held: the move up to 1800 still turns the view, so the band
    // decides where a turn may begin and not where it must stop.
    Engine::Input::InjectTouchMove(0, {660, 800});
    Frame();
    EXPECT_TRUE(portrait->IsTouching());
    Engine::Input::InjectTouchMove(0, {720, 1800});
    Frame();
    EXPECT_NE(portrait->camHolder->localRotation(), start);
    Engine::Input::InjectTouchEnd(0);
    Frame();
    // The second frame lets the ended touch go before the state is checked.
    Frame();
    EXPECT_FALSE(portrait->IsTouching());
}

TEST_F(ModelViewsTest, RemovingAPortraitDuringASaveFailsTheSaveAndWritesNothing)
{
    // The manager must exist before the portrait saves anything, since it provides the cache
    // folder the thumbnail goes to.
    Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
    auto* manager = Game::Blueprints::BlueprintsManager::Instance();
    auto* portrait = ModelPortraitManager::Create(Block("saved", 3, 3, 3), nullptr, 2);
    ASSERT_NE(portrait, nullptr);
    // Kept as a raw pointer because the portrait is about to be removed. It is read once more
    // right after Remove and before the next step, while the camera object is still there.
    Engine::Camera* shot = portrait->screenshotCamera.get();
    int called = 0;
    auto result = portrait->SaveThumb(0.5f, [&called](const auto&) { ++called; });
    Step();
    // The camera is on while the save waits out its 0.5 s, so removing the portrait in this time
    // has something to switch off.
    EXPECT_TRUE(shot->gameObject().activeSelf());
    portrait->Remove();
    EXPECT_FALSE(shot->gameObject().activeSelf());
    // Runs well past the delay, so a save that was still pending would have written its file and
    // called back by now.
    StepSeconds(1.0f);
    // The result outlives the portrait. Whoever waits for it must get an answer, here a failure
    // with its own code, while the callback stays uncalled.
    ASSERT_TRUE(result->IsDone());
    EXPECT_FALSE(result->Success());
    EXPECT_EQ(result->ErrorCode(), "cancelled");
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(std::filesystem::exists(manager->CacheFolderPath() + "/saved.png"));
}

TEST_F(ModelViewsTest, AThumbnailSaveWritesTheCacheEvenWithoutACallback)
{
    Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
    auto* manager = Game::Blueprints::BlueprintsManager::Instance();
    auto* portrait = ModelPortraitManager::Create(Block("kept", 3, 3, 3), nullptr, 0);
    ASSERT_NE(portrait, nullptr);
    auto result = portrait->SaveThumb(0.0f, nullptr);
    // Even with no delay the save is not done inside the call; it needs frames to run before the
    // result can be read.
    Step(3);
    ASSERT_TRUE(result->IsDone());
    ASSERT_TRUE(result->Success()) << result->ErrorMessage();
    // The picture has the size of the thumbnail and not that of the higher render it is taken
    // from.
    EXPECT_EQ(result->Data()->width(), 512);
    EXPECT_EQ(result->Data()->height(), 512);
    EXPECT_TRUE(std::filesystem::exists(manager->CacheFolderPath() + "/kept.png"));
    // The screenshot camera is on only for the save and must be off again after a success too, not
    // just after a cancelled one.
    EXPECT_FALSE(portrait->screenshotCamera->gameObject().activeSelf());
}

// The height is texture width x screen height / screen width, rounded down and raised to the
// texture's height if it is lower: 512 x 1920 / 1080 = 910.2 gives 910. Only the screen's shape
// matters, so 540 x 960 gives the same. The row with a texture of 512 x 256 shows that a square
// screen keeps 512 rows, since the texture's height is a lower limit and not the result.
TEST(ScreenshotSizeTest, TheRenderIsAsHighAsTheScreenShapeButNeverLowerThanTheTexture)
{
    struct Row
    {
        int screenW, screenH, textW, textH, rows;
    } rows[] = {
        {1080, 1920, 512, 512, 910}, // the thumbnail is the render's top 512 rows
        {540, 960, 512, 512, 910},
        {1920, 1080, 512, 512, 512}, // a landscape screen would give 288 rows: held at the texture's height
        {1080, 1080, 512, 256, 512},
        {0, 1920, 512, 512, 0}, // no screen width: refused
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScreenshotUtils::RenderHeight(r.screenW, r.screenH, r.textW, r.textH), r.rows) << r.screenW;
}

TEST_F(ModelViewsTest, AScreenshotByCameraNameTakesTheLastCameraOfThatName)
{
    for (const char* name : {"Shot", "Other", "Shot"})
        Engine::SceneObject::Create(name)->AddComponent<Engine::Camera>();
    auto picture = ScreenshotUtils::RTImage("Shot", 64, 64);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 64);
    // The lookup logs one line for each of the three cameras, matching or not. The count is taken
    // here, before the further lookups below can add lines of their own.
    EXPECT_EQ(log().CountContaining("Camera name "), 3);
    EXPECT_EQ(ScreenshotUtils::RTImage("NoSuchCamera", 64, 64), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "no camera named NoSuchCamera"));
    // A null name is an ordinary failure with no picture, not a crash.
    EXPECT_EQ(ScreenshotUtils::RTImage(nullptr, 64, 64), nullptr);
}

// The follower takes a share of each change and does not creep towards the target's angle. After a
// turn of 10 it stands at 9 and stays there while the target rests; the turn of -20 then takes it
// by -18 to -9, though the target is at -10.
TEST_F(ModelViewsTest, TheFollowerTakesNinetyPercentOfEachTurnInTheSameFrame)
{
    Engine::SceneObject* target = Engine::SceneObject::Create("Target");
    Engine::SceneObject* follower = Engine::SceneObject::Create("Follower");
    // Switched on only when the target is set, so the component wakes with the rotation it has to
    // follow.
    follower->SetActive(false);
    auto* follow = follower->AddComponent<RotationFollow>();
    follow->RotationTarget = Engine::Ref<Engine::SceneObject>(target);
    follower->SetActive(true);
    struct Row
    {
        float targetTurn, followerYaw;
    } rows[] = {{0, 0}, {10, 9}, {0, 9}, {-20, -9}, {0, -9}};
    float targetYaw = 0;
    for (const Row& r : rows) {
        targetYaw += r.targetTurn;
        target->transform().SetLocalEulerAngles({0, targetYaw, 0});
        Step();
        float yaw = follower->transform().localEulerAngles().y;
        if (yaw > 180)
            yaw -= 360;
        EXPECT_NEAR(yaw, r.followerYaw, 0.15f) << r.targetTurn;
    }
}

// The target reference is optional. Without one the component must leave the rotation it finds
// alone, rather than reset it or fail in each frame.
TEST_F(ModelViewsTest, AFollowerWithoutATargetDoesNothing)
{
    Engine::SceneObject* follower = Engine::SceneObject::Create("Follower");
    follower->transform().SetLocalEulerAngles({0, 30, 0});
    follower->AddComponent<RotationFollow>();
    Step(3);
    EXPECT_NEAR(follower->transform().localEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(ModelViewsTest, ThePreviewManagerSwitchesItsPartsTogetherAndClearsOnHide)
{
    using Game::Logic::Gameplay::Constructor::ModelPreviewCameraController;
    using Game::Logic::Gameplay::Constructor::ModelPreviewManager;
    Engine::SceneObject* root = Engine::SceneObject::Create("Preview");
    // The parts are put together under an inactive root, so the manager wakes with its references
    // in place. The controller is not handed to it, yet its enabled state must follow the
    // manager's calls below.
    root->SetActive(false);
    Engine::SceneObject* hidden = Engine::SceneObject::Create("Hidden", root);
    hidden->SetActive(false);
    Engine::SceneObject* container = Engine::SceneObject::Create("Container", root);
    Engine::SceneObject* rig = Engine::SceneObject::Create("Rig", root);
    Engine::SceneObject* sub = Engine::SceneObject::Create("Sub", rig);
    Engine::SceneObject* camObject = Engine::SceneObject::Create("Camera", sub);
    auto* camera = camObject->AddComponent<Engine::Camera>();
    auto* controller = rig->AddComponent<ModelPreviewCameraController>();
    controller->cam = Engine::Ref<Engine::Camera>(camera);
    controller->subSphere = Engine::Ref<Engine::Transform>(&sub->transform());
    auto* manager = root->AddComponent<ModelPreviewManager>();
    manager->hiddenContainer = Engine::Ref<Engine::Transform>(&hidden->transform());
    manager->previewContainer = Engine::Ref<Engine::Transform>(&container->transform());
    manager->camera = Engine::Ref<Engine::Camera>(camera);
    root->SetActive(true);
    ASSERT_EQ(ModelPreviewManager::Instance(), manager);
    // The test never sets modelPreview: the manager has made it by the time the root is active, so
    // this line must come after SetActive(true).
    manager->modelPreview->Create(Block("m", 2, 2, 2), &container->transform());
    manager->SetVisible(true);
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(camObject->activeSelf());
    manager->Hide();
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(camObject->activeSelf());
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(manager->modelPreview->VoxelsShown(), 0);
    // The 2 x 2 x 2 model's eight cubes are back in the pool, ready for the next model, and not
    // destroyed.
    EXPECT_EQ(manager->modelPreview->PoolSize(), 8);
}

TEST_F(ModelViewsTest, APreviewManagerWithoutItsCameraControllerReportsItOnceAndStillSwitches)
{
    using Game::Logic::Gameplay::Constructor::ModelPreviewManager;
    Engine::SceneObject* root = Engine::SceneObject::Create("Preview");
    root->SetActive(false);
    Engine::SceneObject* container = Engine::SceneObject::Create("Container", root);
    auto* manager = root->AddComponent<ModelPreviewManager>();
    manager->previewContainer = Engine::Ref<Engine::Transform>(&container->transform());
    root->SetActive(true);
    // Hiding, showing and hiding again each need the controller that is not there. The container
    // must follow all the same, and the three calls together may add at most one line to the log.
    manager->SetVisible(false);
    manager->SetVisible(true);
    manager->Hide();
    EXPECT_FALSE(container->activeSelf());
    EXPECT_LE(log().CountContaining("no preview camera controller"), 1);
}

TEST_F(ModelViewsTest, TouchMovementIsScaledToTheTimeStep)
{
    // Before a first step there may be no frame time to scale with, and the rows below are
    // multiples of it.
    Step();
    const float dt = Engine::Time::deltaTime();
    ASSERT_GT(dt, 0.0f);
    struct Row
    {
        float touchTime;
        glm::vec2 expected;
    } rows[] = {
        {0.0f, {12, -4}},  // no time since the last change: the raw movement
        {2 * dt, {6, -2}}, // its last change two frames back: half of it
        {dt, {12, -4}},
        {0.5f * dt, {24, -8}},
    };
    // The movement is multiplied by frame time / touch time: a change spread over two frames
    // counts half, one made in half a frame counts double, so (12, -4) becomes (24, -8). A touch
    // time of zero would divide by zero, so the movement is then passed on unscaled.
    for (const Row& r : rows) {
        Engine::Touch touch;
        touch.deltaPosition = {12, -4};
        touch.deltaTime = r.touchTime;
        EXPECT_NEAR(glm::distance(MathHelper::NormalizePosition(touch), r.expected), 0.0f, 1e-4f) << r.touchTime;
    }
}

} // namespace
