#pragma once
// The game-services network an account is linked to.
#include <string>
#include <string_view>

namespace Game::Social {

class SocialNetwork
{
public:
    static const SocialNetwork PLAY_GAMES;
    static const SocialNetwork GAME_CENTER;

    // The registered network with that id, or null for an empty or unknown id.
    static const SocialNetwork* GetById(std::string_view id);

    const std::string& Id() const { return id_; }

private:
    explicit SocialNetwork(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

inline const SocialNetwork SocialNetwork::PLAY_GAMES{"PLAY_GAMES"};
inline const SocialNetwork SocialNetwork::GAME_CENTER{"GAME_CENTER"};

inline const SocialNetwork* SocialNetwork::GetById(std::string_view id)
{
    if (id == PLAY_GAMES.Id())
        return &PLAY_GAMES;
    if (id == GAME_CENTER.Id())
        return &GAME_CENTER;
    return nullptr;
}

} // namespace Game::Social
