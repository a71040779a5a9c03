/*
 * Turns a player-state document into one object per section and bundles them into a state. Every
 * section is built into a local first, so an exception on the way leaves no half-filled state
 * behind.
 */
#include "player/model/PlayerState.h"

#include "player/challenges/RandomChallengeDefinition.h"

namespace Game::Api::States {

using PlayerData::JsonReader;

PlayerState PlayerState::FromDocument(const PlayerData::Json& document)
{
    // The section readers take a pointer, which lets a missing section be passed on as an absent
    // node.
    const PlayerData::Json* doc = &document;
    if (!document.is_object())
        throw PlayerData::DataFormatException("The player state is not a JSON object");
    auto profile = std::make_shared<PlayerData::PlayerProfile>(JsonReader::Child(doc, "profile"));
    auto wallet = std::make_shared<PlayerData::PlayerWallet>(JsonReader::Child(doc, "vault"));
    auto map = std::make_shared<PlayerData::PlayerMap>(JsonReader::Child(doc, "world"));
    auto inventory = std::make_shared<PlayerData::PlayerInventory>(JsonReader::Child(doc, "inventory"));
    // Read after the other sections that can fail: building the holder stores its counters.
    auto capsules = std::make_shared<PlayerData::PlayerCapsules>(JsonReader::Child(doc, "capsuleHolder"));
    // Created even when the section is absent, so a state built here always has a challenge
    // object.
    auto challenge = std::make_shared<GameData::RandomChallengeDefinition>(JsonReader::Child(doc, "challenge"));
    const PlayerData::Json* level = JsonReader::Child(doc, "level");
    // Experience is nested inside level: a value of 4 with current 250 and max 1000 gives level 4,
    // 250 XP and a maximum of 1000.
    const PlayerData::Json* experience = JsonReader::Child(level, "experience");
    int userLevel = JsonReader::Int(level, "value");
    int xp = JsonReader::Int(experience, "current");
    int maxXp = JsonReader::Int(experience, "max");
    auto stats = std::make_shared<Data::Player::PlayerStats>(JsonReader::Child(doc, "stats"));
    auto preferences = std::make_shared<Data::Player::PlayerPreferences>(JsonReader::Child(doc, "preferences"));
    // Three plain ints follow each other as XP, level and maximum; the compiler would not notice
    // if two were swapped.
    return PlayerState(std::move(profile), std::move(wallet), std::move(capsules), std::move(map), std::move(inventory),
                       std::move(challenge), xp, userLevel, maxXp, std::move(stats), std::move(preferences));
}

} // namespace Game::Api::States
