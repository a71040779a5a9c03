/*
 * Forwards portrait creation to one installed maker function, so callers need not know the class
 * that renders. Install has to come before Create, and installing an empty maker takes the feature
 * away again.
 */
#include "game/contracts/ModelPortraits.h"

#include "engine/log/Debug.h"

namespace Game::Views {

namespace {
ModelPortraits::Maker& Installed()
{
    static ModelPortraits::Maker maker;
    return maker;
}
} // namespace

IModelPortrait* ModelPortraits::Create(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                                       std::shared_ptr<Engine::RenderTexture> target, int idx)
{
    // Calling an empty std::function would throw, so this case is logged and answered with null.
    if (!Installed()) {
        Engine::Debug::LogError("No model portraits in this game");
        return nullptr;
    }
    return Installed()(std::move(bpDef), std::move(target), idx);
}

void ModelPortraits::Install(Maker maker)
{
    Installed() = std::move(maker);
}

} // namespace Game::Views
