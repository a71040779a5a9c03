/*
 * Carries the parsed sections of a player document from the reader to the player model. The parts
 * are shared pointers, so a model that adopts them on its first fill uses the very same objects as
 * this state. On later fills it copies from them instead. A state is therefore meant to be handed
 * over, not kept as an independent snapshot.
 */
#pragma once
// The parsed player-state document: one object per section.
#include <memory>

#include "player/challenges/ChallengeDefinition.h"
#include "player/model/JsonReader.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerPreferences.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerStats.h"
#include "player/model/PlayerWallet.h"

namespace Game::Api::States {

// Copying a state copies the pointers, not the parts behind them.
class PlayerState
{
public:
    // Takes the pointers by value and moves them in, so a caller can give up its own reference.
    // Null parts are accepted here, and the model skips them when filling all but the challenge.
    PlayerState(std::shared_ptr<PlayerData::PlayerProfile> profile, std::shared_ptr<PlayerData::PlayerWallet> wallet,
                std::shared_ptr<PlayerData::PlayerCapsules> capsules, std::shared_ptr<PlayerData::PlayerMap> map,
                std::shared_ptr<PlayerData::PlayerInventory> inventory,
                std::shared_ptr<GameData::ChallengeDefinition> challenge, int xp, int userLevel, int levelMaxXP,
                std::shared_ptr<Data::Player::PlayerStats> stats,
                std::shared_ptr<Data::Player::PlayerPreferences> preferences)
        : Profile(std::move(profile)), Wallet(std::move(wallet)), Capsules(std::move(capsules)), Map(std::move(map)),
          Inventory(std::move(inventory)), Challenge(std::move(challenge)), XP(xp), UserLevel(userLevel),
          LevelMaxXP(levelMaxXP), Stats(std::move(stats)), Preferences(std::move(preferences))
    {}

    // Splits a player-state document into its sections, each read by its own
    // class (a missing member reads as an absent node). Throws
    // PlayerData::DataFormatException when a section cannot be used.
    static PlayerState FromDocument(const PlayerData::Json& document);

    std::shared_ptr<PlayerData::PlayerProfile> Profile;
    std::shared_ptr<PlayerData::PlayerWallet> Wallet;
    std::shared_ptr<PlayerData::PlayerCapsules> Capsules;
    // Loses its elements when a model that already has another map takes them over.
    std::shared_ptr<PlayerData::PlayerMap> Map;
    std::shared_ptr<PlayerData::PlayerInventory> Inventory;
    // Held through the base type, although FromDocument creates a RandomChallengeDefinition.
    std::shared_ptr<GameData::ChallengeDefinition> Challenge;
    // The three numbers have no default value; the constructor must set them.
    int XP;
    int UserLevel;
    int LevelMaxXP;
    std::shared_ptr<Data::Player::PlayerStats> Stats;
    std::shared_ptr<Data::Player::PlayerPreferences> Preferences;
};

} // namespace Game::Api::States
