/*
 * Follows a profile form for name, gender, avatar and age from the typed characters to the record
 * on a local server. Open shows the popup and waits out its intro; the helpers then turn the age
 * wheel and read or close the message popups above the form. A confirm with a bad entry opens a
 * message and sends nothing, while a good one sends one command, and Settle must run before its
 * outcome is read. Two plain tests cover the character filter and the picture paths without the
 * fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/popups/MessagePopup.h"
#include "game/screens/profile/AgeSelectorScroller.h"
#include "game/screens/profile/AvatarPictures.h"
#include "game/screens/profile/FillUserProfilePopup.h"
#include "game/screens/profile/UsernameCharacterChecker.h"
#include "player/model/Player.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/server/ServerFixture.h"

namespace {

using Corvane::UI::UIManager;
using Game::PlayerData::UserAvatar;
using Game::PlayerData::UserGender;
using Game::UI::FillUserProfilePopup;
using Game::UI::ScreenMetrics;

// The sign-up profile popup from its template, against the local game server in process.
class ProfilePopupTest : public ServerTests::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        Game::Testing::MakeScreensScene(events);
        SignUpAndLoad();
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        ServerFixture::TearDown();
    }
    FillUserProfilePopup* Open()
    {
        auto* popup = dynamic_cast<FillUserProfilePopup*>(UIManager::Instance()->ShowPopup(
            FillUserProfilePopup::POPUP_NAME, std::make_shared<Corvane::UI::UIPopupParameters>(),
            Corvane::UI::UIPopupShowMode::KeepPrevious));
        // Covers the intro, which ends with the confirm button enabled and the age wheel on 0. The
        // wheel ignores input given before that.
        StepSeconds(3.0f);
        return popup;
    }
    // The message of the top message popup, or none.
    std::string TopMessage() const
    {
        auto open = UIManager::Instance()->ActivePopups();
        // Walks from the back of the list, where the newest popup stands, so with several messages
        // open the latest is read.
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (auto* m = dynamic_cast<Game::UI::MessagePopup*>(*it))
                return m->messageText->text();
        return "<none>";
    }
    void CloseMessages()
    {
        // The first wait lets a message finish opening before its button is pressed, and the one
        // at the end lets it close, so that it is gone when the popups are next counted.
        StepSeconds(0.5f);
        for (auto* p : UIManager::Instance()->ActivePopups())
            if (auto* m = dynamic_cast<Game::UI::MessagePopup*>(p))
                m->okButton->Press();
        StepSeconds(0.5f);
    }
    void AgeUp(FillUserProfilePopup& popup, int years)
    {
        // Adds to the age already on the wheel instead of setting it. A press moves the wheel by
        // one age, and the wait lets that roll finish before the next press.
        for (int i = 0; i < years; ++i) {
            popup.ageContainer->RightBtn->Press();
            StepSeconds(0.6f);
        }
    }

    std::vector<Game::Testing::SentEvent> events;
};

TEST(UsernameCharacterCheckerTest, OnlyCharactersOfTheThreeSetsAreAccepted)
{
    Game::UI::UsernameCharacterChecker checker;
    checker.alphabetAccepted = "abcñ";
    checker.numbersAccepted = "0123456789";
    checker.specialsAccepted = "-_.";
    // In UTF-8 the ñ takes two bytes and the emoji four, so a character has to be compared whole.
    // The empty string is a case of its own because a plain substring search would find it in any
    // set.
    const std::pair<const char*, bool> cases[] = {{"a", true},  {"c", true}, {"ñ", true},  {"7", true},
                                                  {"_", true},  {".", true}, {"d", false}, {" ", false},
                                                  {"@", false}, {"", false}, {"😀", false}, {";", false}};
    for (auto [ch, accepted] : cases)
        EXPECT_EQ(checker.IsCharacterAccepted(ch), accepted) << ch;
}

TEST_F(ProfilePopupTest, TheNameFieldTakesOnlyTheLocalizedCharacterSets)
{
    FillUserProfilePopup* popup = Open();
    ASSERT_NE(popup, nullptr) << Engine::Testing::Dump(log());
    EXPECT_EQ(Game::Testing::CountEvents(events, ScreenMetrics::EVENT_CONV_SHOW_REG), 1);
    // The text is filtered character by character: the space, @, ; and ! are dropped and the rest
    // keeps its order, including the two-byte í.
    popup->NameInput->ProcessText("Ana @María_7;!");
    EXPECT_EQ(popup->NameInput->text(), "AnaMaría_7");
}

// One row of the table below: what is entered, how far the wheel is turned, and how a confirm must
// answer.
struct RejectCase
{
    const char* name;
    // Ages added for this row, on top of those the earlier rows have left on the wheel.
    int years;
    const char* message;
    // Stays false when the age is the fault and the name is acceptable.
    bool nameMarked;
};

TEST_F(ProfilePopupTest, RejectedEntriesShowTheirMessageAndMarkTheNameWhenItIsAtFault)
{
    FillUserProfilePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ConfirmButton->interactable()) << "the intro has shown the confirm button";
    EXPECT_EQ(popup->ageContainer->CurrentSelectedAge(), 0) << "the intro leaves the wheel on 0";
    // The order of the rows matters. The first needs the wheel still on 0, the second turns it to
    // 1, and the third adds nothing, so it runs at age 1 and its short name is the one fault left.
    const RejectCase cases[] = {
        {"Ana", 0, "Please choose your age.", false},
        {"", 1, "Please type a name.", true},
        {"Al", 0, "Your name needs at least 3 characters.", true},
    };
    for (const RejectCase& c : cases) {
        popup->SetNormalNameData();
        popup->NameInput->SetText(c.name);
        AgeUp(*popup, c.years);
        popup->ConfirmButton->Press();
        Step();
        EXPECT_EQ(TopMessage(), c.message) << c.name;
        EXPECT_EQ(popup->ErrorNameBackground->activeSelf(), c.nameMarked) << c.name;
        CloseMessages();
    }
    EXPECT_TRUE(SentTo("/profile").empty()) << "nothing reaches the server";
    EXPECT_EQ(UIManager::Instance()->ActivePopups().size(), 1u) << "the form stays open";
}

TEST_F(ProfilePopupTest, ANameMarkedAtFaultLosesTheMarkAsSoonAsItIsEdited)
{
    FillUserProfilePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->NameInput->SetText("Al");
    // With an age chosen, the short name is the one fault, so the confirm must mark it.
    AgeUp(*popup, 1);
    popup->ConfirmButton->Press();
    Step();
    ASSERT_TRUE(popup->ErrorNameBackground->activeSelf());
    ASSERT_EQ(popup->NameLabel->color(), popup->ErrorNameColor);
    CloseMessages();
    // Typing completes the name to three letters. No confirm follows, so the edit itself has to
    // take the mark away.
    popup->NameInput->ProcessText("b");
    Step();
    EXPECT_FALSE(popup->ErrorNameBackground->activeSelf());
    EXPECT_EQ(popup->NameLabel->color(), popup->NameLabelColor);
}

TEST_F(ProfilePopupTest, AValidEntrySendsOneProfileCommandAndThePlayersProfileShowsIt)
{
    FillUserProfilePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->NameInput->ProcessText("Ana");
    // The gender is switched and a frame passes before the avatar is picked, because the choice is
    // kept per gender. Picked earlier, C would belong to the other gender and the command would
    // carry A.
    popup->FemaleCheck->SetIsOn(true);
    Step();
    popup->avatarIdSelector->AvatarIdsToggles[2]->SetIsOn(true);
    AgeUp(*popup, 2);
    ASSERT_EQ(popup->ageContainer->CurrentSelectedAge(), 2);
    popup->ConfirmButton->Press();
    popup->ConfirmButton->Press();
    // The direct call goes past the button, so the handler itself must refuse another run while
    // the first command is on its way.
    popup->OnConfirm();
    EXPECT_TRUE(popup->Accepted());
    EXPECT_FALSE(popup->ConfirmButton->interactable());
    Settle();
    ASSERT_EQ(SentTo("/profile").size(), 1u) << "a double tap sends one command";
    // Toggle index 2 is sent as AVATAR_C, female as F, and the age as text rather than as a
    // number.
    EXPECT_EQ(SentTo("/profile")[0].body.value_or(""), R"({"name":"Ana","gender":"F","age":"2","avatar":"AVATAR_C"})");
    EXPECT_FALSE(UIManager::Instance()->AnyPopupActive());
    // The outcome is checked in the local player and in the server's state, since either could be
    // right alone.
    auto profile = Game::PlayerData::Player::Instance().UserProfile();
    EXPECT_EQ(profile->Name(), "Ana");
    EXPECT_EQ(profile->Gender(), UserGender::FEMALE);
    EXPECT_EQ(profile->AvatarId(), UserAvatar::AVATAR_C);
    EXPECT_EQ(profile->Age(), 2);
    EXPECT_EQ(ServerState()["profile"]["name"], "Ana");
    EXPECT_EQ(Game::Testing::CountEvents(events, ScreenMetrics::EVENT_CONV_USER_REG), 1);
}

TEST_F(ProfilePopupTest, EachGenderKeepsItsOwnAvatarChoice)
{
    FillUserProfilePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* selector = popup->avatarIdSelector.get();
    selector->AvatarIdsToggles[2]->SetIsOn(true);
    EXPECT_EQ(selector->GetCurrentGenderAvatarId(), UserAvatar::AVATAR_C);
    // Female starts on its own default, A, though C was picked a moment ago. Going back to male
    // brings C back, and the toggles follow the stored choice.
    popup->FemaleCheck->SetIsOn(true);
    Step();
    EXPECT_EQ(selector->CurrentUserGender(), UserGender::FEMALE);
    EXPECT_EQ(selector->GetCurrentGenderAvatarId(), UserAvatar::AVATAR_A);
    EXPECT_TRUE(selector->AvatarIdsToggles[0]->isOn());
    popup->MaleCheck->SetIsOn(true);
    Step();
    EXPECT_EQ(selector->GetCurrentGenderAvatarId(), UserAvatar::AVATAR_C);
    EXPECT_TRUE(selector->AvatarIdsToggles[2]->isOn());
    // Valid ids run from 0 to 5, so 6 is the first one outside. It is logged and leaves the choice
    // as it was.
    selector->SwitchAvatarId(6);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Toogle on inspector has an id: 6 >= than AVATARS_COUNT: 6"));
    EXPECT_EQ(selector->GetCurrentGenderAvatarId(), UserAvatar::AVATAR_C);
}

TEST_F(ProfilePopupTest, TheBackKeyLeavesTheFormOpen)
{
    ASSERT_NE(Open(), nullptr);
    Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
    Step();
    Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
    // Half a second is the time CloseMessages gives a popup to close, so a form still counted
    // after it has ignored the key.
    StepSeconds(0.5f);
    EXPECT_EQ(UIManager::Instance()->ActivePopups().size(), 1u);
}

TEST(AvatarPicturesTest, PicturesFollowGenderAndLetterAndNoAvatarHasTheDefault)
{
    using Game::UI::AvatarIdImage;
    // The picture name ends in the avatar's letter. A gender of NONE takes the female set. An
    // avatar of NONE needs its own branch, since its last letter would otherwise give AvatarMaleE.
    EXPECT_EQ(AvatarIdImage::PathFor(UserGender::MALE, UserAvatar::AVATAR_A), "Textures/Avatar/AvatarMaleA");
    EXPECT_EQ(AvatarIdImage::PathFor(UserGender::FEMALE, UserAvatar::AVATAR_F), "Textures/Avatar/AvatarFemaleF");
    EXPECT_EQ(AvatarIdImage::PathFor(UserGender::NONE, UserAvatar::AVATAR_B), "Textures/Avatar/AvatarFemaleB");
    EXPECT_EQ(AvatarIdImage::PathFor(UserGender::MALE, UserAvatar::NONE), "Textures/Avatar/AvatarDefault")
        << "not the last letter of NONE";
}

} // namespace
