#pragma once
#include "foundation/scene/ClickeableSceneObject.h"

namespace Game::Utils {

// Map stages and spots: they also put themselves on a drawing layer.
class MapClickeableSceneObject : public ClickeableSceneObject
{
public:
    virtual void SetLayer(int /*layer*/) {}
};

} // namespace Game::Utils
