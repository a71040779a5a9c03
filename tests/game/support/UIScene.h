/*
 * Builds the surroundings a UIManager needs in a test and returns that manager, already active and
 * with its popupsContainer set; the popups object is a sibling of the manager under the same
 * canvas.
 */
#pragma once
// A canvas with an event system, the interface factory and a UI manager with a popup container.
#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"

namespace Game::Testing {

inline Corvane::UI::UIManager* MakeUIScene()
{
    using Engine::UI::RectTransform;
    Engine::SceneObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::CanvasScaler>()->referenceResolution = glm::vec2(1080.0f, 1920.0f);
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject::Create("Factory")->AddComponent<Corvane::UI::UIManagerFactory>();
    Engine::SceneObject* managerObject = RectTransform::CreateObject("UIManager", canvas);
    // Kept inactive while popupsContainer is filled in, so that the manager does not become active
    // before it has its container.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<Corvane::UI::UIManager>();
    manager->popupsContainer = static_cast<RectTransform*>(&RectTransform::CreateObject("Popups", canvas)->transform());
    managerObject->SetActive(true);
    return manager;
}

} // namespace Game::Testing
