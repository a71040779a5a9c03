#pragma once
// Component types for the data file tests, and a fixture that registers them.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/support/HeadlessTest.h"

namespace Engine::Testing {

enum class Mood
{
    Calm,
    Eager,
    Grumpy,
};

// A plain class held by a component, made anew for each copy.
struct Reward
{
    std::string item;
    int amount = 0;
    static void Bind(Reflect::ClassBuilder<Reward>& b)
    {
        b.Field("item", &Reward::item);
        b.Field("amount", &Reward::amount);
    }
};

// Every kind of member a data file sets, and what the component saw when it woke.
class Gadget : public Behaviour
{
public:
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0.0f};
    Color tint = Color::white();
    std::vector<int> steps;
    std::map<std::string, int> prices;
    std::shared_ptr<Reward> reward;
    Ref<SceneObject> target;
    Ref<UI::Button> button;
    Transform* anchor = nullptr;
    std::vector<Ref<Gadget>> friends;
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<AudioClip> sound;
    std::shared_ptr<Template> effect;
    std::optional<int> limit;

    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    // A setter that refuses some values when the copy is built.
    int Strict() const { return strict_; }
    void SetStrict(int v)
    {
        if (v < 0)
            throw std::invalid_argument("strict must not be negative");
        strict_ = v;
    }

    // What Awake saw.
    bool awoke = false;
    bool targetSetOnAwake = false;
    int objectsBelowRootOnAwake = 0;
    static std::vector<std::string>* journal;

    void Awake() override;

    static void Bind(Reflect::ClassBuilder<Gadget>& b)
    {
        b.Base<Behaviour>();
        b.Field("count", &Gadget::count);
        b.Field("speed", &Gadget::speed);
        b.Field("label", &Gadget::label);
        b.Field("mood", &Gadget::mood);
        b.Field("offset", &Gadget::offset);
        b.Field("tint", &Gadget::tint);
        b.Field("steps", &Gadget::steps);
        b.Field("prices", &Gadget::prices);
        b.Field("reward", &Gadget::reward);
        b.Field("target", &Gadget::target);
        b.Field("button", &Gadget::button);
        b.Field("anchor", &Gadget::anchor);
        b.Field("friends", &Gadget::friends);
        b.Field("icon", &Gadget::icon);
        b.Field("sound", &Gadget::sound);
        b.Field("effect", &Gadget::effect);
        b.Field("limit", &Gadget::limit);
        b.Property("level", &Gadget::Level, &Gadget::SetLevel);
        b.Property("strict", &Gadget::Strict, &Gadget::SetStrict);
        b.Property("awoke", [](const Gadget& g) { return g.awoke; });
    }

private:
    int level_ = 1;
    int strict_ = 0;
};

// Every object of a tree with its state and every readable member of its transform and components, one
// line each; references read as paths below the root, so two copies of one template describe alike.
std::vector<std::string> Describe(const SceneObject& root);
// The first line where two descriptions differ, or "" when they are the same.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);

class ContentTest : public HeadlessTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A tiny sprite under a resource path.
    static std::shared_ptr<Sprite> AddSprite(const std::string& path);
    std::vector<std::string> journal;
};

} // namespace Engine::Testing
