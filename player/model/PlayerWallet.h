#pragma once
// Coins and gems.
#include <memory>

#include "engine/core/Event.h"
#include "player/model/JsonReader.h"

namespace Game::PlayerData {

class PlayerWallet
{
public:
    using ChangedEventHandler = Engine::Event<>;

    PlayerWallet() = default;
    // Reads the "vault" section: "funds" entries of currency "COIN" or "GEM".
    explicit PlayerWallet(const Json* data);
    PlayerWallet(const PlayerWallet&) = delete;
    PlayerWallet& operator=(const PlayerWallet&) = delete;

    int Coins() const { return coins; }
    void Coins(int value) { coins = value; }
    int Gems() const { return gems; }
    void Gems(int value) { gems = value; }

    // Coins += delta, then Changed and CoinsChanged.
    void UpdateCoins(int delta);
    // Gems += delta, then Changed and GemsChanged.
    void UpdateGems(int delta);
    void CopyDataFrom(const PlayerWallet& other);
    void ClearAll();

    // Gems that commands already sent will take off through their answers: held back from what the
    // local checks may spend until the returned handle is dropped. Fills and restarts keep them.
    std::shared_ptr<void> ReserveGems(int amount);
    int ReservedGems() const { return *reservedGems; }

    ChangedEventHandler Changed;
    ChangedEventHandler CoinsChanged;
    ChangedEventHandler GemsChanged;

private:
    int coins = 0;
    int gems = 0;
    std::shared_ptr<int> reservedGems = std::make_shared<int>(0);
};

} // namespace Game::PlayerData
