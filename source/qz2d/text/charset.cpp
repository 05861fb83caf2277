#include "qz2d/text/charset.h"

#include "host/glyph/font.h"
#include "platform/text/sjis.h"

const char* const FontFace::kHeavy = "ＤＦ太丸ゴシック体"_sjis;

namespace {

zel::CodePage CodePageOf(Charset charset) {
    switch (charset) {
        case Charset::Hangul: return zel::CodePage::Korean;
        case Charset::Gb2312: return zel::CodePage::SimplifiedChinese;
        case Charset::Big5: return zel::CodePage::TraditionalChinese;
        default: return zel::CodePage::Japanese;
    }
}

}  // namespace

std::unique_ptr<glyph::Font> OpenFont(std::string_view face, int size, Charset charset, bool fixedPitch) {
    return glyph::Font::Create({face, size, CodePageOf(charset), fixedPitch});
}
