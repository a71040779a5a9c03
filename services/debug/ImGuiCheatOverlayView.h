#pragma once
// Draws the cheat overlay's groups in the engine's debug overlay (Dear ImGui).
#include "services/debug/CheatTool.h"

namespace Game::Services {

class ImGuiCheatOverlayView : public ICheatOverlayView
{
public:
    void Draw(CheatUI& overlay) override;
};

} // namespace Game::Services
