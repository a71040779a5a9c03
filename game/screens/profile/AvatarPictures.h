/*
 * Ties an avatar letter and a gender prefix to a texture path and builds the picker on top of it.
 * AvatarIdSelector holds two ToggleGender components, each with its own six sprites and its own
 * chosen letter, and shows one set at a time in a single row of toggles. Because the letter lives
 * in the ToggleGender, switching gender and back finds the earlier choice again. The selector asks
 * the popup for the gender, and the popup asks the selector for the avatar.
 */
#pragma once
// Avatar pictures, "Textures/Avatar/" + prefix + letter A to F, and the ToggleGender, AvatarIdSelector,
// AvatarIdPointDownHandler and AvatarIdImage components of the profile form and the heads-up display.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "player/model/PlayerProfile.h"

namespace Engine {
class Material;
class Sprite;
namespace UI {
class Image;
class RawImage;
class Toggle;
} // namespace UI
} // namespace Engine

namespace Game::UI {

// The popup and the selector refer to each other, so only the name is declared here.
class FillUserProfilePopup;

struct AvatarPaths
{
    static constexpr const char* TEXTURES_PATH = "Textures/Avatar/";
    // The picture of a profile without an avatar.
    static constexpr const char* DEFAULT_AVATAR = "AvatarDefault";
    // "Textures/Avatar/" + prefix + letter of the avatar; the default picture for NONE.
    static std::string PathOf(const std::string& prefix, PlayerData::UserAvatar avatar);
};

class ToggleGender : public Engine::Behaviour
{
public:
    // Has to agree with the bound of 6 in PathOf and the count in AvatarIdSelector: with a higher
    // count the extra entries would load the default picture.
    static constexpr int AVATARS_COUNT = 6;
    static constexpr const char* GREYSCALE_MATERIAL = "Materials/Popups/FillUserProfile/Greyscale";

    std::string TypeName() const override { return "ToggleGender"; }

    // Needed before Initialize, which builds the six sprite paths from it.
    std::string avatarsIdsPrefix;
    // Indexed by avatar, 0 for A to 5 for F; empty until Initialize has run.
    std::vector<std::shared_ptr<Engine::Sprite>> AvatarSprites;
    std::shared_ptr<Engine::Material> greyScaleMaterial;
    Engine::Ref<Engine::UI::Image> ToggleSprite;
    Engine::Ref<Engine::SceneObject> AvatarDisableBackground;

    PlayerData::UserAvatar CurrentGenderAvatarId() const { return currentGenderAvatarId; }

    void Initialize(PlayerData::UserAvatar defaultId);
    void LoadSpritesFromResources();
    // Ignores an id outside 0 to 5 and keeps the former letter and picture.
    void SetGenderCurrentAvatarId(int id);
    void SetBackgroundState(bool activated);
    std::shared_ptr<Engine::Sprite> GetAvatarIdSprite(int id) const;

private:
    PlayerData::UserAvatar currentGenderAvatarId = PlayerData::UserAvatar::AVATAR_A;
};

class AvatarIdSelector : public Engine::Behaviour
{
public:
    static constexpr int AVATARS_COUNT = 6;
    static constexpr const char* CHANGE_AVATAR_SOUND = "Select_avatar";

    std::string TypeName() const override { return "AvatarIdSelector"; }

    Engine::Ref<FillUserProfilePopup> ProfilePopup;
    Engine::Ref<ToggleGender> MaleToggle;
    Engine::Ref<ToggleGender> FemaleToggle;
    // The position in this list is the avatar id that a toggle selects, so the order matters and
    // has to match AvatarIdsImages.
    std::vector<Engine::Ref<Engine::UI::Toggle>> AvatarIdsToggles;
    std::vector<Engine::Ref<Engine::UI::Image>> AvatarIdsImages;

    bool IsCurrentUserGenderMale() const { return currentUserGender == PlayerData::UserGender::MALE; }
    bool IsCurrentUserGenderFemale() const { return currentUserGender == PlayerData::UserGender::FEMALE; }
    PlayerData::UserGender CurrentUserGender() const { return currentUserGender; }

    void Start() override;
    // Can be called more than once; only the first call has an effect.
    void SetUp();
    void SetAvatarsGender();
    void ChangeAvatarsIdsSprite();
    void SetCurrentAvatarIdSelected();
    void SetTogglesBackgroundState();
    void SwitchAvatarId(int id);
    PlayerData::UserAvatar GetCurrentGenderAvatarId() const;
    void TurnOnAllToggles();

private:
    ToggleGender* ShownGenderToggle() const;
    // A copy of the popup's answer at the last change, kept so that SetAvatarsGender can tell a
    // real switch from a repeated event.
    PlayerData::UserGender currentUserGender = PlayerData::UserGender::MALE;
    bool setUp_ = false;
};

class AvatarIdPointDownHandler : public Engine::Behaviour, public Engine::UI::IPointerDownHandler
{
public:
    static constexpr const char* CHANGE_AVATAR_SOUND = "Select_avatar";
    std::string TypeName() const override { return "AvatarIdPointDownHandler"; }
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnClick();
};

// The player's avatar picture, from the profile.
class AvatarIdImage : public Engine::Behaviour
{
public:
    static constexpr const char* AVATARS_SPRITES_PATH = "Avatar";
    static constexpr const char* AVATARS_MALE_SPRITES_PREFIX = "AvatarMale";
    static constexpr const char* AVATARS_FEMALE_SPRITES_PREFIX = "AvatarFemale";

    std::string TypeName() const override { return "AvatarIdImage"; }

    Engine::Ref<Engine::UI::RawImage> myImage;

    void Awake() override;
    // Reads the profile again, for use after it has changed.
    void Refresh() { SetAvatarIdImage(); }
    void SetAvatarIdImage();
    // The picture path of a profile.
    static std::string PathFor(PlayerData::UserGender gender, PlayerData::UserAvatar avatar);
};

// Plays an interface sound "AudioClips/Fx/" + name at volume 1, when the sound manager exists.
void PlayInterfaceSound(const std::string& name);

} // namespace Game::UI
