#pragma once
// The client's player model against the server's state document: what differs, as readable lines.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Game::Program {

// Wallet, level and experience, every stage and spot (state and placed model), the inventory's quantities and the
// capsules. Empty when they agree.
std::vector<std::string> CompareModelWithServer(const nlohmann::json& state);

} // namespace Game::Program
