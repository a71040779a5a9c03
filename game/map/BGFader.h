#pragma once
// The map's background gradient, fading to the colours of the area in view; colour-area markers; drifting clouds.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {
class Camera;
class Material;
class SpriteRenderer;
} // namespace Engine

namespace Game::Map {

class MapScroll;

// A colour-area marker (tag "Colorfade").
class Colorfade : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "Colorfade"; }
    Engine::Color bottomColor = Engine::Color::white();
    Engine::Color topColor = Engine::Color::white();
};

// Orders objects by world height; a missing object comes first and two missing ones are equal.
struct PosYComparer
{
    bool operator()(const Engine::SceneObject* a, const Engine::SceneObject* b) const;
};

class BGFader : public Engine::Behaviour
{
public:
    static constexpr float MIN_SPEED = 0.05f;
    static constexpr float MAX_SPEED = 0.65f;

    std::string TypeName() const override { return "BGFader"; }
    void Start() override;
    void LateUpdate() override;

    Engine::Ref<Engine::Camera> Cam;
    Engine::Ref<Engine::SpriteRenderer> Background;
    // Set by tests; else the Main state's map scroll.
    Engine::Ref<MapScroll> mapScroll;

    Colorfade* Current() const { return prevMap.get(); }
    const std::shared_ptr<Engine::Material>& GradientProxy() const { return gradientProxy; }

private:
    void CollectColours();
    void CheckArea(bool justCollected);
    Engine::Routine Fade(Engine::Color bottom, Engine::Color top, float speed);

    std::vector<Engine::Ref<Engine::SceneObject>> colours;
    bool collected = false;
    std::shared_ptr<Engine::Material> gradientProxy;
    Engine::Ref<Colorfade> prevMap;
};

class MapClouds : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "MapClouds"; }
    void Start() override;
    void Update() override;
    float speed = 0;
};

} // namespace Game::Map
