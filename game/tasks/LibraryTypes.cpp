/*
 * Fills the registry with the classes that task data refers to by name. RegisterTypes is the way
 * in: it first runs the task library's own registrations, then looks for one stock subtask name
 * and stops if that is already there. Otherwise it adds the value types, the lock parsers, the
 * engine components that tasks may add, the stock subtasks and the game's subtasks, in that order.
 * Names are built from a dotted prefix plus the class name, so they mirror the C++ namespaces but
 * are kept in step by hand.
 */
#include "game/tasks/LibraryTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/tasks/common/SubTaskSupport.h"
#include "game/tasks/debug/AutoSubTasks.h"
#include "game/tasks/effects/EffectSubTasks.h"
#include "game/tasks/game/AudioSubTasks.h"
#include "game/tasks/game/CheckStateSubTasks.h"
#include "game/tasks/game/MapSubTasks.h"
#include "game/tasks/game/ScreenSubTasks.h"
#include "game/tasks/locks/GameLocks.h"
#include "game/tasks/stock/ComponentSubTasks.h"
#include "game/tasks/stock/CreationSubTasks.h"
#include "game/tasks/stock/ParticleSubTasks.h"
#include "game/tasks/stock/TransformSubTasks.h"
#include "game/tasks/stock/ValueSubTasks.h"
#include "game/tasks/stock/WaitSubTasks.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "tasks/engine/runtime/ITask.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"

namespace Game::Tasks {

namespace {

using Engine::Reflect::Registry;

// Has no duplicate check of its own and relies on the one in RegisterTypes, so it should be
// reached only from there. The calls pass just a type and a name, so no base or fields are
// described here.
void RegisterStock(Registry& r)
{
    namespace E = Corvane::Tasks::Subtasks::Engine;
    namespace M = Corvane::Tasks::Subtasks::Misc;
    // The prefix has to end in a dot, since names are made by plain joining: e +
    // "SetActiveSubTask" gives "Corvane.Tasks.Subtasks.Engine.SetActiveSubTask".
    const std::string e = "Corvane.Tasks.Subtasks.Engine.";
    const std::string m = "Corvane.Tasks.Subtasks.Misc.";
    // This full name doubles as the marker that RegisterTypes searches for. If it is renamed or
    // removed, the string there must change with it, or repeated calls will no longer stop early.
    r.Register<E::CreateTemplateSubTask>(e + "CreateTemplateSubTask");
    r.Register<E::CreateTemplatesSubTask>(e + "CreateTemplatesSubTask");
    r.Register<E::CreateDelayedTemplateSubTask>(e + "CreateDelayedTemplateSubTask");
    r.Register<E::CreateEmptySceneObjectSubTask>(e + "CreateEmptySceneObjectSubTask");
    r.Register<E::LoadResourceSubTask>(e + "LoadResourceSubTask");
    // The prefix follows the C++ namespace, not the subject: this class lives in Misc, so it is
    // registered under "Corvane.Tasks.Subtasks.Misc." even though its name speaks of an engine
    // object.
    r.Register<M::DestroyEngineObjectSubTask>(m + "DestroyEngineObjectSubTask");

    r.Register<E::SetPositionSubTask>(e + "SetPositionSubTask");
    r.Register<E::AddPositionSubTask>(e + "AddPositionSubTask");
    r.Register<E::SetLocalRotationSubTask>(e + "SetLocalRotationSubTask");
    r.Register<E::SetLocalScaleSubTask>(e + "SetLocalScaleSubTask");
    r.Register<E::SetParentSubTask>(e + "SetParentSubTask");
    r.Register<E::TransformLookAtSubTask>(e + "TransformLookAtSubTask");
    r.Register<E::IncrementVector3SubTask>(e + "IncrementVector3SubTask");
    r.Register<E::MultiplyVector3SubTask>(e + "MultiplyVector3SubTask");
    r.Register<E::IncrementQuaternionSubTask>(e + "IncrementQuaternionSubTask");

    r.Register<E::AddComponentSubTask>(e + "AddComponentSubTask");
    r.Register<E::GetComponentSubTask>(e + "GetComponentSubTask");
    r.Register<E::DestroyComponentSubTask>(e + "DestroyComponentSubTask");
    r.Register<E::DestroyComponentsSubTask>(e + "DestroyComponentsSubTask");
    r.Register<E::SetComponentPropertySubTask>(e + "SetComponentPropertySubTask");
    r.Register<E::SetActiveSubTask>(e + "SetActiveSubTask");
    r.Register<E::SetLayerSubTask>(e + "SetLayerSubTask");
    r.Register<E::SetSceneObjectNameSubTask>(e + "SetSceneObjectNameSubTask");
    r.Register<E::GetMainCameraSubTask>(e + "GetMainCameraSubTask");
    r.Register<E::IgnoreCollisionSubTask>(e + "IgnoreCollisionSubTask");
    // Another Misc class among Engine ones. The compiler checks the M:: qualifier but not the m
    // prefix, so a mismatch between the two would build and show up only when the name is looked
    // up.
    r.Register<M::GetChildSubTask>(m + "GetChildSubTask");
    r.Register<E::SetShaderColorSubTask>(e + "SetShaderColorSubTask");
    r.Register<E::PlayEngineAnimationSubTask>(e + "PlayEngineAnimationSubTask");

    r.Register<M::SpawnParticlesSubTask>(m + "SpawnParticlesSubTask");
    r.Register<M::SpawnSinlgeParticleSubTask>(m + "SpawnSinlgeParticleSubTask");
    r.Register<E::StopParticleSystemSubTask>(e + "StopParticleSystemSubTask");
    r.Register<E::SetParticleSystemSimulationSpaceSubTask>(e + "SetParticleSystemSimulationSpaceSubTask");
    // The name is the class name as it stands, without the SubTask ending its neighbours have.
    // Nothing adds or strips that ending, so data must give the exact class name.
    r.Register<E::DestroyParticlesOnDead>(e + "DestroyParticlesOnDead");

    r.Register<M::CalcSubTask>(m + "CalcSubTask");
    r.Register<M::ConcatStringsSubTask>(m + "ConcatStringsSubTask");
    r.Register<M::FormatStringsSubTask>(m + "FormatStringsSubTask");
    r.Register<M::CompareObjectsSubTask>(m + "CompareObjectsSubTask");
    r.Register<M::IsNullSubTask>(m + "IsNullSubTask");
    // The one Engine class in this group, hence the e prefix between lines that use m.
    r.Register<E::GetArrayObjectSubTask>(e + "GetArrayObjectSubTask");
    r.Register<M::CreateDictionarySubTask>(m + "CreateDictionarySubTask");
    r.Register<M::GetValueSubTask>(m + "GetValueSubTask");
    r.Register<M::SetValueSubTask>(m + "SetValueSubTask");

    r.Register<M::WaitSubTask>(m + "WaitSubTask");
    r.Register<M::WaitFramesSubTask>(m + "WaitFramesSubTask");
    r.Register<M::WaitForTriggerSubTask>(m + "WaitForTriggerSubTask");
    r.Register<M::CancelTaskSubTask>(m + "CancelTaskSubTask");
    r.Register<M::SetTaskCancelHookSubTask>(m + "SetTaskCancelHookSubTask");
}

// Like RegisterStock, it adds its subtasks without looking for duplicates and depends on the early
// return in RegisterTypes. It also registers the trigger manager and the animable component that
// tasks work with.
void RegisterGame(Registry& r)
{
    namespace P = Game::Tasks::Popups;
    namespace X = Game::Tasks::Effects;
    // Used alone for classes that sit directly in Game::Tasks, and as the start of the CheckState
    // and Auto prefixes further down.
    const std::string g = "Game.Tasks.";
    const std::string p = "Game.Tasks.Popups.";
    const std::string x = "Game.Tasks.Effects.";
    r.Register<P::ShowPopupSubTask>(p + "ShowPopupSubTask");
    r.Register<P::ShowDialogSubTask>(p + "ShowDialogSubTask");
    r.Register<P::WaitPopupOpenSubTask>(p + "WaitPopupOpenSubTask");
    r.Register<P::CloseAllPopupsSubTask>(p + "CloseAllPopupsSubTask");
    r.Register<P::CreateBlockerSubTask>(p + "CreateBlockerSubTask");
    // From here the classes are no longer in Popups, so they take the shorter prefix, as in
    // "Game.Tasks.CloseSubScreenSubTask".
    r.Register<CloseSubScreenSubTask>(g + "CloseSubScreenSubTask");
    r.Register<SetHudButtonStateSubTask>(g + "SetHudButtonStateSubTask");
    r.Register<SetUIGroupStateSubTask>(g + "SetUIGroupStateSubTask");
    r.Register<SetSlideViewEnabledSubTask>(g + "SetSlideViewEnabledSubTask");
    r.Register<SetStateNotificationsCounterSubTask>(g + "SetStateNotificationsCounterSubTask");
    r.Register<WaitSubscreenSubTask>(g + "WaitSubscreenSubTask");
    r.Register<ShowInternalRatePopupSubTask>(g + "ShowInternalRatePopupSubTask");
    r.Register<OpenDeepLinkSubTask>(g + "OpenDeepLinkSubTask");
    r.Register<SetPixelDragThresholdSubTask>(g + "SetPixelDragThresholdSubTask");
    r.Register<SetInputEnabledSubTask>(g + "SetInputEnabledSubTask");

    r.Register<ScrollMapSubTask>(g + "ScrollMapSubTask");
    r.Register<WaitStageChangeStateSubTask>(g + "WaitStageChangeStateSubTask");
    r.Register<GetNextStageSubTask>(g + "GetNextStageSubTask");
    r.Register<WaitCapsuleChangeStateSubTask>(g + "WaitCapsuleChangeStateSubTask");
    r.Register<ShowGameplaySubTask>(g + "ShowGameplaySubTask");
    r.Register<SetGameplayStateSubTask>(g + "SetGameplayStateSubTask");
    r.Register<ShowNextPlatformSubTask>(g + "ShowNextPlatformSubTask");
    r.Register<WaitEnterGameplaySubTask>(g + "WaitEnterGameplaySubTask");
    r.Register<WaitMainStateStartPostChallengeActionsSubTask>(g + "WaitMainStateStartPostChallengeActionsSubTask");
    r.Register<WaitMainStateFinishPostChallengeActionsSubTask>(g + "WaitMainStateFinishPostChallengeActionsSubTask");
    r.Register<GetUserNameSubTask>(g + "GetUserNameSubTask");
    r.Register<ClearSessionFlagSubTask>(g + "ClearSessionFlagSubTask");

    {
        namespace C = CheckState;
        // Comes to "Game.Tasks.CheckState.". The braces keep this string and the C alias local to
        // the group, so neither can be used by mistake for the entries after it.
        const std::string c = g + "CheckState.";
        r.Register<C::GameCheckStateSubTask>(c + "GameCheckStateSubTask");
        r.Register<C::CheckCapsuleStateSubTask>(c + "CheckCapsuleStateSubTask");
        r.Register<C::CheckCurrencySubTask>(c + "CheckCurrencySubTask");
        r.Register<C::CheckMapSubTask>(c + "CheckMapSubTask");
        r.Register<C::CheckUserLevelSubTask>(c + "CheckUserLevelSubTask");
        r.Register<C::GetCurrencyStateSubTask>(c + "GetCurrencyStateSubTask");
        r.Register<C::GetStageCostSubTask>(c + "GetStageCostSubTask");
    }

    {
        namespace A = Auto;
        // Built the same way and gives "Game.Tasks.Auto.", so the first entry is known as
        // "Game.Tasks.Auto.GameAutoSubTask".
        const std::string a = g + "Auto.";
        r.Register<A::GameAutoSubTask>(a + "GameAutoSubTask");
        r.Register<A::AutoBuyCurrencySubTask>(a + "AutoBuyCurrencySubTask");
        r.Register<A::AutoClosePopupSubTask>(a + "AutoClosePopupSubTask");
        r.Register<A::AutoExtendChallengeSubTask>(a + "AutoExtendChallengeSubTask");
        r.Register<A::AutoSetUserProfile>(a + "AutoSetUserProfile");
        r.Register<A::AutoTapAnimableObjSubTask>(a + "AutoTapAnimableObjSubTask");
        r.Register<A::AutoWinChallengeSubTask>(a + "AutoWinChallengeSubTask");
        r.Register<A::SetAutoTasksEnableSubTask>(a + "SetAutoTasksEnableSubTask");
    }

    // These sit directly in Game::Tasks, not in Effects, so they use g; the classes in the Effects
    // namespace follow with x.
    r.Register<PlayFxSubTask>(g + "PlayFxSubTask");
    r.Register<PlayMusicSubTask>(g + "PlayMusicSubTask");
    // Ends in Task, not SubTask, as ThrowObjectTask does below; the string has to copy that.
    r.Register<PlayMusicFadeInOutTask>(g + "PlayMusicFadeInOutTask");
    r.Register<SetSkyboxSubTask>(g + "SetSkyboxSubTask");
    r.Register<ShowGlitchSubTask>(g + "ShowGlitchSubTask");
    r.Register<SetBackgroundFaderColorsSubTask>(g + "SetBackgroundFaderColorsSubTask");
    r.Register<RunAnimableTweenSubTask>(g + "RunAnimableTweenSubTask");
    r.Register<AnimAnimableComponentSubTask>(g + "AnimAnimableComponentSubTask");
    r.Register<GetAnimableComponentGOSubTask>(g + "GetAnimableComponentGOSubTask");
    // Reading a position is a game class under "Game.Tasks.", whereas SetPositionSubTask and
    // AddPositionSubTask are stock classes under the Engine prefix.
    r.Register<GetPositionSubTask>(g + "GetPositionSubTask");

    r.Register<X::TweenPositionSubTask>(x + "TweenPositionSubTask");
    r.Register<X::TweenLocalPositionSubTask>(x + "TweenLocalPositionSubTask");
    r.Register<X::TweenLocalScaleSubTask>(x + "TweenLocalScaleSubTask");
    r.Register<X::TweenMaterialsSubTask>(x + "TweenMaterialsSubTask");
    r.Register<X::ChangeMaterialsTextureSubTask>(x + "ChangeMaterialsTextureSubTask");
    r.Register<X::AnimateStageSubTask>(x + "AnimateStageSubTask");
    r.Register<X::RotateCameraAnimationSubTask>(x + "RotateCameraAnimationSubTask");
    r.Register<X::ShakeCameraSubTask>(x + "ShakeCameraSubTask");
    r.Register<X::ShakeSubTask>(x + "ShakeSubTask");
    r.Register<X::ThrowObjectTask>(x + "ThrowObjectTask");
    r.Register<X::ShowRewardFxSubTask>(x + "ShowRewardFxSubTask");
    r.Register<X::CreateRewardItemSubTask>(x + "CreateRewardItemSubTask");

    // The trigger classes and the game's components tasks name.
    if (!r.Find(typeid(Corvane::TaskTriggers::TaskTriggersManager))) {
        // The library's trigger registration has already run by now and may have added this class,
        // so it is registered here only when the lookup by type finds nothing. Either way it is
        // present before the game's manager names it as a base.
        r.Register<Corvane::TaskTriggers::TaskTriggersManager>(
            "Corvane.TaskTriggers.TaskTriggersManager",
            [](Engine::Reflect::ClassBuilder<Corvane::TaskTriggers::TaskTriggersManager>& b) {
                b.Base<Engine::Behaviour>();
            });
    }
    r.Register<Game::TaskTriggers::GameTaskTriggersManager>(
        "Game.TaskTriggers.GameTaskTriggersManager",
        [](Engine::Reflect::ClassBuilder<Game::TaskTriggers::GameTaskTriggersManager>& b) {
            // Completes the chain from the game's manager through the library's manager to
            // Behaviour. Naming Behaviour directly would hide the middle step from the registry.
            b.Base<Corvane::TaskTriggers::TaskTriggersManager>();
        });
    // Registered by name alone: no base and no fields are described for it here.
    r.Register<Game::TaskTriggers::BaseAnimableComponent>("Game.TaskTriggers.BaseAnimableComponent");
    // Registering a component and letting tasks add it are two separate steps, and this one needs
    // both. The engine's components get the second step in AllowEngineComponents.
    Corvane::Tasks::Library::ComponentTypes::AllowAdding<Game::TaskTriggers::BaseAnimableComponent>();
}

// The engine components tasks may add by name.
void AllowEngineComponents()
{
    using Corvane::Tasks::Library::ComponentTypes;
    // AllowAdding takes no registry, so the permission is kept by ComponentTypes and not by the
    // registry being filled. A further engine component needs its own line here.
    ComponentTypes::AllowAdding<Engine::Camera>();
    ComponentTypes::AllowAdding<Engine::MeshRenderer>();
    ComponentTypes::AllowAdding<Engine::SpriteRenderer>();
    ComponentTypes::AllowAdding<Engine::BoxCollider>();
    ComponentTypes::AllowAdding<Engine::SphereCollider>();
    ComponentTypes::AllowAdding<Engine::Rigidbody>();
    ComponentTypes::AllowAdding<Engine::Animator>();
    ComponentTypes::AllowAdding<Engine::ParticleSystem>();
    ComponentTypes::AllowAdding<Engine::AudioSource>();
}

} // namespace

// Can be called again on a registry it has already filled: the name check then returns before any
// of the unguarded registrations below.
void RegisterTypes(Registry& registry)
{
    // Both library calls come before the check, so they run on every call, including those that
    // return early.
    Corvane::Tasks::RegisterTypes(registry);
    Corvane::TaskTriggers::RegisterTypes(registry);
    // One name stands for the whole set. When it is found, everything after this is skipped too:
    // the value types, lock parsers, allowed components and game subtasks, not only the stock
    // ones.
    if (registry.Find("Corvane.Tasks.Subtasks.Engine.CreateTemplateSubTask")) {
        return;
    }
    // Values tasks are handed by the code that starts them.
    if (!registry.Find(typeid(Corvane::Tasks::FlagTrigger))) {
        // Here and in the next two checks the lookup is by type, so an entry made earlier under
        // another name also counts and is kept.
        registry.Register<Corvane::Tasks::FlagTrigger>("Corvane.Tasks.FlagTrigger");
    }
    if (!registry.Find(typeid(Corvane::Tasks::ITask))) {
        // Registered through RegisterInterface, unlike the two value types around it.
        registry.RegisterInterface<Corvane::Tasks::ITask>("Corvane.Tasks.ITask");
    }
    if (!registry.Find(typeid(std::function<void()>))) {
        // A callback with no arguments and no result goes by the name "System.Action". Aliases of
        // std::function<void()> are the same C++ type, so this one entry serves them as well.
        registry.Register<std::function<void()>>("System.Action");
    }
    Game::Locks::Parsers::RegisterTypes(registry);
    AllowEngineComponents();
    // Puts the marker name in the registry, so from this point on another call to RegisterTypes
    // would return early.
    RegisterStock(registry);
    RegisterGame(registry);
}

} // namespace Game::Tasks
