/*
 * Creates scene objects from templates, from clones or empty, loads assets by path, and destroys
 * objects. The creating subtasks share one sequence: read the parameters, make the object, place
 * it, attach it to a parent if there is one, schedule its destruction if a time is given, and
 * publish the result in an output parameter. The presence of a parameter matters as well as its
 * value, because placement and timed destruction are applied just when their parameters exist.
 * CreateDelayedTemplateSubTask waits before it creates and must cope with its source being
 * destroyed meanwhile. The destroying subtask does its work even when it is skipped.
 */
#include "game/tasks/stock/CreationSubTasks.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/EngineUtils.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Subtasks::Engine {

using Library::SceneObjectOf;
using Library::TransformOf;
using Utils::Assets::AssetsManager;
using Value = ::Engine::Reflect::Value;

namespace {

::Engine::Transform* OriginalOf(const AbstractSubTask& task)
{
    // Accepts a Transform and nothing else. A missing parameter or another kind of object gives
    // null, and the callers then turn to the template name.
    return dynamic_cast<::Engine::Transform*>(task.TryGetParameterValue<Value>("original", Value()).AsEngineObject());
}

::Engine::SceneObject* InstanceOf(const std::shared_ptr<::Engine::Template>& source, bool placed, const glm::vec3& p,
                                  const glm::quat& r)
{
    // A template that could not be loaded arrives as an empty pointer and is refused here, before
    // it is dereferenced.
    if (!source) {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }
    // The position and rotation are passed just when the task gave one of them. Otherwise the
    // defaults, zero and identity, would be forced on the new object.
    return placed ? ::Engine::Instantiate(*source, p, r) : ::Engine::Instantiate(*source);
}

} // namespace

std::string CreateTemplateSubTask::GetTemplatePath() const
{
    // An empty result means that no path was given. Update then depends on "original", and with
    // neither of them it makes nothing and reports no error.
    return TryGetParameterValue<std::string>("path", "");
}

::Engine::Routine CreateTemplateSubTask::Update()
{
    const std::string path = GetTemplatePath();
    ::Engine::Transform* original = OriginalOf(*this);
    const Value root = TryGetParameterValue<Value>("root", Value());
    const bool resetScale = TryGetParameterValue<bool>("resetScale", false);
    // Optional, because 0 is a real value: a given 0 still calls Destroy, while a missing
    // parameter leaves the object in place.
    std::optional<float> destroyTime;
    if (HasParameterValue("destroyTime")) {
        destroyTime = GetParameterValue<float>("destroyTime");
    }
    // One of the two is enough. With just a position, the rotation is the identity, and with just
    // a rotation, the position is the origin.
    const bool placed = HasParameterValue("position") || HasParameterValue("rotation");
    const glm::vec3 position = TryGetParameterValue<glm::vec3>("position", glm::vec3(0.0f));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    const glm::quat rotation = TryGetParameterValue<glm::quat>("rotation", glm::quat(1, 0, 0, 0));

    ::Engine::SceneObject* made = nullptr;
    // An original wins over a path when both are given.
    if (original) {
        made = placed ? Library::CloneObject(original->gameObject(), position, rotation)
                      : Library::CloneObject(original->gameObject());
    } else if (!path.empty()) {
        made = InstanceOf(AssetsManager::LoadTemplate(path), placed, position, rotation);
    }
    if (made) {
        if (resetScale) {
            made->transform().SetLocalScale(glm::vec3(1.0f));
        }
        // A root without a transform, or no root at all, leaves the new object without a parent
        // from here.
        if (::Engine::Transform* parent = TransformOf(root)) {
            EngineUtils::AttachToParent(&made->transform(), parent);
        }
        if (destroyTime) {
            ::Engine::Object::Destroy(made, *destroyTime);
        }
        // Publishes the scene object, where the delayed subtask publishes the transform. Nothing
        // is written when nothing was made.
        TrySetParameterValue("template", made);
    }
    co_yield nullptr;
}

// Has no default, unlike the name in the delayed subtask, because there is no original to fall
// back on here.
std::string CreateTemplatesSubTask::GetTemplateName() const
{
    return GetParameterValue<std::string>("templateName");
}

namespace {
// Lets a list of positions mix vectors and objects: a vector is used as it is, something with a
// transform gives that transform's position, and another value gives the origin.
glm::vec3 PositionFrom(const Value& v)
{
    if (const auto* p = v.GetIf<glm::vec3>()) {
        return *p;
    }
    if (auto* t = TransformOf(v)) {
        return t->position();
    }
    return glm::vec3(0.0f);
}
// The same rule for rotations, with the identity as the fallback.
glm::quat RotationFrom(const Value& v)
{
    if (const auto* q = v.GetIf<glm::quat>()) {
        return *q;
    }
    if (auto* t = TransformOf(v)) {
        return t->rotation();
    }
    return glm::quat(1, 0, 0, 0);
}
const Value& At(const std::vector<Value>& items, int i)
{
    // The negative test must come before the cast, since -1 as size_t is a huge number. A list
    // shorter than the number of copies throws here: with 3 copies and 2 entries, index 2 fails.
    if (i < 0 || static_cast<std::size_t>(i) >= items.size()) {
        throw std::out_of_range("Index was outside the bounds of the array.");
    }
    return items[static_cast<std::size_t>(i)];
}
} // namespace

::Engine::Routine CreateTemplatesSubTask::Update()
{
    const std::string name = GetTemplateName();
    const int count = TryGetParameterValue<int>("count", 1);
    const Value root = TryGetParameterValue<Value>("root", Value());
    const bool resetScale = TryGetParameterValue<bool>("resetScale", false);
    std::optional<float> destroyTime;
    if (HasParameterValue("destroyTime")) {
        destroyTime = GetParameterValue<float>("destroyTime");
    }
    // Must come before the cast that sizes the result, where a negative count would turn into a
    // huge size. A count of 0 passes and gives an empty list.
    if (count < 0) {
        throw std::overflow_error("Arithmetic operation resulted in an overflow.");
    }
    // One list is enough to select placement per copy, and the shared position and rotation are
    // then ignored.
    const bool perCopy = HasParameterValue("initialPositions") || HasParameterValue("initialRotations");
    const bool shared = HasParameterValue("initialPosition") || HasParameterValue("initialRotation");
    const Value positions = TryGetParameterValue<Value>("initialPositions", Value());
    const Value rotations = TryGetParameterValue<Value>("initialRotations", Value());
    const glm::vec3 position = TryGetParameterValue<glm::vec3>("initialPosition", glm::vec3(0.0f));
    const glm::quat rotation = TryGetParameterValue<glm::quat>("initialRotation", glm::quat(1, 0, 0, 0));
    // Null when the root is no list. The root then serves as the parent of all copies, while a
    // list supplies one parent per copy.
    const auto* rootItems = Library::ListItems(root);

    // Sized in advance, so entry i belongs to copy i, in the same order as the lists of positions,
    // rotations and roots.
    std::vector<Value> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Inside the loop, so with a count of 0 the name is not looked up and a wrong one raises
        // no error.
        auto source = AssetsManager::LoadTemplate(name);
        if (!source) {
            throw NullReferenceException("Object reference not set to an instance of an object.");
        }
        ::Engine::SceneObject* copy = ::Engine::Instantiate(*source);
        if (perCopy) {
            const auto* ps = Library::ListItems(positions);
            const auto* rs = Library::ListItems(rotations);
            // Both values are set, even if one list is missing. With positions [a, b] and no
            // rotations, the copies stand at a and b with the identity rotation.
            copy->transform().SetPosition(ps ? PositionFrom(At(*ps, i)) : glm::vec3(0.0f));
            copy->transform().SetRotation(rs ? RotationFrom(At(*rs, i)) : glm::quat(1, 0, 0, 0));
        } else if (shared) {
            copy->transform().SetPosition(position);
            copy->transform().SetRotation(rotation);
        }
        if (resetScale) {
            copy->transform().SetLocalScale(glm::vec3(1.0f));
        }
        // The list holds transforms, not scene objects.
        result[static_cast<std::size_t>(i)] = Value::From(&copy->transform());
        ::Engine::Transform* parent = rootItems ? TransformOf(At(*rootItems, i)) : TransformOf(root);
        // An entry without a transform leaves just that copy without a parent.
        if (parent) {
            EngineUtils::AttachToParent(&copy->transform(), parent);
        }
        if (destroyTime) {
            ::Engine::Object::Destroy(copy, *destroyTime);
        }
    }
    SetParameterValue("templates", ValueList(result.begin(), result.end()));
    co_yield nullptr;
}

// An empty name is allowed because "original" can take its place.
std::string CreateDelayedTemplateSubTask::GetTemplateName() const
{
    return TryGetParameterValue<std::string>("templateName", "");
}

::Engine::Routine CreateDelayedTemplateSubTask::Update()
{
    const std::string name = GetTemplateName();
    ::Engine::Transform* original = OriginalOf(*this);
    ::Engine::Ref<::Engine::Transform> originalRef(original);
    const Value root = TryGetParameterValue<Value>("root", Value());
    std::optional<float> destroyTime;
    if (HasParameterValue("destroyTime")) {
        destroyTime = GetParameterValue<float>("destroyTime");
    }
    // Both limits are needed for a random delay, and they then win over "initialDelay". A single
    // limit is ignored: with a minimum of 1 and no maximum, "initialDelay" or 0 is used.
    const auto minDelay = TryGetParameterValue<std::optional<float>>("initialDelayMin", std::nullopt);
    const auto maxDelay = TryGetParameterValue<std::optional<float>>("initialDelayMax", std::nullopt);
    initialDelay = minDelay && maxDelay ? ::Engine::Random::Range(*minDelay, *maxDelay)
                                        : TryGetParameterValue<float>("initialDelay", 0.0f);
    // The wait uses this local copy, so a change to the member during the wait does not alter the
    // running delay.
    const float delay = initialDelay;
    if (delay > 0) {
        const float start = Library::GameTime();
        // Goes on while the time passed is equal to the delay. With a delay of 2, creation starts
        // at the first step where more than 2 has passed, not at exactly 2. A delay of 0 or less
        // skips the wait and its yield.
        while (delay >= Library::GameTime() - start) {
            co_yield nullptr;
        }
    }
    // The placement is read after the wait, so it reflects the parameters at the moment of
    // creation. The root and the destroy time were read before it.
    const bool placed = HasParameterValue("position") || HasParameterValue("rotation");
    const glm::vec3 position = TryGetParameterValue<glm::vec3>("position", glm::vec3(0.0f));
    const glm::quat rotation = TryGetParameterValue<glm::quat>("rotation", glm::quat(1, 0, 0, 0));
    ::Engine::SceneObject* made = nullptr;
    if (original) {
        // The raw pointer cannot show that the object was destroyed during the wait, but the Ref
        // can. This test must stay ahead of the use of original below.
        if (!originalRef) {
            throw NullReferenceException("The object to clone has been destroyed.");
        }
        made = placed ? Library::CloneObject(original->gameObject(), position, rotation)
                      : Library::CloneObject(original->gameObject());
    } else if (!name.empty()) {
        made = InstanceOf(AssetsManager::LoadTemplate(name), placed, position, rotation);
    }
    if (made) {
        if (::Engine::Transform* parent = TransformOf(root)) {
            EngineUtils::AttachToParent(&made->transform(), parent);
        }
        if (destroyTime) {
            ::Engine::Object::Destroy(made, *destroyTime);
        }
        TrySetParameterValue("template", &made->transform());
    }
    co_yield nullptr;
}

::Engine::Routine CreateEmptySceneObjectSubTask::Update()
{
    const Value source = TryGetParameterValue<Value>("source", Value());
    const std::string name = TryGetParameterValue<std::string>("name", "_noname");
    const glm::vec3 position = TryGetParameterValue<glm::vec3>("position", glm::vec3(0.0f));
    const glm::vec3 scale = TryGetParameterValue<glm::vec3>("scale", glm::vec3(1.0f));
    ::Engine::SceneObject* made = ::Engine::SceneObject::Create(name);
    // Position and scale are local and are set before the object gets its parent.
    made->transform().SetLocalPosition(position);
    made->transform().SetLocalScale(scale);
    SetParameterValue("output", &made->transform());
    if (!source.IsNull()) {
        ::Engine::SceneObject* parent = SceneObjectOf(source);
        // A source that is given but has no scene object is an error. A null source means that no
        // parent is wanted.
        if (!parent) {
            throw InvalidCastException("Specified cast is not valid: the source is no scene object or component.");
        }
        EngineUtils::AttachToParent(&made->transform(), &parent->transform());
    }
    co_yield nullptr;
}

namespace {
Value LoadAnyAsset(const std::string& path)
{
    // Any kind of asset at the path: the path goes with the template extension, which the loader drops.
    const std::string bare = ::Engine::Resources::StripExtension(path + ".prefab");
    using R = ::Engine::Resources;
    // The order of the tests decides which asset wins when several share one bare name: template,
    // text, image, then sound.
    if (auto t = R::LoadTemplate(bare)) {
        return Value::From(t);
    }
    if (auto text = R::LoadText(bare)) {
        const auto first = text->find_first_not_of(" \t\r\n");
        // Text whose first character after blanks is an opening brace is tried as a material. If
        // that fails, or the text is blank, it is returned as a plain text asset.
        auto m = first != std::string::npos && (*text)[first] == '{' ? R::Load<::Engine::Material>(bare) : nullptr;
        if (m) {
            return Value::From(m);
        }
        return Value::From(std::make_shared<::Engine::TextAsset>(bare, *text));
    }
    // The file is looked for first, so a load as a texture is attempted just where an image of
    // that name exists. The sound test below works the same way.
    if (R::FindFile(bare, {".png"})) {
        if (auto x = R::Load<::Engine::Texture2D>(bare)) {
            return Value::From(x);
        }
    }
    if (R::FindFile(bare, {".wav", ".ogg", ".mp3"})) {
        if (auto a = R::Load<::Engine::AudioClip>(bare)) {
            return Value::From(a);
        }
    }
    // The loader's own missing-asset line.
    AssetsManager::instance().LoadAsset(typeid(::Engine::Template), bare);
    // The empty value is how the caller learns that nothing was found.
    return Value();
}
} // namespace

::Engine::Routine LoadResourceSubTask::Update()
{
    const std::string name = GetParameterValue<std::string>("resourceName");
    Value resource = LoadAnyAsset(name);
    // A missing resource is a hard failure. The exception names both the path and the owning task,
    // so the faulty entry can be traced.
    if (resource.IsAbsent()) {
        ::Engine::Debug::LogError("TODO: add resource extension param");
        throw NullReferenceException(
            ::Engine::Format("Can't load a resource with the path [{0}] - for task: [{1}]", name, OwnerText()));
    }
    SetParameterValue("resource", std::move(resource));
    co_yield nullptr;
}

} // namespace Corvane::Tasks::Subtasks::Engine

namespace Corvane::Tasks::Subtasks::Misc {

namespace {
void DestroyOne(const ::Engine::Reflect::Value& v, float delay)
{
    // Nothing to do for an absent value or an object that is already gone, so destroying the same
    // target twice is no error.
    if (v.IsAbsent() || Library::IsDestroyedObject(v)) {
        return;
    }
    ::Engine::Object* o = v.AsEngineObject();
    if (!o) {
        // An asset held as a shared object (a material, a texture) is an engine object too.
        if (const auto* obj = v.AsObject()) {
            // A shared pointer that is empty counts as nothing to destroy, not as a value of the
            // wrong kind.
            if (!obj->ptr) {
                return;
            }
            o = static_cast<::Engine::Object*>(obj->CastTo(typeid(::Engine::Object)));
        }
    }
    if (!o) {
        throw InvalidCastException("Specified cast is not valid: the value is no engine object.");
    }
    // A component stands for its scene object, so the whole object is destroyed. Removing a single
    // component is the job of the component subtasks.
    if (auto* c = dynamic_cast<::Engine::Component*>(o)) {
        o = &c->gameObject();
    }
    ::Engine::Object::Destroy(o, delay);
}
} // namespace

void DestroyEngineObjectSubTask::DestroyTarget()
{
    const ::Engine::Reflect::Value target = GetParameterValue("target");
    const float delay = TryGetParameterValue<float>("delay", 0.0f);
    // A transform is handled as one object before the list test, so it cannot be taken for a list
    // of items.
    if (dynamic_cast<::Engine::Transform*>(target.AsEngineObject())) {
        DestroyOne(target, delay);
    } else if (const auto* items = Library::ListItems(target)) {
        // A copy, so the loop does not depend on the list inside the parameter value while its
        // objects are being destroyed.
        const auto copy = *items;
        for (const auto& item : copy) {
            DestroyOne(item, delay);
        }
    } else {
        DestroyOne(target, delay);
    }
}

::Engine::Routine DestroyEngineObjectSubTask::Update()
{
    DestroyTarget();
    co_yield nullptr;
}

// Skipping still destroys the target, with the same delay, and leaves out just the yield.
// Otherwise a skipped task would leave objects behind that later steps expect to be gone.
void DestroyEngineObjectSubTask::Skip()
{
    DestroyTarget();
}

} // namespace Corvane::Tasks::Subtasks::Misc
