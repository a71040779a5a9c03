/*
 * Passes the map's analytics events on to the server client.
 */
#include "game/map/MapMetrics.h"

#include "server/commands/ClientServices.h"

namespace Game::Map {

void MapMetrics::SendEvent(const std::string& name, const Data& data)
{
    Api::Commands::ClientServices::SendEvent(name, data);
}

} // namespace Game::Map
