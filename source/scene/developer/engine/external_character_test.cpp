/*
 * Makes two small pictures out of shape functions, packs each into runs, unpacks it to one
 * coverage byte per pixel and registers it as a glyph of a numbered font. Draw then puts the
 * glyphs' two-byte codes into ordinary strings, once in that font and once in a line printed both
 * through a second numbered font and through the page's own chip font set. Init has to come first,
 * because it adds the font and the glyphs that Draw prints.
 */
#include "scene/developer/engine/external_character_test.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "qz2d/font/font.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/picture_glyphs.h"
#include "scene/developer/engine/chip_font_set.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

constexpr int kPictureFont = 9;
constexpr int kPrintFont = 3;
constexpr const char* kPictureFontCharacters = "　外字出力なう"_sjis;
constexpr QZ2D::FONT::FontSpec kPictureFontSpec{.face = FontFace::kBoldFixed, .size = 96};
constexpr int kPictureWidth = 96;
constexpr int kPictureHeight = 97;
constexpr std::uint16_t kFirstCode = 0xEA8F;
constexpr std::uint16_t kSecondCode = 0xEA90;
constexpr std::uint16_t kChipCode = 0xEA8C;

constexpr int kLineX = 100;
constexpr int kNumberedLineY = 640;
constexpr int kChipLineY = 720;
constexpr const char* kChipPrefix = "[ol:2][olc:FFFF00][sz:20]";

constexpr std::uint8_t kClear = 0x00;
constexpr std::uint8_t kFull = 0xFF;
constexpr int kLongestRun = 255;

// Puts the high byte first, as a double-byte character stands in Shift-JIS text: 0xEA8F becomes
// the bytes EA 8F.
std::string Code(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

/// A picture of full and clear pixels in the program's run-length packing: each run of one value is that value and
/// a count of at most 255.
std::vector<std::uint8_t> PackShape(const std::function<bool(float, float)>& inside) {
    std::vector<std::uint8_t> packed;
    // Starting with an empty clear run is harmless: if the first pixel is full, the flush finds a
    // run of 0 and writes nothing.
    std::uint8_t value = kClear;
    int run = 0;
    const auto flush = [&] {
        if (run > 0)
            packed.insert(packed.end(), {value, static_cast<std::uint8_t>(run)});
        run = 0;
    };
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            // From the centre, in halves of the picture.
            const float u = (x + 0.5f) / kPictureWidth * 2 - 1;
            // Half a pixel is added to measure at pixel centres. Of the 97 rows, row 48 gives 48.5
            // / 97 * 2 - 1 = 0, the exact middle.
            const float v = (y + 0.5f) / kPictureHeight * 2 - 1;
            const std::uint8_t pixel = inside(u, v) ? kFull : kClear;
            // The count has to fit a byte, so a long run is split: 300 equal pixels become a run
            // of 255 and one of 45.
            if (pixel != value || run == kLongestRun) {
                flush();
                value = pixel;
            }
            ++run;
        }
    }
    // The loop writes a run when the next one begins, so the last run is still open here.
    flush();
    return packed;
}

/// A ring with a dot: the sign of a record.
bool IsRecordSign(float u, float v) {
    const float radius = std::hypot(u, v);
    return (radius > 0.62f && radius < 0.86f) || radius < 0.22f;
}

/// A four-pointed star.
bool IsStarSign(float u, float v) {
    // The arms reach 0.95² ≈ 0.90 along the axes but just 0.475² ≈ 0.23 in u and v on the
    // diagonals, which draws the sides inwards.
    return std::sqrt(std::abs(u)) + std::sqrt(std::abs(v)) < 0.95f;
}

void RegisterPicture(std::uint16_t code, const std::function<bool(float, float)>& shape) {
    const std::vector<std::uint8_t> alpha =
        qz2d::UnpackCoverage(PackShape(shape), static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
    QZ2D::FONT::RegisterPictureGlyph(kPictureFont, code, alpha, kPictureWidth, kPictureHeight);
}

// Init takes the glyphs to add from this same string that Draw prints, so a changed text needs no
// second list.
std::string ChipLine() {
    return "EXTERNAL → "_sjis + Code(kFirstCode) + Code(kChipCode) + " ← CHIP"_sjis;
}

}  // namespace

Test1::Test1() = default;
Test1::~Test1() = default;

void Test1::Init() {
    QZ2D::FONT::AddFont(kPictureFont, kPictureFontSpec, kPictureFontCharacters);
    RegisterPicture(kFirstCode, IsRecordSign);
    RegisterPicture(kSecondCode, IsStarSign);
    // The print font starts with ASCII and a few signs, and its line's arrows are printed through the engine.
    FontManager::AddGlyphs(kPrintFont, ChipLine());

    m_font = developer::CreatePageChipFontSet();
}

bool Test1::Update() {
    return developer::IsBackCombination();
}

void Test1::Draw() {
    const std::string picture =
        "外字"_sjis + Code(kFirstCode) + "\n　　出\n　　力\n　　"_sjis + Code(kSecondCode) + "なう"_sjis;
    QZ2D::FONT::Print(kPictureFont, 0, 0, picture, developer::kPageTextPriority);
    const std::string line = ChipLine();
    QZ2D::FONT::Print(kPrintFont, kLineX, kNumberedLineY, line, developer::kPageTextPriority);
    // Without a created set this line is left out, and the numbered fonts still print.
    if (m_font && m_font->IsCreated())
        m_font->DrawText(kLineX, kChipLineY, developer::kPageTextPriority, kChipPrefix + line);
}

void Test1::Term() {
    QZ2D::FONT::RemoveFont(kPictureFont);
    m_font.reset();
}

}  // namespace DustmereTest
