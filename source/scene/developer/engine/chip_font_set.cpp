#include "scene/developer/engine/chip_font_set.h"

#include "qz2d/text/font_set.h"
#include "qz2d/text/text_types.h"

namespace developer {

namespace {

constexpr int kGlyphCapacity = 65536;
constexpr int kChipTextureSize = 1024;
constexpr int kFontSlot = 0;

}  // namespace

std::unique_ptr<FontSet> CreatePageChipFontSet() {
    auto font = std::make_unique<FontSet>(kGlyphCapacity);
    font->Create(kGlyphCapacity, kChipTextureSize, kChipTextureSize);
    font->SetFont(kFontSlot, FontFace::kBoldFixed);
    font->RegisterPictureGlyphs(kFontSlot);
    return font;
}

}  // namespace developer
