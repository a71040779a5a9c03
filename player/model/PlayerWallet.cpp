/*
 * Keeps the two currency balances and a separate count of reserved gems. Updates store the new
 * balance first and then notify, while loading, copying and clearing are silent.
 */
#include "player/model/PlayerWallet.h"

#include <limits>

namespace Game::PlayerData {

namespace {

// Sums that leave the 32-bit range stop at its ends instead of wrapping.
int SaturatingAdd(int a, int b)
{
    // Widened before adding, because overflow of a signed int is undefined: 2000000000 + 500000000
    // is held exactly and then cut to 2147483647.
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

} // namespace

PlayerWallet::PlayerWallet(const Json* data)
{
    const Json* funds = JsonReader::Array(data, "funds");
    if (funds == nullptr)
        return;
    for (const Json& fund : *funds) {
        // Other currencies are ignored. Amounts are assigned, not summed, so COIN entries of 10
        // and then 5 leave 5.
        const std::string currency = JsonReader::String(&fund, "currency");
        if (currency == "COIN")
            coins = JsonReader::Int(&fund, "quantity");
        else if (currency == "GEM")
            gems = JsonReader::Int(&fund, "quantity");
    }
}

void PlayerWallet::UpdateCoins(int delta)
{
    coins = SaturatingAdd(coins, delta);
    Changed.Invoke();
    CoinsChanged.Invoke();
}

void PlayerWallet::UpdateGems(int delta)
{
    gems = SaturatingAdd(gems, delta);
    Changed.Invoke();
    GemsChanged.Invoke();
}

void PlayerWallet::CopyDataFrom(const PlayerWallet& other)
{
    coins = other.coins;
    gems = other.gems;
}

void PlayerWallet::ClearAll()
{
    coins = 0;
    gems = 0;
}

// The gem balance itself is untouched. Reserving 30 and then 20 gives 50, and dropping the first
// handle leaves 20.
std::shared_ptr<void> PlayerWallet::ReserveGems(int amount)
{
    auto counter = reservedGems;
    *counter += amount;
    // The deleter runs when the last copy of the handle goes, even though the pointer is null; the
    // handle therefore tests as false while active. It shares the counter, so it may outlive the
    // wallet.
    return std::shared_ptr<void>(nullptr, [counter, amount](void*) { *counter -= amount; });
}

} // namespace Game::PlayerData
