#pragma once
// Glyphs of a font file rasterised with FreeType on demand into one RGBA atlas texture (white, with
// the coverage in alpha). Bold and italic are made from the regular outlines.
#include <memory>
#include <string>

#include "engine/ui/Font.h"

namespace Engine {

class GlyphAtlas
{
public:
    // The glyphs of a font file; none, with the reason (naming the file) in error, when it cannot be read.
    static std::shared_ptr<UI::GlyphSource> Open(const std::string& file, std::string* error = nullptr);
    // The default font file (DejaVu Sans from fonts-dejavu-core); empty when it is not installed.
    static std::string DefaultFontFile();
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

} // namespace Engine
