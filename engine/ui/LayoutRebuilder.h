#pragma once
// Runs the layout of a subtree: size fitters from the leaves up, then layout groups from the top down.
namespace Engine::UI {

class RectTransform;

class LayoutRebuilder
{
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Asks the next canvas update to run layout again.
    static void MarkLayoutForRebuild(RectTransform* rect);
};

} // namespace Engine::UI
