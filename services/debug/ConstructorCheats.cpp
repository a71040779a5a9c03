/*
 * Fills the constructor helper's three hooks with cheats that reveal a model step by step. The
 * first hook adds overlay buttons bound to the helper it is given, the second takes them away, and
 * the third polls the number keys on each call. The buttons hold plain pointers to the helper and
 * the overlay, so the removing hook has to run before either is gone.
 */
#include "services/debug/ConstructorCheats.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/constructor/ConstructorHelper.h"
#include "game/constructor/GameVoxelConstructor.h"

namespace Game::Services {

using Logic::Gameplay::Constructor::ConstructorHelper;

void ConstructorCheats::Install(CheatUI* overlay)
{
    auto& hooks = ConstructorHelper::InstalledHooks();
    if (!overlay) {
        hooks = {};
        return;
    }
    hooks.addCheatButtons = [overlay](ConstructorHelper& helper) {
        ConstructorHelper* h = &helper;
        const std::string group = CHEAT_GROUP;
        overlay->AddButton(
            "CloseUI", [overlay] { overlay->Enabled(false); }, group);
        overlay->AddButton(
            "1 Voxel", [h] { h->AddNextVoxel(); }, group);
        overlay->AddButton(
            "1 Level X", [h] { h->AddPlaneX(); }, group);
        overlay->AddButton(
            "1 Level Y", [h] { h->AddPlaneY(); }, group);
        overlay->AddButton(
            "1 Level Z", [h] { h->AddPlaneZ(); }, group);
        overlay->AddButton(
            "CompleteModel", [h] { h->CompleteModel(); }, group);
        overlay->AddButton(
            "Next Platform", [h] { h->Constructor().ShowNextPlatform(); }, group);
        overlay->AddButton(
            "All Platforms", [h] { h->Constructor().ShowAllPlatforms(); }, group);
    };
    hooks.removeCheatButtons = [overlay](ConstructorHelper&) {
        overlay->RemoveGroup(CHEAT_GROUP);
        // RemoveGroup does nothing for a group that was never added.
        overlay->RemoveGroup("Camera");
    };
    hooks.customUpdate = [](ConstructorHelper& helper) {
        using Engine::Input;
        using Engine::KeyCode;
        helper.elapsedTime += Engine::Time::deltaTime();
        // Holding 1 repeats: with 0.03 s frames the sum reaches 0.21 on the seventh and one voxel
        // is added, then counting restarts. The other keys act once per release.
        if (Input::GetKey(KeyCode::Alpha1) && helper.elapsedTime > 0.2f) {
            helper.elapsedTime = 0;
            helper.AddNextVoxel();
        }
        if (Input::GetKeyUp(KeyCode::Alpha2))
            helper.AddPlaneX();
        if (Input::GetKeyUp(KeyCode::Alpha3))
            helper.AddPlaneY();
        if (Input::GetKeyUp(KeyCode::Alpha4))
            helper.AddPlaneZ();
        if (Input::GetKeyUp(KeyCode::Alpha0))
            helper.CompleteModel();
    };
}

} // namespace Game::Services
