/*
 * Tells the type registry which component classes the construction game has, under which names,
 * and which members can be filled from data. RegisterTypes does all the work in one pass. After a
 * check that ends a repeated call, it sets up the animator controller loader, then registers the
 * voxel and level components, the palette menu components, and lastly the screens and popups. Each
 * registration passes a full type name and a lambda that names the base class and pairs text keys
 * with member pointers.
 */
#include "game/constructor/ConstructorTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITweener.h"
#include "foundation/scene/AnimationEventListener.h"
#include "game/constructor/LevelData.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorItemAnimator.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/CancelGameConfirmationPopup.h"
#include "game/constructor/ui/FixedText.h"
#include "game/constructor/ui/GameInfo.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/GlitchScreen2.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/MiniMap.h"
#include "game/constructor/ui/MovilText.h"
#include "game/constructor/ui/NoMoreGemsPopup.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/constructor/ui/ZuvevidFaceColor.h"
#include "game/constructor/voxels/AnimPlaceVoxel.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/constructor/voxels/VoxelNodeController.h"

namespace Game::Logic::Gameplay::Constructor {

using Engine::Reflect::ClassBuilder;

// VoxelController serves as the marker for the whole set: if its name is found, nothing below runs
// again. The check looks at the registry passed in, not at a global flag, so a second registry
// still receives its own full set.
void RegisterTypes(Engine::Reflect::Registry& r)
{
    // Only once per registry.
    if (r.Find("Game.Logic.Gameplay.Constructor.VoxelController"))
        return;
    // Placed after the check, so a repeated call with the same registry does not reach it.
    Engine::AnimatorController::RegisterLoader();
    // The palette item's animation events arrive through it.
    if (!r.Find("Game.Utils.AnimationEventListener"))
        r.Register<Game::Utils::AnimationEventListener>(
            "Game.Utils.AnimationEventListener",
            [](ClassBuilder<Game::Utils::AnimationEventListener>& b) { b.Base<Engine::Behaviour>(); });
    // Held as a std::string because two string literals cannot be joined with +. For example, c +
    // "LevelData" gives "Game.Logic.Gameplay.Constructor.LevelData", the full name data must use
    // for that type.
    const std::string c = "Game.Logic.Gameplay.Constructor.";
    // In each block the text key is what data refers to, while the member pointer is what the
    // compiler checks. Renaming a member breaks the build until it is changed here, but changing a
    // key goes unnoticed by the compiler and cuts off data that still uses the old one.
    r.Register<LevelData>(c + "LevelData", [](ClassBuilder<LevelData>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("BlueprintId", &LevelData::BlueprintId);
        b.Field("StartFromFloor", &LevelData::StartFromFloor);
        // The key repeats the member's spelling letter for letter, and data must match that
        // spelling.
        b.Field("StartingLevlY", &LevelData::StartingLevlY);
        b.Field("LimitTime", &LevelData::LimitTime);
        b.Field("CorrectVoxelsPercent", &LevelData::CorrectVoxelsPercent);
    });
    // With no Field calls, only the name and the base class are recorded, so this registration
    // offers data no members of its own to fill.
    r.Register<AnimPlaceVoxel>(c + "AnimPlaceVoxel",
                               [](ClassBuilder<AnimPlaceVoxel>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<VoxelNodeController>(c + "VoxelNodeController",
                                    [](ClassBuilder<VoxelNodeController>& b) { b.Base<Engine::Behaviour>(); });
    // This type is also the marker tested at the top of the function. Changing its name here
    // without changing it there would let a repeated call register everything again.
    r.Register<VoxelController>(c + "VoxelController", [](ClassBuilder<VoxelController>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("voxelCollider", &VoxelController::voxelCollider);
        b.Field("cubeOK", &VoxelController::cubeOK);
        b.Field("cubeError", &VoxelController::cubeError);
        b.Field("cubeAnim", &VoxelController::cubeAnim);
        b.Field("sphereContainer", &VoxelController::sphereContainer);
        b.Field("container", &VoxelController::container);
    });
    // The keys sphereContainer and container also appear under VoxelController. They do not clash,
    // because each builder belongs to one class and binds that class's own members.
    r.Register<FloorVoxelController>(c + "FloorVoxelController", [](ClassBuilder<FloorVoxelController>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("sphereContainer", &FloorVoxelController::sphereContainer);
        b.Field("container", &FloorVoxelController::container);
    });

    // The menu types use a second prefix, so m + "VoxelColorItem" gives
    // "Game.Logic.Gameplay.Menu.VoxelColorItem". The using directive below only shortens the C++
    // names and has no effect on the registered ones.
    const std::string m = "Game.Logic.Gameplay.Menu.";
    using namespace Game::Logic::Gameplay::Menu;
    r.Register<VoxelColorItem>(m + "VoxelColorItem",
                               [](ClassBuilder<VoxelColorItem>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<VoxelColorItemHitArea>(m + "VoxelColorItemHitArea", [](ClassBuilder<VoxelColorItemHitArea>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("parent", &VoxelColorItemHitArea::parent);
    });
    // The four cubes are separate members with separate keys, not an array, so a further cube
    // would need its own member and its own line here.
    r.Register<VoxelColorItemAnimator>(m + "VoxelColorItemAnimator", [](ClassBuilder<VoxelColorItemAnimator>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("Animator", &VoxelColorItemAnimator::Animator);
        b.Field("Cube1", &VoxelColorItemAnimator::Cube1);
        b.Field("Cube2", &VoxelColorItemAnimator::Cube2);
        b.Field("Cube3", &VoxelColorItemAnimator::Cube3);
        b.Field("Cube4", &VoxelColorItemAnimator::Cube4);
        b.Field("SelectedMark", &VoxelColorItemAnimator::SelectedMark);
    });
    r.Register<Scrolleable3DList>(m + "Scrolleable3DList", [](ClassBuilder<Scrolleable3DList>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("container", &Scrolleable3DList::container);
    });
    // The key List binds a member of the menu, while the list's own container is bound in the
    // Scrolleable3DList block above.
    r.Register<VoxelColorsMenu>(m + "VoxelColorsMenu", [](ClassBuilder<VoxelColorsMenu>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("List", &VoxelColorsMenu::List);
        b.Field("myCamera", &VoxelColorsMenu::myCamera);
        b.Field("animHolder", &VoxelColorsMenu::animHolder);
    });

    using namespace Game::UI;
    // From here on the names are written out in full, all starting with "Game.UI.", with no shared
    // prefix string to change in one place.
    r.Register<MovilText>("Game.UI.MovilText", [](ClassBuilder<MovilText>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<FixedText>("Game.UI.FixedText", [](ClassBuilder<FixedText>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<ZuvevidFaceColor>("Game.UI.ZuvevidFaceColor",
                                 [](ClassBuilder<ZuvevidFaceColor>& b) { b.Base<Engine::Behaviour>(); });
    r.Register<GameInfo>("Game.UI.GameInfo", [](ClassBuilder<GameInfo>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("Dialogues", &GameInfo::Dialogues);
        b.Field("Info", &GameInfo::Info);
        b.Field("TimeTxt", &GameInfo::TimeTxt);
        b.Field("TimeTweening", &GameInfo::TimeTweening);
        b.Field("RightColor", &GameInfo::RightColor);
        b.Field("WrongColor", &GameInfo::WrongColor);
        b.Field("PausedColor", &GameInfo::PausedColor);
        b.Field("ZuvevidFace", &GameInfo::ZuvevidFace);
        b.Field("AntennaErrorAlphaGroup", &GameInfo::AntennaErrorAlphaGroup);
        b.Field("AntennaOnAlphaGroup", &GameInfo::AntennaOnAlphaGroup);
    });
    r.Register<MiniMap>("Game.UI.MiniMap", [](ClassBuilder<MiniMap>& b) { b.Base<Engine::Behaviour>(); });
    // The base named here is UIScreen, not Behaviour as for the components above; the popups
    // further down name UIPopup. Base has to follow the C++ parent of the class.
    r.Register<GameplayScreen>("Game.UI.GameplayScreen", [](ClassBuilder<GameplayScreen>& b) {
        b.Base<Corvane::UI::UIScreen>();
        b.Field("bombButton", &GameplayScreen::bombButton);
        b.Field("backButton", &GameplayScreen::backButton);
        b.Field("gameInfoUI", &GameplayScreen::gameInfoUI);
    });
    r.Register<GlitchScreen2>("Game.UI.GlitchScreen2",
                              [](ClassBuilder<GlitchScreen2>& b) { b.Base<Corvane::UI::UIScreen>(); });
    r.Register<CancelGameConfirmationPopup>(
        "Game.UI.CancelGameConfirmationPopup",
        [](ClassBuilder<CancelGameConfirmationPopup>& b) { b.Base<Corvane::UI::UIPopup>(); });
    r.Register<NoMoreGemsPopup>("Game.UI.NoMoreGemsPopup",
                                [](ClassBuilder<NoMoreGemsPopup>& b) { b.Base<Corvane::UI::UIPopup>(); });
    // LoaderBlockGO is bound again in each of the three result popups, because a member pointer
    // belongs to the class that the builder was made for.
    r.Register<LosePopup>("Game.UI.LosePopup", [](ClassBuilder<LosePopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("BtnBackToMain", &LosePopup::BtnBackToMain);
        b.Field("BtnAddTimeGems", &LosePopup::BtnAddTimeGems);
        b.Field("BtnAddTimeVideo", &LosePopup::BtnAddTimeVideo);
        b.Field("LoaderBlockGO", &LosePopup::LoaderBlockGO);
    });
    r.Register<WinStagePopup>("Game.UI.WinStagePopup", [](ClassBuilder<WinStagePopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("BtnBackToMain", &WinStagePopup::BtnBackToMain);
        b.Field("LoaderBlockGO", &WinStagePopup::LoaderBlockGO);
        b.Field("portrait", &WinStagePopup::portrait);
        b.Field("rewardText", &WinStagePopup::rewardText);
    });
    r.Register<WinRandomPopup>("Game.UI.WinRandomPopup", [](ClassBuilder<WinRandomPopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("LoaderBlockGO", &WinRandomPopup::LoaderBlockGO);
        b.Field("prizeCapsuleImg", &WinRandomPopup::prizeCapsuleImg);
        b.Field("TextCapsuleNotWon", &WinRandomPopup::TextCapsuleNotWon);
        b.Field("exceptionalGlow", &WinRandomPopup::exceptionalGlow);
        b.Field("portrait", &WinRandomPopup::portrait);
    });
}

} // namespace Game::Logic::Gameplay::Constructor
