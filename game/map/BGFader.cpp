/*
 * Keeps the background gradient in step with the camera's height. Once per component, LateUpdate
 * collects the tagged markers sorted from low to high, then CheckArea takes the first one above
 * the camera and either sets its two colours at once or fades towards them in a routine. Both
 * write to the material fetched in Start. The cloud component at the end is separate and drifts
 * its own object sideways.
 */
#include "game/map/BGFader.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/contracts/GameFlow.h"
#include "game/map/MapScroll.h"

namespace Game::Map {

bool PosYComparer::operator()(const Engine::SceneObject* a, const Engine::SceneObject* b) const
{
    if (!a || !b)
        return !a && b;
    return a->transform().position().y < b->transform().position().y;
}

void BGFader::Start()
{
    if (!mapScroll.get())
        if (auto* main = Logic::GameFlow::Main())
            mapScroll = Engine::Ref<MapScroll>(dynamic_cast<MapScroll*>(main->MapScroll()));
    if (auto* bg = Background.get())
        gradientProxy = bg->material();
}

void BGFader::CollectColours()
{
    std::vector<Engine::SceneObject*> found = Engine::SceneObject::FindGameObjectsWithTag("Colorfade");
    std::stable_sort(found.begin(), found.end(), PosYComparer{});
    colours.clear();
    for (auto* o : found)
        colours.emplace_back(o);
    collected = true;
}

void BGFader::LateUpdate()
{
    auto* scroll = mapScroll.get();
    if (!scroll)
        return; // no map scroll: nothing to follow this frame
    if (!scroll->IsMovingAutomatically()) {
        if (scroll->IsDragging())
            return;
        if (!collected) {
            // The first collection sets the colours without a fade, so the map opens on the right
            // gradient.
            CollectColours();
            CheckArea(true);
            return;
        }
    }
    // True here only when the markers are first collected during an automatic move; the branch
    // above has returned in the other first case.
    bool just = false;
    if (!collected) {
        CollectColours();
        just = true;
    }
    CheckArea(just);
}

void BGFader::CheckArea(bool justCollected)
{
    auto* cam = Cam.get();
    if (!cam || !gradientProxy)
        return;
    float h = cam->transform().position().y;
    Colorfade* area = nullptr;
    for (auto& ref : colours) {
        auto* o = ref.get();
        if (o && o->transform().position().y > h) {
            area = o->GetComponent<Colorfade>();
            break;
        }
    }
    // With no marker above the camera the last gradient stays. The same marker as before is
    // skipped too, otherwise the fade would restart from t = 0 on each frame.
    if (!area || area == prevMap.get())
        return;
    prevMap = Engine::Ref<Colorfade>(area);
    if (justCollected) {
        gradientProxy->SetColor("_Color", area->bottomColor);
        gradientProxy->SetColor("_Color2", area->topColor);
        return;
    }
    // A fade still running would write the same two colours as the new one.
    StopAllRoutines();
    auto* scroll = mapScroll.get();
    float speed = scroll && scroll->IsMovingAutomatically() ? MIN_SPEED : MAX_SPEED;
    StartRoutine(Fade(area->bottomColor, area->topColor, speed));
}

Engine::Routine BGFader::Fade(Engine::Color bottom, Engine::Color top, float speed)
{
    float t = 0;
    while (t <= 1.0f) {
        auto material = gradientProxy;
        if (!material)
            co_return;
        // Blends from the colour the material has now, not from a stored start, so the change is
        // eased and a cut-off fade goes on from where it stood.
        material->SetColor("_Color", Engine::Color::Lerp(material->GetColor("_Color"), bottom, t));
        material->SetColor("_Color2", Engine::Color::Lerp(material->GetColor("_Color2"), top, t));
        // Unscaled time keeps the fade running when game time is slowed or stopped. At speed 0.65
        // t passes 1 after about 1.5 seconds, at 0.05 after about 20.
        t += Engine::Time::unscaledDeltaTime() * speed;
        co_yield Engine::WaitForEndOfFrame{};
    }
}

void MapClouds::Start()
{
    // The sign picks the direction, so some clouds drift left and others right.
    speed = Engine::Random::Range(-3.0f, 3.0f);
}

void MapClouds::Update()
{
    // Every frame, a fixed step's way: only the pixels of a cloud in view are drawn again.
    Engine::Transform& t = transform();
    const float step = Engine::Time::fixedDeltaTime() * speed;
    t.SetLocalPosition(t.localPosition() + t.localRotation() * glm::vec3(step, 0, 0));
    glm::vec3 p = t.localPosition();
    // A cloud past one edge comes back at the other. Exactly 12 or -12 passes neither test, so it
    // does not jump straight back.
    if (p.x < -12.0f)
        t.SetLocalPosition({12.0f, p.y, p.z});
    else if (p.x > 12.0f)
        t.SetLocalPosition({-12.0f, p.y, p.z});
}

} // namespace Game::Map
