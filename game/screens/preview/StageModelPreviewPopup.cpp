/*
 * Shows the model of a stage with its name and island, and starts the stage's replay. The data
 * comes from the player's map, not from the inventory: GetModelData looks for the stage with the
 * blueprint's id and starts a fetch of that stage's blueprint version, after which the labels are
 * filled again.
 */
#include "game/screens/preview/StageModelPreviewPopup.h"

#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "foundation/core/AsyncResult.h"
#include "game/contracts/ButtonActions.h"
#include "game/contracts/GameFlow.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/Stage.h"

namespace Game::UI {

void StageModelPreviewPopup::OnPopupAwake()
{
    ModelPreviewPopup::OnPopupAwake();
    OnClickCall(BtnRebuild, this, &StageModelPreviewPopup::OnRebuild);
}

void StageModelPreviewPopup::GetModelData(const std::string& name)
{
    // Cleared first, so a model without a matching stage does not keep the island of an earlier
    // one.
    modelIslandName.clear();
    auto map = PlayerData::Player::Instance().Map();
    if (!map)
        return;
    for (const auto& island : map->Islands())
        for (const auto& stage : island->Stages)
            if (stage && stage->BlueprintId == name) {
                modelIslandName = island->Id;
                modelName = stage->DisplayName;
                StartRoutine(FetchStageBlueprint(Engine::Ref<StageModelPreviewPopup>(this), stage->BlueprintId,
                                                 stage->BlueprintVersion));
            }
}

// Takes the popup as a Ref and the id by value, since both are needed beyond the caller's own run.
Engine::Routine StageModelPreviewPopup::FetchStageBlueprint(Engine::Ref<StageModelPreviewPopup> self,
                                                            std::string blueprintId, int version)
{
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    if (!blueprints)
        co_return;
    auto result = blueprints->GetBlueprintDefinition(blueprintId, version);
    if (!result->IsDone())
        co_yield result;
    // The popup may have gone during the wait; a failed fetch leaves the labels as they are.
    if (auto* me = self.get(); me && result->Success())
        me->FillTexts();
}

void StageModelPreviewPopup::FillTexts()
{
    RefreshLabels({{"name", modelName}, {"island", modelIslandName}});
}

void StageModelPreviewPopup::OnRebuild()
{
    // A copy, because CurrentBlueprintId returns a reference into the popup that is closed next.
    const std::string id = CurrentBlueprintId();
    Close();
    if (auto* main = Logic::GameFlow::Main())
        main->ReplayStoryLevel(id);
    else
        Engine::Debug::LogWarning("Rebuild " + id + " outside the map: ignored");
}

} // namespace Game::UI
