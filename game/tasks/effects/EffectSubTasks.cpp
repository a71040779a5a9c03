/*
 * Visual steps for tasks: tweens of placement and colour, texture swaps, shakes, and rewards that
 * fly along an arc. A step reads its parameters first, starts the effect, and then either yields
 * for the effect's duration, holding the task back, or yields a single frame and lets the effect
 * run on by itself. ThrowObjectTask and ShowRewardFxSubTask share the Fly routine, which they
 * advance one step per frame. Objects used over several frames are held in Engine::Ref and tested
 * again after a yield, since they may be destroyed in between.
 */
#include "game/tasks/effects/EffectSubTasks.h"

#include <cmath>
#include <limits>

#include "engine/core/Template.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "foundation/collections/EasingUtils.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/Shaker.h"
#include "game/contracts/GameServices.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "presentation/widgets/LocalizationHelper.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Game::Tasks::Effects {

using Corvane::Tasks::Library::FrameTime;
using Corvane::Tasks::Library::GameTime;
using Corvane::Tasks::Library::SceneObjectOf;
using Corvane::Tasks::Library::TransformOf;
using Corvane::Utils::Assets::AssetsManager;
using Value = Engine::Reflect::Value;

namespace {

// Accepts a scene object or a component on one, through SceneObjectOf. An empty, destroyed or
// unrelated value throws with the parameter's name, so callers can use the reference without a
// check.
Engine::SceneObject& RequireSceneObject(const Corvane::Tasks::AbstractSubTask& task, const char* key)
{
    Engine::SceneObject* so = SceneObjectOf(task.GetParameterValue(key));
    if (!so) {
        throw Corvane::Tasks::InvalidCastException(std::string("Specified cast is not valid: \"") + key +
                                                   "\" is no scene object.");
    }
    return *so;
}

// A timed wait on the game clock: yields while the duration is not yet exceeded.
bool Waiting(float start, float duration)
{
    // Equality counts as waiting, so a duration of 0 still takes one frame.
    return duration >= GameTime() - start;
}

// The smooth step blend of two colours.
Engine::Color Blend(const Engine::Color& a, const Engine::Color& b, float ratio)
{
    // Clamping keeps a ratio outside 0 to 1 from overshooting either colour. The curve is flat at
    // both ends: a ratio of 0.25 gives 0.1875 - 0.03125 = 0.15625, and 0.5 gives exactly 0.5.
    const float u = std::clamp(ratio, 0.0f, 1.0f);
    const float s = 3 * u * u - 2 * u * u * u;
    return Engine::Color(a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s, a.a + (b.a - a.a) * s);
}

// An item may hold a material as a shared pointer or as an engine object, so both forms are tried.
// Items that are neither, or are null, are dropped silently; only a value that is no list throws.
std::vector<Engine::Ref<Engine::Material>> MaterialsOf(const Value& list)
{
    std::vector<Engine::Ref<Engine::Material>> out;
    const auto* items = Corvane::Tasks::Library::ListItems(list);
    if (!items) {
        throw Corvane::Tasks::InvalidCastException("Specified cast is not valid: \"materialsList\" is no list.");
    }
    for (const auto& item : *items) {
        Engine::Material* m = nullptr;
        if (auto shared = Corvane::Tasks::detail::ReadAs<std::shared_ptr<Engine::Material>>(item); shared) {
            m = shared->get();
        } else {
            m = dynamic_cast<Engine::Material*>(item.AsEngineObject());
        }
        if (m) {
            out.emplace_back(m);
        }
    }
    return out;
}

} // namespace

Engine::Routine TweenPositionSubTask::Update()
{
    Engine::SceneObject& target = RequireSceneObject(*this, "target");
    const glm::vec3 position = GetParameterValue<glm::vec3>("position");
    const float duration = TryGetParameterValue<float>("duration", 1.0f);
    Engine::Debug::Log("Tween target " + target.name());
    // The tween runs by itself. The loop below does not ask it whether it is finished but measures
    // the same duration on the game clock.
    Engine::Tweener::Move(&target.transform(), position, duration)->SetEase(Engine::Ease::QuadInOut);
    const float start = GameTime();
    while (Waiting(start, duration)) {
        co_yield nullptr;
    }
}

Engine::Routine TweenLocalPositionSubTask::Update()
{
    Engine::SceneObject& target = RequireSceneObject(*this, "target");
    const glm::vec3 position = GetParameterValue<glm::vec3>("position");
    const float duration = TryGetParameterValue<float>("duration", 1.0f);
    Engine::Tweener::MoveLocal(&target.transform(), position, duration)->SetEase(Engine::Ease::QuadInOut);
    // One frame only: unlike TweenPositionSubTask, this step does not wait for the tween to end.
    co_yield nullptr;
}

Engine::Routine TweenLocalScaleSubTask::Update()
{
    Engine::SceneObject& target = RequireSceneObject(*this, "target");
    const glm::vec3 scale = GetParameterValue<glm::vec3>("scale");
    const float duration = TryGetParameterValue<float>("duration", 1.0f);
    // The easing can be chosen here and is linear by default, where the position tweens are fixed
    // to QuadInOut.
    const auto ease = TryGetParameterValue<Engine::Ease>("easeType", Engine::Ease::Linear);
    Engine::Tweener::Scale(&target.transform(), scale, duration)->SetEase(ease);
    co_yield nullptr;
}

// Blends the "_Color" of the listed materials between their own start colours and one common
// colour. By default they go from start to "to"; reverse swaps the direction, and pingPong adds a
// second phase the opposite way. With duration 2, durationOut 1 and pingPong, the colours reach
// "to" after about 2 seconds and are back at their start a second later.
Engine::Routine TweenMaterialsSubTask::Update()
{
    const auto materials = MaterialsOf(GetParameterValue("materialsList"));
    const Engine::Color to = GetParameterValue<Engine::Color>("to");
    const float duration = TryGetParameterValue<float>("duration", 1.0f);
    const float durationOut = TryGetParameterValue<float>("durationOut", duration);
    const bool pingPong = TryGetParameterValue<bool>("pingPong", false);
    const bool reverse = TryGetParameterValue<bool>("reverse", false);

    // Every listed material with its own start colour (materials that start alike are all blended).
    std::vector<std::pair<Engine::Ref<Engine::Material>, Engine::Color>> entries;
    // Start colours are read before anything is changed, as later blends would otherwise start
    // from a half-changed colour. A material listed twice gets one entry.
    for (const auto& m : materials) {
        bool known = false;
        for (const auto& e : entries) {
            known = known || e.first == m;
        }
        if (!known) {
            entries.emplace_back(m, m->GetColor("_Color"));
        }
    }
    auto apply = [&entries, &to](float ratio, bool towards) {
        for (auto& [material, start] : entries) {
            // The material may have been destroyed since the last frame.
            if (material) {
                material->SetColor("_Color", towards ? Blend(start, to, ratio) : Blend(to, start, ratio));
            }
        }
    };
    // Phase in; its exact end colour is set when it is over.
    float elapsed = 0;
    // A duration of zero or less skips the phase altogether, including its end colour, and so
    // avoids dividing by zero.
    if (elapsed < duration) {
        while (elapsed < duration) {
            apply(elapsed / duration, !reverse);
            elapsed += FrameTime();
            co_yield nullptr;
        }
        // The loop stops before the ratio reaches 1. With duration 1 and frames of 0.3 seconds,
        // the last ratio drawn is 0.9, so the end colour has to be set here.
        apply(1.0f, !reverse);
    }
    if (!pingPong) {
        co_return;
    }
    elapsed = 0;
    if (elapsed < durationOut) {
        while (elapsed < durationOut) {
            // The direction flag is the opposite of the first phase, so the blend starts from the
            // colour that phase ended on.
            apply(elapsed / durationOut, reverse);
            elapsed += FrameTime();
            co_yield nullptr;
        }
        apply(1.0f, reverse);
    }
}

Engine::Routine ChangeMaterialsTextureSubTask::Update()
{
    std::shared_ptr<Engine::Texture> texture;
    const Value given = TryGetParameterValue<Value>("texture", Value());
    // A texture passed directly wins, first as Texture2D and then as the general Texture. "path"
    // is read only when neither gives a non-null pointer.
    if (auto shared = Corvane::Tasks::detail::ReadAs<std::shared_ptr<Engine::Texture2D>>(given); shared && *shared) {
        texture = *shared;
    } else if (auto base = Corvane::Tasks::detail::ReadAs<std::shared_ptr<Engine::Texture>>(given); base && *base) {
        texture = *base;
    } else {
        texture = AssetsManager::Load<Engine::Texture2D>(GetParameterValue<std::string>("path"));
    }
    for (const auto& m : MaterialsOf(GetParameterValue("materialsList"))) {
        m->SetMainTexture(texture);
    }
    co_yield nullptr;
}

Engine::Routine AnimateStageSubTask::Update()
{
    const float duration = GetParameterValue<float>("duration");
    const std::string state = GetParameterValue<std::string>("state");
    const auto& logic = GameServices::gameLogic;
    IGameStateMain* main = logic ? logic->GetGameStateMain() : nullptr;
    if (IMapScroll* scroll = main ? main->MapScroll() : nullptr) {
        if (state == "completed") {
            scroll->AnimateCompletedStages();
        } else if (state == "newIsland") {
            scroll->AnimateActivatedStages();
        }
    }
    // The wait runs its full time even if there is no map scroll or the state name matched
    // nothing, so the timing of the task stays the same.
    const float start = GameTime();
    while (Waiting(start, duration)) {
        co_yield nullptr;
    }
}

Engine::Routine RotateCameraAnimationSubTask::Update()
{
    co_yield nullptr;
}

namespace {
template <typename T> T* GetOrCreate(Engine::SceneObject& object)
{
    // An existing component is reused, so repeated shakes of one object go to the same Shaker
    // instead of piling up new ones.
    if (T* own = object.GetComponent<T>()) {
        return own;
    }
    return object.AddComponent<T>();
}
} // namespace

Engine::Routine ShakeCameraSubTask::Update()
{
    // The value must be the camera component itself; a scene object that carries a camera fails
    // this cast and throws below.
    auto* camera = dynamic_cast<Engine::Camera*>(GetParameterValue("camera").AsEngineObject());
    const glm::vec3 force = GetParameterValue<glm::vec3>("force");
    const float duration = GetParameterValue<float>("duration");
    if (!camera) {
        throw Corvane::Tasks::InvalidCastException("Specified cast is not valid: \"camera\" is no camera.");
    }
    GetOrCreate<Utils::Shaker>(camera->gameObject())->Shake(force, duration);
    const float start = GameTime();
    while (Waiting(start, duration)) {
        co_yield nullptr;
    }
}

Engine::Routine ShakeSubTask::Update()
{
    Engine::SceneObject& target = RequireSceneObject(*this, "target");
    const glm::vec3 force = GetParameterValue<glm::vec3>("force");
    const float duration = GetParameterValue<float>("duration");
    GetOrCreate<Utils::Shaker>(target)->Shake(force, duration);
    // Goes on after one frame while the shake continues, where ShakeCameraSubTask waits for the
    // duration.
    co_yield nullptr;
}

float ArcHeight(float t, float maxHeight)
{
    using Utils::EasingUtils;
    // Folds the flight into a rise and a mirrored fall: t of 0.25 and 0.75 both give s = 0.5, so
    // the heights match. s is 0 at both ends and 1 at the middle.
    const float s = t < 0.5f ? 2 * t : 2 * (1 - t);
    return EasingUtils::Tween(0.0f, maxHeight, s, EasingUtils::Float::EaseOutQuad);
}

namespace {

// The direction in which the arc bulges: the part of "up" at right angles to the flight line. For
// a level flight along x, n is (1,0,0), n + up is (1,1,0), and removing the part along n leaves
// (0,1,0). Flying up at 45 degrees along x, it leans back to about (-0.71,0.71,0).
glm::vec3 LiftDirection(const glm::vec3& from, const glm::vec3& to)
{
    const glm::vec3 up(0, 1, 0);
    glm::vec3 n = to - from;
    // Source and target coincide, and normalising a zero vector would give NaN.
    if (glm::length(n) <= std::numeric_limits<float>::min()) {
        return up;
    }
    n = glm::normalize(n);
    glm::vec3 u = n + up;
    u -= n * glm::dot(u, n);
    if (glm::length(u) < 1e-6f) {
        // A vertical flight: any direction at right angles.
        u = glm::cross(n, glm::vec3(1, 0, 0));
    }
    return glm::normalize(u);
}

// The flight of both arc subtasks; the object is already dressed.
Engine::Routine Fly(const Corvane::Tasks::AbstractSubTask& task, Engine::Ref<Engine::Transform> moved, glm::vec3 source,
                    glm::vec3 target, float duration, float maxHeight, bool orient, bool destroy)
{
    if (!moved) {
        co_return;
    }
    moved->SetPosition(source);
    glm::vec3 previous = source;
    float elapsed = 0;
    for (;;) {
        if (!moved) {
            co_return;
        }
        // Tested before the division below, so a duration of 0 places the object at the target at
        // once, without yielding. Written as a negation, it also ends the flight when the duration
        // is NaN.
        if (!(elapsed < duration)) {
            moved->SetPosition(target);
            if (destroy) {
                // Destroys the whole scene object, not just its transform.
                Engine::Object::Destroy(&moved->gameObject());
            }
            co_return;
        }
        // Read anew each frame, so the flight follows a moving anchor. The whole line from source
        // to target is recomputed, not just the rest of it. The final placement uses the anchor
        // position from the pass before.
        if (auto* anchor = dynamic_cast<Engine::Transform*>(
                task.TryGetParameterValue<Value>("targetAnchor", Value()).AsEngineObject())) {
            target = anchor->position();
        }
        const float t = std::min(elapsed / duration, 1.0f);
        const glm::vec3 base = source + (target - source) * t;
        const glm::vec3 position = base + LiftDirection(source, target) * ArcHeight(t, maxHeight);
        // Turns the object along its last step. On the first pass it has not moved from the
        // source, so there is no direction to normalise and its rotation is left alone.
        if (orient && glm::distance(position, previous) > std::numeric_limits<float>::min()) {
            moved->LookAt(moved->position() + glm::normalize(position - previous));
        }
        moved->SetPosition(position);
        previous = position;
        elapsed += FrameTime();
        co_yield nullptr;
    }
}

} // namespace

Engine::Routine ThrowObjectTask::Update()
{
    const glm::vec3 source = GetParameterValue<glm::vec3>("sourcePos");
    const glm::vec3 target = TryGetParameterValue<glm::vec3>("targetPos", glm::vec3(0.0f));
    const float duration = GetParameterValue<float>("duration");
    const float maxHeight = GetParameterValue<float>("maxHeight");
    Engine::Ref<Engine::Transform> moved(TransformOf(GetParameterValue("target")));
    const bool orient = TryGetParameterValue<bool>("orient", true);
    const bool destroy = TryGetParameterValue<bool>("destroy", false);
    // Fly is a coroutine of its own, so it has to be stepped here: MoveNext runs it to its next
    // yield, and the matching yield below passes the frame on to the task.
    Engine::Routine flight = Fly(*this, moved, source, target, duration, maxHeight, orient, destroy);
    while (flight.MoveNext()) {
        co_yield nullptr;
    }
}

Engine::Routine ShowRewardFxSubTask::Update()
{
    const glm::vec3 source = GetParameterValue<glm::vec3>("sourcePos");
    glm::vec3 target = TryGetParameterValue<glm::vec3>("targetPos", glm::vec3(0.0f));
    const std::string targetPosName = TryGetParameterValue<std::string>("targetPosName", "");
    const float duration = GetParameterValue<float>("duration");
    const float maxHeight = TryGetParameterValue<float>("maxHeight", 0.0f);
    Engine::Ref<Engine::Transform> moved(TransformOf(GetParameterValue("target")));
    const bool orient = TryGetParameterValue<bool>("orient", true);
    const bool destroy = TryGetParameterValue<bool>("destroy", false);
    const std::string value = TryGetParameterValue<std::string>("value", "");
    const std::string iconName = GetParameterValue<std::string>("iconName");
    const auto atlasName = TryGetParameterValue<std::optional<std::string>>("atlasName", std::nullopt);
    const auto atlasPath = TryGetParameterValue<std::optional<std::string>>("atlasPath", std::nullopt);

    // A named object replaces "targetPos", with its position read once. If it is not found,
    // "targetPos" stays; a "targetAnchor" still overrides both during the flight.
    if (!targetPosName.empty()) {
        auto* manager = TaskTriggers::GameTaskTriggersManager::GetInstance();
        auto* component = manager ? manager->FindAnimableComponent(targetPosName) : nullptr;
        if (Engine::SceneObject* so = component ? component->GetSceneObject() : nullptr) {
            target = so->transform().position();
        }
    }
    // An atlas name takes precedence over a path: "Items" becomes "Atlases/Items". An atlas path
    // that is given but empty turns the icon off, even when a name is set.
    if (moved && !(atlasPath && atlasPath->empty()) && (atlasName || atlasPath)) {
        if (auto* image = moved->gameObject().GetComponentInChildren<Engine::UI::Image>()) {
            const std::string path = atlasName ? "Atlases/" + *atlasName : *atlasPath;
            image->SetSprite(GameServices::getAtlasSprite(path, iconName));
        }
    }
    if (moved) {
        // Icon and label are set before the flight starts, so the object does not fly with its old
        // content.
        Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&moved->gameObject(), {{"value", value}});
    }
    Engine::Routine flight = Fly(*this, moved, source, target, duration, maxHeight, orient, destroy);
    while (flight.MoveNext()) {
        co_yield nullptr;
    }
}

Engine::Routine CreateRewardItemSubTask::Update()
{
    const std::string path = GetParameterValue<std::string>("path");
    Engine::SceneObject& root = RequireSceneObject(*this, "root");
    const Value chestIcon = TryGetParameterValue<Value>("chestIcon", Value());
    const auto blueprint = TryGetParameterValue<std::optional<std::string>>("blueprint", std::nullopt);
    const int version = TryGetParameterValue<int>("version", 1);
    const auto destroyTime = TryGetParameterValue<std::optional<float>>("destroyTime", std::nullopt);
    auto source = AssetsManager::LoadTemplate(path);
    if (!source) {
        // Ends without setting the "template" parameter when the template does not load.
        co_return;
    }
    Engine::SceneObject* item = Engine::Instantiate(*source);
    item->transform().SetLocalScale(glm::vec3(1.0f));
    item->transform().SetParent(&root.transform(), true);
    // Set after the parent, because a local position is measured from it: this puts the item at
    // the root's origin.
    item->transform().SetLocalPosition(glm::vec3(0.0f));
    IRewardItemView* view = nullptr;
    // Takes the first live component that implements the view interface. Without one the item is
    // still created, and the chest icon and blueprint are ignored.
    for (const auto& c : item->components()) {
        if (auto* v = dynamic_cast<IRewardItemView*>(c.get()); v && c->IsAlive()) {
            view = v;
            break;
        }
    }
    if (view) {
        if (auto sprite = Corvane::Tasks::detail::ReadAs<std::shared_ptr<Engine::Sprite>>(chestIcon);
            sprite && *sprite) {
            view->ShowChest(*sprite);
        }
        if (blueprint) {
            view->ShowModel(*blueprint, version);
        }
    }
    if (destroyTime) {
        Engine::Object::Destroy(item, *destroyTime);
    }
    // Hands the new item back through the step's parameters. This happens even when a timed
    // destruction is pending, so a reader may find the object gone later.
    TrySetParameterValue("template", item);
    co_yield nullptr;
}

} // namespace Game::Tasks::Effects
