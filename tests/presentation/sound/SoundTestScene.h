/*
 * Registers and loads the scene that the sound tests run in, then hands back the manager instance.
 */
#pragma once
// A scene with the sound and music managers, set up before they wake.
#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundManager.h"

namespace SoundTestScene {

inline Corvane::Sound::SoundManager* Load(const std::function<void(Corvane::Sound::SoundManager&)>& setup = nullptr)
{
    // The setup function is captured by copy, because the registered callback can outlive this
    // call and a reference to the default argument would dangle.
    Engine::SceneManager::RegisterScene("SoundTest", [setup](Engine::Scene&) {
        auto* sounds = Engine::SceneObject::Create("SoundManager")->AddComponent<Corvane::Sound::SoundManager>();
        if (setup)
            setup(*sounds);
        Engine::SceneObject::Create("MusicManager")->AddComponent<Game::Sound::MusicManager>();
    });
    Engine::SceneManager::LoadScene("SoundTest");
    return Corvane::Sound::SoundManager::Instance();
}

} // namespace SoundTestScene
