/*
 * Opens fonts by translating the engine's character set into the code page that the glyph library
 * is given.
 */
#include "qz2d/text/charset.h"

#include "host/glyph/font.h"
#include "platform/text/sjis.h"

const char* const FontFace::kHeavy = "ＤＦ太丸ゴシック体"_sjis;

namespace {

zel::CodePage CodePageOf(qz2d::Charset charset) {
    switch (charset) {
        case qz2d::Charset::Hangul: return zel::CodePage::Korean;
        case qz2d::Charset::Gb2312: return zel::CodePage::SimplifiedChinese;
        case qz2d::Charset::Big5: return zel::CodePage::TraditionalChinese;
        // Shift-JIS lands here, so Japanese is both its page and the fallback for values not
        // listed above.
        default: return zel::CodePage::Japanese;
    }
}

}  // namespace

namespace qz2d {

std::unique_ptr<glyph::Font> OpenFont(std::string_view face, int size, Charset charset, bool fixedPitch) {
    return glyph::Font::Create({face, size, CodePageOf(charset), fixedPitch});
}

}  // namespace qz2d
