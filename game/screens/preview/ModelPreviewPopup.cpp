/*
 * Shows one blueprint at a time as a portrait rendered into a texture, and lets arrows step
 * through a list of ids. OnPopupInit shows the definition it was opened with at once; later models
 * are asked for by id and pass through LoadAndShow, which waits for their definition. Both ways
 * end in the same ShowModel, which calls the overridable data methods and then the portrait. The
 * id asked for and the id shown are kept apart, since they differ while a load runs. OnClosing
 * removes the portrait.
 */
#include "game/screens/preview/ModelPreviewPopup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "foundation/core/AsyncResult.h"
#include "game/contracts/ButtonActions.h"
#include "game/contracts/ModelPortraits.h"
#include "game/screens/preview/ModelPreviewPopupParameters.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/InventoryItem.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Game::UI {

using Views::IModelPortrait;
using Views::ModelPortraits;

// Must have run before OnPopupInit, which hands the texture made here to the portrait. Derived
// popups call it from their own override, or the back button and the arrows stay without handlers.
void ModelPreviewPopup::OnPopupAwake()
{
    OnClickCall(BtnBackToMain, this, &ModelPreviewPopup::onContinue);
    if (UseArrows()) {
        OnClickCall(BtnNext, this, &ModelPreviewPopup::OnNext);
        OnClickCall(BtnPrevious, this, &ModelPreviewPopup::OnPrevious);
    }
    if (!texture)
        texture = std::make_shared<Engine::RenderTexture>(TEXTURE_SIZE, TEXTURE_SIZE, 24);
}

// Null when no portrait was made or after OnClosing has dropped it, as dynamic_cast passes null
// through; callers test for it.
IModelPortrait* ModelPreviewPopup::Preview() const
{
    return dynamic_cast<IModelPortrait*>(preview.get());
}

void ModelPreviewPopup::OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters)
{
    UIPopup::OnPopupInit(parameters);
    auto record = std::dynamic_pointer_cast<ModelPreviewPopupParameters>(parameters);
    if (!record || !record->bpDef) {
        Engine::Debug::LogError(gameObject().name() + " needs a model preview record with a blueprint");
        Close();
        return;
    }
    const auto& bpDef = record->bpDef;
    // A missing list becomes an empty one, which hides the arrows and makes Browse do nothing.
    blueprintsIdList = record->blueprintIdList.value_or(std::vector<std::string>{});
    currentIdx = 0;
    currentBlueprintId = bpDef->Name();
    if (record->blueprintIdList) {
        auto at = std::find(blueprintsIdList.begin(), blueprintsIdList.end(), bpDef->Name());
        if (at != blueprintsIdList.end()) {
            // The arrows step from the model shown: with ids A, B, C and B opened, the index is 1
            // and the next press gives 2, which is C.
            currentIdx = int(at - blueprintsIdList.begin());
            currentBlueprintId = *at;
        } else if (!blueprintsIdList.empty()) {
            // The model is not in the list: the arrows start from the first entry, the model shown stays.
            Engine::Debug::LogWarning("Model preview: " + bpDef->Name() + " is not in the list it browses");
        }
    }
    if (UseArrows()) {
        // No entries hide the arrows, a single entry shows them disabled, and two or more make
        // them usable.
        const bool shown = !blueprintsIdList.empty(), usable = blueprintsIdList.size() > 1;
        for (auto* button : {BtnNext.get(), BtnPrevious.get()})
            if (button) {
                button->gameObject().SetActive(shown);
                button->SetInteractable(usable);
            }
    }
    // The portrait has to exist before ShowModel, which otherwise fills the texts and images but
    // has nothing to hand the definition to.
    auto* made = ModelPortraits::Create(nullptr, texture, PORTRAIT_INDEX);
    preview = Engine::Ref<Engine::Component>(made ? made->AsComponent() : nullptr);
    ShowModel(bpDef);
}

// The order matters: GetModelData reads the values that FillTexts writes into the labels. A null
// definition leaves the popup as it is.
void ModelPreviewPopup::ShowModel(const std::shared_ptr<GameData::BlueprintDefinition>& bpDef)
{
    if (!bpDef)
        return;
    shownBlueprintId = bpDef->Name();
    GetModelData(bpDef->Name());
    FillTexts();
    SetImagesData(Facades::PlayerFacade::Instance().GetItemByModelId(bpDef->Name()));
    if (auto* portraitManager = Preview()) {
        portraitManager->ShowModel(bpDef);
        portraitManager->Show();
    }
    if (auto* image = portrait.get())
        image->SetTexture(texture);
}

// The number is raised before the routine starts, so each load carries its own. If two quick
// presses start loads 4 and 5, load 4 finds loadRequest at 5 when it arrives and is dropped,
// whichever finishes first.
void ModelPreviewPopup::ShowModel(const std::string& blueprintId)
{
    StartRoutine(LoadAndShow(Engine::Ref<ModelPreviewPopup>(this), blueprintId, ++loadRequest));
}

// Static, with the popup as a Ref and the id by value, because the routine can outlast both the
// popup and the caller's string.
Engine::Routine ModelPreviewPopup::LoadAndShow(Engine::Ref<ModelPreviewPopup> self, std::string blueprintId,
                                               int request)
{
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    if (!blueprints) {
        Engine::Debug::LogErrorFormat("Could not get blueprint {0}: {1} - {2}", blueprintId, "not.available",
                                      "no blueprints manager");
        co_return;
    }
    auto result = blueprints->GetBlueprintDefinition(blueprintId, 1);
    // A result that is already done is used without waiting.
    if (!result->IsDone())
        co_yield result;
    // Asked only after the wait, since the popup may have gone in the meantime.
    auto* me = self.get();
    if (!me)
        co_return;
    if (!result->Success()) {
        Engine::Debug::LogErrorFormat("Could not get blueprint {0}: {1} - {2}", blueprintId, result->ErrorCode(),
                                      result->ErrorMessage());
        co_return;
    }
    if (request != me->loadRequest) {
        // The player has browsed on meanwhile: this model is no longer the one asked for.
        Engine::Debug::Log("Model preview: " + blueprintId + " arrived after a newer request; dropped");
        co_return;
    }
    me->ShowModel(result->Data());
}

void ModelPreviewPopup::Browse(int step)
{
    const int count = int(blueprintsIdList.size());
    if (count == 0)
        return;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With 5 ids, going back from 0 gives -1, then 4, then 4; going on from 4 gives 0,
    // then 5, then 0.
    currentIdx = ((currentIdx + step) % count + count) % count;
    // Moves on before the load has finished, so another press steps from here even if this load is
    // still running or fails.
    currentBlueprintId = blueprintsIdList[std::size_t(currentIdx)];
    ShowModel(currentBlueprintId);
}

void ModelPreviewPopup::OnNext()
{
    Browse(1);
}

void ModelPreviewPopup::OnPrevious()
{
    Browse(-1);
}

void ModelPreviewPopup::RefreshCurrentModel()
{
    // The index is in range whenever the list has entries; with an empty list the model the popup
    // was opened with is loaded again.
    if (currentIdx >= 0 && currentIdx < int(blueprintsIdList.size()))
        ShowModel(blueprintsIdList[std::size_t(currentIdx)]);
    else
        ShowModel(currentBlueprintId);
}

void ModelPreviewPopup::OnClosing()
{
    // Removal comes before the reference is cleared, because Preview() reads that reference.
    if (auto* portraitManager = Preview())
        portraitManager->Remove();
    preview = Engine::Ref<Engine::Component>();
    if (auto* image = portrait.get())
        image->SetTexture(nullptr);
    UIPopup::OnClosing();
}

void ModelPreviewPopup::ReadInventoryItem(const std::string& name)
{
    auto& facade = Facades::PlayerFacade::Instance();
    auto item = facade.GetItemByModelId(name);
    modelQty = item ? item->Quantity() : 0;
    modelName = item ? item->DisplayName() : name;
    modelRarity = item ? RarityName(item->Rarity()) : "";
    // Also 0 when the facade has no sell price for the rarity.
    modelCost = item ? facade.GetItemSellPrice(item->Rarity()).value_or(0) : 0;
}

void ModelPreviewPopup::RefreshItemLabels()
{
    RefreshLabels({{"quantity", std::to_string(modelQty)},
                   {"cost", std::to_string(modelCost)},
                   {"rarity", RarityText(modelRarity)},
                   {"name", modelName}});
}

// A value that the table does not hold gives an empty name, which RarityText passes on as an empty
// text.
std::string ModelPreviewPopup::RarityName(Data::Player::Inventory::ModelRarity rarity)
{
    for (const auto& [name, value] : Data::Player::Inventory::ModelRarityNames)
        if (value == rarity)
            return std::string(name);
    return "";
}

std::string ModelPreviewPopup::RarityText(const std::string& rarityName)
{
    if (rarityName.empty())
        return "";
    // "RARE" becomes "TID_rarity_rare". The cast to unsigned char is needed because std::tolower
    // is undefined for negative char values.
    std::string id = "TID_rarity_";
    for (char c : rarityName)
        id += char(std::tolower(static_cast<unsigned char>(c)));
    using Localization::GameLocalizationManager;
    auto* texts = GameLocalizationManager::IsAvailable() ? GameLocalizationManager::Instance() : nullptr;
    // Without a localization manager the player sees the plain rarity name.
    return texts ? texts->getText(id) : rarityName;
}

// If a key is given twice, the later value stays.
void ModelPreviewPopup::RefreshLabels(const std::vector<std::pair<std::string, std::string>>& values)
{
    Corvane::Localization::LabelValues labels;
    for (const auto& [key, value] : values)
        labels[key] = value;
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), labels);
}

} // namespace Game::UI
