/*
 * Defines the personal details of a player together with the name tables of their enumerations. A
 * profile starts cleared, is filled from a document section or by an update, and counts as set
 * once it has a name. Copying works on the values alone, so listeners stay with the object they
 * subscribed to.
 */
#pragma once
// Who the player is: name, age, gender and avatar.
#include <string>

#include "engine/core/Event.h"
#include "player/model/EnumNames.h"
#include "player/model/JsonReader.h"

namespace Game::PlayerData {

// NONE is not zero, so a zero-initialized value would mean MALE; fields therefore name their
// default explicitly.
enum class UserGender
{
    MALE = 0,
    FEMALE = 1,
    NONE = 2,
};

enum class UserAvatar
{
    AVATAR_A = 0,
    AVATAR_B = 1,
    AVATAR_C = 2,
    AVATAR_D = 3,
    AVATAR_E = 4,
    AVATAR_F = 5,
    NONE = 6,
};

// A new avatar needs an entry here and a larger table size as well as its enumerator.
inline constexpr EnumNameTable<UserAvatar, 7> UserAvatarNames{{
    {"AVATAR_A", UserAvatar::AVATAR_A},
    {"AVATAR_B", UserAvatar::AVATAR_B},
    {"AVATAR_C", UserAvatar::AVATAR_C},
    {"AVATAR_D", UserAvatar::AVATAR_D},
    {"AVATAR_E", UserAvatar::AVATAR_E},
    {"AVATAR_F", UserAvatar::AVATAR_F},
    {"NONE", UserAvatar::NONE},
}};

// Holds the full names; the profile section is read by comparing with "F" and does not use this
// table.
inline constexpr EnumNameTable<UserGender, 3> UserGenderNames{{
    {"MALE", UserGender::MALE},
    {"FEMALE", UserGender::FEMALE},
    {"NONE", UserGender::NONE},
}};

class PlayerProfile
{
public:
    using ChangedEventHandler = Engine::Event<>;

    PlayerProfile() { ClearAll(); }
    // Reads the "profile" section; no "name" means no profile yet.
    explicit PlayerProfile(const Json* data);
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    int Age() const { return age; }
    UserGender Gender() const { return gender; }
    const std::string& Name() const { return name; }
    UserAvatar AvatarId() const { return avatarId; }

    // Stores the four values, then raises Changed.
    void Update(const std::string& newName, UserGender newGender, int newAge, UserAvatar newAvatarId);
    // Looks at the name alone, so an age or avatar without a name still counts as not set.
    bool IsSet() const { return !name.empty(); }
    void CopyDataFrom(const PlayerProfile& other);
    void ClearAll();

    // Code that calls CopyDataFrom or ClearAll must tell interested parties itself, as neither
    // raises this.
    ChangedEventHandler Changed;

private:
    int age = 0;
    UserGender gender = UserGender::NONE;
    std::string name;
    UserAvatar avatarId = UserAvatar::NONE;
};

} // namespace Game::PlayerData
