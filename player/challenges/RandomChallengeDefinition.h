#pragma once
// The random challenge the server assigns.
#include "player/challenges/ChallengeDefinition.h"
#include "player/model/JsonReader.h"

namespace Game::GameData {

class RandomChallengeDefinition : public ChallengeDefinition
{
public:
    // Reads the challenge object (absent: empty texts, version 0, no server rules).
    // Its rules come first, in order, then the correct-voxels rule that wins the game;
    // a rule entry the factory does not know is skipped.
    explicit RandomChallengeDefinition(const PlayerData::Json* data);
};

} // namespace Game::GameData
