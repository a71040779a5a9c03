#pragma once
// One colour of the palette bar: its stock, its selection and its cubes.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/scene/ClickeableSceneObject.h"
#include "game/constructor/menu/VoxelColorItemModel.h"

namespace Game::Logic::Gameplay::Menu {

class Scrolleable3DList;
class VoxelColorItemAnimator;

class VoxelColorItem : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "VoxelColorItem"; }

    void Awake() override;
    void SetupInfo(const std::string& color, int stock, Scrolleable3DList* parentList);
    void OnTap();
    void Select(bool value);
    // Both tell whether stock is left.
    bool RemoveManyFromStock(int amount);
    bool ReturnOneToStock();
    void ResetStock(bool animate);
    void OnStockUpdated();
    bool VoxelIsTheOnlyOne() const;

    std::string Color() const { return _model ? _model->Color() : std::string(); }
    int CurrentStock() const { return _model ? _model->CurrentStock() : 0; }
    int TotalStock() const { return _model ? _model->TotalStock() : 0; }
    bool IsSelected() const { return _model && _model->IsSelected(); }
    VoxelColorItemAnimator* Animator() const { return _cubesAnimator.get(); }

private:
    std::unique_ptr<VoxelColorItemModel> _model;
    Engine::Ref<VoxelColorItemAnimator> _cubesAnimator;
    Engine::Ref<Scrolleable3DList> _parent;
};

// What the touch input reports taps on; passes them to its item.
class VoxelColorItemHitArea : public Game::Utils::ClickeableSceneObject
{
public:
    std::string TypeName() const override { return "VoxelColorItemHitArea"; }
    void OnTap() override;
    Engine::Ref<VoxelColorItem> parent;
};

} // namespace Game::Logic::Gameplay::Menu
