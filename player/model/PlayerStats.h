/*
 * Holds a player's creation date and activity counters, with one event for the first profitable
 * purchase. Loading, copying and the setters store values silently; only the dedicated increment
 * can raise the event. Code that records a purchase as it happens should therefore use the
 * increment and not the setter.
 */
#pragma once
// Counters kept by the server.
#include "engine/core/Event.h"
#include "foundation/core/TimeHelper.h"
#include "player/model/EventArgs.h"
#include "player/model/JsonReader.h"

namespace Game::Data::Player {

class PlayerStats
{
public:
    using BecameBuyerHandler = Engine::Event<PlayerStats*, const EventArgs&>;

    // The date has no initializer at its declaration, so clearing gives it a defined value.
    PlayerStats() { ClearAll(); }
    // Reads the "stats" section; a missing creation date is the epoch.
    explicit PlayerStats(const PlayerData::Json* data);
    PlayerStats(const PlayerStats&) = delete;
    PlayerStats& operator=(const PlayerStats&) = delete;

    Utils::DateTime CreationDate() const { return creationDate; }
    void CreationDate(Utils::DateTime v) { creationDate = v; }
    int ProfitablePurchasesCount() const { return profitablePurchasesCount; }
    // Setting 0 re-arms the event: the next IncrementProfitablePurchases raises BecameBuyer again.
    void ProfitablePurchasesCount(int v) { profitablePurchasesCount = v; }
    int PurchasesCount() const { return purchasesCount; }
    void PurchasesCount(int v) { purchasesCount = v; }
    int PlayedRandomCount() const { return playedRandomCount; }
    void PlayedRandomCount(int v) { playedRandomCount = v; }
    int SoldModelsCount() const { return soldModelsCount; }
    void SoldModelsCount(int v) { soldModelsCount = v; }
    int CumulativeLoginDays() const { return cumulativeLoginDays; }
    void CumulativeLoginDays(int v) { cumulativeLoginDays = v; }

    // Count + 1; BecameBuyer when the count was 0.
    void IncrementProfitablePurchases();
    // Independent of the profitable count; neither increment touches the other's counter.
    void IncrementPurchases() { ++purchasesCount; }
    void IncrementRandomGames() { ++playedRandomCount; }
    void IncrementSoldModels() { ++soldModelsCount; }
    void CopyDataFrom(const PlayerStats& other);
    void ClearAll();

    // Handlers receive a plain pointer to these statistics, valid only while the object lives.
    BecameBuyerHandler BecameBuyer;

private:
    Utils::DateTime creationDate;
    int profitablePurchasesCount = 0;
    int purchasesCount = 0;
    int playedRandomCount = 0;
    int soldModelsCount = 0;
    int cumulativeLoginDays = 0;
};

} // namespace Game::Data::Player
