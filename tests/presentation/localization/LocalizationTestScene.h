/*
 * Lets a test configure localization through a callback and get the running manager back from one
 * call. Languages makes the usual callback, and Load runs it while the scene is being built, so
 * the settings are in place before the manager component is added.
 */
#pragma once
// Builds a scene object with a LocalizationConfig and a LocalizationManager, woken together.
#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "presentation/localization/LocalizationConfig.h"
#include "presentation/localization/LocalizationManager.h"

namespace LocalizationTestScene {

inline Corvane::Localization::LocalizationManager*
Load(const std::function<void(Corvane::Localization::LocalizationConfig&)>& setup,
     const std::function<void(Engine::SceneObject&)>& more = nullptr)
{
    // The callbacks are captured by value because the registered scene function keeps them beyond
    // this call.
    Engine::SceneManager::RegisterScene("LocalizationTest", [setup, more](Engine::Scene&) {
        auto* object = Engine::SceneObject::Create("Localization");
        setup(*object->AddComponent<Corvane::Localization::LocalizationConfig>());
        object->AddComponent<Corvane::Localization::LocalizationManager>();
        // An empty std::function tests false, and calling it would throw.
        if (more)
            more(*object);
    });
    Engine::SceneManager::LoadScene("LocalizationTest");
    return Corvane::Localization::LocalizationManager::Instance();
}

// Files under "loc/", English fallback, the given languages enabled.
inline std::function<void(Corvane::Localization::LocalizationConfig&)>
Languages(std::initializer_list<Corvane::Localization::Language> langs, const char* fallback = "en")
{
    // The array behind an initializer_list may be gone by the time the returned function runs, so
    // the languages are copied. The fallback stays a plain pointer and has to outlive that
    // function, as a string literal does.
    std::vector<Corvane::Localization::Language> list(langs);
    return [list, fallback](Corvane::Localization::LocalizationConfig& c) {
        c.FilesPath = "loc";
        c.FallbackLanguage = fallback;
        for (auto l : list)
            c.EnableLanguage(l);
    };
}

} // namespace LocalizationTestScene
