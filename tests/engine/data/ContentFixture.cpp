#include "tests/engine/data/ContentFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"

namespace Engine::Testing {

std::vector<std::string>* Gadget::journal = nullptr;

void Gadget::Awake()
{
    awoke = true;
    targetSetOnAwake = static_cast<bool>(target);
    Transform* root = &transform();
    while (root->parent())
        root = root->parent();
    std::function<int(Transform*)> count = [&](Transform* t) {
        int n = 0;
        for (int i = 0; i < t->childCount(); ++i)
            n += 1 + count(t->GetChild(i));
        return n;
    };
    objectsBelowRootOnAwake = count(root);
    if (journal)
        journal->push_back(gameObject().name() + ":" + label);
}

void ContentTest::SetUp()
{
    HeadlessTest::SetUp();
    auto& r = Reflect::Registry::Instance();
    r.RegisterEnum<Mood>("Tests.Mood", {{"Calm", Mood::Calm}, {"Eager", Mood::Eager}, {"Grumpy", Mood::Grumpy}});
    r.Register<Reward>("Tests.Reward");
    r.Register<Gadget>("Tests.Gadget");
    Gadget::journal = &journal;
}

void ContentTest::TearDown()
{
    Gadget::journal = nullptr;
    HeadlessTest::TearDown();
}

std::shared_ptr<Sprite> ContentTest::AddSprite(const std::string& path)
{
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 4, 4));
    RenderAssets::AddSprite(path, sprite);
    return sprite;
}

} // namespace Engine::Testing
