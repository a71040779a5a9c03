#include "engine/ui/Font.h"

namespace Engine::UI {

std::shared_ptr<Font> Font::Create(const std::string& name, float advance, float lineHeight)
{
    auto font = std::make_shared<Font>();
    font->SetName(name);
    font->advance_ = advance > 0 ? advance : 0.5f;
    font->lineHeight_ = lineHeight > 0 ? lineHeight : 1.2f;
    return font;
}

const std::shared_ptr<Font>& Font::GetDefault()
{
    static std::shared_ptr<Font> font = Create("Default");
    return font;
}

} // namespace Engine::UI
