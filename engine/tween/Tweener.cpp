/*
 * Owns the running tweens and steps them once a frame after Update. The factories wrap a getter
 * and a setter in a ValueTween and pass it to Start, which puts it in one of two lists. Tweens
 * started during a step wait in the second list until the step is over. Killing only marks a tween
 * as dead; the next step removes it. The kill and query functions search both lists.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

namespace {

struct TweenSystem
{
    std::vector<TweenPtr> tweens;
    // Growing the main list inside its own loop would invalidate the loop's iterators.
    std::vector<TweenPtr> added; // started while the list is being stepped
    bool stepping = false;
    Ease defaultEase = Ease::QuartIn;

    void Step()
    {
        stepping = true;
        int frame = Time::frameCount();
        float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
        for (auto& t : tweens) {
            // A callback of an earlier tween in this same loop may have killed this one.
            if (!t->IsActive() || !t->advanceFromFrame(frame))
                continue;
            t->Advance(t->ignoreTimeScale() ? unscaled : scaled);
        }
        stepping = false;
        // Dead tweens leave only after the loop, for the same reason that new ones join after it.
        tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const TweenPtr& t) { return !t->IsActive(); }),
                     tweens.end());
        // One that was started and killed within the same step never joins.
        for (auto& t : added)
            if (t->IsActive())
                tweens.push_back(t);
        added.clear();
    }
};

TweenSystem& S()
{
    // Created on first use, which the constructor of the first tween already causes by asking for
    // the default ease. It is never deleted, so the pointer held by both hooks stays valid.
    static TweenSystem* s = [] {
        auto* sys = new TweenSystem();
        Application::AddFrameHook(FramePhase::AfterUpdate, [sys] { sys->Step(); });
        Application::worldReset().Add([sys] {
            // The tweens are dropped without Kill, so neither OnComplete nor OnKill runs on a
            // reset.
            sys->tweens.clear();
            sys->added.clear();
            sys->defaultEase = Ease::QuartIn;
        });
        return sys;
    }();
    return *s;
}

template <typename T> T Lerp(const T& a, const T& b, float e)
{
    // e is not clamped, so Elastic and Back can overshoot: from 0 to 10, an e of 1.1 gives 11.
    return a + (b - a) * e;
}

Color LerpColor(const Color& a, const Color& b, float e)
{
    return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}

// A colour tween whose material is held weakly: gone material, dropped tween.
class MaterialColorTween : public ValueTween<Color>
{
public:
    // The base class gets no target object, so Kill by target and IsTweening don't find this
    // tween; stop it through its handle or its id.
    MaterialColorTween(const std::shared_ptr<Material>& m, const std::string& property, const Color& to, float d)
        : ValueTween<Color>(
              nullptr,
              [w = std::weak_ptr<Material>(m), property] {
                  auto mat = w.lock();
                  return mat ? mat->GetColor(property) : Color();
              },
              [w = std::weak_ptr<Material>(m), property](const Color& c) {
                  if (auto mat = w.lock())
                      mat->SetColor(property, c);
              },
              to, d, LerpColor),
          material_(m)
    {}

protected:
    // Tween asks this through TargetGone before it reads or sets the colour.
    bool ExtraTargetDied() const override { return material_.expired(); }

private:
    std::weak_ptr<Material> material_;
};

} // namespace

TweenPtr Tweener::Start(TweenPtr tween)
{
    if (!tween)
        return tween;
    // The system holds a shared pointer, so the tween runs on even if the caller drops the
    // returned one.
    TweenSystem& s = S();
    (s.stepping ? s.added : s.tweens).push_back(tween);
    return tween;
}

namespace {
// A tween asked for without a target: logged, and handed back already over, so that calls chained on
// it still work.
TweenPtr Refused(const char* kind)
{
    Debug::LogError(std::string("Tweener.") + kind + ": the target is none");
    auto t = std::make_shared<ValueTween<float>>(
        nullptr, [] { return 0.0f; }, [](const float&) {}, 0.0f, 0.0f, Lerp<float>);
    // Killed without going through Start, so no list holds it, and callbacks chained on afterwards
    // don't run.
    t->Kill();
    return t;
}

using Vector3Getter = glm::vec3 (Transform::*)() const;
using Vector3Setter = void (Transform::*)(const glm::vec3&);
using QuatGetter = glm::quat (Transform::*)() const;
using QuatSetter = void (Transform::*)(const glm::quat&);

// A vector property of a transform through its getter and setter.
TweenPtr TransformVector(const char* kind, Transform* t, Vector3Getter get, Vector3Setter set, const glm::vec3& to,
                         float duration)
{
    if (!t)
        return Refused(kind);
    // The lambdas keep a plain pointer. Passing t as the target as well is what protects them:
    // Tween checks that the target is alive before it calls either one.
    return Tweener::Vector3(
        t, [t, get] { return (t->*get)(); }, [t, set](const glm::vec3& v) { (t->*set)(v); }, to, duration);
}

// A rotation of a transform, blended spherically.
TweenPtr TransformRotation(const char* kind, Transform* t, QuatGetter get, QuatSetter set, const glm::quat& to,
                           float duration)
{
    if (!t)
        return Refused(kind);
    // slerp takes the shorter way round, so a turn of more than 180 degrees needs the Euler angle
    // tweens.
    auto blend = [](const glm::quat& a, const glm::quat& b, float e) { return glm::slerp(a, b, e); };
    return Tweener::Start(std::make_shared<ValueTween<glm::quat>>(
        t, [t, get] { return (t->*get)(); }, [t, set](const glm::quat& q) { (t->*set)(q); }, to, duration, blend));
}
} // namespace

TweenPtr Tweener::Move(Transform* t, const glm::vec3& to, float duration)
{
    return TransformVector("Move", t, &Transform::position, &Transform::SetPosition, to, duration);
}

TweenPtr Tweener::MoveLocal(Transform* t, const glm::vec3& to, float duration)
{
    return TransformVector("MoveLocal", t, &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}

TweenPtr Tweener::Scale(Transform* t, const glm::vec3& to, float duration)
{
    return TransformVector("Scale", t, &Transform::localScale, &Transform::SetLocalScale, to, duration);
}

TweenPtr Tweener::Rotate(Transform* t, const glm::quat& to, float duration)
{
    return TransformRotation("Rotate", t, &Transform::rotation, &Transform::SetRotation, to, duration);
}

TweenPtr Tweener::RotateLocal(Transform* t, const glm::quat& to, float duration)
{
    return TransformRotation("RotateLocal", t, &Transform::localRotation, &Transform::SetLocalRotation, to, duration);
}

// The angles are blended as plain numbers: a start read as 350 with an end of 10 turns back
// through 340 degrees, where Rotate would go 20 forward.
TweenPtr Tweener::EulerAngles(Transform* t, const glm::vec3& to, float duration)
{
    return TransformVector("EulerAngles", t, &Transform::eulerAngles, &Transform::SetEulerAngles, to, duration);
}

TweenPtr Tweener::LocalEulerAngles(Transform* t, const glm::vec3& to, float duration)
{
    return TransformVector("LocalEulerAngles", t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, to,
                           duration);
}

TweenPtr Tweener::FieldOfView(Camera* c, float to, float duration)
{
    if (!c)
        return Refused("FieldOfView");
    return Float(
        c, [c] { return c->fieldOfView(); }, [c](float v) { c->SetFieldOfView(v); }, to, duration);
}

TweenPtr Tweener::MaterialColor(const std::shared_ptr<Material>& material, const std::string& property, const Color& to,
                                float duration)
{
    if (!material)
        return Refused("MaterialColor");
    // Doesn't go through ColorValue, because that watches an engine object, while here the weak
    // pointer to the material tells whether the target is gone.
    return Start(std::make_shared<MaterialColorTween>(material, property, to, duration));
}

TweenPtr Tweener::SpriteColor(SpriteRenderer* r, const Color& to, float duration)
{
    if (!r)
        return Refused("SpriteColor");
    return ColorValue(
        r, [r] { return r->color(); }, [r](const Color& c) { r->SetColor(c); }, to, duration);
}

// get and set must be callable. An empty one throws when it is first used, and during a step that
// is logged and ends the tween. Without a target no object's death is watched, so whatever the
// functions capture must outlive the tween.
TweenPtr Tweener::Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                        float duration)
{
    return Start(std::make_shared<ValueTween<float>>(
        target, std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, duration, Lerp<float>));
}

TweenPtr Tweener::Vector3(Object* target, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                          const glm::vec3& to, float duration)
{
    return Start(
        std::make_shared<ValueTween<glm::vec3>>(target, std::move(get), std::move(set), to, duration, Lerp<glm::vec3>));
}

TweenPtr Tweener::ColorValue(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                             const Color& to, float duration)
{
    return Start(std::make_shared<ValueTween<Color>>(target, std::move(get), std::move(set), to, duration, LerpColor));
}

TweenPtr Tweener::Value(float from, float to, float duration, std::function<void(float)> update)
{
    // The getter and the setter share this number, since there is no object to read it from. With
    // from = 2 and to = 5 the linear midpoint is 3.5; made relative, the end becomes 7.
    auto value = std::make_shared<float>(from);
    return Float(
        nullptr, [value] { return *value; },
        [value, update = std::move(update)](float v) {
            *value = v;
            if (update)
                update(v);
        },
        to, duration);
}

namespace {
// Collects the matches first and kills them afterwards, because callbacks run by Kill may start
// tweens and so change the lists. Tweens started that way are not killed by this call. The
// collected pointers also keep each tween alive until its turn.
template <typename Pred> int KillWhere(Pred pred, bool complete)
{
    TweenSystem& s = S();
    std::vector<TweenPtr> hit;
    for (auto* list : {&s.tweens, &s.added})
        for (auto& t : *list)
            if (t->IsActive() && pred(*t))
                hit.push_back(t);
    for (auto& t : hit)
        t->Kill(complete);
    // Counts the matches found, including one that another's callback ended before its turn.
    return static_cast<int>(hit.size());
}
} // namespace

int Tweener::Kill(const Object* target, bool complete)
{
    // Without this, a null target would match every tween that has no target object.
    if (!target)
        return 0;
    return KillWhere([target](const Tween& t) { return t.target() == target; }, complete);
}

int Tweener::KillById(const std::string& id, bool complete)
{
    // Several tweens may share an id; all of them are killed.
    return KillWhere([&id](const Tween& t) { return t.id() == id; }, complete);
}

int Tweener::KillAll(bool complete)
{
    return KillWhere([](const Tween&) { return true; }, complete);
}

// Paused tweens and those still in their delay count as well. A null target gives false.
bool Tweener::IsTweening(const Object* target)
{
    TweenSystem& s = S();
    for (auto* list : {&s.tweens, &s.added})
        for (auto& t : *list)
            if (t->IsActive() && target && t->target() == target)
                return true;
    return false;
}

int Tweener::activeCount()
{
    TweenSystem& s = S();
    int n = 0;
    for (auto* list : {&s.tweens, &s.added})
        for (auto& t : *list)
            n += t->IsActive() ? 1 : 0;
    return n;
}

Ease Tweener::defaultEase()
{
    return S().defaultEase;
}

void Tweener::SetDefaultEase(Ease ease)
{
    // Tweens read the default when they are made, so existing ones keep their ease.
    S().defaultEase = ease;
}

} // namespace Engine
