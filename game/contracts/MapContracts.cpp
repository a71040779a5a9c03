#include "game/contracts/MapContracts.h"

#include "engine/audio/AudioClip.h"
#include "foundation/core/AssetsManager.h"
#include "presentation/sound/SoundManager.h"

namespace Game::Map {

namespace {
class NoPlacing : public IModelPlacing
{
public:
    void OnInventoryItemSelected(const std::string&) override {}
    void OnReplaceItem() override {}
    void OnEditionCanceled() override {}
    void OnSpotPreviewClosed() override {}
};

IModelPlacing*& Installed()
{
    static IModelPlacing* placing = nullptr;
    return placing;
}
} // namespace

IModelPlacing& IModelPlacing::Current()
{
    static NoPlacing none;
    return Installed() ? *Installed() : none;
}

void IModelPlacing::Install(IModelPlacing* placing)
{
    // The pointer is not owned. Whoever installs it must install null or another placing before
    // destroying it.
    Installed() = placing;
}

void PlayMapSound(const std::string& name)
{
    auto clip = Corvane::Utils::Assets::AssetsManager::Load<Engine::AudioClip>("AudioClips/Fx/" + name);
    auto* sound = Corvane::Sound::SoundManager::Instance();
    if (!clip || !sound)
        return;
    sound->PlayUISound(clip, 1.0f);
}

} // namespace Game::Map
