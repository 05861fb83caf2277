#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "qz2d/text/text_types.h"

/// The numbered fonts: plain text of fixed pitch, for test menus, counters and overlays. A font draws only the
/// characters that it was given, from one page that all fonts share. Main thread only, but for
/// PrepareGlyphs.
///
/// Texts may hold <color RRGGBBAA>, <tt w h>, <font n>, <pitch x y> and <scale x y>, each closed as in </color>;
/// "<<" is a "<".
namespace QZ2D::FONT {

inline constexpr int kFontCount = 32;
inline constexpr std::string_view kPrintableAscii =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

enum class Result { Ok = 0, Failed = 1, BadFont = 2, AlreadyPresent = -1, Full = -2 };

struct FontSpec {
    std::string_view face;
    int size = 0;
    int thickening = 0;
    int outline = 0;
    ColorF fillColor = vem::kWhite;
    ColorF outlineColor = vem::kWhite;
    qz2d::Charset charset = qz2d::Charset::ShiftJis;
};

/// Which edge of each glyph takes the gradient colour.
enum class Gradient { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

struct TextStyle {
    ColorF color = vem::kWhite;
    /// Each line is aligned by itself, and the block as a whole.
    Anchor hAlign = Anchor::Start, vAlign = Anchor::Start;
    float scaleX = 1, scaleY = 1;
    std::optional<Rect> clip = {};
    Gradient gradient = Gradient::None;
    ColorF gradientColor = vem::kWhite;
    /// Normal, Add or Subtract.
    BlendMode blend = BlendMode::Normal;
    bool smooth = false;
    Point spacing = {};
    /// Centres each glyph in a cell.
    bool fixedPitch = false;
    Size cell = {};
};

/// Makes the page, and font 0 with the printable ASCII characters. Failed: no page; BadFont: no font 0.
Result Create(std::string_view face, int size, qz2d::Charset charset = qz2d::Charset::ShiftJis);
void Release();

/// For fonts 1 to 31. It may be called again for further characters.
Result AddFont(int font, const FontSpec& spec, std::string_view characters);
Result RemoveFont(int font);
/// Rasterises those of the characters that the font lacks.
Result LoadGlyphs(int font, const FontSpec& spec, std::string_view characters);
/// From any thread, with or without the page: rasterises the characters ahead for fonts of those settings and keeps
/// them, so that a later AddFont or LoadGlyphs with the same settings only gives them their cells, where it would have.
void PrepareGlyphs(const FontSpec& spec, std::string_view characters);
/// `alpha` has width x height bytes, or none for a blank glyph.
Result RegisterPictureGlyph(int font, std::uint16_t code, std::span<const std::uint8_t> alpha, int width, int height,
                            const ColorF& color = vem::kWhite);
bool HasGlyph(int font, std::uint16_t code);

/// Queues a text for this frame. A priority above 200 queues nothing.
void Print(int font, int x, int y, std::string_view text, Priority priority, const TextStyle& style = {});
/// The width of the widest line; tags count as text.
float MeasureText(std::string_view text, int font, const TextStyle& style = {});

/// Draws what is queued for the priorities of these draw orders. The main screen's drawing does so by itself.
void DrawTextRange(int firstOrder, int lastOrder);
/// Empties the queue. The engine's frame reset does it too.
void ClearDrawLists();

}  // namespace QZ2D::FONT
