// The random win popup looks after the rarity of the model won.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGradient.h"
#include "foundation/core/AssetsManager.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::PlayerData::ModelRarity;

// Builds the popup from its own template, so the test checks the frame and glow objects that the
// template really holds, not hand-made ones.
class WinPopupRarityTest : public Engine::Testing::HeadlessTest
{
protected:
    Game::UI::WinRandomPopup* Make()
    {
        // The UI scene is set up before the popup is instantiated, so the popup awakes in a scene
        // that is already there.
        Game::Testing::MakeUIScene();
        auto popupTemplate = Corvane::Utils::Assets::AssetsManager::LoadTemplate("UI/Popups/WinRandomPopup");
        EXPECT_NE(popupTemplate, nullptr);
        if (!popupTemplate)
            return nullptr;
        Engine::SceneObject* object = Engine::Instantiate(*popupTemplate);
        return object->GetComponent<Game::UI::WinRandomPopup>();
    }
};

TEST_F(WinPopupRarityTest, EachRarityGetsItsOwnGradientAndTheExceptionalOneItsGlow)
{
    auto* popup = Make();
    ASSERT_NE(popup, nullptr);
    // Called by hand because Make() only instantiates the template and does not show the popup
    // through a UI manager.
    popup->OnPopupAwake();
    Engine::SceneObject* frame = popup->gameObject().FindChild("Box/RarityFrame");
    ASSERT_NE(frame, nullptr);
    auto* gradient = frame->GetComponent<Engine::UI::UIGradient>();
    ASSERT_NE(gradient, nullptr);
    std::vector<float> reds;
    // The list order fixes the indices read below: 0 common, 1 rare, 2 exceptional. Exceptional
    // must stay last, because the glow is checked in the state that the final call leaves.
    for (ModelRarity rarity : {ModelRarity::COMMON, ModelRarity::RARE, ModelRarity::EXCEPTIONAL}) {
        popup->SetHexUIByRarity(rarity);
        reds.push_back(gradient->gradient().Evaluate(0.0f).r);
    }
    // Grey, blue, then the exceptional orange.
    EXPECT_NEAR(reds[2], 0xe6 / 255.0f, 0.01f);
    // Only red is compared: 0xe6 is 230, so exceptional is about 0.90, while a blue must stay
    // under 0.2, that is 51 of 255.
    EXPECT_LT(reds[1], 0.2f);
    EXPECT_NE(reds[0], reds[2]);
    Engine::SceneObject* glow = popup->gameObject().FindChild("Box/ExceptionalGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->activeSelf());
}

} // namespace
