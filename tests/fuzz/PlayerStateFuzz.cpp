// The player-state document: every section reader, through the command that reads the answer, then
// the fill of the player model.
#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Player.h"
#include "player/model/PlayerState.h"
#include "server/endpoints/GetPlayerStateCommand.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpProcess();
    auto document = nlohmann::json::parse(Fuzz::Text(data, size), nullptr, false);
    if (document.is_discarded())
        return 0;
    try {
        auto command = std::make_shared<Game::Api::Commands::GetPlayerStateCommand>();
        auto state = command->MapResponse(document);
        if (state)
            Game::Facades::PlayerFacade::Instance().InitializePlayerState(*state);
    } catch (const std::exception&) {
        // An unusable section makes the document unusable: a clear error.
    }
    Game::PlayerData::Player::DestroyInstance();
    Engine::PlayerPrefs::DeleteAll();
    return 0;
}
