/*
 * Keeps one engine behind the numbered fonts: a page of glyph cells, a queue of quads and the hook
 * that draws that queue with the main screen. Loading puts glyphs on the page, Print turns a text
 * into queued quads, and DrawTextRange later draws them with the page's texture. Create must come
 * first: without an engine, loading answers Failed, and printing, measuring and drawing do
 * nothing.
 */
#include "qz2d/font/font.h"

#include <algorithm>
#include <memory>

#include "platform/math/numbers.h"
#include "qz2d/font/glyph_page.h"
#include "qz2d/font/printer.h"
#include "qz2d/font/quad_queue.h"
#include "qz2d/immortal.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/text/charset.h"

namespace QZ2D::FONT {
namespace {

// The order of the members matters: they are destroyed from the last to the first, so the hook
// goes before the queue whose priorities it was given.
struct Engine {
    GlyphPage page;
    QuadQueue queue;
    DrawHook hook;
};

/// Null unless it is created.
std::unique_ptr<Engine>& GetEngine() {
    static auto& engine = MakeImmortal<std::unique_ptr<Engine>>();
    return engine;
}

// Font 0 is left out because Create fills it; AddFont and RemoveFont must not touch it.
bool IsAddedFont(int font) {
    return InRange(font, 1, kFontCount);
}

}  // namespace

// A second call replaces the whole engine, with its glyphs, queued texts and hook. After BadFont
// the engine stays, so other fonts can still be loaded; after Failed there is none.
Result Create(std::string_view face, int size, qz2d::Charset charset) {
    auto& engine = GetEngine();
    engine = std::make_unique<Engine>();
    if (!engine->page.GetTexture()) {
        Release();
        return Result::Failed;
    }
    // Only the main screen draws the queue: an off-screen pass earlier in the frame would take the texts away.
    engine->hook = AddDrawCallback(
        DrawList::PreLevel, kMainScreenGroup,
        [](int level) { DrawTextRange(kFrontDrawOrder - level, kFrontDrawOrder - level); },
        &engine->queue.GetQuadPriorities());
    const Result loaded = LoadGlyphs(0, {.face = face, .size = size, .charset = charset}, kPrintableAscii);
    return loaded == Result::Ok ? Result::Ok : Result::BadFont;
}

void Release() {
    GetEngine() = nullptr;
}

Result AddFont(int font, const FontSpec& spec, std::string_view characters) {
    if (!IsAddedFont(font))
        return Result::BadFont;
    // A full page is reported as Failed here; call LoadGlyphs to tell the two apart.
    return LoadGlyphs(font, spec, characters) == Result::Ok ? Result::Ok : Result::Failed;
}

Result RemoveFont(int font) {
    if (!IsAddedFont(font))
        return Result::BadFont;
    if (GetEngine())
        GetEngine()->page.RemoveFont(font);
    return Result::Ok;
}

Result LoadGlyphs(int font, const FontSpec& spec, std::string_view characters) {
    if (!InRange(font, 0, kFontCount))
        return Result::BadFont;
    return GetEngine() ? GetEngine()->page.LoadGlyphs(font, spec, characters) : Result::Failed;
}

void PrepareGlyphs(const FontSpec& spec, std::string_view characters) {
    GetPreparedGlyphs().Prepare(spec, characters);
}

Result RegisterPictureGlyph(int font, std::uint16_t code, std::span<const std::uint8_t> alpha, int width, int height,
                            const ColorF& color) {
    if (!InRange(font, 0, kFontCount))
        return Result::BadFont;
    return GetEngine() ? GetEngine()->page.RegisterPictureGlyph(font, code, alpha, width, height, color)
                       : Result::Failed;
}

bool HasGlyph(int font, std::uint16_t code) {
    return GetEngine() && GetEngine()->page.FindGlyph(font, code);
}

void Print(int font, int x, int y, std::string_view text, Priority priority, const TextStyle& style) {
    if (const auto& engine = GetEngine(); engine && font >= 0)
        Printer(engine->page, engine->queue, font, {x, y}, priority, style).Print(text);
}

float MeasureText(std::string_view text, int font, const TextStyle& style) {
    if (!GetEngine())
        return 0;
    float widest = 0, line = 0;
    while (const auto code = qz2d::TakeCode(text)) {
        if (*code == '\n')
            line = 0;
        else if (const Glyph* glyph = GetEngine()->page.FindGlyph(font, *code))
            line += AdvanceOf(*glyph, style);
        // Taken after each character, so the last line needs no newline. With advances of 10,
        // "AAA\nA" takes the line through 10, 20, 30, 0 and 10, and the result is 30. A character
        // without a glyph adds nothing.
        widest = std::max(widest, line);
    }
    return widest;
}

// Rising orders mean falling priorities. The range is cut to 0 to kFrontDrawOrder, so callers may
// pass wider ones.
void DrawTextRange(int firstOrder, int lastOrder) {
    const auto& engine = GetEngine();
    // GetTexture is asked at each step, which writes waiting glyph pictures to the page before the
    // quads that use them are drawn.
    for (int order = std::max(firstOrder, 0); engine && order <= std::min(lastOrder, kFrontDrawOrder); ++order)
        engine->queue.Draw(kFrontDrawOrder - order, engine->page.GetTexture());
}

void ClearDrawLists() {
    if (GetEngine())
        GetEngine()->queue.Clear();
}

}  // namespace QZ2D::FONT
