#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/zel/log.h"
#include "qz2d/font/glyph_page.h"
#include "qz2d/font/printer.h"
#include "qz2d/font/quad_queue.h"
#include "qz2d/text/rich_text.h"
#include "tests/source/qz2d/text/block_fonts.h"

/// The entry point for libFuzzer, over all three kinds of markup: see scripts/fuzz-markup.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    BlockFonts fonts;
    // Into a table that a long text overflows, then into one with room for each byte in every layer, whose bounds
    // are those that Measure gives.
    constexpr std::size_t kLayers = 3;
    std::array<FontRenderScriptParser::Character, 48> few;
    std::vector<FontRenderScriptParser::Character> all(kLayers * size + 1);
    qz2d::TextBounds bounds;
    FontRenderScriptParser::Parse(text, fonts, few, &bounds);
    if (bounds.Width() < 0 || bounds.Height() < 0)
        std::abort();
    const int count = FontRenderScriptParser::Parse(text, fonts, all, &bounds);
    if (count == std::ssize(all) || bounds != FontRenderScriptParser::Measure(text, fonts) || bounds.Width() < 0 ||
        bounds.Height() < 0)
        std::abort();

    RichText::Parse(text);

    using namespace QZ2D;
    static FONT::GlyphPage page;
    static FONT::QuadQueue queue;
    page.RegisterPictureGlyph(0, 'a', std::vector<std::uint8_t>(64 * 64), 64, 64, vem::kWhite);
    queue.Clear();
    FONT::Printer(page, queue, 0, {}, 0, {.hAlign = Anchor::End, .vAlign = Anchor::Center}).Print(text);
    return 0;
}
