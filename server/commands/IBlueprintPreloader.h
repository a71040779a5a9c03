#pragma once
// Where blueprint preloads go (the blueprints manager installs itself).
#include <functional>
#include <string>

namespace Game::Api::Commands {

inline std::function<void(const std::string&, int)>& BlueprintPreloader()
{
    static std::function<void(const std::string&, int)> preloader;
    return preloader;
}

} // namespace Game::Api::Commands
