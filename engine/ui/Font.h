#pragma once
// A font by name. The headless backend lays glyphs out as boxes: each character is
// advance x font size wide and the line is lineHeight x font size tall.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine::UI {

class Font : public Object
{
public:
    static std::shared_ptr<Font> Create(const std::string& name, float advance = 0.5f, float lineHeight = 1.2f);
    // The font labels use when none is set ("Default").
    static const std::shared_ptr<Font>& GetDefault();

    std::string TypeName() const override { return "Font"; }
    float advance() const { return advance_; }
    float lineHeight() const { return lineHeight_; }

private:
    float advance_ = 0.5f;
    float lineHeight_ = 1.2f;
};

} // namespace Engine::UI
