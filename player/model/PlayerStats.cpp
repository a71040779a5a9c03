/*
 * Loads, counts up, copies and resets the player's statistics. The first profitable purchase also
 * raises an event, decided by the counter alone.
 */
#include "player/model/PlayerStats.h"

#include <stdexcept>

namespace Game::Data::Player {

using PlayerData::JsonReader;

PlayerStats::PlayerStats(const PlayerData::Json* data)
{
    try {
        creationDate = Utils::TimeHelper::GetDateTime(JsonReader::Long(data, "creationDate"));
    } catch (const std::out_of_range&) {
        // A timestamp outside the calendar reads like a missing one.
        creationDate = Utils::TimeHelper::GetDateTime(0);
    }
    profitablePurchasesCount = JsonReader::Int(data, "profitablePurchasesCount");
    purchasesCount = JsonReader::Int(data, "purchasesCount");
    playedRandomCount = JsonReader::Int(data, "playedRandomCount");
    soldModelsCount = JsonReader::Int(data, "soldModelsCount");
    cumulativeLoginDays = JsonReader::Int(data, "cumulativeLoginDays");
}

void PlayerStats::IncrementProfitablePurchases()
{
    // Tested before the increment but announced after it, so handlers already see a count of 1.
    // Later purchases, from 1 to 2 and so on, raise nothing.
    bool first = profitablePurchasesCount == 0;
    ++profitablePurchasesCount;
    if (first)
        BecameBuyer.Invoke(this, EventArgs::Empty);
}

// Raises no event, even when the count goes from 0 to a positive number. An increment after such a
// copy does not raise BecameBuyer either.
void PlayerStats::CopyDataFrom(const PlayerStats& other)
{
    creationDate = other.creationDate;
    profitablePurchasesCount = other.profitablePurchasesCount;
    purchasesCount = other.purchasesCount;
    playedRandomCount = other.playedRandomCount;
    soldModelsCount = other.soldModelsCount;
    cumulativeLoginDays = other.cumulativeLoginDays;
}

void PlayerStats::ClearAll()
{
    // A cleared date is the smallest possible one, unlike the epoch that loading gives for a
    // missing date.
    creationDate = Utils::DateTime(Utils::DateTime::MinTicks, Utils::DateTimeKind::Unspecified);
    profitablePurchasesCount = 0;
    purchasesCount = 0;
    playedRandomCount = 0;
    soldModelsCount = 0;
    cumulativeLoginDays = 0;
}

} // namespace Game::Data::Player
