/*
 * Steps that a task script runs as coroutines: they read named parameters, act on a manager or
 * scene object, and yield null to hand control back until the next step. Sound, music, sky and
 * fader steps start their effect and yield once. The glitch and tween steps can last longer, one
 * by watching game time and the other by waiting for a completion callback. Where a manager is
 * missing, the work is skipped and the script moves on. The lookup steps write their results back
 * into parameters for later steps to read.
 */
#include "game/tasks/game/AudioSubTasks.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UITweener.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/BackgroundFader.h"
#include "game/contracts/GameServices.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/ui/UIManager.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Game::Tasks {

using Corvane::Tasks::Library::GameTime;
using Corvane::Utils::Assets::AssetsManager;
using Value = Engine::Reflect::Value;

namespace {
// Joins folder and name with nothing between them, so the folder must end in a slash:
// "AudioClips/Fx/" and "coin" give "AudioClips/Fx/coin".
std::shared_ptr<Engine::AudioClip> Clip(const char* folder, const std::string& name)
{
    return AssetsManager::Load<Engine::AudioClip>(Engine::Format("{0}{1}", folder, name));
}
} // namespace

Engine::Routine PlayFxSubTask::Update()
{
    const std::string name = TryGetParameterValue<std::string>("audioName", "");
    const float volume = TryGetParameterValue<float>("audioVolume", 1.0f);
    if (!name.empty()) {
        auto* sound = Corvane::Sound::SoundManager::Instance();
        // The clip is loaded before either pointer is tested, so the load happens even without a
        // sound manager. If either one is null the step stays silent and still finishes normally.
        if (auto clip = Clip("AudioClips/Fx/", name); sound && clip) {
            sound->PlayUISound(clip, volume);
        }
    }
    co_yield nullptr;
}

Engine::Routine PlayMusicSubTask::Update()
{
    const std::string name = TryGetParameterValue<std::string>("audioName", "");
    const float volume = TryGetParameterValue<float>("audioVolume", 1.0f);
    const bool keepProgress = TryGetParameterValue<bool>("keepProgress", true);
    const float fadeTime = TryGetParameterValue<float>("fadeTime", 2.0f);
    if (!name.empty()) {
        auto* music = Sound::MusicManager::Instance();
        if (auto clip = Clip("AudioClips/Music/", name); music && clip) {
            music->PlayMusic(clip, true, volume, keepProgress, fadeTime);
        }
    }
    co_yield nullptr;
}

Engine::Routine PlayMusicFadeInOutTask::Update()
{
    const float minVolume = TryGetParameterValue<float>("minVolume", 0.0f);
    const float durationOut = TryGetParameterValue<float>("durationOut", 1.0f);
    const float durationIn = TryGetParameterValue<float>("durationIn", 1.0f);
    const float silence = TryGetParameterValue<float>("silenceDuration", 1.0f);
    if (auto* music = Sound::MusicManager::Instance()) {
        // The silence goes between the two fades here, unlike the order in which the values are
        // read above. All four are floats, so a swapped pair would still compile.
        music->PlayMusicFadeInAndOut(minVolume, durationOut, silence, durationIn);
    }
    co_yield nullptr;
}

Engine::Routine SetSkyboxSubTask::Update()
{
    const std::string path = TryGetParameterValue<std::string>("path", "");
    Engine::Debug::Log(Engine::Format("Setskybox {0}", path));
    // An empty path passes null as the skybox instead of asking the assets manager for a nameless
    // material.
    Engine::RenderSettings::SetSkybox(path.empty() ? nullptr : AssetsManager::Load<Engine::Material>(path));
    co_yield nullptr;
}

Engine::Routine ShowGlitchSubTask::Update()
{
    duration = TryGetParameterValue<float>("duration", 1.0f);
    // The loop below measures against this local copy, so a later write to the member cannot
    // change a wait already under way.
    const float wait = duration;
    auto* ui = Corvane::UI::UIManager::Instance();
    // Without a main screen the glitch is skipped; the time is still waited.
    if (IMainScreen* main = ui ? AsMainScreen(ui->GetVisibleScreen()) : nullptr) {
        main->ShowGlitchAndContinue(wait);
    }
    const float start = GameTime();
    // The comparison includes equality: with a start of 10 and a duration of 1 it still yields at
    // 11.0 and ends at the first later reading. A duration of 0 yields while the clock stands
    // still, and a negative one ends without yielding.
    while (wait >= GameTime() - start) {
        co_yield nullptr;
    }
}

Engine::Routine SetBackgroundFaderColorsSubTask::Update()
{
    // The cast gives null both for an absent object and for an object of another type, so the one
    // test below covers the two cases.
    auto* camera = dynamic_cast<Engine::Camera*>(GetParameterValue("camera").AsEngineObject());
    const Engine::Color color1 = GetParameterValue<Engine::Color>("color1");
    const Engine::Color color2 = GetParameterValue<Engine::Color>("color2");
    if (!camera) {
        throw Corvane::Tasks::InvalidCastException("Specified cast is not valid: \"camera\" is no camera.");
    }
    // A camera without a fader among its children is accepted quietly, whereas a missing camera
    // stops the step with an exception.
    if (auto* fader = camera->gameObject().GetComponentInChildren<Utils::BackgroundFader>()) {
        fader->UpdateColor(color1, color2);
    }
    co_yield nullptr;
}

namespace {
// Returns null when there is no manager, after logging the id; callers must test the result before
// using it.
TaskTriggers::IAnimableComponent* Animable(const std::string& id)
{
    auto* manager = TaskTriggers::GameTaskTriggersManager::GetInstance();
    if (!manager) {
        Engine::Debug::LogError(Engine::Format("Animable Component ID {0} missing", id));
        return nullptr;
    }
    return manager->GetAnimableComponent(id);
}
} // namespace

Engine::Routine RunAnimableTweenSubTask::Update()
{
    // A fresh record per run: a callback of an earlier run cannot end this one.
    auto completed = std::make_shared<bool>(false);
    const std::string id = GetParameterValue<std::string>("componentId");
    const bool forward = TryGetParameterValue<bool>("forward", true);
    const bool waitToEnd = TryGetParameterValue<bool>("waitToEnd", false);
    *completed = !waitToEnd;
    TaskTriggers::IAnimableComponent* component = Animable(id);
    // No component, or one with no tween to finish: nothing to wait for.
    if (!component) {
        co_return;
    }
    if (waitToEnd && component->GetSceneObject() &&
        component->GetSceneObject()->GetComponentsInChildren<Engine::UI::UITweener>().empty()) {
        Engine::Debug::LogError(Engine::Format("Animable Component ID {0} has no tween to wait for", id));
        *completed = true;
    }
    // The callback holds its own share of the flag, so it can still write to it after this
    // coroutine is gone. Without waitToEnd the flag is already true, and the step ends right after
    // starting the tweens, with no yield.
    component->RunTweens(forward, [completed] { *completed = true; });
    while (!*completed) {
        co_yield nullptr;
    }
}

Engine::Routine AnimAnimableComponentSubTask::Update()
{
    const std::string ids = GetParameterValue<std::string>("componentId");
    const std::string animation = TryGetParameterValue<std::string>("animation", "default");
    // One parameter can name several components. An id that yields no component is passed over and
    // the rest still play the same animation.
    for (const auto& id : Corvane::Tasks::Library::SplitList(ids)) {
        if (auto* component = Animable(id)) {
            component->DoAnimation(animation);
        }
    }
    co_yield nullptr;
}

Engine::Routine GetAnimableComponentGOSubTask::Update()
{
    const std::string id = GetParameterValue<std::string>("componentId");
    if (auto* component = Animable(id)) {
        TrySetParameterValue("found", true);
        TrySetParameterValue("object", component->GetSceneObject());
    } else {
        // Only "found" is written here, so "object" keeps whatever it held before; a script has to
        // look at "found" first.
        TrySetParameterValue("found", false);
    }
    co_yield nullptr;
}

Engine::Routine GetPositionSubTask::Update()
{
    const Value target = GetParameterValue("target");
    // A target without a transform leaves both outputs as they were, and the step still completes.
    if (Engine::Transform* t = Corvane::Tasks::Library::TransformOf(target)) {
        TrySetParameterValue("position", t->position());
        TrySetParameterValue("localPosition", t->localPosition());
    }
    co_yield nullptr;
}

} // namespace Game::Tasks
