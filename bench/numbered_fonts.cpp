#include <benchmark/benchmark.h>

#include "gamedata/registry.h"
#include "host/glyph/font.h"
#include "qz2d/font/font.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/text/charset.h"
#include "scene/developer/engine/glyph_font_pages.h"
#include "tests/support/sandbox.h"

namespace {

/// The font manager's page opening and closing: its fonts made and removed in rounds, their glyphs rasterised ahead
/// as the page runner has them, and the appeal cards' texts those of the built data, so that what is left is what the
/// page's opening frame does, the glyphs of the fonts that are left written as that frame draws its texts. A face is
/// held open, as the game's font sets hold theirs, so that the table of faces is read once.
void OpenTheFontManagerPage(benchmark::State& state) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    CreateGameDataRegistry();
    FontManager::Initialize();
    const auto held = qz2d::OpenFont(FontFace::kBold, 16, qz2d::Charset::ShiftJis, true);
    DustmereTest::QZ2DFontManagerTest::PrepareGlyphs();
    DustmereTest::QZ2DFontManagerTest page;
    for (auto _ : state) {
        page.Init();
        QZ2D::FONT::DrawTextRange(0, QZ2D::kFrontDrawOrder);
        page.Term();
    }
    FontManager::Terminate();
    gamedata::DestroyGameDataRegistry();
}
BENCHMARK(OpenTheFontManagerPage)->Unit(benchmark::kMillisecond);

}  // namespace
