/*
 * Loads avatar pictures by path and keeps the gender and letter choices of the profile form in
 * step with what is shown. Each ToggleGender remembers its own letter, and AvatarIdSelector keeps
 * the current gender, which decides whose sprites fill the shared row of letter toggles. Toggle
 * events drive it: a gender event goes to SetAvatarsGender, a letter event to SwitchAvatarId.
 * Sprites have to be loaded by Initialize before they can be shown, which SetUp takes care of.
 * AvatarIdImage stands apart and draws the saved profile's picture.
 */
#include "game/screens/profile/AvatarPictures.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "foundation/core/AssetsManager.h"
#include "game/screens/profile/FillUserProfilePopup.h"
#include "player/facades/PlayerFacade.h"
#include "presentation/sound/SoundManager.h"

namespace Game::UI {

using Corvane::Utils::Assets::AssetsManager;
using PlayerData::UserAvatar;
using PlayerData::UserGender;

void PlayInterfaceSound(const std::string& name)
{
    using Corvane::Sound::SoundManager;
    if (SoundManager::IsAvailable())
        if (auto* sound = SoundManager::Instance())
            sound->PlayUISound(AssetsManager::Load<Engine::AudioClip>("AudioClips/Fx/" + name), 1.0f);
}

std::string AvatarPaths::PathOf(const std::string& prefix, UserAvatar avatar)
{
    // Index 2 with prefix "AvatarMale" gives "Textures/Avatar/AvatarMaleC". A value outside 0 to 5
    // has no letter and gets the default picture.
    const int index = static_cast<int>(avatar);
    if (index < 0 || index >= 6)
        return std::string(TEXTURES_PATH) + DEFAULT_AVATAR;
    return std::string(TEXTURES_PATH) + prefix + static_cast<char>('A' + index);
}

// ---- ToggleGender ----

void ToggleGender::Initialize(UserAvatar defaultId)
{
    currentGenderAvatarId = defaultId;
    AvatarSprites.assign(AVATARS_COUNT, nullptr);
    greyScaleMaterial = AssetsManager::Load<Engine::Material>(GREYSCALE_MATERIAL);
    // Has to come before the letter is set, because SetGenderCurrentAvatarId takes its picture
    // from AvatarSprites.
    LoadSpritesFromResources();
    SetGenderCurrentAvatarId(static_cast<int>(defaultId));
}

void ToggleGender::LoadSpritesFromResources()
{
    AvatarSprites.resize(AVATARS_COUNT);
    for (int i = 0; i < AVATARS_COUNT; ++i)
        AvatarSprites[static_cast<std::size_t>(i)] =
            AssetsManager::Load<Engine::Sprite>(AvatarPaths::PathOf(avatarsIdsPrefix, static_cast<UserAvatar>(i)));
}

void ToggleGender::SetGenderCurrentAvatarId(int id)
{
    if (id < 0 || id >= AVATARS_COUNT)
        return;
    currentGenderAvatarId = static_cast<UserAvatar>(id);
    if (auto* image = ToggleSprite.get())
        image->SetSprite(GetAvatarIdSprite(id));
}

// Activated means the gender is not the chosen one: its cover is shown and its picture turns grey.
// A null material takes the grey off again.
void ToggleGender::SetBackgroundState(bool activated)
{
    if (auto* background = AvatarDisableBackground.get())
        background->SetActive(activated);
    if (auto* image = ToggleSprite.get())
        image->SetMaterial(activated ? greyScaleMaterial : nullptr);
}

std::shared_ptr<Engine::Sprite> ToggleGender::GetAvatarIdSprite(int id) const
{
    // Also covers a call before Initialize, when the list is still empty.
    if (id < 0 || id >= static_cast<int>(AvatarSprites.size()))
        return nullptr;
    return AvatarSprites[static_cast<std::size_t>(id)];
}

// ---- AvatarIdSelector ----

void AvatarIdSelector::Start()
{
    SetUp();
}

void AvatarIdSelector::SetUp()
{
    // The popup may call this before Start does. Running twice would add every handler again and
    // set both genders back to their first letter.
    if (setUp_)
        return;
    setUp_ = true;
    if (auto* male = MaleToggle.get())
        male->Initialize(UserAvatar::AVATAR_A);
    if (auto* female = FemaleToggle.get())
        female->Initialize(UserAvatar::AVATAR_A);
    Engine::Ref<AvatarIdSelector> self(this);
    // Both toggles can report one switch, one going off and one going on. SetAvatarsGender asks
    // the popup for the gender and returns if it is unchanged, so the switch is handled once.
    for (auto* gender : {MaleToggle.get(), FemaleToggle.get()})
        if (gender)
            if (auto* toggle = gender->GetComponent<Engine::UI::Toggle>())
                toggle->onValueChanged.Add([self](bool) {
                    if (auto* s = self.get())
                        s->SetAvatarsGender();
                });
    for (std::size_t i = 0; i < AvatarIdsToggles.size(); ++i)
        if (auto* toggle = AvatarIdsToggles[i].get())
            toggle->onValueChanged.Add([self, i](bool on) {
                // Only the toggle going on counts; the one going off would otherwise write its own
                // letter back.
                if (auto* s = self.get(); s && on)
                    s->SwitchAvatarId(static_cast<int>(i));
            });
    ChangeAvatarsIdsSprite();
}

ToggleGender* AvatarIdSelector::ShownGenderToggle() const
{
    return currentUserGender == UserGender::FEMALE ? FemaleToggle.get() : MaleToggle.get();
}

void AvatarIdSelector::SetAvatarsGender()
{
    auto* popup = ProfilePopup.get();
    const UserGender gender = popup ? popup->GetAvatarGender() : UserGender::MALE;
    if (gender == currentUserGender)
        return;
    // Has to change before the calls below, which pick the gender through ShownGenderToggle.
    // Turning on a letter toggle can also lead to SwitchAvatarId, and with the old gender still
    // set that would overwrite the other gender's letter.
    currentUserGender = gender;
    ChangeAvatarsIdsSprite();
    PlayInterfaceSound(CHANGE_AVATAR_SOUND);
    SetCurrentAvatarIdSelected();
    SetTogglesBackgroundState();
}

void AvatarIdSelector::ChangeAvatarsIdsSprite()
{
    auto* shown = ShownGenderToggle();
    if (!shown)
        return;
    for (std::size_t i = 0; i < AvatarIdsImages.size() && i < AVATARS_COUNT; ++i)
        if (auto* image = AvatarIdsImages[i].get())
            image->SetSprite(shown->GetAvatarIdSprite(static_cast<int>(i)));
}

void AvatarIdSelector::SetCurrentAvatarIdSelected()
{
    auto* shown = ShownGenderToggle();
    if (!shown)
        return;
    // A negative id turns into a huge index here and fails the size check, so no toggle is
    // touched.
    const auto index = static_cast<std::size_t>(shown->CurrentGenderAvatarId());
    if (index < AvatarIdsToggles.size())
        if (auto* toggle = AvatarIdsToggles[index].get())
            toggle->SetIsOn(true);
}

void AvatarIdSelector::SetTogglesBackgroundState()
{
    // Greys the gender that is not chosen: with MALE the male picture keeps its colours and the
    // female one is covered.
    if (auto* male = MaleToggle.get())
        male->SetBackgroundState(currentUserGender != UserGender::MALE);
    if (auto* female = FemaleToggle.get())
        female->SetBackgroundState(currentUserGender == UserGender::MALE);
}

void AvatarIdSelector::SwitchAvatarId(int id)
{
    if (id >= AVATARS_COUNT || id < 0) {
        Engine::Debug::LogErrorFormat("Toogle on inspector has an id: {0} >= than AVATARS_COUNT: {1}", id,
                                      AVATARS_COUNT);
        return;
    }
    if (auto* shown = ShownGenderToggle())
        shown->SetGenderCurrentAvatarId(id);
}

UserAvatar AvatarIdSelector::GetCurrentGenderAvatarId() const
{
    auto* toggle = currentUserGender == UserGender::FEMALE ? FemaleToggle.get() : MaleToggle.get();
    // Without a toggle for the gender the first letter is reported, so callers get a usable avatar
    // in any case.
    return toggle ? toggle->CurrentGenderAvatarId() : UserAvatar::AVATAR_A;
}

void AvatarIdSelector::TurnOnAllToggles()
{
    for (auto& toggle : AvatarIdsToggles)
        if (auto* t = toggle.get())
            t->SetInteractable(true);
}

// ---- AvatarIdPointDownHandler ----

void AvatarIdPointDownHandler::OnPointerDown(Engine::UI::PointerEventData&)
{
    OnClick();
}

void AvatarIdPointDownHandler::OnClick()
{
    // Tied to the press and not to a change of value, so pressing the avatar already chosen sounds
    // too.
    PlayInterfaceSound(CHANGE_AVATAR_SOUND);
}

// ---- AvatarIdImage ----

void AvatarIdImage::Awake()
{
    // An image that is already assigned wins; otherwise the one on the same object is used.
    if (!myImage)
        myImage = GetComponent<Engine::UI::RawImage>();
    SetAvatarIdImage();
}

std::string AvatarIdImage::PathFor(UserGender gender, UserAvatar avatar)
{
    return AvatarPaths::PathOf(gender == UserGender::MALE ? AVATARS_MALE_SPRITES_PREFIX : AVATARS_FEMALE_SPRITES_PREFIX,
                               avatar);
}

void AvatarIdImage::SetAvatarIdImage()
{
    auto profile = Facades::PlayerFacade::Instance().GetProfile();
    // Without a profile the picture stays as it was.
    if (!profile)
        return;
    const std::string path = PathFor(profile->Gender(), profile->AvatarId());
    Engine::Debug::Log("avatar path: " + path);
    if (auto* image = myImage.get())
        image->SetTexture(AssetsManager::Load<Engine::Texture2D>(path));
}

} // namespace Game::UI
