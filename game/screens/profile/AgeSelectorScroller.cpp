/*
 * Turns drags, taps and button presses into sideways moves of one container, and reads the
 * selected age back from the label near the centre. With the row at x the centred age is 15 - x /
 * 115, so moving the row right lowers the age. Taps, releases and buttons set a target that Update
 * eases towards, while a drag moves the row directly. After a move Recycle carries labels from one
 * end to the other, then SetTextsStyles restyles them and updates the age. Pointer input is
 * ignored until TurnOnUserInteraction has run.
 */
#include "game/screens/profile/AgeSelectorScroller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "foundation/scene/InputManager.h"

namespace Game::UI {

using Engine::UI::RectTransform;

namespace {

RectTransform* RectOf(const Engine::Ref<Engine::UI::RichText>& label)
{
    return label ? dynamic_cast<RectTransform*>(&label->gameObject().transform()) : nullptr;
}

// Accepts a text only if all of it is a number: "15" gives 15, while "15a" and the empty text of a
// label past the ends give nullopt.
std::optional<int> ParseAge(const std::string& text)
{
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

float AgeSelectorScroller::RoundNum(float num)
{
    if (num == 0)
        return 0;
    // Works on the magnitude and puts the sign back, so both directions snap alike: 171 leaves 56
    // and goes to 115, 172 leaves 57 and goes to 230, and -172 goes to -230.
    const long a = std::labs(std::lround(num));
    const long q = a / POS_DIF_TXTS;
    const long r = a % POS_DIF_TXTS;
    const long rounded = POS_DIF_TXTS * (r < 57 ? q : q + 1);
    return static_cast<float>(num < 0 ? -rounded : rounded);
}

float AgeSelectorScroller::RowPosition() const
{
    return containerRT ? containerRT->anchoredPosition().x : 0.0f;
}

void AgeSelectorScroller::SetRow(const glm::vec2& position)
{
    if (auto* rt = containerRT.get())
        rt->SetAnchoredPosition(position);
}

std::vector<glm::vec4> AgeSelectorScroller::CurveKeys() const
{
    std::vector<glm::vec4> out;
    for (const Engine::Keyframe& k : translateLerpingCurve.keys())
        out.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
    return out;
}

void AgeSelectorScroller::SetCurveKeys(const std::vector<glm::vec4>& keys)
{
    std::vector<Engine::Keyframe> frames;
    for (const glm::vec4& k : keys)
        frames.push_back(Engine::Keyframe{k.x, k.y, k.z, k.w});
    // Update ends a move when its timer reaches 0.95, so keys that have not reached value 1 by
    // then make the row jump on the last frame.
    translateLerpingCurve = Engine::AnimationCurve(std::move(frames));
}

void AgeSelectorScroller::Start()
{
    SetUp();
}

void AgeSelectorScroller::SetUp()
{
    // Start and StartScrollAnimation both come here, in either order. A second pass would reset
    // the labels and add the button handlers again.
    if (setUp_)
        return;
    setUp_ = true;
    if (auto* container = Container.get())
        containerRT = dynamic_cast<RectTransform*>(container);
    containerPrevStationaryPos = RowPosition();
    currentSelectedAge = START_DEFAULT_AGE;
    Engine::Ref<AgeSelectorScroller> self(this);
    if (auto* right = RightBtn.get())
        right->onClick.Add([self] {
            // The right button moves the row one step left, which brings the next higher age to
            // the centre.
            if (auto* s = self.get())
                s->ChangeAge(-1);
        });
    if (auto* left = LeftBtn.get())
        left->onClick.Add([self] {
            if (auto* s = self.get())
                s->ChangeAge(+1);
        });
    for (const auto& label : GoAgeTexts)
        if (auto* rt = RectOf(label))
            AgeTextsRT[label->gameObject().name()] = rt;
    InitAgesByDefault();
    SetTextsStyles();
    const float y = containerRT ? containerRT->anchoredPosition().y : 0.0f;
    lerpingFromPos.y = lerpingToPos.y = y;
}

void AgeSelectorScroller::InitAgesByDefault()
{
    const int n = static_cast<int>(GoAgeTexts.size());
    // With seven labels the middle index is 3, giving ages 12 to 18 at x from -345 to 345. Recycle
    // depends on this left to right order.
    const int middle = n / 2;
    for (int i = 0; i < n; ++i) {
        const auto& label = GoAgeTexts[static_cast<std::size_t>(i)];
        if (!label)
            continue;
        label->SetText(std::to_string(START_DEFAULT_AGE + i - middle));
        if (auto* rt = RectOf(label))
            rt->SetAnchoredPosition(glm::vec2(static_cast<float>((i - middle) * POS_DIF_TXTS), 0.0f));
    }
}

void AgeSelectorScroller::SetTextsStyles()
{
    const float row = RowPosition();
    for (const auto& label : GoAgeTexts) {
        auto* rt = RectOf(label);
        if (!rt)
            continue;
        const float d = std::abs(rt->anchoredPosition().x + row);
        // The size falls with distance from the centre: 70 at 0, 46 at 115, and never below 1.
        label->SetFontSize(std::max(1, static_cast<int>(std::lround(MAX_AGE_FONT - 0.21f * d))));
        // Labels stand 115 apart, so at most one is this near. When none is, or the near one is
        // blank, the former age stays selected.
        if (d < 57) {
            label->SetColor(SelectedAgeColor);
            if (auto age = ParseAge(label->text()))
                currentSelectedAge = *age;
        } else {
            label->SetColor(UnselectedAgeColor);
        }
    }
}

void AgeSelectorScroller::ClampLerpingPositions()
{
    lerpingToPos.x = std::clamp(lerpingToPos.x, MIN_POS, MAX_POS);
}

void AgeSelectorScroller::ResetScrollbarData(float speed)
{
    // The speed scales the timer, which runs to 0.95: at 2 a move takes about 0.48 seconds, at 1
    // about 0.95.
    speedLerping = speed;
    timerContainerAutomaticMove = 0;
    onMoveScrollbarLerping = true;
    lerpingFromPos = containerRT ? containerRT->anchoredPosition() : glm::vec2(0.0f);
}

int AgeSelectorScroller::CalculateDirection() const
{
    return IsSwipingRight(lerpingFromPos.x, lerpingToPos.x) ? 1 : -1;
}

void AgeSelectorScroller::StartScrollAnimation()
{
    SetUp();
    // From the start position 0 the target is 1725, so the wheel rolls from age 15 down to age 0.
    lerpingToPos.x = RoundNum(RowPosition()) + MAX_POS;
    ClampLerpingPositions();
    tutorialAnimating = true;
    ResetScrollbarData(2.0f);
}

void AgeSelectorScroller::TurnOnUserInteraction()
{
    if (auto* right = RightBtn.get())
        right->SetInteractable(true);
    if (auto* left = LeftBtn.get())
        left->SetInteractable(true);
    tutorialAnimating = false;
    hasDoneAnimation = true;
    if (onIntroFinished)
        onIntroFinished();
}

void AgeSelectorScroller::Update()
{
    if (!onMoveScrollbarLerping && !tutorialAnimating)
        return;
    timerContainerAutomaticMove += Engine::Time::deltaTime() * speedLerping;
    const float k = std::clamp(translateLerpingCurve.Evaluate(timerContainerAutomaticMove), 0.0f, 1.0f);
    SetRow(lerpingFromPos + (lerpingToPos - lerpingFromPos) * k);
    const int direction = CalculateDirection();
    if (timerContainerAutomaticMove >= 0.95f) {
        // Remembered before the flags are cleared, because the row and labels have to be final
        // before onIntroFinished is called.
        const bool intro = tutorialAnimating;
        onMoveScrollbarLerping = false;
        tutorialAnimating = false;
        SetRow(glm::vec2(lerpingToPos.x, 0.0f));
        Recycle(direction);
        SetTextsStyles();
        if (intro)
            TurnOnUserInteraction();
        return;
    }
    Recycle(direction);
    SetTextsStyles();
}

void AgeSelectorScroller::OnPointerDown(Engine::UI::PointerEventData&)
{
    if (!hasDoneAnimation)
        return;
    lerpingToPos.x = RoundNum(RowPosition());
    ClampLerpingPositions();
    ResetScrollbarData(2.0f);
}

void AgeSelectorScroller::OnDrag(Engine::UI::PointerEventData& e)
{
    if (!hasDoneAnimation)
        return;
    // Otherwise Update would go on pulling the row to the old target during the drag.
    onMoveScrollbarLerping = false;
    onDraggingDeltaX = e.delta.x;
    CheckTouchInput();
}

void AgeSelectorScroller::OnEndDrag(Engine::UI::PointerEventData&)
{
    if (!hasDoneAnimation)
        return;
    CalculateLerpingPositionsOnDragging();
}

void AgeSelectorScroller::CalculateLerpingPositionsOnDragging()
{
    // Inertia counted in ages: a last delta of 10 gives v = 2 and a target two ages away. The cap
    // allows 20 ages at most.
    float v = onDraggingDeltaX * 0.2f;
    v = std::clamp(v, -MAX_ROULETTE_SPEED, MAX_ROULETTE_SPEED);
    lerpingToPos.x = RoundNum(RowPosition() + POS_DIF_TXTS * v);
    ClampLerpingPositions();
    ResetScrollbarData(1.0f);
    onDraggingDeltaX = 0;
}

void AgeSelectorScroller::CheckMouseInput()
{
    OnDragginScrollBar(onDraggingDeltaX * MOUSE_SPEED);
}

void AgeSelectorScroller::CheckTouchInput()
{
    if (Engine::Input::touchCount() != 1)
        return;
    const glm::vec2 move = Game::Inputs::InputManager::NormalizePosition(Engine::Input::GetTouch(0));
    OnDragginScrollBar(move.x * TOUCH_SPEED);
}

// The limits apply only at the two end ages. At age 0 a move towards higher ages (delta below 0)
// is free, and the other way is allowed until the row reaches 1725, so that an age selected off
// centre can still be brought in. Age 150 mirrors this at -15525.
bool AgeSelectorScroller::LetUserMoveOnBoundAges(float delta) const
{
    const float x = RowPosition();
    if (currentSelectedAge <= MIN_AGE)
        return delta < 0 || x < MAX_POS;
    if (currentSelectedAge >= MAX_AGE)
        return delta >= 0 || x > MIN_POS;
    return true;
}

void AgeSelectorScroller::OnDragginScrollBar(float delta)
{
    if (std::abs(delta) > MAX_TOUCHING_SPEED)
        delta = std::copysign(MAX_TOUCHING_SPEED, delta);
    if (!LetUserMoveOnBoundAges(delta))
        return;
    float x = RowPosition() + delta;
    // At a bound a move the wrong way only brings the bound's age to the centre.
    if (currentSelectedAge <= MIN_AGE && delta >= 0)
        x = std::min(x, MAX_POS);
    if (currentSelectedAge >= MAX_AGE && delta < 0)
        x = std::max(x, MIN_POS);
    SetRow(glm::vec2(x, containerRT ? containerRT->anchoredPosition().y : 0.0f));
    Recycle(IsSwipingRight(delta) ? 1 : -1);
    SetTextsStyles();
}

void AgeSelectorScroller::ChangeAge(int dir)
{
    if ((currentSelectedAge <= MIN_AGE && dir >= 0) || (currentSelectedAge >= MAX_AGE && dir < 0))
        return;
    // Steps from the snapped current position, not from the pending target, so quick presses
    // during a move don't simply add up.
    lerpingToPos.x = RoundNum(RowPosition()) + static_cast<float>(POS_DIF_TXTS * dir);
    ClampLerpingPositions();
    ResetScrollbarData(2.0f);
}

std::string AgeSelectorScroller::GetNewAgeText(const std::string& neighbour, int step) const
{
    auto age = ParseAge(neighbour);
    // A blank neighbour gives a blank, so labels beyond age 0 or 150 stay empty until they are
    // refilled from the end that shows numbers.
    if (!age || (step < 0 && *age <= MIN_AGE) || (step > 0 && *age >= MAX_AGE))
        return "";
    return std::to_string(*age + step);
}

void AgeSelectorScroller::Recycle(int direction)
{
    if (GoAgeTexts.size() < 2)
        return;
    // One step per pass, at most one pass per label. For a travel from 0 to 230 the mark goes to
    // 115, then 230.
    for (std::size_t i = 0; i < GoAgeTexts.size(); ++i) {
        const float x = RowPosition();
        // The 1 forgives rounding: a travel of 114 already counts as a full step.
        if (std::abs(x - containerPrevStationaryPos) + 1 < POS_DIF_TXTS)
            return;
        containerPrevStationaryPos += direction >= 0 ? POS_DIF_TXTS : -POS_DIF_TXTS;
        if (direction >= 0) {
            auto first = GoAgeTexts.front();
            auto last = GoAgeTexts.back();
            auto* firstRt = RectOf(first);
            auto* lastRt = RectOf(last);
            if (!first || !last || !firstRt || !lastRt)
                return;
            last->SetText(GetNewAgeText(first->text(), -1));
            lastRt->SetAnchoredPosition(glm::vec2(RoundNum(firstRt->anchoredPosition().x - POS_DIF_TXTS), 0.0f));
            // The list has to keep its left to right order, since its front and back are taken as
            // the ends of the row.
            GoAgeTexts.pop_back();
            GoAgeTexts.insert(GoAgeTexts.begin(), last);
        } else {
            auto first = GoAgeTexts.front();
            auto last = GoAgeTexts.back();
            auto* firstRt = RectOf(first);
            auto* lastRt = RectOf(last);
            if (!first || !last || !firstRt || !lastRt)
                return;
            first->SetText(GetNewAgeText(last->text(), +1));
            firstRt->SetAnchoredPosition(glm::vec2(RoundNum(lastRt->anchoredPosition().x + POS_DIF_TXTS), 0.0f));
            GoAgeTexts.erase(GoAgeTexts.begin());
            GoAgeTexts.push_back(first);
        }
    }
}

} // namespace Game::UI
