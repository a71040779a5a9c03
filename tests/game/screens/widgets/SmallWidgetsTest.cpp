/*
 * Checks small UI helpers without a window: the drag threshold, the drag listener, the label
 * colour fade, the sprite lookups, the rarity gradients and the overlay label. The tests build
 * scene objects by hand, attach the widget, advance frames with Step or StepSeconds where it works
 * over time, and then read the component or value it is meant to change. Screen, AtlasUtils and
 * OnGUIUtils keep static state, so the tests that touch it set it up first and reset or clear it
 * at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "game/screens/widgets/OnGUIUtils.h"
#include "game/screens/widgets/PixelDragThreshold.h"
#include "game/screens/widgets/RarityGradients.h"
#include "game/screens/widgets/TextColorAnimation.h"
#include "player/model/InventoryItem.h"
#include "presentation/widgets/AtlasUtils.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::Color;
using Game::PlayerData::ModelRarity;
using namespace Game::UI;

using SmallWidgetsTest = Engine::Testing::HeadlessTest;

TEST_F(SmallWidgetsTest, DragThresholdIsTheSameLengthOnEveryScreenWithA300DpiFloor)
{
    struct Case
    {
        float dpi, cm;
        int pixels;
    };
    // The pixel count is the length in inches times the dpi, with the dpi raised to at least 300
    // and the fraction dropped. At 160 or 0 dpi, 0.5 / 2.54 * 300 = 59.05 gives 59; at 640 dpi, 1
    // / 2.54 * 640 = 251.97 gives 251, not 252.
    const Case cases[] = {{160, 0.5f, 59}, {0, 0.5f, 59}, {300, 0.5f, 59}, {480, 0.5f, 94}, {640, 1.0f, 251}};
    for (const auto& c : cases)
        EXPECT_EQ(PixelDragThreshold::ThresholdFor(c.cm, c.dpi), c.pixels) << c.dpi << " dpi, " << c.cm << " cm";

    Engine::Screen::SetDpi(480);
    auto* o = Engine::SceneObject::Create("EventSystem");
    auto* es = o->AddComponent<Engine::UI::EventSystem>();
    // A value unlike both computed thresholds, so that putting it back can be told from computing
    // it again.
    es->pixelDragThreshold = 7;
    auto* threshold = o->AddComponent<PixelDragThreshold>();
    // By the end of this frame the component has replaced the 7: 0.5 / 2.54 * 480 = 94.49, cut to
    // 94. The same number is published in the static DragThreshold.
    Step();
    EXPECT_EQ(es->pixelDragThreshold, 94);
    EXPECT_EQ(PixelDragThreshold::DragThreshold, 94);
    threshold->SetPrevPixelDragThreshold();
    EXPECT_EQ(es->pixelDragThreshold, 7) << "the previous threshold is put back";
    Engine::Screen::SetDpi(160);
    // The threshold is worked out from the dpi at the time of the call; 160 is under the floor,
    // hence 59.
    threshold->ResetPixelDragThreshold();
    EXPECT_EQ(es->pixelDragThreshold, 59);
    Engine::Screen::Reset();
}

TEST_F(SmallWidgetsTest, DragListenerFlagsTheDragBeforeTellingItsHandlers)
{
    auto* listener = Engine::SceneObject::Create("Drag")->AddComponent<DragEventsListener>();
    std::vector<std::string> seen;
    // The handlers note Dragging as they see it. The flag has to be up before the begin handlers
    // run and down before the end handlers run, so the last entry is a plain "end".
    listener->onBeginDrag.Add([&](auto&) { seen.push_back(listener->Dragging ? "begin:dragging" : "begin"); });
    listener->onDrag.Add([&](auto&) { seen.push_back("drag"); });
    listener->onEndDrag.Add([&](auto&) { seen.push_back(listener->Dragging ? "end:dragging" : "end"); });
    Engine::UI::PointerEventData e;
    listener->OnBeginDrag(e);
    listener->OnDrag(e);
    listener->OnEndDrag(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin:dragging", "drag", "end"}));
}

// Puts a RichText and the animation on one object and starts the label black, which is also the
// disable colour. A request to enable therefore fades through the whole range in 0.5 s, while a
// request to disable asks for the colour already shown.
class TextColorAnimationTest : public SmallWidgetsTest
{
protected:
    void SetUp() override
    {
        SmallWidgetsTest::SetUp();
        auto* o = Engine::UI::RectTransform::CreateObject("Tab");
        label = o->AddComponent<Engine::UI::RichText>();
        anim = o->AddComponent<TextColorAnimation>();
        anim->enableColor = Color::white();
        anim->disableColor = Color::black();
        anim->duration = 0.5f;
        anim->onAnimationFinished = [this] { ++finished; };
        label->SetColor(Color::black());
    }
    Engine::UI::RichText* label = nullptr;
    TextColorAnimation* anim = nullptr;
    int finished = 0;
};

TEST_F(TextColorAnimationTest, FadesOverItsDurationAndEndsOnTheExactColour)
{
    anim->StartAnimationEnableText();
    EXPECT_TRUE(anim->Animating());
    // Half of the 0.5 s has passed, so red is somewhere near the middle; the wide bounds keep the
    // test from depending on the exact frame count.
    StepSeconds(0.25f);
    EXPECT_GT(label->color().r, 0.3f);
    EXPECT_LT(label->color().r, 0.8f);
    // 0.25 + 0.4 = 0.65 s is past the end, where the colour must equal the target and not merely
    // come close.
    StepSeconds(0.4f);
    EXPECT_FALSE(anim->Animating());
    EXPECT_EQ(label->color(), Color::white());
    EXPECT_EQ(finished, 1);
}

TEST_F(TextColorAnimationTest, AskingForTheColourTheLabelHasStartsNothing)
{
    anim->StartAnimationDisableText();
    EXPECT_FALSE(anim->Animating());
    // A few frames give a fade started by mistake the time to change the colour or call back.
    Step(5);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(label->color(), Color::black());
}

TEST_F(TextColorAnimationTest, ASecondRequestDuringAFadeTurnsItAroundFromTheCurrentColour)
{
    anim->StartAnimationEnableText();
    StepSeconds(0.25f);
    const float halfway = label->color().r;
    anim->StartAnimationDisableText();
    // One frame is enough to show the direction. A fade restarted from white would still be near 1
    // here, and a jump to the target would already give 0.
    Step();
    EXPECT_LT(label->color().r, halfway) << "heads back from where it was, not from white";
    EXPECT_GT(label->color().r, 0.0f);
    StepSeconds(0.7f);
    EXPECT_EQ(label->color(), Color::black()) << "the latest request wins";
    // The fade that was turned around does not report an end of its own, so two requests give one
    // callback.
    EXPECT_EQ(finished, 1);

    // The same request again while it runs does not restart it.
    anim->StartAnimationEnableText();
    // 0.3 + 0.3 = 0.6 s covers the fade if the first request keeps running. A fresh 0.5 s from the
    // repeated request would last until 0.8 s and leave the label short of white.
    StepSeconds(0.3f);
    anim->StartAnimationEnableText();
    StepSeconds(0.3f);
    EXPECT_EQ(label->color(), Color::white());
}

TEST_F(TextColorAnimationTest, AnInactiveLabelTakesTheColourAtOnce)
{
    label->gameObject().SetActive(false);
    anim->StartAnimationEnableText();
    EXPECT_FALSE(anim->Animating());
    EXPECT_EQ(label->color(), Color::white());
}

// Registers an atlas with Coin, Gem and a second Gem, so the index in sprites tells which of two
// equal names a lookup returned. The cache is static and is cleared before and after each test;
// otherwise sprites of one test could answer lookups in the next.
class AtlasUtilsTest : public SmallWidgetsTest
{
protected:
    void SetUp() override
    {
        SmallWidgetsTest::SetUp();
        Engine::RenderAssets::RegisterLoaders();
        AtlasUtils::ClearCache();
        auto texture = std::make_shared<Engine::Texture2D>(8, 8);
        auto atlas = std::make_shared<Engine::SpriteAtlas>(texture);
        for (const char* name : {"Coin", "Gem", "Gem"}) {
            auto s = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4));
            s->SetName(name);
            sprites.push_back(s);
            atlas->Add(s);
        }
        Engine::RenderAssets::AddAtlas("Atlases/Test", atlas);
    }
    void TearDown() override
    {
        AtlasUtils::ClearCache();
        SmallWidgetsTest::TearDown();
    }
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
};

TEST_F(AtlasUtilsTest, LoadsTheAtlasOnceAndReloadsItForAMissingName)
{
    // Loads are compared with this starting count, so earlier loads do not matter.
    const int loads = AtlasUtils::AtlasLoads();
    EXPECT_EQ(AtlasUtils::GetSprite("Atlases/Test", "Coin"), sprites[0]);
    EXPECT_EQ(AtlasUtils::GetSprite("Atlases/Test", "Gem"), sprites[1]) << "the cache keeps the first of a name";
    EXPECT_EQ(AtlasUtils::AtlasLoads() - loads, 1);
    EXPECT_EQ(AtlasUtils::GetSprite("Atlases/Test", "Nope"), nullptr);
    EXPECT_EQ(AtlasUtils::GetSprite("Atlases/Test", "Nope"), nullptr);
    // One load served Coin and Gem, and the two failed lookups added one each: 1 + 2 = 3.
    EXPECT_EQ(AtlasUtils::AtlasLoads() - loads, 3) << "a name the atlas lacks is looked up again every time";
    EXPECT_EQ(AtlasUtils::GetSprite("Atlases/Missing", "Coin"), nullptr);
    AtlasUtils::ClearCache();
    EXPECT_EQ(AtlasUtils::GetFromCache("Atlases/Test", "Coin"), nullptr);
}

TEST_F(AtlasUtilsTest, TheFirstSpriteAddedUnderANameStays)
{
    // The key is the name passed in, not the sprite's own: sprites[2] is called Gem but is stored
    // as Coin. The lookup must answer from the cache, as the atlas would give sprites[0].
    AtlasUtils::AddToCache("Atlases/Test", "Coin", sprites[2]);
    AtlasUtils::AddToCache("Atlases/Test", "Coin", sprites[0]);
    EXPECT_EQ(AtlasUtils::GetSprite("Atlases/Test", "Coin"), sprites[2]);
}

class TestSprites : public SpriteFactory<TestSprites>
{
public:
    std::string TypeName() const override { return "TestSprites"; }
};

TEST_F(SmallWidgetsTest, SpriteFactoryLooksUpTheLastPartOfAPath)
{
    auto coin = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2), Engine::Rect(0, 0, 2, 2));
    coin->SetName("Coin");
    auto* o = Engine::SceneObject::Create("Sprites");
    // The object stays inactive until the list is filled, so the factory does not become active
    // with an empty one.
    o->SetActive(false);
    auto* factory = o->AddComponent<TestSprites>();
    // The null entry checks that a gap in the list is tolerated.
    factory->sprites = {coin, nullptr};
    o->SetActive(true);
    EXPECT_EQ(factory->GetSprite("Textures/Icons/Coin"), coin);
    EXPECT_EQ(factory->GetSprite("Coin"), coin);
    EXPECT_EQ(factory->GetSprite("Gem"), nullptr);
}

TEST_F(SmallWidgetsTest, RarityGradientByRarityAndTheDisabledOneOnlyWhereAllowed)
{
    // Both ends get the same colour, so one sample at any point identifies the gradient.
    auto gradient = [](Color c) {
        Engine::Gradient g;
        g.SetKeys({{c, 0.0f}, {c, 1.0f}}, {});
        return g;
    };
    auto* root = Engine::UI::RectTransform::CreateObject("Cell");
    auto* view = root->AddComponent<RarityHexUIGradient>();
    RarityGradients rg;
    EXPECT_EQ(rg.normalGradient.Evaluate(0), Color::black());
    EXPECT_EQ(rg.normalGradient.Evaluate(1), Color::white());
    rg.normalGradient = gradient(Color::green());
    rg.rareGradient = gradient(Color::blue());
    rg.exceptionalGradient = gradient(Color::red());
    rg.disabledGradient = gradient(Color::gray());
    std::vector<Engine::UI::UIGradient*> effects;
    // effects[0] may show the disabled gradient and effects[1] may not; their gradients are
    // otherwise the same.
    for (bool canBeDisabled : {true, false}) {
        auto* child = Engine::UI::RectTransform::CreateObject("Frame", root);
        child->AddComponent<Engine::UI::Image>();
        effects.push_back(child->AddComponent<Engine::UI::UIGradient>());
        view->gradientObjects.push_back({Engine::Ref<Engine::UI::UIGradient>(effects.back()), rg, canBeDisabled});
    }
    struct Case
    {
        ModelRarity rarity;
        bool enabled;
        Color first, second;
    };
    const Case cases[] = {
        {ModelRarity::COMMON, true, Color::green(), Color::green()},
        {ModelRarity::RARE, true, Color::blue(), Color::blue()},
        {ModelRarity::EXCEPTIONAL, true, Color::red(), Color::red()},
        {ModelRarity::RARE, false, Color::gray(), Color::blue()},
    };
    for (const auto& c : cases) {
        view->SetImagesGradients(c.rarity, c.enabled);
        EXPECT_EQ(effects[0]->gradient().Evaluate(0.5f), c.first) << static_cast<int>(c.rarity) << c.enabled;
        EXPECT_EQ(effects[1]->gradient().Evaluate(0.5f), c.second) << static_cast<int>(c.rarity) << c.enabled;
        // Disabling swaps the gradient but leaves the effect component switched on.
        EXPECT_TRUE(effects[0]->enabled());
    }
}

TEST_F(SmallWidgetsTest, OverlayLabelIsOutlinedAndSizedFromTheScreen)
{
    Engine::Screen::SetResolution(1920, 1080);
    OnGUIUtils::ResetStyles();
    std::vector<std::pair<Engine::Rect, GUIStyle>> drawn;
    // The painter holds the local drawn by reference, so it has to be unset before the test
    // returns.
    OnGUIUtils::SetPainters(
        [&](const Engine::Rect& r, const std::string&, const GUIStyle& s) {
            drawn.push_back({r, s});
        },
        nullptr);
    OnGUIUtils::DrawLabel("v 1.0", Color::green(), Engine::UI::TextAnchor::UpperRight);
    // Eight black copies form the outline, and the ninth is drawn last so that the requested
    // colour lies on top.
    ASSERT_EQ(drawn.size(), 9u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(drawn[i].second.textColor, Color::black());
    // Two pixels stay free on each side: 1920 - 4 = 1916 and 1080 - 4 = 1076.
    EXPECT_EQ(drawn[8].first, Engine::Rect(2, 2, 1916, 1076));
    EXPECT_EQ(drawn[8].second.textColor, Color::green());
    EXPECT_EQ(drawn[8].second.fontSize, 21);
    EXPECT_TRUE(drawn[8].second.bold);
    EXPECT_EQ(drawn[8].second.alignment, static_cast<int>(Engine::UI::TextAnchor::UpperRight));
    EXPECT_EQ(OnGUIUtils::GetButtonHeight(), 72);
    EXPECT_EQ(OnGUIUtils::GetVerialSpaceHeight(), 30);
    EXPECT_EQ(OnGUIUtils::GetHorizontalSliderThumbStyle().fixedWidth, 128);

    auto& skin = OnGUIUtils::skin();
    // The 5 is a marker: the override has to remember the width it replaces, or the reset could
    // not bring it back.
    skin.verticalScrollbar.fixedWidth = 5;
    OnGUIUtils::OverrideVerticalScrollbarStyle();
    EXPECT_EQ(skin.verticalScrollbar.fixedWidth, 128);
    OnGUIUtils::ResetVerticalScrollbarStyle();
    EXPECT_EQ(skin.verticalScrollbar.fixedWidth, 5);
    OnGUIUtils::SetPainters(nullptr, nullptr);
    OnGUIUtils::ResetStyles();
    Engine::Screen::Reset();
}

} // namespace
