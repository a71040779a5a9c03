#pragma once
// Sizes that layout groups ask of their children.
#include "engine/core/Component.h"

namespace Engine::UI {

class RectTransform;

// Implemented by components that know their own sizes (texts, images, layout groups).
// A value below 0 means "no opinion".
class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Higher priorities win; a layout element component has 1, everything else 0.
    virtual int layoutPriority() const { return 0; }
};

// Sizes set by hand on an object, overriding what its other components say.
class LayoutElement : public Behaviour, public ILayoutElement
{
public:
    std::string TypeName() const override { return "LayoutElement"; }

    // Left out of its parent's layout altogether.
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return 1; }
};

// Reads the sizes of a rect transform's object: per axis (0 horizontal, 1 vertical) the value of the
// highest-priority enabled element that has one; preferred is at least min.
class LayoutUtility
{
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace Engine::UI
