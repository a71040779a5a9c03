/*
 * Guards the link between task data, which names its subtasks as text, and the classes that carry
 * them out. A table of full names is looked up in SubTaskTypes, and then a small task is loaded
 * and run with the debug setting off. The lookups need no running task; the second half uses Load,
 * Run and Step to take a script from text to a finished status.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;
using Corvane::Tasks::SubTaskTypes;

namespace {

// Every class the task data names, under its full name.
const char* const kNames[] = {
    "Corvane.Tasks.Subtasks.Engine.CreateTemplateSubTask",
    "Corvane.Tasks.Subtasks.Engine.CreateTemplatesSubTask",
    "Corvane.Tasks.Subtasks.Engine.CreateDelayedTemplateSubTask",
    "Corvane.Tasks.Subtasks.Engine.CreateEmptySceneObjectSubTask",
    "Corvane.Tasks.Subtasks.Engine.LoadResourceSubTask",
    "Corvane.Tasks.Subtasks.Misc.DestroyEngineObjectSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetPositionSubTask",
    "Corvane.Tasks.Subtasks.Engine.AddPositionSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetLocalRotationSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetLocalScaleSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetParentSubTask",
    "Corvane.Tasks.Subtasks.Engine.TransformLookAtSubTask",
    "Corvane.Tasks.Subtasks.Engine.IncrementVector3SubTask",
    "Corvane.Tasks.Subtasks.Engine.MultiplyVector3SubTask",
    "Corvane.Tasks.Subtasks.Engine.IncrementQuaternionSubTask",
    "Corvane.Tasks.Subtasks.Engine.AddComponentSubTask",
    "Corvane.Tasks.Subtasks.Engine.GetComponentSubTask",
    "Corvane.Tasks.Subtasks.Engine.DestroyComponentSubTask",
    "Corvane.Tasks.Subtasks.Engine.DestroyComponentsSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetComponentPropertySubTask",
    "Corvane.Tasks.Subtasks.Engine.SetActiveSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetLayerSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetSceneObjectNameSubTask",
    "Corvane.Tasks.Subtasks.Engine.GetMainCameraSubTask",
    "Corvane.Tasks.Subtasks.Engine.IgnoreCollisionSubTask",
    "Corvane.Tasks.Subtasks.Misc.GetChildSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetShaderColorSubTask",
    "Corvane.Tasks.Subtasks.Engine.PlayEngineAnimationSubTask",
    "Corvane.Tasks.Subtasks.Misc.SpawnParticlesSubTask",
    "Corvane.Tasks.Subtasks.Misc.SpawnSinlgeParticleSubTask",
    "Corvane.Tasks.Subtasks.Engine.StopParticleSystemSubTask",
    "Corvane.Tasks.Subtasks.Engine.SetParticleSystemSimulationSpaceSubTask",
    "Corvane.Tasks.Subtasks.Engine.DestroyParticlesOnDead",
    "Corvane.Tasks.Subtasks.Misc.CalcSubTask",
    "Corvane.Tasks.Subtasks.Misc.ConcatStringsSubTask",
    "Corvane.Tasks.Subtasks.Misc.FormatStringsSubTask",
    "Corvane.Tasks.Subtasks.Misc.CompareObjectsSubTask",
    "Corvane.Tasks.Subtasks.Misc.IsNullSubTask",
    "Corvane.Tasks.Subtasks.Engine.GetArrayObjectSubTask",
    "Corvane.Tasks.Subtasks.Misc.CreateDictionarySubTask",
    "Corvane.Tasks.Subtasks.Misc.GetValueSubTask",
    "Corvane.Tasks.Subtasks.Misc.SetValueSubTask",
    "Corvane.Tasks.Subtasks.Misc.WaitSubTask",
    "Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask",
    "Corvane.Tasks.Subtasks.Misc.WaitForTriggerSubTask",
    "Corvane.Tasks.Subtasks.Misc.CancelTaskSubTask",
    "Corvane.Tasks.Subtasks.Misc.SetTaskCancelHookSubTask",
    "Game.Tasks.Popups.ShowPopupSubTask",
    "Game.Tasks.Popups.ShowDialogSubTask",
    "Game.Tasks.Popups.WaitPopupOpenSubTask",
    "Game.Tasks.Popups.CloseAllPopupsSubTask",
    "Game.Tasks.Popups.CreateBlockerSubTask",
    "Game.Tasks.CloseSubScreenSubTask",
    "Game.Tasks.SetHudButtonStateSubTask",
    "Game.Tasks.SetUIGroupStateSubTask",
    "Game.Tasks.SetSlideViewEnabledSubTask",
    "Game.Tasks.SetStateNotificationsCounterSubTask",
    "Game.Tasks.WaitSubscreenSubTask",
    "Game.Tasks.ShowInternalRatePopupSubTask",
    "Game.Tasks.OpenDeepLinkSubTask",
    "Game.Tasks.SetPixelDragThresholdSubTask",
    "Game.Tasks.SetInputEnabledSubTask",
    "Game.Tasks.ScrollMapSubTask",
    "Game.Tasks.WaitStageChangeStateSubTask",
    "Game.Tasks.GetNextStageSubTask",
    "Game.Tasks.WaitCapsuleChangeStateSubTask",
    "Game.Tasks.ShowGameplaySubTask",
    "Game.Tasks.SetGameplayStateSubTask",
    "Game.Tasks.ShowNextPlatformSubTask",
    "Game.Tasks.WaitEnterGameplaySubTask",
    "Game.Tasks.WaitMainStateStartPostChallengeActionsSubTask",
    "Game.Tasks.WaitMainStateFinishPostChallengeActionsSubTask",
    "Game.Tasks.GetUserNameSubTask",
    "Game.Tasks.ClearSessionFlagSubTask",
    "Game.Tasks.PlayFxSubTask",
    "Game.Tasks.PlayMusicSubTask",
    "Game.Tasks.PlayMusicFadeInOutTask",
    "Game.Tasks.SetSkyboxSubTask",
    "Game.Tasks.ShowGlitchSubTask",
    "Game.Tasks.SetBackgroundFaderColorsSubTask",
    "Game.Tasks.RunAnimableTweenSubTask",
    "Game.Tasks.AnimAnimableComponentSubTask",
    "Game.Tasks.GetAnimableComponentGOSubTask",
    "Game.Tasks.GetPositionSubTask",
    "Game.Tasks.Effects.TweenPositionSubTask",
    "Game.Tasks.Effects.TweenLocalPositionSubTask",
    "Game.Tasks.Effects.TweenLocalScaleSubTask",
    "Game.Tasks.Effects.TweenMaterialsSubTask",
    "Game.Tasks.Effects.ChangeMaterialsTextureSubTask",
    "Game.Tasks.Effects.AnimateStageSubTask",
    "Game.Tasks.Effects.RotateCameraAnimationSubTask",
    "Game.Tasks.Effects.ShakeCameraSubTask",
    "Game.Tasks.Effects.ShakeSubTask",
    "Game.Tasks.Effects.ThrowObjectTask",
    "Game.Tasks.Effects.ShowRewardFxSubTask",
    "Game.Tasks.Effects.CreateRewardItemSubTask",
};

class RegistryTest : public LibraryTest
{};

// The names are plain strings, so the compiler cannot notice a class that was renamed, moved to
// another namespace or left out of the registry; this lookup does. A new subtask needs a line in
// kNames to be covered, as the loop sees nothing beyond that table.
TEST_F(RegistryTest, EveryClassIsASubTaskKeptInReleaseBuilds)
{
    for (const char* name : kNames) {
        auto type = SubTaskTypes::FindType(name);
        // The assertion leaves the test at the first unknown name, so a null type does not reach
        // IsDebugOnly. It also comes before the debug setting is touched, so leaving early cannot
        // strand the setting at release.
        ASSERT_NE(type, nullptr) << name;
        // A debug-only step is dropped from tasks read in a release build. A failure here lets the
        // loop go on, so one run can report several such names.
        EXPECT_FALSE(SubTaskTypes::IsDebugOnly(type)) << name;
    }
    // A release build reads and runs the library's subtasks.
    Engine::Application::SetDebugBuild(false);
    // Loaded after the switch to release, because debug-only steps are dropped while a task is
    // read; loaded earlier, the script would not show what a release build keeps. The frames
    // parameter defaults to 0 and the camera step is given no arguments, so Run needs no
    // parameters and the test no scene objects of its own.
    Load(R"(task T { params { int frames = 0; } group consecutive {
        Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: frames);
        Game.Tasks.Effects.RotateCameraAnimationSubTask(); } })");
    // Run starts the task and the single Step completes it: the group takes its steps in order,
    // and a wait of 0 frames does not hold up the one behind it for longer than that.
    auto status = Run("T");
    Step();
    EXPECT_TRUE(status->Succeeded()) << status->ErrorMsg;
    // The setting is static and outlives the test, so it is turned on again. The check above is an
    // EXPECT, which lets this line run even when the task has failed.
    Engine::Application::SetDebugBuild(true);
}

} // namespace
