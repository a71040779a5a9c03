#pragma once
// The constructor's cheat group "Constructor": reveal voxels, planes or the whole model, show
// platforms; number keys in debug builds.
#include "services/debug/CheatTool.h"

namespace Game::Services {

class ConstructorCheats
{
public:
    static constexpr const char* CHEAT_GROUP = "Constructor";

    // Installs the group into the constructor's helper hooks; null overlay leaves them empty.
    static void Install(CheatUI* overlay);
};

} // namespace Game::Services
