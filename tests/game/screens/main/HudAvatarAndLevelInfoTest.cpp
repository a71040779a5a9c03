// The heads-up display's avatar, level tooltip and balance animators, on the main screen's template.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "game/screens/main/LevelInfo.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/UserUI.h"
#include "game/screens/profile/AvatarPictures.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerState.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::PlayerData::Player;
using Game::PlayerData::UserAvatar;
using Game::PlayerData::UserGender;
using Game::UI::LevelInfo;
using Game::UI::UserUI;

// Shared setup for the tests below: a known player, the main screen shown on top of it, and
// pointers to the two components under test. The pointers belong to the screen and are not owned
// here.
class HudAvatarAndLevelInfoTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The player is a singleton, so whatever an earlier test left in it has to go before this
        // state is built.
        Player::DestroyInstance();
        profile = std::make_shared<Game::PlayerData::PlayerProfile>();
        // AVATAR_B and MALE are the starting values that the first avatar check relies on.
        profile->Update("Ada", UserGender::MALE, 30, UserAvatar::AVATAR_B);
        Game::Api::States::PlayerState state(
            profile, std::make_shared<Game::PlayerData::PlayerWallet>(),
            std::make_shared<Game::PlayerData::PlayerCapsules>(), std::make_shared<Game::PlayerData::PlayerMap>(),
            std::make_shared<Game::PlayerData::PlayerInventory>(), nullptr, 40, 3, 100, nullptr, nullptr);
        // The state goes in before the screen is shown, so the display finds a filled profile when
        // it first draws the avatar.
        Player::Instance().InitializePlayerState(state);
        // Read back from the player, so that a later profile->Update reaches the object the player
        // holds, whether or not it is the one passed in.
        profile = Player::Instance().UserProfile();
        Game::Testing::MakeUIScene();
        screen = dynamic_cast<Game::UI::MainScreen*>(Corvane::UI::UIManager::Instance()->ShowScreen("MainScreen"));
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use screen, hud
        // and info without null checks.
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step();
        hud = screen->gameObject().GetComponentInChildren<UserUI>(true);
        ASSERT_NE(hud, nullptr);
        info = screen->gameObject().GetComponentInChildren<LevelInfo>(true);
        ASSERT_NE(info, nullptr);
    }
    void TearDown() override
    {
        // The player goes last, so it still exists while the base class tears the rest down.
        HeadlessTest::TearDown();
        Player::DestroyInstance();
    }
    // The resource path of the avatar's picture.
    std::string Avatar() const
    {
        // Two marker strings stand for a missing texture and for a texture without a known path,
        // so a failed comparison says which of the two happened.
        auto texture = screen->gameObject().FindChild("HUD/Avatar")->GetComponent<Engine::UI::RawImage>()->texture();
        return texture ? Engine::Resources::PathOf(texture.get()).value_or("(no path)") : "(none)";
    }
    static std::string Picture(UserGender g, UserAvatar a)
    {
        // The extension is stripped so that the result has the same form as the path read back
        // from the loaded texture.
        return Engine::Resources::StripExtension(Game::UI::AvatarIdImage::PathFor(g, a));
    }
    // This reads the object's own flag, not that of its parents, which is why the tooltip is
    // checked apart from the "Over" object that holds it.
    bool Active(const char* path) const { return screen->gameObject().FindChild(path)->activeSelf(); }
    glm::vec3 Scale(const char* path) const { return screen->gameObject().FindChild(path)->transform().localScale(); }

    std::shared_ptr<Game::PlayerData::PlayerProfile> profile;
    Game::UI::MainScreen* screen = nullptr;
    UserUI* hud = nullptr;
    LevelInfo* info = nullptr;
};

TEST_F(HudAvatarAndLevelInfoTest, TheAvatarShowsTheProfilesPictureAndFollowsAProfileChange)
{
    ASSERT_NE(hud->avatar.get(), nullptr) << "the template links the avatar";
    EXPECT_EQ(Avatar(), Picture(UserGender::MALE, UserAvatar::AVATAR_B));
    // Gender and avatar change in one update with no frame stepped afterwards, so the picture has
    // to follow within the call itself.
    profile->Update("Ada", UserGender::FEMALE, 30, UserAvatar::AVATAR_D);
    EXPECT_EQ(Avatar(), Picture(UserGender::FEMALE, UserAvatar::AVATAR_D));
}

TEST_F(HudAvatarAndLevelInfoTest, TheLevelTooltipShowsOnEnterHidesOnASecondEnterAndTwoSecondsAfterExit)
{
    Engine::UI::PointerEventData e;
    EXPECT_TRUE(Active("HUD/Level/Idle"));
    EXPECT_FALSE(Active("HUD/Level/Over"));
    // Entering works as a toggle: from hidden it shows the tooltip, and from shown it hides it at
    // once.
    info->OnPointerEnter(e);
    EXPECT_TRUE(info->showingInfo);
    EXPECT_TRUE(Active("HUD/Level/Over"));
    EXPECT_TRUE(Active("HUD/Level/Over/ToolTip"));
    EXPECT_FALSE(Active("HUD/Level/Idle"));
    info->OnPointerEnter(e);
    EXPECT_FALSE(info->showingInfo);
    EXPECT_FALSE(Active("HUD/Level/Over"));

    info->OnPointerEnter(e);
    // The exit hides nothing by itself. It starts the two-second wait that the next steps measure.
    info->OnPointerExit(e);
    StepSeconds(1.5f);
    EXPECT_TRUE(Active("HUD/Level/Over")) << "still shown before two seconds";
    // 1.5 + 0.6 makes 2.1 seconds since the exit, just past the limit.
    StepSeconds(0.6f);
    EXPECT_FALSE(info->showingInfo);
    EXPECT_FALSE(Active("HUD/Level/Over"));
    EXPECT_FALSE(Active("HUD/Level/Over/ToolTip"));
    EXPECT_TRUE(Active("HUD/Level/Idle"));

    // A new enter before the two seconds keeps it: the first enter toggles it off, the next on.
    info->OnPointerEnter(e);
    info->OnPointerExit(e);
    StepSeconds(1.0f);
    info->OnPointerEnter(e);
    info->OnPointerEnter(e);
    // 1.0 + 2.5 makes 3.5 seconds since the exit, so a hide that was still pending would have
    // struck by now.
    StepSeconds(2.5f);
    EXPECT_TRUE(info->showingInfo) << "the enter stopped the pending hide";
}

TEST_F(HudAvatarAndLevelInfoTest, BalanceAndExperienceChangesPlayTheirAnimatorStates)
{
    // The sizes are asserted first because index 0 is read further down.
    ASSERT_EQ(hud->softCoinAnimators.size(), 1u);
    ASSERT_EQ(hud->hardCoinAnimators.size(), 1u);
    ASSERT_NE(hud->xpHudAnimator.get(), nullptr);
    Player::Instance().wallet()->UpdateCoins(5);
    // The animator gets a frame to enter the new state before its state info is read.
    Step();
    EXPECT_TRUE(hud->softCoinAnimators[0]->GetCurrentAnimatorStateInfo(0).IsName("addCoins"));
    // A loss has its own state: +5 coins played "addCoins", while -1 gem plays "removeGems".
    Player::Instance().wallet()->UpdateGems(-1);
    Step();
    EXPECT_TRUE(hud->hardCoinAnimators[0]->GetCurrentAnimatorStateInfo(0).IsName("removeGems"));
    // The states are seen: the coin grows, the gem shrinks, and both come back to rest.
    StepSeconds(0.08f);
    EXPECT_GT(Scale("HUD/Coins/Icon").x, 1.15f);
    EXPECT_LT(Scale("HUD/Gems/Icon").x, 0.9f);
    StepSeconds(0.6f);
    EXPECT_NEAR(Scale("HUD/Coins/Icon").x, 1.0f, 1e-3f);
    EXPECT_NEAR(Scale("HUD/Gems/Icon").x, 1.0f, 1e-3f);
    // Called directly with the old and new values, so this part does not depend on a change of the
    // player's experience.
    hud->AnimXPChange(40, 60);
    StepSeconds(1.6f);
    EXPECT_TRUE(hud->xpHudAnimator->GetCurrentAnimatorStateInfo(0).IsName("xpHudAnim"));
    StepSeconds(0.1f);
    EXPECT_GT(Scale("HUD/XpBar").y, 1.1f) << "the bar swells while it fills";
}

} // namespace
