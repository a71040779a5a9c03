/*
 * Renders a blueprint's model into a texture as a portrait that can be turned, and takes square
 * thumbnails of it with a second camera. Create makes the object from a template, Initialize
 * records the cameras' start values, and ShowModel builds the model, places the cameras relative
 * to those values and starts a turn. SaveThumb returns a result at once, which a routine fills
 * after rendering. A new model or a removal first goes through StopWork, which ends the routines,
 * the turn and the waiting save.
 */
#include "game/views/ModelPortraitManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweener.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/EngineUtils.h"
#include "game/views/ScreenshotUtils.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"

namespace Game::Views {

ModelPortraitManager* ModelPortraitManager::Create(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                                                   std::shared_ptr<Engine::RenderTexture> target, int idx)
{
    auto portraitTemplate = Corvane::Utils::Assets::AssetsManager::LoadTemplate(TEMPLATE);
    Engine::SceneObject* root = portraitTemplate ? Engine::Instantiate(*portraitTemplate) : nullptr;
    auto* portrait = root ? root->GetComponent<ModelPortraitManager>() : nullptr;
    if (!portrait) {
        Engine::Debug::LogError(std::string("Cannot make the model portrait ") + TEMPLATE);
        if (root)
            Engine::Object::Destroy(root);
        return nullptr;
    }
    portrait->Initialize(std::move(target), idx);
    if (bpDef)
        portrait->ShowModel(std::move(bpDef));
    return portrait;
}

void ModelPortraitManager::Initialize(std::shared_ptr<Engine::RenderTexture> target, int idx)
{
    transform().SetPosition(PlaceOf(idx));
    EngineUtils::SetLayerRecursively(&gameObject(), LAYER);
    for (auto* c : {camera.get(), screenshotCamera.get()})
        if (c)
            c->SetCullingMask(LAYER_MASK);
    if (auto* c = camera.get())
        c->SetTargetTexture(std::move(target));
    modelPreview = std::make_unique<Logic::Gameplay::Constructor::ModelPreview>(hiddenContainer.get(), 0);
    // These start values are what SetupCamera adds its offsets to; adding to the current values
    // instead would move the cameras further with each model shown.
    if (auto* c = camera.get())
        cameraStartPosition = c->transform().localPosition();
    if (auto* s = screenshotCamera.get()) {
        screenshotCameraStartSize = s->orthographicSize();
        screenshotCameraStartPosition = s->transform().localPosition();
    }
    rotationTween = nullptr;
}

void ModelPortraitManager::StopWork(const char* why)
{
    StopAllRoutines();
    if (rotationTween) {
        rotationTween->Kill(false);
        rotationTween = nullptr;
    }
    // The routine that would have completed this result has just been stopped, so the result is
    // failed here; otherwise its holder would wait for ever.
    if (pendingSave) {
        auto save = std::move(pendingSave);
        pendingSave = nullptr;
        save->SetError("cancelled", why);
    }
}

void ModelPortraitManager::ShowModel(std::shared_ptr<GameData::BlueprintDefinition> bpDef)
{
    // A waiting save caches its picture under bpName and bpVersion as they are when it renders, so
    // it is cancelled before these change. Otherwise a request made for the old model could
    // deliver the new one.
    StopWork("The portrait shows another model");
    // A portrait that did not come through Create has no preview yet, so it is set up here with
    // index 0 and no target texture.
    if (!modelPreview)
        Initialize(nullptr, 0);
    if (!bpDef) {
        Engine::Debug::LogError("Model portrait: no blueprint to show");
        return;
    }
    bpName = bpDef->Name();
    bpVersion = bpDef->Version();
    SetupCamera(*bpDef);
    modelPreview->Clear();
    modelPreview->Create(bpDef, previewContainer.get());
    // Initialize set the layer before these model objects existed, so it is set again for them;
    // the cameras' culling masks choose by layer what is drawn.
    if (auto* container = previewContainer.get())
        EngineUtils::SetLayerRecursively(&container->gameObject(), LAYER);
    SetVisible(true);
    if (auto* holder = camHolder.get())
        holder->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    StartRoutine(Rotate(Engine::Ref<ModelPortraitManager>(this)));
}

void ModelPortraitManager::SetupCamera(const GameData::BlueprintDefinition& bpDef)
{
    // For a model 20 wide, 8 deep and 10 high, the holder goes to y = 0.5 * 10 - 4 = 1, the camera
    // moves by (10, 2.5, 0) from its start, and the screenshot camera drops by 12 - 0.35 * 20 = 5.
    // The larger of width and depth counts there, so a longer model lowers it less.
    const float w = float(bpDef.Width()), d = float(bpDef.Depth()), h = float(bpDef.Height());
    if (auto* holder = camHolder.get()) {
        glm::vec3 p = holder->localPosition();
        holder->SetLocalPosition({p.x, 0.5f * h - 4.0f, p.z});
    }
    if (auto* c = camera.get())
        c->transform().SetLocalPosition(cameraStartPosition + glm::vec3(h, 0.25f * h, 0.0f));
    if (auto* s = screenshotCamera.get()) {
        s->SetOrthographicSize(screenshotCameraStartSize + 12.0f);
        s->transform().SetLocalPosition(screenshotCameraStartPosition -
                                        glm::vec3(0.0f, 12.0f - 0.35f * std::max(w, d), 0.0f));
    }
}

Engine::Routine ModelPortraitManager::Rotate(Engine::Ref<ModelPortraitManager> self)
{
    co_yield Engine::WaitForSeconds{TURN_DELAY};
    // The portrait may have been destroyed during the delay, so it is looked up through the Ref
    // only now.
    auto* me = self.get();
    auto* holder = me ? me->camHolder.get() : nullptr;
    if (!holder)
        co_return;
    holder->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    me->rotationTween = Engine::Tweener::LocalEulerAngles(holder, {0.0f, -360.0f, 0.0f}, TURN_SECONDS);
    // Relative, so the -360 is added to the rotation reset above: one full turn that ends where it
    // began.
    me->rotationTween->SetRelative(true).SetEase(Engine::Ease::SineInOut);
}

void ModelPortraitManager::Show()
{
    if (auto* c = camera.get())
        c->gameObject().SetActive(true);
}

void ModelPortraitManager::SetVisible(bool visible)
{
    if (auto* container = previewContainer.get())
        container->gameObject().SetActive(visible);
}

ModelPortraitManager::ThumbResult ModelPortraitManager::SaveThumb(float delay, ThumbCallback callback)
{
    auto result = std::make_shared<Utils::AsyncResult<std::shared_ptr<Engine::Texture2D>>>();
    // A newer save replaces the one waiting, whose routine then ends without rendering.
    if (pendingSave)
        pendingSave->SetError("cancelled", "A newer thumbnail save was asked for");
    pendingSave = result;
    StartRoutine(WaitAndSaveThumb(Engine::Ref<ModelPortraitManager>(this), delay, result, std::move(callback)));
    return result;
}

Engine::Routine ModelPortraitManager::WaitAndSaveThumb(Engine::Ref<ModelPortraitManager> self, float delay,
                                                       ThumbResult result, ThumbCallback callback)
{
    if (auto* me = self.get())
        if (auto* s = me->screenshotCamera.get())
            s->gameObject().SetActive(true);
    if (delay > 0.0f)
        co_yield Engine::WaitForSeconds{delay};
    co_yield Engine::WaitForEndOfFrame{};
    auto* me = self.get();
    // The result is already done when a newer save has replaced this one. Leaving here also keeps
    // the screenshot camera switched on for that newer save.
    if (!me || result->IsDone())
        co_return;
    auto thumb = ScreenshotUtils::RTImage(me->screenshotCamera.get(), THUMB_SIZE, THUMB_SIZE);
    if (auto* s = me->screenshotCamera.get()) {
        s->SetTargetTexture(nullptr);
        s->gameObject().SetActive(false);
    }
    if (me->pendingSave == result)
        me->pendingSave = nullptr;
    if (!thumb) {
        result->SetError("render.failed", "The thumbnail could not be rendered");
        co_return;
    }
    thumb->SetFilterMode(Engine::FilterMode::Point);
    thumb->Apply();
    // The cache is filled before the result, so whoever waits for the result can already find the
    // picture there.
    if (auto* blueprints = Blueprints::BlueprintsManager::Instance())
        blueprints->CacheBlueprintTexture(me->bpName, me->bpVersion, thumb);
    Engine::Resources::UnloadUnusedAssets();
    result->FillData(thumb);
    if (callback)
        callback(thumb);
}

void ModelPortraitManager::Remove()
{
    StopWork("The portrait was removed");
    // The routine that would have switched this camera off after its shot was stopped above, so it
    // is done here.
    if (auto* s = screenshotCamera.get())
        s->gameObject().SetActive(false);
    if (auto* c = camera.get())
        c->SetTargetTexture(nullptr);
    if (modelPreview)
        modelPreview->Clear();
    Engine::Object::Destroy(&gameObject());
}

void ModelPortraitManager::RotateHorizontal(float delta)
{
    if (auto* holder = camHolder.get())
        holder->Rotate({0.0f, 0.5f * delta, 0.0f});
}

void ModelPortraitManager::RotateVertical(float delta)
{
    auto* holder = subCamHolder.get();
    if (!holder)
        return;
    const glm::quat before = holder->localRotation();
    holder->Rotate({0.0f, 0.0f, 0.1f * delta});
    const float z = holder->localEulerAngles().z;
    // The angle is read as 0 to 360, so a tilt of -5 comes back as 355, and the range between the
    // two limits is the forbidden one. A turn that lands in it is undone as a whole, not cut down
    // to the limit.
    if (z > MAX_TILT && z < 360.0f - MAX_TILT)
        holder->SetLocalRotation(before);
}

void ModelPortraitManager::FixedUpdate()
{
    using Engine::Input;
    using Engine::KeyCode;
    if (Input::GetKey(KeyCode::A))
        RotateHorizontal(-5.0f);
    else if (Input::GetKey(KeyCode::D))
        RotateHorizontal(5.0f);
    if (Input::GetKey(KeyCode::W))
        RotateVertical(-20.0f);
    else if (Input::GetKey(KeyCode::S))
        RotateVertical(20.0f);

    const int count = Input::touchCount();
    if (count == 1) {
        Engine::Touch touch = Input::GetTouch(0);
        const float h = float(Engine::Screen::height());
        // The band is tested until the finger is first seen inside it; from then on the drag goes
        // on outside it too, until no finger is down.
        if (!isTouching && touch.position.y > TOUCH_BAND_LOW * h && touch.position.y < TOUCH_BAND_HIGH * h)
            isTouching = true;
        if (isTouching) {
            glm::vec2 move = NormalizePosition(touch);
            if (std::abs(move.x) > DragThreshold && move.x != 0.0f)
                RotateHorizontal(move.x);
            if (std::abs(move.y) > DragThreshold && move.y != 0.0f)
                RotateVertical(-move.y);
        }
    } else if (count == 0) {
        isTouching = false;
    }
}

} // namespace Game::Views
