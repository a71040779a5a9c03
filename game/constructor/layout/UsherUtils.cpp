/*
 * Creates a platform object from a template for both layouts and gives it the requested texture.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/AssetsManager.h"
#include "game/constructor/layout/IModelsUsher.h"

namespace Game::Logic::Gameplay::Constructor::UsherUtils {

using Corvane::Utils::Assets::AssetsManager;

// Returns null if the template cannot be loaded or instantiated, so callers must test the result.
// A missing "model" child, renderer, texture or material is tolerated: the platform is still
// returned, with the template's own look.
Engine::SceneObject* CreatePlatformObject(const std::string& templatePath, Engine::Transform* parent,
                                          const std::string& platformTextureName)
{
    auto platformTemplate = AssetsManager::LoadTemplate(templatePath);
    if (!platformTemplate)
        return nullptr;
    Engine::SceneObject* platform = Engine::Instantiate(platformTemplate, parent ? &parent->gameObject() : nullptr);
    if (!platform)
        return nullptr;
    if (Engine::SceneObject* model = platform->FindChild("model")) {
        if (auto* renderer = model->GetComponent<Engine::MeshRenderer>()) {
            // Registration comes before the texture request, so this function does not rely on a
            // caller having done it.
            Engine::RenderAssets::RegisterLoaders();
            if (auto texture = AssetsManager::Load<Engine::Texture2D>(platformTextureName))
                if (auto material = renderer->material())
                    material->SetTexture("_MainTex", texture);
        }
    }
    return platform;
}

} // namespace Game::Logic::Gameplay::Constructor::UsherUtils
