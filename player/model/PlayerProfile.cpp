/*
 * Reads, replaces, copies and resets the player's personal details. Only Update raises the change
 * event; copying and clearing are silent.
 */
#include "player/model/PlayerProfile.h"

namespace Game::PlayerData {

PlayerProfile::PlayerProfile(const Json* data)
{
    // Sets the values that remain when the section has no name.
    ClearAll();
    if (!JsonReader::Has(data, "name"))
        return;
    name = JsonReader::String(data, "name");
    age = JsonReader::Int(data, "age");
    // Any text other than "F" gives MALE, so a profile with a name never gets NONE as gender here.
    gender = JsonReader::String(data, "gender") == "F" ? UserGender::FEMALE : UserGender::MALE;
    // Text that yields no avatar falls back to AVATAR_A, while the text "NONE" is in the table and
    // stays NONE.
    avatarId = ParseEnumName(UserAvatarNames, JsonReader::String(data, "avatar"), false).value_or(UserAvatar::AVATAR_A);
}

void PlayerProfile::Update(const std::string& newName, UserGender newGender, int newAge, UserAvatar newAvatarId)
{
    name = newName;
    gender = newGender;
    age = newAge;
    avatarId = newAvatarId;
    Changed.Invoke();
}

void PlayerProfile::CopyDataFrom(const PlayerProfile& other)
{
    name = other.name;
    age = other.age;
    gender = other.gender;
    avatarId = other.avatarId;
}

void PlayerProfile::ClearAll()
{
    age = 0;
    gender = UserGender::NONE;
    name.clear();
    avatarId = UserAvatar::NONE;
}

} // namespace Game::PlayerData
