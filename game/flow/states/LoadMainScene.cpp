#include "game/flow/states/LoadMainScene.h"

#include "engine/core/Scene.h"

namespace Game::Logic {

// The load completes in the next frame, so this object is not unloaded from inside its own wake-up.
void LoadMainScene::Awake()
{
    Engine::SceneManager::LoadSceneAsync("Main", Engine::LoadSceneMode::Single);
}

} // namespace Game::Logic
