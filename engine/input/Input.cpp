/*
 * Queues injected input and turns it, once per frame, into the touches, buttons, keys and text
 * that the getters report. The public methods reach one shared state through State(), which also
 * registers the frame hook on first use. Frame clears the one-frame flags, applies the queue and
 * puts back events that must wait, then derives the touch list and the visible mouse from fingers
 * or the real mouse. Pointer callbacks go out last, because they read that finished mouse state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/MouseHandler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Engine {

namespace {

enum class EventKind
{
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    MouseMove,
    MouseButton,
    Scroll,
    Key,
};

// The position also carries the scroll delta for Scroll events; touch ends, buttons and keys leave
// it zero.
struct InputEvent
{
    EventKind kind;
    int id = 0; // finger, button or key
    glm::vec2 position{0.0f};
    bool down = false;
};

struct FingerState
{
    Touch touch;
    glm::vec2 lastFramePosition{0.0f};
    // The time, in seconds since startup, from which deltaTime is measured.
    double lastChange = 0;
    bool changed = false;  // moved, began or ended this frame
    bool boundary = false; // began or ended this frame
    // Rises with each new finger; the lowest one present drives the mouse.
    long order = 0;
    bool beganOverUI = false; // the press started over an interface element that blocks raycasts
};

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct ButtonState
{
    bool held = false, down = false, up = false;
};

struct InputState
{
    std::deque<InputEvent> queue;
    std::vector<FingerState> fingers;
    // Not reused when fingers leave, so a returning finger id sorts behind those still down.
    long nextOrder = 0;
    std::vector<Touch> touches; // what the frame shows
    bool mouseAsTouch = true;

    // The real mouse, as injected.
    glm::vec2 rawMouse{0.0f};
    std::array<ButtonState, kButtons> rawButtons{};
    // The mouse as the frame shows it (driven by the first touch when there are touches).
    glm::vec2 mouse{0.0f};
    std::array<ButtonState, kButtons> buttons{};
    // True when the previous frame's button 0 came from a finger, so its held flag can be trusted
    // as a touch press.
    bool touchDrivesMouse = false;
    // The touch made from the left button, kept apart from the fingers so that it never counts as
    // a real one.
    FingerState mouseTouch;
    bool mouseTouchLive = false;

    glm::vec2 scroll{0.0f};
    std::array<ButtonState, kKeys> keys{};
    glm::vec3 acceleration{0.0f, 0.0f, -1.0f};
    std::function<bool(int)> overUI;
    std::function<bool(const glm::vec2&)> uiAt;
    bool pressOverUI = false;

    // The object that took the last press. It is held as a Ref because it may be destroyed before
    // the release.
    Ref<SceneObject> pressed;
    // Text typed since the last frame, and what the current frame shows.
    std::string pendingText;
    std::string inputString;
};

InputState& S();
void Frame();

// Registers the hooks once, however often State() is called. The flag is set first, so a nested
// call returns at once.
void Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Application::AddFrameHook(FramePhase::Input, [] { Frame(); });
    Application::worldReset().Add([] { Input::Reset(); });
}

// The state is allocated and never deleted, so it is still there while other statics are destroyed
// at exit.
InputState& S()
{
    static InputState* s = new InputState();
    return *s;
}

// Entry for the public methods: whichever is called first installs the frame hook, so no separate
// start-up call is needed.
InputState& State()
{
    Install();
    return S();
}

FingerState* FindFinger(int id)
{
    for (auto& f : S().fingers)
        if (f.touch.fingerId == id)
            return &f;
    return nullptr;
}

bool Live(const FingerState& f)
{
    return f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
}

// Applies one event; false when it must wait for the next frame.
bool Apply(const InputEvent& e, std::set<int>& changedButtons, std::set<int>& changedKeys)
{
    InputState& s = S();
    switch (e.kind) {
    case EventKind::TouchBegin: {
        FingerState* f = FindFinger(e.id);
        // The finger already began or ended this frame, and a second phase change would hide the
        // first.
        if (f && f->boundary)
            return false;
        if (f && Live(*f)) { // a second begin of a held finger is a move
            f->touch.position = e.position;
            f->changed = true;
            return true;
        }
        if (f) // ended last frame and still listed
            return false;
        FingerState n;
        n.touch.fingerId = e.id;
        n.touch.position = n.touch.rawPosition = e.position;
        n.touch.phase = TouchPhase::Began;
        n.lastFramePosition = e.position;
        n.changed = n.boundary = true;
        // A finger is listed from here until the start of the frame after it ends.
        n.order = s.nextOrder++;
        s.fingers.push_back(n);
        return true;
    }
    case EventKind::TouchMove: {
        FingerState* f = FindFinger(e.id);
        if (!f)
            return true; // nothing to move
        // A move waits behind a begin from the same frame. Begin, move and end queued together
        // show Began at the start point, then Ended on the next frame with the whole movement as
        // its delta.
        if (f->boundary)
            return false;
        if (!Live(*f))
            return true;
        f->touch.position = e.position;
        f->changed = true;
        return true;
    }
    case EventKind::TouchEnd:
    case EventKind::TouchCancel: {
        FingerState* f = FindFinger(e.id);
        // An end for an unknown finger is dropped. One for a finger that ended this frame waits,
        // and is dropped once that finger has left the list.
        if (!f || !Live(*f))
            return !f || !f->boundary;
        if (f->boundary)
            return false;
        f->touch.phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
        f->changed = f->boundary = true;
        return true;
    }
    case EventKind::MouseMove:
        s.rawMouse = e.position;
        return true;
    case EventKind::MouseButton: {
        if (e.id < 0 || e.id >= kButtons)
            return true;
        // One change per button and frame: a press and release queued together give down on one
        // frame and up on the next.
        if (changedButtons.count(e.id))
            return false;
        ButtonState& b = s.rawButtons[static_cast<std::size_t>(e.id)];
        // A repeated press of a held button is dropped without using up the frame's change.
        if (b.held == e.down)
            return true;
        b.held = e.down;
        (e.down ? b.down : b.up) = true;
        changedButtons.insert(e.id);
        return true;
    }
    case EventKind::Scroll:
        // Several scroll events in one frame add up.
        s.scroll += e.position;
        return true;
    case EventKind::Key: {
        // Code 0 and codes outside the table are dropped, which keeps the index below in range.
        if (e.id <= 0 || e.id >= kKeys)
            return true;
        if (changedKeys.count(e.id))
            return false;
        ButtonState& k = s.keys[static_cast<std::size_t>(e.id)];
        if (k.held == e.down)
            return true;
        k.held = e.down;
        (e.down ? k.down : k.up) = true;
        changedKeys.insert(e.id);
        return true;
    }
    }
    return true;
}

// Names the source whose later events must wait once one of its events waits. The offsets keep
// small ids apart: finger 1, button 1 and key 1 give 1, 1000001 and 2000001. Mouse moves and
// scrolls give -1 and are not held back, even behind a waiting button event.
int BlockKey(const InputEvent& e)
{
    switch (e.kind) {
    case EventKind::TouchBegin:
    case EventKind::TouchMove:
    case EventKind::TouchEnd:
    case EventKind::TouchCancel:
        return e.id;
    case EventKind::MouseButton:
        return 1000000 + e.id;
    case EventKind::Key:
        return 2000000 + e.id;
    default:
        return -1;
    }
}

// Sets the deltas and the final phase once the frame's events are in. It needs lastFramePosition
// and changed to be up to date.
void UpdateTouchTimes(FingerState& f, double now)
{
    Touch& t = f.touch;
    t.deltaPosition = t.position - f.lastFramePosition;
    if (t.phase == TouchPhase::Began) {
        t.deltaTime = 0;
        f.lastChange = now;
    } else if (f.changed) {
        // For a last change at 2.0 s and a move at 2.5 s this gives 0.5, and the next interval
        // counts from 2.5.
        t.deltaTime = static_cast<float>(now - f.lastChange);
        f.lastChange = now;
        // Moves that cancel out within the frame show as Stationary, though they still restart the
        // clock.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    } else {
        // The clock is not restarted, so deltaTime keeps growing while the finger rests.
        t.deltaTime = static_cast<float>(now - f.lastChange);
        t.phase = TouchPhase::Stationary;
    }
    t.rawPosition = t.position;
}

std::vector<MouseHandler*> HandlersOf(SceneObject* o)
{
    std::vector<MouseHandler*> out;
    for (auto& c : o->components()) {
        if (!c->IsAlive())
            continue;
        // MouseHandler is separate from Component, so the cast goes across to the other base and
        // gives null for components that do not implement it.
        auto* h = dynamic_cast<MouseHandler*>(c.get());
        if (!h)
            continue;
        // Only a Behaviour can be switched off; a handler on another kind of component is always
        // taken.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled())
            continue;
        out.push_back(h);
    }
    return out;
}

// Calls every handler of an object, which may be null. The list is fixed before the first call, so
// components added by a callback are not called in this round.
template <typename F> void Send(SceneObject* o, F call)
{
    if (!o)
        return;
    std::vector<Ref<Component>> refs;
    std::vector<MouseHandler*> handlers = HandlersOf(o);
    for (MouseHandler* h : handlers)
        refs.emplace_back(dynamic_cast<Component*>(h));
    // Each Ref is tested just before its call, since an earlier handler may have destroyed this
    // component.
    for (std::size_t i = 0; i < handlers.size(); ++i)
        if (refs[i])
            call(handlers[i]);
}

SceneObject* PointerTarget(const glm::vec2& p)
{
    std::vector<Camera*> cams = Camera::allCameras();
    // The stable sort keeps cameras of equal depth in the order allCameras gave them.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() > b->depth(); });
    for (Camera* c : cams) {
        if (c->targetTexture() || !c->pixelRect().Contains(p))
            continue;
        RaycastHit hit;
        Ray ray = c->ScreenPointToRay(p);
        // The ray covers the depth between the clip planes: near 1 and far 100 give a length of
        // 99. A layer must be in both masks to be hit, and a miss lets the next camera try.
        if (Physics::Raycast(ray, hit, c->farClipPlane() - c->nearClipPlane(),
                             c->cullingMask() & LayerMask::DefaultRaycastLayers))
            return &hit.collider->gameObject();
    }
    return nullptr;
}

bool UIAt(const glm::vec2& p)
{
    InputState& s = S();
    return s.uiAt && s.uiAt(p);
}

void SendPointerEvents()
{
    InputState& s = S();
    const ButtonState& b = s.buttons[0];
    if (b.down) {
        // A press that starts on the interface belongs to it, not to the world behind it.
        s.pressOverUI = UIAt(s.mouse);
        // Over the interface the target is null, which also clears the previous press, so the
        // later drag and release reach nobody.
        SceneObject* target = s.pressOverUI ? nullptr : PointerTarget(s.mouse);
        s.pressed = target;
        Send(target, [](MouseHandler* h) { h->OnMouseDown(); });
    } else if (b.held) {
        // Drags start on the frame after the press and stop before the release frame, where held
        // is already false.
        Send(s.pressed.get(), [](MouseHandler* h) { h->OnMouseDrag(); });
    }
    if (b.up) {
        SceneObject* pressed = s.pressed.get();
        // Cleared before the callbacks run, so the stored press is over by the time a handler
        // looks or resets the input.
        s.pressed.Reset();
        if (pressed) {
            Ref<SceneObject> keep(pressed);
            Send(pressed, [](MouseHandler* h) { h->OnMouseUp(); });
            // OnMouseUp may have destroyed the object, so the Ref is tested before the pointer is
            // cast again.
            if (keep && PointerTarget(s.mouse) == keep.get())
                Send(keep.get(), [](MouseHandler* h) { h->OnMouseUpAsButton(); });
        }
    }
}

void Frame()
{
    S().inputString = std::move(S().pendingText);
    // A moved-from string has no specified content, so it is cleared before new text is appended.
    S().pendingText.clear();
    InputState& s = S();
    double now = Time::realtimeSinceStartupAsDouble();
    // Only the edges are cleared; held lasts until an opposite event arrives.
    for (auto& b : s.rawButtons)
        b.down = b.up = false;
    for (auto& k : s.keys)
        k.down = k.up = false;
    s.scroll = glm::vec2(0.0f);

    // Fingers that ended last frame leave; the rest start the frame unchanged.
    s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(), [](const FingerState& f) { return !Live(f); }),
                    s.fingers.end());
    for (auto& f : s.fingers) {
        // The baseline for this frame's deltaPosition, so it must be taken before events move the
        // finger.
        f.lastFramePosition = f.touch.position;
        f.changed = f.boundary = false;
        f.touch.phase = TouchPhase::Stationary;
    }

    std::set<int> blocked, changedButtons, changedKeys;
    std::deque<InputEvent> later;
    while (!s.queue.empty()) {
        InputEvent e = s.queue.front();
        s.queue.pop_front();
        int key = BlockKey(e);
        // Once an event waits, later ones from the same source wait too, which keeps their order.
        // A key's press, release and press queued together spread over three frames.
        if ((key >= 0 && blocked.count(key)) || !Apply(e, changedButtons, changedKeys)) {
            if (key >= 0)
                blocked.insert(key);
            later.push_back(e);
        }
    }
    // Events injected from now on are appended behind the waiting ones.
    s.queue = std::move(later);

    for (auto& f : s.fingers) {
        UpdateTouchTimes(f, now);
        // Moves cannot join the begin frame, so this position is still where the finger landed.
        if (f.touch.phase == TouchPhase::Began)
            f.beganOverUI = UIAt(f.touch.position);
    }
    std::sort(s.fingers.begin(), s.fingers.end(),
              [](const FingerState& a, const FingerState& b) { return a.order < b.order; });

    s.touches.clear();
    if (!s.fingers.empty()) {
        // Real fingers replace the mouse touch at once; it is not reported as Ended.
        s.mouseTouchLive = false;
        for (auto& f : s.fingers)
            s.touches.push_back(f.touch);
    } else if (s.mouseAsTouch) {
        // The left mouse button as finger 0.
        const ButtonState& left = s.rawButtons[0];
        FingerState& m = s.mouseTouch;
        // A fresh press is required, so a button still held when the last finger leaves does not
        // start a touch.
        if (left.down && !s.mouseTouchLive) {
            m = FingerState{};
            m.touch.fingerId = 0;
            m.touch.position = m.lastFramePosition = s.rawMouse;
            m.touch.phase = TouchPhase::Began;
            s.mouseTouchLive = true;
            UpdateTouchTimes(m, now);
            m.beganOverUI = UIAt(m.touch.position);
            s.touches.push_back(m.touch);
        } else if (s.mouseTouchLive) {
            m.lastFramePosition = m.touch.position;
            m.touch.position = s.rawMouse;
            // The release counts as a change even without movement, so deltaTime is measured and
            // the clock restarts.
            m.changed = m.touch.position != m.lastFramePosition || !left.held;
            if (!left.held)
                m.touch.phase = TouchPhase::Ended;
            else
                m.touch.phase = TouchPhase::Moved;
            // Moved is provisional: this call turns it into Stationary when the mouse stood still,
            // and leaves Ended alone.
            UpdateTouchTimes(m, now);
            s.touches.push_back(m.touch);
            if (!left.held)
                s.mouseTouchLive = false;
        }
    }

    // The mouse as the frame shows it: the first real touch drives it while there is one.
    if (!s.fingers.empty()) {
        const Touch& first = s.fingers.front().touch;
        bool live = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled;
        ButtonState& b0 = s.buttons[0];
        // A press of the real button does not count as held here, so a finger landing during it
        // still gives a new down.
        bool wasHeld = s.touchDrivesMouse && b0.held;
        // If the first of two fingers lifts, this frame gives up. On the next frame the second
        // finger is first and gives a new down.
        b0.down = !wasHeld && live;
        b0.up = wasHeld && !live;
        b0.held = live;
        s.mouse = first.position;
        for (int i = 1; i < kButtons; ++i)
            s.buttons[static_cast<std::size_t>(i)] = s.rawButtons[static_cast<std::size_t>(i)];
        s.touchDrivesMouse = true;
    } else {
        if (s.touchDrivesMouse) {
            // The last touch left on the previous frame; the mouse takes over again.
            s.touchDrivesMouse = false;
            bool wasHeld = s.buttons[0].held;
            s.buttons = s.rawButtons;
            if (wasHeld && !s.buttons[0].held)
                s.buttons[0].up = true;
        } else {
            s.buttons = s.rawButtons;
        }
        s.mouse = s.rawMouse;
    }

    SendPointerEvents();
}

} // namespace

int Input::touchCount()
{
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index)
{
    auto& t = State().touches;
    if (index < 0 || static_cast<std::size_t>(index) >= t.size())
        throw std::out_of_range("Input.GetTouch: index " + std::to_string(index) + " out of bounds (" +
                                std::to_string(t.size()) + " touches)");
    return t[static_cast<std::size_t>(index)];
}

// The reference is to the live list, which the next frame rewrites; copy it to keep it longer.
const std::vector<Touch>& Input::touches()
{
    return State().touches;
}
bool Input::mouseAsTouch()
{
    return State().mouseAsTouch;
}
void Input::SetMouseAsTouch(bool enabled)
{
    State().mouseAsTouch = enabled;
}

glm::vec3 Input::mousePosition()
{
    return glm::vec3(State().mouse, 0.0f);
}
glm::vec2 Input::mouseScrollDelta()
{
    return State().scroll;
}

namespace {
// Null for a button outside 0 to 2, which the getters turn into false.
const ButtonState* Button(int button)
{
    if (button < 0 || button >= kButtons)
        return nullptr;
    return &State().buttons[static_cast<std::size_t>(button)];
}
const ButtonState* Key(KeyCode key)
{
    int k = static_cast<int>(key);
    // Mouse key codes read the visible buttons, so a finger also shows as Mouse0. Injected key
    // events with these codes fill the key table, which is not read for them.
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
        return Button(k - static_cast<int>(KeyCode::Mouse0));
    if (k <= 0 || k >= kKeys)
        return nullptr;
    return &State().keys[static_cast<std::size_t>(k)];
}
} // namespace

bool Input::GetMouseButton(int button)
{
    return Button(button) && Button(button)->held;
}
bool Input::GetMouseButtonDown(int button)
{
    return Button(button) && Button(button)->down;
}
bool Input::GetMouseButtonUp(int button)
{
    return Button(button) && Button(button)->up;
}
bool Input::GetKey(KeyCode key)
{
    return Key(key) && Key(key)->held;
}
bool Input::GetKeyDown(KeyCode key)
{
    return Key(key) && Key(key)->down;
}
bool Input::GetKeyUp(KeyCode key)
{
    return Key(key) && Key(key)->up;
}

// The visible buttons count as keys here, so a finger on the screen is enough.
bool Input::anyKey()
{
    auto& s = State();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const ButtonState& k) { return k.held; }) ||
           std::any_of(s.buttons.begin(), s.buttons.end(), [](const ButtonState& b) { return b.held; });
}

bool Input::anyKeyDown()
{
    auto& s = State();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const ButtonState& k) { return k.down; }) ||
           std::any_of(s.buttons.begin(), s.buttons.end(), [](const ButtonState& b) { return b.down; });
}

glm::vec3 Input::acceleration()
{
    return State().acceleration;
}
void Input::SetAcceleration(const glm::vec3& g)
{
    State().acceleration = g;
}

bool Input::IsPointerOverUI(int pointerId)
{
    auto& p = State().overUI;
    return p && p(pointerId);
}

void Input::SetPointerOverUIProvider(std::function<bool(int)> provider)
{
    State().overUI = std::move(provider);
}

bool Input::IsScreenPointOverUI(const glm::vec2& position)
{
    // Called only for its side effect of installing the hooks; UIAt reads the state directly.
    State();
    return UIAt(position);
}

void Input::SetUIHitTest(std::function<bool(const glm::vec2&)> hitTest)
{
    State().uiAt = std::move(hitTest);
}

bool Input::TouchBeganOverUI(int fingerId)
{
    InputState& s = State();
    if (fingerId == -1)
        return s.buttons[0].held && s.pressOverUI;
    // Real fingers are looked up first, because one may share id 0 with the mouse touch.
    if (FingerState* f = FindFinger(fingerId))
        return f->beganOverUI;
    if (s.mouseTouchLive && fingerId == s.mouseTouch.touch.fingerId)
        return s.mouseTouch.beganOverUI;
    return false;
}

void Input::InjectTouchBegin(int fingerId, const glm::vec2& position)
{
    State().queue.push_back({EventKind::TouchBegin, fingerId, position, true});
}
void Input::InjectTouchMove(int fingerId, const glm::vec2& position)
{
    State().queue.push_back({EventKind::TouchMove, fingerId, position, true});
}
void Input::InjectTouchEnd(int fingerId)
{
    // No position is given: the finger ends where its last applied move left it.
    State().queue.push_back({EventKind::TouchEnd, fingerId, {}, false});
}
void Input::InjectTouchCancel(int fingerId)
{
    State().queue.push_back({EventKind::TouchCancel, fingerId, {}, false});
}
void Input::InjectMouseMove(const glm::vec2& position)
{
    State().queue.push_back({EventKind::MouseMove, 0, position, false});
}
void Input::InjectMouseButton(int button, bool down)
{
    State().queue.push_back({EventKind::MouseButton, button, {}, down});
}
void Input::InjectScroll(const glm::vec2& delta)
{
    State().queue.push_back({EventKind::Scroll, 0, delta, false});
}
void Input::InjectKey(KeyCode key, bool down)
{
    State().queue.push_back({EventKind::Key, static_cast<int>(key), {}, down});
}

void Input::InjectText(const std::string& text)
{
    // Calls before the same frame join up in order. Text skips the event queue, so it never waits
    // behind a key.
    State().pendingText += text;
}

const std::string& Input::inputString()
{
    return State().inputString;
}

// Also restores the defaults, with the mouse as a touch and gravity along -z, and drops a running
// press without sending OnMouseUp. The two interface callbacks are carried over.
void Input::Reset()
{
    InputState& s = State();
    auto provider = s.overUI; // the UI system registers them once
    auto hitTest = s.uiAt;
    s = InputState{};
    s.overUI = provider;
    s.uiAt = hitTest;
}

} // namespace Engine
