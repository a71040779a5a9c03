// The played sessions' finger: screen points from the layout and the cameras, touches put in frame by frame.
#include "app/PointerPlay.h"

#include <algorithm>
#include <array>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Game::Program::Pointer {

namespace {

// The finger the sessions play with.
constexpr int Finger = 0;

// The far edges are excluded: at a width of 800, x = 799.5 passes and x = 800 does not.
bool OnScreen(const glm::vec2& p)
{
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(Engine::Screen::width()) &&
           p.y < static_cast<float>(Engine::Screen::height());
}

// Null gives false, so a hit without an object never matches. The root itself counts as well as
// its descendants.
bool Within(const Engine::SceneObject* o, const Engine::SceneObject& root)
{
    return o && (o == &root || o->transform().IsChildOf(&root.transform()));
}

// Points of a box from its middle outward: the middle, then a ring nearer the edges.
std::vector<glm::vec2> Samples(const glm::vec2& lo, const glm::vec2& hi)
{
    // The middle goes first because callers take the first point that passes their tests.
    std::vector<glm::vec2> out{(lo + hi) * 0.5f};
    // Each pair is used both ways round, so a box from (0, 0) to (100, 40) gives (50, 20), then
    // (30, 20) and (50, 12). That makes 41 points, some of them repeated, and none nearer an edge
    // than 15% of the box's size.
    for (float f : {0.3f, 0.7f, 0.15f, 0.85f})
        for (float g : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            out.push_back(lo + (hi - lo) * glm::vec2(f, g));
            out.push_back(lo + (hi - lo) * glm::vec2(g, f));
        }
    return out;
}

} // namespace

Engine::SceneObject* WorldObjectAt(const glm::vec2& p)
{
    std::vector<Engine::Camera*> cams = Engine::Camera::allCameras();
    // Highest depth first; the stable sort keeps cameras of equal depth in the order allCameras
    // gave them.
    std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth() > b->depth(); });
    for (Engine::Camera* c : cams) {
        if (c->targetTexture() || !c->pixelRect().Contains(p))
            continue;
        Engine::RaycastHit hit;
        // Layers outside either mask are ignored. A miss does not end the search: the next camera
        // down gets its turn.
        if (Engine::Physics::Raycast(c->ScreenPointToRay(p), hit, c->farClipPlane() - c->nearClipPlane(),
                                     c->cullingMask() & Engine::LayerMask::DefaultRaycastLayers))
            return &hit.collider->gameObject();
    }
    return nullptr;
}

std::optional<glm::vec2> PointOn(const Engine::SceneObject& element)
{
    if (!element.activeInHierarchy())
        return std::nullopt;
    auto* rect = element.GetComponent<Engine::UI::RectTransform>();
    auto* canvas = element.GetComponentInParent<Engine::UI::Canvas>();
    if (!rect || !canvas)
        return std::nullopt;
    // Layout changes still pending are applied before the corners are read, otherwise the points
    // could come from an old rectangle.
    Engine::UI::Canvas::ForceUpdateCanvases();
    const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
    // The bounds start inside out, so the first corner sets both of them.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& corner : corners) {
        const glm::vec2 s = canvas->WorldToScreen(corner);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    for (const glm::vec2& p : Samples(lo, hi)) {
        if (!OnScreen(p))
            continue;
        const auto hits = Engine::UI::EventSystem::RaycastAll(p);
        // Only the front hit counts. A label inside a button passes for the button, while a panel
        // drawn over it rejects the point.
        if (!hits.empty() && Within(hits.front().gameObject.get(), element))
            return p;
    }
    return std::nullopt;
}

std::optional<glm::vec2> WorldPointOn(const Engine::SceneObject& object)
{
    if (!object.activeInHierarchy())
        return std::nullopt;
    auto* collider = object.GetComponent<Engine::Collider>();
    if (!collider || !collider->IsActive())
        return std::nullopt;
    const Engine::Bounds box = collider->bounds();
    std::vector<Engine::Camera*> cams = Engine::Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth() > b->depth(); });
    for (Engine::Camera* c : cams) {
        if (c->targetTexture() || !c->isActiveAndEnabled())
            continue;
        // The box's corners on this camera's screen bound the places to try.
        glm::vec2 lo(1e9f), hi(-1e9f);
        bool behind = false;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the signs: i = 5 is binary 101, giving +x, -y, +z.
            const glm::vec3 corner =
                box.center + box.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec3 s = c->WorldToScreenPoint(corner);
            // A corner at or behind the camera's plane has no usable screen position and would
            // spoil the bounds, so one such corner rules out this camera.
            behind = behind || s.z <= 0.0f;
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        if (behind)
            continue;
        // WorldObjectAt goes through the cameras again from the top, so a point found with this
        // camera fails if another object answers there first. The match is exact: a hit on a
        // child's collider does not count.
        for (const glm::vec2& p : Samples(lo, hi))
            if (OnScreen(p) && !Engine::Input::IsScreenPointOverUI(p) && WorldObjectAt(p) == &object)
                return p;
    }
    return std::nullopt;
}

// The yields after the release let frames run with the finger up before the routine ends, so a
// following gesture starts apart from this one.
Engine::Routine Tap(glm::vec2 point)
{
    Engine::Input::InjectTouchBegin(Finger, point);
    co_yield nullptr;
    co_yield nullptr;
    Engine::Input::InjectTouchEnd(Finger);
    co_yield nullptr;
    co_yield nullptr;
}

Engine::Routine Hold(glm::vec2 point, double seconds)
{
    Engine::Input::InjectTouchBegin(Finger, point);
    // The fraction is cut off and one frame added: 0.5 s yields 31 times, and 0 s still yields
    // once between press and release.
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i)
        co_yield nullptr;
    Engine::Input::InjectTouchEnd(Finger);
    co_yield nullptr;
    co_yield nullptr;
}

Engine::Routine Drag(glm::vec2 from, glm::vec2 to, int frames)
{
    Engine::Input::InjectTouchBegin(Finger, from);
    co_yield nullptr;
    // With frames = 4 the finger moves to 1/4, 2/4, 3/4 and 4/4 of the way, one step a frame. Zero
    // or a negative count becomes a single move to the end, which also avoids dividing by zero.
    for (int i = 1; i <= std::max(1, frames); ++i) {
        Engine::Input::InjectTouchMove(Finger, from + (to - from) * (static_cast<float>(i) / std::max(1, frames)));
        co_yield nullptr;
    }
    Engine::Input::InjectTouchEnd(Finger);
    co_yield nullptr;
    co_yield nullptr;
}

} // namespace Game::Program::Pointer
