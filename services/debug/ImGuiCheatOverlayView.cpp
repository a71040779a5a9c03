/*
 * Draws each non-empty group as a collapsible section and sends clicks and edits straight back to
 * the CheatUI it was given. An entry's kind is found by lookup: a button first, then a slider, and
 * whatever is left is a text input.
 */
#include "services/debug/ImGuiCheatOverlayView.h"

#include <imgui.h>

#include <array>
#include <cstring>

namespace Game::Services {

void ImGuiCheatOverlayView::Draw(CheatUI& overlay)
{
    if (!ImGui::GetCurrentContext())
        return;
    ImGui::Begin("Cheats");
    for (const auto& [group, entries] : overlay.Groups()) {
        if (entries.empty() || !ImGui::CollapsingHeader(group.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        // A copy: a button may change the groups.
        const auto names = entries;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            // Both ids are needed: slider widgets share the label "##slider", and the group keeps
            // entry 0 of one group apart from entry 0 of another.
            ImGui::PushID(static_cast<int>(i));
            ImGui::PushID(group.c_str());
            if (overlay.IsButton(name)) {
                if (ImGui::Button(overlay.ButtonText(name).c_str()))
                    overlay.Press(name);
            } else if (const SliderData* slider = overlay.Slider(name)) {
                ImGui::TextUnformatted(overlay.SliderLabel(name).c_str());
                ImGui::SameLine();
                float value = overlay.GetSliderValue(name);
                if (ImGui::SliderFloat("##slider", &value, slider->Min, slider->Max))
                    overlay.SetSliderValue(name, value);
            } else {
                std::array<char, 256> buffer{};
                const std::string text = overlay.GetInputTextValue(name);
                // Copies at most 255 bytes, so the zeroed last byte ends the text; longer text is
                // shown cut.
                std::strncpy(buffer.data(), text.c_str(), buffer.size() - 1);
                if (ImGui::InputText(name.c_str(), buffer.data(), buffer.size()))
                    overlay.SetInputText(name, buffer.data());
            }
            ImGui::PopID();
            ImGui::PopID();
        }
    }
    ImGui::End();
}

} // namespace Game::Services
