/*
 * Describes the preview popups to the reflection registry, each with a name, its base class and
 * the references it declares. The base popup is registered first and the three derived ones name
 * it as their base.
 */
#include "game/screens/preview/PreviewPopupTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/screens/preview/InventoryModelPreviewPopup.h"
#include "game/screens/preview/SpotModelPreviewPopup.h"
#include "game/screens/preview/StageModelPreviewPopup.h"
#include "game/screens/widgets/RarityGradients.h"

namespace Game::UI {

using Engine::Reflect::ClassBuilder;

void RegisterPreviewPopupTypes(Engine::Reflect::Registry& r)
{
    // The base stands for the whole group: all four types are registered in one go, so finding it
    // means a repeated call has nothing to do.
    if (r.Find(typeid(ModelPreviewPopup)))
        return;
    // The strings are the names the registry knows the type and its fields by. Template files
    // depend on them, so a renamed member should not change its string without them.
    r.Register<ModelPreviewPopup>("Game.UI.ModelPreviewPopup", [](ClassBuilder<ModelPreviewPopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("BtnBackToMain", &ModelPreviewPopup::BtnBackToMain);
        b.Field("BtnNext", &ModelPreviewPopup::BtnNext);
        b.Field("BtnPrevious", &ModelPreviewPopup::BtnPrevious);
        b.Field("portrait", &ModelPreviewPopup::portrait);
    });
    r.Register<InventoryModelPreviewPopup>("Game.UI.InventoryModelPreviewPopup",
                                           [](ClassBuilder<InventoryModelPreviewPopup>& b) {
                                               // The fields declared in ModelPreviewPopup are
                                               // listed with that type and not repeated here.
                                               b.Base<ModelPreviewPopup>();
                                               b.Field("BtnPlace", &InventoryModelPreviewPopup::BtnPlace);
                                               b.Field("BtnSell", &InventoryModelPreviewPopup::BtnSell);
                                               b.Field("rarityShines", &InventoryModelPreviewPopup::rarityShines);
                                               b.Field("rarityGradient", &InventoryModelPreviewPopup::rarityGradient);
                                           });
    r.Register<SpotModelPreviewPopup>("Game.UI.SpotModelPreviewPopup", [](ClassBuilder<SpotModelPreviewPopup>& b) {
        b.Base<ModelPreviewPopup>();
        b.Field("BtnReplace", &SpotModelPreviewPopup::BtnReplace);
        // The shines and the gradient are declared separately in this class and in the inventory
        // popup, not in their common base, so each registers its own.
        b.Field("rarityShines", &SpotModelPreviewPopup::rarityShines);
        b.Field("rarityGradient", &SpotModelPreviewPopup::rarityGradient);
    });
    r.Register<StageModelPreviewPopup>("Game.UI.StageModelPreviewPopup", [](ClassBuilder<StageModelPreviewPopup>& b) {
        b.Base<ModelPreviewPopup>();
        // The stage popup has no rarity look, which leaves its button as the only field to add.
        b.Field("BtnRebuild", &StageModelPreviewPopup::BtnRebuild);
    });
}

} // namespace Game::UI
