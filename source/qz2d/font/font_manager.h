#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "qz2d/text/text_types.h"

/// Prints with the numbered fonts. What a call sets stays for the calls that follow. Main thread only; nothing is
/// drawn outside Initialize and Terminate.
namespace FontManager {

/// The text is the name of a picture, which is drawn centred on the point.
inline constexpr int kPictureFont = -1;
// ASCII and a few signs; the last two with a black outline.
inline constexpr int kDefaultFont = 0;
inline constexpr int kOutlinedFont = 1;
inline constexpr int kSmallOutlinedFont = 2;
// Japanese and the picture glyphs too, at 12, 16 and 22 pixels.
inline constexpr int kTinyFont = 3;
inline constexpr int kSmallFont = 4;
inline constexpr int kMediumFont = 5;
/// Any character, in the face of the default font.
inline constexpr int kGrowingFont = 6;

struct PrintState {
    int font = kDefaultFont;
    std::uint32_t hAlign = TextAlign::kLeft;
    std::uint32_t vAlign = TextAlign::kTop;
    QZ2D::ColorF color = vem::kWhite;
    int x = 0, y = 0;
    QZ2D::Point spacing;
    QZ2D::Priority priority = 0;
    float scaleX = 1, scaleY = 1;
    std::optional<QZ2D::Rect> clip;
    bool enabled = true;
};

/// Starts reading the game's font files on the background workers, so that Initialize finds them read. After the
/// data is mounted.
void ReadFilesAhead();
/// Installs the game's font files and makes fonts 0 to 6.
void Initialize();
/// The engine's stop does it too.
void Terminate();

PrintState& GetState();
/// Takes TextAlign bits.
void SetAlign(std::uint32_t bits);

[[gnu::format(printf, 3, 4)]] void Print(int x, int y, const char* format, ...);
[[gnu::format(printf, 4, 5)]] void PrintColor(int x, int y, const QZ2D::ColorF& color, const char* format, ...);
[[gnu::format(printf, 5, 6)]] void PrintFont(int x, int y, const QZ2D::ColorF& color, int font, const char* format,
                                             ...);
[[gnu::format(printf, 6, 7)]] void PrintEx(int x, int y, const QZ2D::ColorF& color, int font, std::uint32_t align,
                                           const char* format, ...);
[[gnu::format(printf, 7, 8)]] void PrintExPriority(int x, int y, const QZ2D::ColorF& color, int font,
                                                   std::uint32_t align, QZ2D::Priority priority, const char* format,
                                                   ...);
/// From any thread: rasterises the text's characters ahead for a font that takes further characters, so that the
/// draw that first prints them only gives them their cells. Nothing for a font that does not grow.
void PrepareGlyphs(int font, std::string_view text);
/// Gives a font that takes further characters those of the text that it lacks, for a text printed through the glyph
/// engine directly, which adds none. Nothing for a font that does not grow.
void AddGlyphs(int font, std::string_view text);
/// With the state as it is.
void Draw(std::string_view text);
/// Unscaled.
float MeasureText(int font, std::string_view text);

}  // namespace FontManager
