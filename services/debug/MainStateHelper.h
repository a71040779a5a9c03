#pragma once
// The map's cheat group "Main": data reset, custom challenges and previews by blueprint id, the
// cheat tool's switches, the time scale and the proxy.
#include "game/contracts/FlowServices.h"
#include "services/debug/CheatTool.h"

namespace Game::Map {

class MainStateHelper : public Services::CheatHelper, public Logic::IMainStateHelper
{
public:
    static constexpr const char* CHEAT_GROUP = "Main";

    MainStateHelper(Services::CheatTool& tool, Services::CheatUI* overlay);
    std::string Group() const override { return CHEAT_GROUP; }
    void AddCheatButtons() override;
    void Destroy() override { CheatHelper::Destroy(); }

    // The next time scale of the "TimeScale" button: 1 below 1, one more below 8, else 0.5.
    static float NextTimeScale(float scale);

private:
    void AddSwitch(const std::string& name, const std::string& label, bool& flag, bool checkTriggers);
    void SetLabel(const std::string& name, const std::string& text);
    std::string TypedBlueprintId();
    void RefreshTimeScale();
    void RefreshProxy();
};

} // namespace Game::Map
