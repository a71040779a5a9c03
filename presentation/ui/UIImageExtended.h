#pragma once
// An image that can mirror itself: horizontally the picture fills the left half and its mirror
// image the right half; vertically the upper half and its mirror the lower half.
#include "engine/ui/Image.h"

namespace Corvane::UI {

class UIImageExtended : public Engine::UI::Image
{
public:
    std::string TypeName() const override { return "UIImageExtended"; }

    bool m_MirrorHorizontal = false;
    bool m_MirrorVeritical = false;

    bool MirrorHorizontal() const { return m_MirrorHorizontal; }
    // Does not rebuild the mesh by itself.
    void SetMirrorHorizontal(bool v) { m_MirrorHorizontal = v; }
    bool MirrorVertical() const { return m_MirrorVeritical; }
    void SetMirrorVertical(bool v) { m_MirrorVeritical = v; }

    void UpdateMirror(Engine::UI::VertexHelper& vh) const;

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override;
};

} // namespace Corvane::UI
