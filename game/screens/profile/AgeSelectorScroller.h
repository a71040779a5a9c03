#pragma once
// The age wheel: ages 0 to 150 in a row, one every 115 units; the number nearest the centre is the
// selected age. Drags move the row (with inertia on release), a tap snaps it, two buttons step one age.
// Only a few labels exist; they are recycled from one end of the row to the other.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class Transform;
namespace UI {
class Button;
class RectTransform;
class RichText;
} // namespace UI
} // namespace Engine

namespace Game::UI {

class AgeSelectorScroller : public Engine::Behaviour,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IDragHandler,
                            public Engine::UI::IEndDragHandler
{
public:
    static constexpr int POS_DIF_TXTS = 115;
    static constexpr int MIN_AGE = 0;
    static constexpr int MAX_AGE = 150;
    static constexpr int START_DEFAULT_AGE = 15;
    static constexpr int REAL_DEFAULT_AGE = 0;
    static constexpr int MAX_AGE_FONT = 70;
    static constexpr float MOUSE_SPEED = 2.5f;
    static constexpr float TOUCH_SPEED = 7.5f;
    static constexpr float MAX_TOUCHING_SPEED = 7.0f;
    static constexpr float MAX_ROULETTE_SPEED = 20.0f;
    // Row positions that centre age 0 and age 150.
    static constexpr float MAX_POS = 1725.0f;
    static constexpr float MIN_POS = -15525.0f;

    std::string TypeName() const override { return "AgeSelectorScroller"; }

    Engine::AnimationCurve translateLerpingCurve = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 0.95f, 1.0f);
    Engine::Color SelectedAgeColor{1.0f, 0.6f, 0.0f, 1.0f};
    Engine::Color UnselectedAgeColor{0.4f, 0.4f, 0.4f, 1.0f};
    Engine::Ref<Engine::Transform> Container;
    std::vector<Engine::Ref<Engine::UI::RichText>> GoAgeTexts;
    Engine::Ref<Engine::UI::Button> RightBtn;
    Engine::Ref<Engine::UI::Button> LeftBtn;

    int CurrentSelectedAge() const { return currentSelectedAge; }
    bool HasDoneAnimation() const { return hasDoneAnimation; }
    bool TutorialAnimating() const { return tutorialAnimating; }
    bool Moving() const { return onMoveScrollbarLerping; }
    // The row's anchored x.
    float RowPosition() const;
    // Called when the intro roll has ended.
    std::function<void()> onIntroFinished;

    void Start() override;
    void Update() override;

    void StartScrollAnimation();
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
    void CheckMouseInput();
    void CheckTouchInput();
    void ChangeAge(int dir);
    void TurnOnUserInteraction();
    void OnDragginScrollBar(float delta);

    static float RoundNum(float num);
    // The curve as [time, value, inTangent, outTangent] keys, for template files.
    std::vector<glm::vec4> CurveKeys() const;
    void SetCurveKeys(const std::vector<glm::vec4>& keys);

private:
    void SetUp();
    void InitAgesByDefault();
    void SetTextsStyles();
    void ClampLerpingPositions();
    void ResetScrollbarData(float speed);
    int CalculateDirection() const;
    static bool IsSwipingRight(float delta) { return delta >= 0; }
    static bool IsSwipingRight(float fromPos, float toPos) { return fromPos < toPos; }
    bool LetUserMoveOnBoundAges(float delta) const;
    void CalculateLerpingPositionsOnDragging();
    void Recycle(int direction);
    std::string GetNewAgeText(const std::string& neighbour, int step) const;
    void SetRow(const glm::vec2& position);

    int currentSelectedAge = START_DEFAULT_AGE;
    Engine::Ref<Engine::UI::RectTransform> containerRT;
    std::map<std::string, Engine::Ref<Engine::UI::RectTransform>> AgeTextsRT;
    float onDraggingDeltaX = 0;
    bool onMoveScrollbarLerping = false;
    float speedLerping = 1;
    float containerPrevStationaryPos = 0;
    glm::vec2 lerpingFromPos{0.0f}, lerpingToPos{0.0f};
    float timerContainerAutomaticMove = 0;
    bool tutorialAnimating = false;
    bool hasDoneAnimation = false;
    bool setUp_ = false;
};

} // namespace Game::UI
