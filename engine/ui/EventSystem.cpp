/*
 * Turns touches and mouse hovering into pointer events on interface objects. Once a frame the
 * current event system brings the layout up to date, drops pointers released earlier, and for each
 * touch finds the topmost graphic under it, then handles press or release, and hover and drag if
 * the finger is still down. The state of a gesture lives in its pointer's event data between
 * frames: the press picks the objects that later get the up, click and drag events. Handlers may
 * disable the event system or destroy objects in the middle of this, so references are read again
 * between calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

struct EventSystemState
{
    // Kept in the order of enabling; current() searches from the back.
    std::vector<Ref<EventSystem>> enabled;
    bool installed = false;
};

EventSystemState& S()
{
    // Never deleted, so an event system disabled during static destruction still finds its list.
    static EventSystemState* s = new EventSystemState();
    return *s;
}

void Install()
{
    EventSystemState& s = S();
    if (s.installed)
        return;
    s.installed = true;
    // The input system's own frame hook must run first, so touches are this frame's.
    (void)Input::touchCount();
    Application::AddFrameHook(FramePhase::Input, [] {
        if (EventSystem* es = EventSystem::current())
            es->Process();
    });
    Application::worldReset().Add([] { S().enabled.clear(); });
    // Both callbacks look up the current event system when called, so they need no update when
    // another one takes over.
    Input::SetPointerOverUIProvider([](int pointerId) {
        EventSystem* es = EventSystem::current();
        return es && es->IsPointerOverGameObject(pointerId);
    });
    Input::SetUIHitTest(
        [](const glm::vec2& p) { return EventSystem::current() && !EventSystem::RaycastAll(p).empty(); });
}

// The point in an object's local space from the point in its parent's.
bool ToLocal(const Transform& t, const glm::vec3& inParent, glm::vec3& out)
{
    glm::vec3 scale = t.localScale();
    // A zero scale can't be undone by division. Returning false makes Collect skip the object with
    // its whole subtree.
    if (scale.x == 0 || scale.y == 0)
        return false;
    glm::quat q = t.localRotation();
    // Undoes position, then rotation, then scale, the reverse of how they are applied. Without
    // rotation, a parent point at x = 10 with the object at x = 4 and scale 2 lands at local x =
    // 3.
    glm::vec3 p = inParent - t.localPosition();
    if (q != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        p = glm::inverse(q) * p;
    out = glm::vec3(p.x / scale.x, p.y / scale.y, scale.z != 0 ? p.z / scale.z : 0.0f);
    return true;
}

bool Inside(const Rect& r, const glm::vec3& local)
{
    // Edges count as inside, so a point on the border shared by two rectangles hits both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Walks the tree in drawing order with the point carried down in each object's local space (and
// the parent's rectangle, so no parents are walked again); a rect mask that the point is outside
// of hides its whole subtree.
void Collect(SceneObject* o, const glm::vec3& local, const Rect& parentRect, const glm::vec2& screen, bool blocks,
             std::vector<RaycastResult>& hits)
{
    auto* rt = dynamic_cast<const RectTransform*>(&o->transform());
    // An object without a RectTransform is never hit itself, but its children are still visited,
    // with an empty rectangle as their parent's.
    Rect rect = rt ? rt->RectIn(parentRect) : Rect();
    bool inside = rt && Inside(rect, local);
    const auto& components = o->components();
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->IsAlive() && g->enabled()) {
            // A group that ignores its parents replaces the inherited value and can turn hits back
            // on; others can only turn them off. blocks is passed by value, so the change reaches
            // this subtree and no siblings.
            if (g->ignoreParentGroups)
                blocks = g->blocksRaycasts;
            else if (!g->blocksRaycasts)
                blocks = false;
        } else if (auto* mask = dynamic_cast<RectMask2D*>(c); mask && mask->IsAlive() && mask->enabled() && !inside) {
            // Leaves before the object's own graphics are tested, so the mask hides those along
            // with the children.
            return;
        }
    }
    if (blocks && inside) {
        for (std::size_t i = 1; i < components.size(); ++i) {
            auto* g = dynamic_cast<Graphic*>(components[i].get());
            if (!g || !g->IsAlive() || !g->raycastTarget || !g->isActiveAndEnabled())
                continue;
            RaycastResult r;
            r.gameObject = o;
            r.graphic = g;
            r.screenPosition = screen;
            // Counts on through all canvases of one raycast, so a higher depth was drawn later.
            r.depth = static_cast<int>(hits.size());
            hits.push_back(r);
        }
    }
    for (Transform* child : o->transform().children()) {
        SceneObject* c = &child->gameObject();
        glm::vec3 childLocal;
        if (c->activeSelf() && ToLocal(*child, local, childLocal))
            Collect(c, childLocal, rect, screen, blocks, hits);
    }
}

bool ShouldStartDrag(const glm::vec2& press, const glm::vec2& current, float threshold, bool useThreshold)
{
    if (!useThreshold)
        return true;
    glm::vec2 d = press - current;
    // Compares squares, which saves the root: with a threshold of 10, a move of (6, 8) gives 100
    // >= 100 and starts the drag.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

} // namespace

EventSystem* EventSystem::current()
{
    auto& list = S().enabled;
    // The event system enabled last wins; when it is disabled, the one enabled before it takes
    // over again.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && (*it)->isActiveAndEnabled())
            return it->get();
    return nullptr;
}

void EventSystem::Awake()
{
    Install();
}

void EventSystem::OnEnable()
{
    S().enabled.emplace_back(this);
}

void EventSystem::OnDisable()
{
    // Held pointers are released while this event system is still in the list, so their targets
    // aren't left pressed or hovered.
    CancelAll();
    auto& list = S().enabled;
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; }),
        list.end());
}

void EventSystem::SetSelectedGameObject(SceneObject* object)
{
    if (selected_.get() == object)
        return;
    SceneObject* old = selected_.get();
    // Stored before the handlers run, so one that asks for the selection sees the new object. If
    // OnDeselect selects something else, the test below fails and this object gets no OnSelect.
    selected_ = object;
    if (old)
        ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object && selected_.get() == object)
        ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPoint)
{
    std::vector<RaycastResult> hits;
    for (Canvas* c : Canvas::RootCanvases()) {
        // The point goes through world space into the canvas's own coordinates, where the walk
        // down the tree starts.
        glm::vec3 local = c->transform().InverseTransformPoint(c->ScreenToWorld(screenPoint));
        RectTransform* rt = c->rectTransform();
        // The starting value takes in groups above the canvas object, which Collect doesn't visit.
        Collect(&c->gameObject(), local, rt ? rt->ParentRect() : Rect(), screenPoint,
                CanvasGroup::BlocksRaycasts(c->gameObject()), hits);
    }
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    for (auto& [id, p] : pointers_) {
        // -1 asks about any pointer, a touch or the hovering mouse.
        if (pointerId != -1 && id != pointerId)
            continue;
        if (p.data.pointerCurrentRaycast.isValid())
            return true;
    }
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const
{
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* target)
{
    SceneObject* old = data.pointerEnter.get();
    if (old == target)
        return;
    std::vector<SceneObject*> oldChain, newChain;
    for (SceneObject* o = old; o; o = o->parent())
        oldChain.push_back(o);
    for (SceneObject* o = target; o; o = o->parent())
        newChain.push_back(o);
    // The nearest shared ancestor ends both loops below. Moving from A/B/C to A/D sends exit to C
    // and B and enter to D, while A, still under the pointer, gets neither.
    SceneObject* common = nullptr;
    for (SceneObject* o : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) {
            common = o;
            break;
        }
    std::vector<Ref<SceneObject>> exits(oldChain.begin(), oldChain.end());
    std::vector<Ref<SceneObject>> enters(newChain.begin(), newChain.end());
    // Updated before any handler runs, so a nested call compares against the new target and
    // doesn't send the same exits again.
    data.pointerEnter = target;
    for (auto& o : exits) {
        if (o.get() == common)
            break;
        if (o)
            ExecuteEvents::Execute<IPointerExitHandler>(o.get(),
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (auto& o : enters) {
        if (o.get() == common)
            break;
        if (o)
            ExecuteEvents::Execute<IPointerEnterHandler>(o.get(),
                                                         [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released)
{
    SceneObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = glm::vec2(0.0f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.used = false;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Enter comes before down, since a finger has no earlier hover that could have sent it.
        HandleEnterExit(data, over);

        SceneObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // With no down handler in the hierarchy, the click handler becomes the pressed object,
        // because a release clicks only what was recorded here.
        if (!newPressed)
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        float now = Time::unscaledTime();
        if (newPressed && newPressed == data.lastPress.get() && now - data.clickTime < multiClickTime)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = newPressed;
        data.lastPress = newPressed;
        data.rawPointerPress = over;
        // A null result clears the selection, so pressing outside selectable objects deselects.
        SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(over));

        // Chosen once at the press and kept for the gesture, so the drag goes on after the pointer
        // leaves the object. It can differ from the pressed object, as with a button inside a
        // scrolling area.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (SceneObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released)
        ReleasePointer(data);
}

// Ends the gesture in a fixed order: up, click, end of drag, then exit from whatever was hovered.
// The state is cleared only after the first three, because their handlers receive this same data.
void EventSystem::ReleasePointer(PointerEventData& data)
{
    SceneObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (SceneObject* press = data.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Clicks only if the handler under the pointer is the one pressed: down on one button and up
    // on another clicks neither. pointerPress is read again because the up handler may have
    // changed it.
    if (SceneObject* press = data.pointerPress.get(); press && press == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (SceneObject* drag = data.pointerDrag.get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.dragging = false;
    data.pointerDrag.Reset();
    // A lifted finger hovers over nothing, so the whole hovered chain gets its exit.
    HandleEnterExit(data, nullptr);
}

void EventSystem::ProcessMove(PointerEventData& data)
{
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& data)
{
    SceneObject* drag = data.pointerDrag.get();
    // A pointer at rest sends no drag events, even in the middle of a drag.
    if (!drag || !data.IsPointerMoving())
        return;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(pixelDragThreshold),
                                          data.useDragThreshold)) {
        // OnBeginDrag runs while dragging is still false; OnDrag follows in the same frame.
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging)
        return;
    // Once a drag starts, a different pressed object gets its up event early and loses the click,
    // so scrolling from a button doesn't press it. An object that handles both keeps its click.
    if (SceneObject* press = data.pointerPress.get(); press && press != data.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    if (SceneObject* d = data.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::CancelAll()
{
    // Entries stay until the next pass, so a pass that disabled us keeps valid references.
    for (auto& [id, p] : pointers_)
        if (!p.released) {
            // Set before the handlers run, so one that leads back here doesn't release the same
            // pointer twice.
            p.released = true;
            ReleasePointer(p.data);
        }
}

void EventSystem::Process()
{
    // Hit tests read rectangles, so changes made since the last layout pass must be applied first.
    Canvas::UpdateCanvasesIfDirty();
    // Released pointers are dropped only here, so until the next pass other code can still look up
    // the data of a finger that has just lifted.
    for (auto it = pointers_.begin(); it != pointers_.end();)
        it = it->second.released ? pointers_.erase(it) : std::next(it);

    // Collects the fingers reported this frame; a tracked one missing from it is released below.
    std::set<int> seen;
    // A copy, so handlers that affect the input can't change the list under the loop.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        seen.insert(t.fingerId);
        bool isNew = pointers_.find(t.fingerId) == pointers_.end();
        Pointer& p = pointers_[t.fingerId];
        PointerEventData& data = p.data;
        data.pointerId = t.fingerId;
        // An unknown finger counts as pressed whatever its phase. If it is first seen as Ended, it
        // gets down and up in one pass, and a quick tap isn't lost.
        bool pressed = t.phase == TouchPhase::Began || isNew;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // Must come before position is overwritten: from (90, 50) to (100, 50) the delta is (10,
        // 0). A press has no earlier point to measure from.
        data.delta = pressed ? glm::vec2(0.0f) : t.position - data.position;
        data.position = t.position;
        auto hits = RaycastAll(t.position);
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        ProcessPress(data, pressed, released);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        }
        // Keeps a flag that CancelAll may have set during the handlers above; plain assignment
        // would bring a cancelled pointer back.
        p.released = p.released || released;
        // A handler switched this event system off, and CancelAll has already released its
        // pointers; going on would start new presses.
        if (!isActiveAndEnabled())
            return;
    }
    // Fingers that vanished without an end (input reset) are released.
    for (auto& [id, p] : pointers_)
        if (id >= 0 && !p.released && !seen.count(id)) {
            // The id >= 0 test spares the mouse entry, which is never among the touches.
            ReleasePointer(p.data);
            p.released = true;
        }

    // The mouse hovering with no touch (not on phones): enter and exit only.
    if (touches.empty() && !Application::isMobilePlatform()) {
        Pointer& mouse = pointers_[-1];
        PointerEventData& data = mouse.data;
        data.pointerId = -1;
        glm::vec2 pos(Input::mousePosition());
        data.delta = pos - data.position;
        data.position = pos;
        auto hits = RaycastAll(pos);
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        ProcessMove(data);
    } else if (auto it = pointers_.find(-1); it != pointers_.end()) {
        // As soon as a touch appears, the mouse entry ends: what it hovered gets its exit, and a
        // later hover starts afresh.
        HandleEnterExit(it->second.data, nullptr);
        pointers_.erase(it);
    }
}

} // namespace Engine::UI
