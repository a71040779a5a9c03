#pragma once
// A model portrait: a scene of its own far from the others, with a preview of a blueprint's model, a view
// camera rendering into a popup's texture, an orthographic camera for the 512 x 512 thumbnail, one turn
// around the model when shown, and turning by finger or keys.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/scene/Draggable.h"
#include "game/contracts/ModelPortraits.h"
#include "game/views/ModelPreview.h"

namespace Engine {
class Camera;
class RenderTexture;
class Texture2D;
class Transform;
} // namespace Engine
namespace Game::GameData {
class BlueprintDefinition;
}

namespace Game::Views {

class ModelPortraitManager : public Utils::Draggable, public IModelPortrait
{
public:
    static constexpr const char* TEMPLATE = "Templates/Popups/Common/ModelPortrait";
    static constexpr int THUMB_SIZE = 512;
    static constexpr float PLACE_DISTANCE = 1000.0f;
    static constexpr float TURN_DELAY = 0.5f;
    static constexpr float TURN_SECONDS = 1.5f;
    // A one-finger turn starts only between these shares of the screen's height.
    static constexpr float TOUCH_BAND_LOW = 0.3f;
    static constexpr float TOUCH_BAND_HIGH = 0.7f;
    static constexpr float MAX_TILT = 20.0f;
    // A portrait's objects stand on a layer of their own that only its cameras draw: the win popup's
    // portrait shares the origin with the challenge's board, which must not show in it (nor it there).
    static constexpr int LAYER = 8;
    static constexpr int LAYER_MASK = 1 << LAYER;

    using ThumbCallback = std::function<void(const std::shared_ptr<Engine::Texture2D>&)>;
    using ThumbResult = Utils::AsyncResultPtr<std::shared_ptr<Engine::Texture2D>>;

    std::string TypeName() const override { return "ModelPortraitManager"; }

    Engine::Ref<Engine::Transform> hiddenContainer;
    Engine::Ref<Engine::Transform> previewContainer;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Camera> screenshotCamera;
    Engine::Ref<Engine::Transform> camHolder;
    Engine::Ref<Engine::Transform> subCamHolder;

    // A portrait of the blueprint from the template; target may be none (a thumbnail only), and so may the
    // blueprint (a portrait that shows its first model later). None (logged) when the template cannot be made.
    static ModelPortraitManager* Create(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                                        std::shared_ptr<Engine::RenderTexture> target, int idx);
    static glm::vec3 PlaceOf(int idx) { return {PLACE_DISTANCE * float(idx), 0.0f, 0.0f}; }

    void Initialize(std::shared_ptr<Engine::RenderTexture> target, int idx);
    void ShowModel(std::shared_ptr<GameData::BlueprintDefinition> bpDef) override;
    void Show() override;
    void SetVisible(bool visible);
    // Saves the thumbnail into the blueprint cache after the delay and the frame's end; the result fails
    // when the portrait is removed or shows another model first, and the callback then is not called.
    ThumbResult SaveThumb(float delay, ThumbCallback callback);
    void SaveThumbAfter(float delay) override { SaveThumb(delay, nullptr); }
    void Remove() override;
    Engine::Component* AsComponent() override { return this; }
    void RotateHorizontal(float delta);
    void RotateVertical(float delta);

    void FixedUpdate() override;

    const std::string& BlueprintName() const override { return bpName; }
    Engine::Transform& transform() const override { return Component::transform(); }
    int BlueprintVersion() const { return bpVersion; }
    Logic::Gameplay::Constructor::ModelPreview* Preview() const { return modelPreview.get(); }
    bool Turning() const { return rotationTween && rotationTween->IsActive(); }
    bool IsTouching() const { return isTouching; }
    glm::vec3 CameraStartPosition() const { return cameraStartPosition; }
    glm::vec3 ScreenshotCameraStartPosition() const { return screenshotCameraStartPosition; }
    float ScreenshotCameraStartSize() const { return screenshotCameraStartSize; }

private:
    void SetupCamera(const GameData::BlueprintDefinition& bpDef);
    void StopWork(const char* why);
    static Engine::Routine Rotate(Engine::Ref<ModelPortraitManager> self);
    static Engine::Routine WaitAndSaveThumb(Engine::Ref<ModelPortraitManager> self, float delay, ThumbResult result,
                                            ThumbCallback callback);

    std::unique_ptr<Logic::Gameplay::Constructor::ModelPreview> modelPreview;
    std::string bpName;
    int bpVersion = 0;
    glm::vec3 cameraStartPosition{0.0f};
    float screenshotCameraStartSize = 0.0f;
    glm::vec3 screenshotCameraStartPosition{0.0f};
    Engine::TweenPtr rotationTween;
    ThumbResult pendingSave;
};

} // namespace Game::Views
