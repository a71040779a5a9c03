/*
 * Drives Tweener frame by frame with a fixed time step and checks the values it writes, the
 * callbacks it makes and the moment it stops. A parameterised test runs one set of checks over a
 * table of tween kinds, and the tests after it cover delay, loops, killing, dead or null targets,
 * time scale and errors in callbacks. A tween made between steps gets its first update in the next
 * step, so expected values follow from the number of steps since creation. The Easing tests at the
 * end call the curves and the name parser directly, with no scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweener.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// Four steps make 0.5 s, the duration used by many of these tests, so a change here shifts the
// frame counts they expect.
constexpr float kDt = 0.125f; // exact in binary, so frame sums are exact

class TweenTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        object = SceneObject::Create("target");
    }
    SceneObject* object = nullptr;
};

// Bounds the distance between the two points, not the error of each component.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    return glm::length(a - b) <= eps;
}

// Each kind of tween: start it, read the value, check it is not at the end before the last frame,
// and exactly at the end on it.
struct KindCase
{
    std::string name;
    std::function<TweenPtr(SceneObject*)> start;
    std::function<float(SceneObject*)> distanceToEnd;
};

class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase>
{};

// Four frames of 0.125 s make up the 0.5 s that the table entries use. The end value, OnComplete
// and the inactive state must all arrive on the fourth frame, not one frame later.
TEST_P(TweenKinds, ReachesTheEndValueOnTheLastFrameAndCompletesThen)
{
    const KindCase& k = GetParam();
    // Frame counts are not negative, so -1 means that OnComplete has not run yet.
    int completedAt = -1;
    TweenPtr t = k.start(object);
    t->SetEase(Ease::QuadInOut).OnComplete([&] { completedAt = Time::frameCount(); });
    const int start = Time::frameCount();
    Step(3, kDt); // 0.375 of 0.5 s
    // At 0.375 s progress is 0.75, where QuadInOut gives 0.875, so an eighth of the way is left.
    // The bound has to suit the Rotate case too: an eighth of 90 degrees is 11.25, and 1 -
    // cos(11.25 / 2) is about 0.0048, still above 0.001.
    EXPECT_GT(k.distanceToEnd(object), 1e-3f) << k.name;
    EXPECT_EQ(completedAt, -1);
    Step(1, kDt);
    EXPECT_LE(k.distanceToEnd(object), 1e-5f) << k.name;
    EXPECT_EQ(completedAt, start + 4);
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
}

// Builds the table for TweenKinds. A new entry must last 0.5 s, must start away from its end
// value, and needs a distanceToEnd that falls to 0 at the end, because the shared test relies on
// all three.
std::vector<KindCase> Kinds()
{
    std::vector<KindCase> out;
    out.push_back({"Move",
                   [](SceneObject* o) {
                       // The parent at x = 10 makes world and local position differ. If Move wrote
                       // its end value as a local position, the object would finish at world x =
                       // 11 and the distance would be 10 instead of 0.
                       SceneObject* parent = SceneObject::Create("parent");
                       parent->transform().SetPosition({10, 0, 0});
                       o->transform().SetParent(&parent->transform());
                       return Tweener::Move(&o->transform(), {1, 2, 3}, 0.5f);
                   },
                   [](SceneObject* o) { return glm::length(o->transform().position() - glm::vec3(1, 2, 3)); }});
    out.push_back({"MoveLocal",
                   [](SceneObject* o) {
                       return Tweener::MoveLocal(&o->transform(), {4, 0, -4}, 0.5f);
                   },
                   [](SceneObject* o) { return glm::length(o->transform().localPosition() - glm::vec3(4, 0, -4)); }});
    out.push_back({"Scale",
                   [](SceneObject* o) {
                       return Tweener::Scale(&o->transform(), {2, 3, 4}, 0.5f);
                   },
                   [](SceneObject* o) { return glm::length(o->transform().localScale() - glm::vec3(2, 3, 4)); }});
    out.push_back({"Rotate",
                   [](SceneObject* o) {
                       return Tweener::Rotate(&o->transform(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
                                              0.5f);
                   },
                   [](SceneObject* o) {
                       glm::quat want = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
                       // A quaternion and its negative stand for the same rotation, so the sign of
                       // the dot product is dropped. The result is 0 when the rotations are equal
                       // and grows with the angle between them.
                       return 1.0f - std::abs(glm::dot(o->transform().rotation(), want));
                   }});
    out.push_back(
        {"EulerAngles",
         [](SceneObject* o) {
             return Tweener::LocalEulerAngles(&o->transform(), {0, 90, 0}, 0.5f);
         },
         [](SceneObject* o) { return glm::length(o->transform().localEulerAngles() - glm::vec3(0, 90, 0)); }});
    out.push_back({"FieldOfView",
                   [](SceneObject* o) {
                       Camera* c = o->AddComponent<Camera>();
                       // Gives the tween a known start that differs from the end value of 65.
                       c->SetFieldOfView(50);
                       return Tweener::FieldOfView(c, 65, 0.5f);
                   },
                   [](SceneObject* o) { return std::abs(o->GetComponent<Camera>()->fieldOfView() - 65.0f); }});
    out.push_back({"SpriteColor",
                   [](SceneObject* o) {
                       return Tweener::SpriteColor(o->AddComponent<SpriteRenderer>(), Color(1, 0, 0, 0.5f), 0.5f);
                   },
                   [](SceneObject* o) {
                       Color c = o->GetComponent<SpriteRenderer>()->color();
                       // Sums the distance of the four channels from (1, 0, 0, 0.5). Green and
                       // blue end at 0, so their values are their distances.
                       return std::abs(c.r - 1) + c.g + c.b + std::abs(c.a - 0.5f);
                   }});
    out.push_back({"MaterialColor",
                   [](SceneObject* o) {
                       auto material = o->AddComponent<MeshRenderer>()->material(); // held by the renderer
                       material->SetColor("_Color", Color::white());
                       return Tweener::MaterialColor(material, "_Color", Color(0, 0, 1, 1), 0.5f);
                   },
                   [](SceneObject* o) {
                       // Reads through the renderer instead of keeping the pointer from start, so
                       // the tweened material must be the one that the renderer holds.
                       Color c = o->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_Color");
                       return c.r + c.g + std::abs(c.b - 1) + std::abs(c.a - 1);
                   }});
    out.push_back({"Float",
                   [](SceneObject* o) {
                       auto* cam = o->AddComponent<Camera>();
                       // The camera is passed as the target, next to a getter and a setter that
                       // hold the same raw pointer. The tween reaches the size through these two
                       // functions, which is how a property without a method of its own can be
                       // tweened.
                       return Tweener::Float(
                           cam, [cam] { return cam->orthographicSize(); },
                           [cam](float v) { cam->SetOrthographicSize(v); }, 12.0f, 0.5f);
                   },
                   [](SceneObject* o) { return std::abs(o->GetComponent<Camera>()->orthographicSize() - 12.0f); }});
    return out;
}

// Kinds() runs while tests are being registered, before any SetUp. The entries therefore hold
// lambdas and create scene objects when start is called inside a test. The name becomes part of
// the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, TweenKinds, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return info.param.name; });

// The first half keeps its material alive and sees the end colour after four frames. The second
// half lets the material go after one frame and expects the tween to disappear without calling
// OnComplete.
TEST_F(TweenTest, MaterialColourReachesItsEndAndIsDroppedWithTheMaterial)
{
    auto m = std::make_shared<Material>(nullptr);
    m->SetColor("_Color", Color::white());
    Tweener::MaterialColor(m, "_Color", Color(0, 0, 1, 1), 0.5f);
    Step(4, kDt);
    EXPECT_EQ(m->GetColor("_Color"), Color(0, 0, 1, 1));

    auto gone = std::make_shared<Material>(nullptr);
    bool completed = false;
    Tweener::MaterialColor(gone, "_Color", Color::black(), 0.5f)->OnComplete([&] { completed = true; });
    Step(1, kDt);
    // Releases the reference that the test holds. The tween can notice this only if it does not
    // keep the material alive itself.
    gone.reset();
    Step(4, kDt);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweener::activeCount(), 0);
}

// Frame 1 (0.125 s) lies inside the delay, frame 2 (0.25 s) uses it up, frame 4 is half way
// through the 0.5 s move and frame 6 is its end.
TEST_F(TweenTest, StartsOnTheFrameAfterItIsMadeAndReadsItsStartAfterTheDelay)
{
    object->transform().SetLocalPosition({0, 0, 0});
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f);
    t->SetEase(Ease::Linear).SetDelay(0.25f);
    Step(1, kDt);
    // Had the start been read when the tween was made, it would be 0, and the half-way check below
    // would find 0.5 instead of 0.
    object->transform().SetLocalPosition({-1, 0, 0}); // moved during the delay: this is the start
    Step(1, kDt);                                     // delay over, progress 0
    EXPECT_TRUE(Near(object->transform().localPosition(), {-1, 0, 0}));
    Step(2, kDt); // half way from -1 to 1
    EXPECT_TRUE(Near(object->transform().localPosition(), {0, 0, 0}));
    Step(2, kDt);
    EXPECT_TRUE(Near(object->transform().localPosition(), {1, 0, 0}));
    EXPECT_FALSE(t->IsActive());
}

// One pass takes four frames, so x changes by 0.25 a frame, up to 1 on frame 4 and back to 0 on
// frame 8. The turning point is shown once, not on two frames in a row.
TEST_F(TweenTest, PingPongRunsBackAndEndsOnTheStartAfterAnEvenNumberOfLoops)
{
    std::vector<float> xs;
    int steps = 0;
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f);
    t->SetEase(Ease::Linear).SetLoops(2, LoopType::PingPong).OnStepComplete([&] { ++steps; });
    for (int i = 0; i < 8; ++i) {
        Step(1, kDt);
        xs.push_back(object->transform().localPosition().x);
    }
    std::vector<float> want = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    ASSERT_EQ(xs.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(xs[i], want[i], 1e-5f) << "frame " << i + 1;
    // OnStepComplete counts passes: one call at the far end and one at the finish.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, InfiniteRestartLoopsKeepRunningUntilKilled)
{
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f);
    t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    Step(10, kDt); // 1.25 s: a quarter into the third loop
    // Two loops take 1.0 s, and the remaining 0.25 s is half of the next 0.5 s loop, so x is 0.5.
    EXPECT_NEAR(object->transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_TRUE(t->IsActive());
    t->Kill();
    // One more frame shows that the tween has really stopped, since a running one would have moved
    // x to 0.75.
    Step(1, kDt);
    EXPECT_NEAR(object->transform().localPosition().x, 0.5f, 1e-5f);
}

// Kill(false) after two of four frames freezes x at 0.5. The four further steps would have been
// enough to finish, so they prove that neither the value nor OnComplete follows later, while
// OnKill is still called.
TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsOnComplete)
{
    bool completed = false, killed = false;
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f);
    t->SetEase(Ease::Linear).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    Step(2, kDt);
    t->Kill(false);
    Step(4, kDt);
    EXPECT_NEAR(object->transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndAndCallsOnCompleteAtOnce)
{
    bool completed = false;
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f);
    t->OnComplete([&] { completed = true; });
    Step(1, kDt);
    // Kills by target instead of through the handle and returns the number of tweens it ended. No
    // frame is stepped before the checks, so the jump to the end and the callback must happen
    // inside this call. After one frame of the default QuartIn ease x is only about 0.004, so the
    // jump is plain to see.
    EXPECT_EQ(Tweener::Kill(&object->transform(), true), 1);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Near(object->transform().localPosition(), {1, 0, 0}));
    EXPECT_FALSE(Tweener::IsTweening(&object->transform()));
}

TEST_F(TweenTest, ATargetDestroyedMidTweenDropsTheTweenWithoutCallbacks)
{
    bool completed = false, updatedAfter = false, destroyed = false;
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f);
    // OnUpdate copies the destroyed flag, so updatedAfter turns true only when an update arrives
    // after the flag is set below. Updates before that, including one in the frame that destroys
    // the object, store false and are allowed.
    t->OnComplete([&] { completed = true; }).OnUpdate([&] { updatedAfter = destroyed; });
    Step(2, kDt);
    Object::Destroy(object);
    Step(1, kDt); // destroyed at the end of this frame
    destroyed = true;
    Step(4, kDt);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updatedAfter);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tweener::activeCount(), 0);
}

// With safe mode off, the loss of the target does not end the tween: it keeps its timing and its
// callbacks but writes no value. The object is gone after frame 2, updates go on in frames 3 and
// 4, and OnComplete comes on frame 5.
TEST_F(TweenTest, WithoutSafeModeATweenOutlivesItsTargetButNeverTouchesIt)
{
    int updates = 0;
    bool completed = false;
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.625f); // five frames
    t->SetSafe(false).OnUpdate([&] { ++updates; }).OnComplete([&] { completed = true; });
    Step(1, kDt);
    Object::Destroy(object);
    Step(1, kDt); // the transform is gone after this frame
    // Taken after the frame that destroyed the target, so a higher count later can come only from
    // updates made without a target.
    int before = updates;
    Step(2, kDt); // runs on, writing nothing (the sanitizer build catches a write to the dead transform)
    EXPECT_GT(updates, before);
    EXPECT_FALSE(completed);
    Step(1, kDt);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t->IsActive());

    // Completing by hand after the target died does not touch it either.
    SceneObject* other = SceneObject::Create("other");
    auto u = Tweener::Scale(&other->transform(), {2, 2, 2}, 1.0f);
    u->SetSafe(false);
    // Destroys the target at once, before the tween has had a frame, so Complete() meets a dead
    // target on a tween that has not started.
    Object::DestroyImmediate(other);
    u->Complete();
    EXPECT_TRUE(u->IsComplete());
}

// A null target gives an error in the log and a tween that is already inactive, not a null
// pointer, so callers can chain settings without a check.
TEST_F(TweenTest, ATweenWithoutTargetIsRefusedAndHandedBackFinished)
{
    struct Case
    {
        // Must be spelled like the method in the logged message, because the test looks for
        // "Tweener." followed by this text.
        const char* kind;
        std::function<TweenPtr()> start;
    } cases[] = {
        {"Move",
         [] {
             return Tweener::Move(nullptr, {1, 0, 0}, 1);
         }},
        {"LocalEulerAngles",
         [] {
             return Tweener::LocalEulerAngles(nullptr, {1, 0, 0}, 1);
         }},
        {"RotateLocal", [] { return Tweener::RotateLocal(nullptr, glm::quat(1, 0, 0, 0), 1); }},
        {"FieldOfView", [] { return Tweener::FieldOfView(nullptr, 30, 1); }},
        {"SpriteColor", [] { return Tweener::SpriteColor(nullptr, Color::red(), 1); }},
        {"MaterialColor", [] { return Tweener::MaterialColor(nullptr, "_Color", Color::red(), 1); }},
    };
    for (auto& c : cases) {
        TweenPtr t = c.start();
        // ASSERT ends the test here on a null handle, since the next line would dereference it.
        ASSERT_TRUE(t) << c.kind;
        t->SetEase(Ease::Linear).SetDelay(1).OnComplete([] {}); // chaining stays safe
        EXPECT_FALSE(t->IsActive()) << c.kind;
        EXPECT_TRUE(log().Contains(LogType::Error, std::string("Tweener.") + c.kind)) << c.kind;
    }
    // Steps some frames to make sure that none of the refused tweens was queued to start later.
    Step(2, kDt);
    EXPECT_EQ(Tweener::activeCount(), 0);
}

// Both tweens have the same length and get the same four frames at time scale 0. The one with
// SetIgnoreTimeScale reaches its end, and the other stays where it was.
TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait)
{
    SceneObject* other = SceneObject::Create("other");
    Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f)->SetIgnoreTimeScale();
    Tweener::MoveLocal(&other->transform(), {1, 0, 0}, 0.5f);
    Time::SetTimeScale(0);
    Step(4, kDt);
    EXPECT_TRUE(Near(object->transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(other->transform().localPosition(), {0, 0, 0}));
    // The time scale is global state, so the normal value is put back for whatever runs next.
    Time::SetTimeScale(1);
}

// SetRelative adds the given angles to the start: 30 - 360 = -330 degrees, which is the same
// orientation as 30. The tween must therefore interpolate the angles, because blending between two
// equal orientations would show no turn at all.
TEST_F(TweenTest, RelativeEulerTweenTurnsOnceAroundAndStopsWhereItBegan)
{
    object->transform().SetLocalEulerAngles({0, 30, 0});
    Tweener::LocalEulerAngles(&object->transform(), {0, -360, 0}, 1.0f)->SetRelative().SetEase(Ease::SineInOut);
    Step(4, kDt); // half way: facing the other way
    // SineInOut gives 0.5 at half time, so 180 of the 360 degrees are done and the angle is -150.
    glm::quat half = glm::quat(glm::radians(glm::vec3(0, 30 - 180, 0)));
    EXPECT_NEAR(std::abs(glm::dot(object->transform().localRotation(), half)), 1.0f, 1e-4f);
    Step(4, kDt);
    glm::quat start = glm::quat(glm::radians(glm::vec3(0, 30, 0)));
    EXPECT_NEAR(std::abs(glm::dot(object->transform().localRotation(), start)), 1.0f, 1e-4f);
}

// Even with no duration nothing happens inside the creating call. The value and OnComplete wait
// for the next frame, which leaves the caller time to attach callbacks.
TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnTheNextFrame)
{
    bool completed = false;
    Tweener::MoveLocal(&object->transform(), {3, 0, 0}, 0.0f)->OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed);
    Step(1, kDt);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Near(object->transform().localPosition(), {3, 0, 0}));
}

TEST_F(TweenTest, TweensStartedFromACallbackJoinTheNextFrame)
{
    int secondStart = -1;
    // Serves as a timer of two frames, with nullptr passed where a function would receive the
    // values. Its OnComplete runs while tweens are being updated, and the tween made there must
    // not be updated in that same frame.
    Tweener::Value(0, 1, 0.25f, nullptr)->OnComplete([&] {
        Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.25f)->OnStart([&] { secondStart = Time::frameCount(); });
    });
    Step(2, kDt);
    EXPECT_EQ(secondStart, -1);
    Step(1, kDt);
    // The timer ends on frame 2 and the new tween starts on frame 3. The literal 3 relies on the
    // frame count starting at 0 for the test. Frame 4 then completes the 0.25 s move.
    EXPECT_EQ(secondStart, 3);
    Step(1, kDt);
    EXPECT_TRUE(Near(object->transform().localPosition(), {1, 0, 0}));
}

// The exception must not leave Step. It goes to the log as LogType::Exception, and the tween on
// the other object still reaches its end in its four frames.
TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEndsOnlyItsTween)
{
    SceneObject* other = SceneObject::Create("other");
    Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 0.5f)->OnUpdate([] { throw std::runtime_error("boom"); });
    Tweener::MoveLocal(&other->transform(), {1, 0, 0}, 0.5f);
    Step(4, kDt);
    EXPECT_TRUE(log().Contains(LogType::Exception, "boom"));
    EXPECT_TRUE(Near(other->transform().localPosition(), {1, 0, 0}));
}

TEST_F(TweenTest, TheDefaultEaseIsQuarticIn)
{
    auto t = Tweener::MoveLocal(&object->transform(), {1, 0, 0}, 1.0f);
    EXPECT_EQ(t->ease(), Ease::QuartIn);
    Step(4, kDt);
    // Half time with a quartic ease gives 0.5 to the power of 4, which is 0.0625.
    EXPECT_NEAR(object->transform().localPosition().x, 0.0625f, 1e-5f);
}

// Punch swings out and comes back, so it ends at 0 where the other curves end at 1.
TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOneExceptPunch)
{
    for (Ease e : Easing::All()) {
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-5f) << Easing::Name(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), e == Ease::Punch ? 0.0f : 1.0f, 1e-5f) << Easing::Name(e);
    }
}

TEST(Easing, KnownMidpointsAndShapes)
{
    // The values can be worked out by hand. QuadInOut at 0.25 is 2 * 0.25 * 0.25 = 0.125,
    // QuadOutIn at 0.25 is half of QuadOut at 0.5, ExpoOut at 0.5 is 1 - 2^-5, CircIn at 0.6 is 1
    // - sqrt(1 - 0.36) = 0.2, and BounceOut first touches 1 at 1 / 2.75.
    struct Case
    {
        Ease ease;
        float t, want;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::QuadIn, 0.5f, 0.25f},      {Ease::QuadOut, 0.5f, 0.75f},
        {Ease::QuadInOut, 0.25f, 0.125f},  {Ease::QuadOutIn, 0.25f, 0.375f}, {Ease::CubicIn, 0.5f, 0.125f},
        {Ease::QuartIn, 0.5f, 0.0625f},    {Ease::QuintIn, 0.5f, 0.03125f},  {Ease::SineInOut, 0.5f, 0.5f},
        {Ease::ExpoOut, 0.5f, 0.96875f},   {Ease::CircIn, 0.6f, 0.2f},       {Ease::BounceOut, 1.0f / 2.75f, 1.0f},
        {Ease::BackIn, 0.5f, -0.0876975f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.want, 1e-4f) << Easing::Name(c.ease) << " at " << c.t;
    EXPECT_GT(Easing::Evaluate(Ease::ElasticOut, 0.1f), 1.0f); // overshoots
    // Punch is 0 at both ends, so a sample near the start is needed to show that it moves at all.
    EXPECT_GT(std::abs(Easing::Evaluate(Ease::Punch, 0.1f)), 0.5f);
}

TEST(Easing, ParsesTaskNamesAndFoundationNames)
{
    // The position in this list must equal the enum value, which the loop checks by casting.
    // Adding or moving an ease among the first 32 values changes the numbers of those after it and
    // fails here.
    const char* taskNames[] = {
        "Linear",       "SineIn",     "SineOut",   "SineInOut", "QuadIn",     "QuadOut",   "QuadInOut", "CubicIn",
        "CubicOut",     "CubicInOut", "QuartIn",   "QuartOut",  "QuartInOut", "QuintIn",   "QuintOut",  "QuintInOut",
        "ExpoIn",       "ExpoOut",    "ExpoInOut", "CircIn",    "CircOut",    "CircInOut", "ElasticIn", "ElasticOut",
        "ElasticInOut", "Punch",      "BackIn",    "BackOut",   "BackInOut",  "BounceIn",  "BounceOut", "BounceInOut"};
    for (int i = 0; i < 32; ++i) {
        Ease e;
        ASSERT_TRUE(Easing::TryParse(taskNames[i], e)) << taskNames[i];
        EXPECT_EQ(static_cast<int>(e), i) << taskNames[i];
        EXPECT_STREQ(Easing::Name(e), taskNames[i]);
    }
    Ease e;
    // The second family of names puts the direction before the curve, so EaseOutInBounce is
    // BounceOutIn, and EaseNone stands for Linear.
    ASSERT_TRUE(Easing::TryParse("EaseOutInBounce", e));
    EXPECT_EQ(e, Ease::BounceOutIn);
    ASSERT_TRUE(Easing::TryParse("EaseNone", e));
    EXPECT_EQ(e, Ease::Linear);
    // Parsing is case-sensitive, and an unknown or empty name is reported through the return
    // value.
    EXPECT_FALSE(Easing::TryParse("quadin", e));
    EXPECT_FALSE(Easing::TryParse("", e));
}

} // namespace
