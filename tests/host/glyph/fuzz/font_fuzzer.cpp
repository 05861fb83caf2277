#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/glyph/font.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace {

/// Characters of each kind that the game sets, in its code page: letters, a digit, a half-width kana, a hiragana, a
/// kanji and a full-width letter.
constexpr unsigned kCodes[] = {'A', 'g', '1', ' ', 0xB1, 0x82A0, 0x889F, 0x8260};
constexpr int kSizes[] = {24, 96};
constexpr int kPens[] = {0, 3};

/// No glyph is larger than this many times its size, which keeps each quick to draw.
constexpr int kLargestGlyphInSizes = 4;

void Draw(glyph::Font& font, int size) {
    for (const unsigned code : kCodes) {
        const std::optional<glyph::Metrics> metrics = font.Measure(code);
        for (const int pen : kPens) {
            const glyph::Coverage coverage = font.Rasterize(code, pen);
            if (coverage.levels.size() != std::size_t(coverage.width) * coverage.height ||
                std::max(coverage.width, coverage.height) > kLargestGlyphInSizes * size + 2 * pen)
                std::abort();
            for (const std::uint8_t level : coverage.levels) {
                if (level > glyph::kFullCoverage)
                    std::abort();
            }
            if (!metrics && !coverage.levels.empty())
                std::abort();
        }
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-fonts. An input is a font file, which a face table names for
/// every face, the fallback too; each face draws characters of every kind, at two sizes, plain and stroked. Each
/// input has a file name of its own, since a file that is refused is not read again until it changes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int inputs = 0;
    zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
    const std::string name = "fuzz" + std::to_string(inputs++);
    const std::string table = "<fonts><default file=\"" + name + "\"/><fixed-pitch file=\"" + name +
                              "\" index=\"1\"/><fallback file=\"" + name + "\"/></fonts>";
    const ZelMountId faces = zel::MountMemoryFile("/data/graphics/font/faces.xml", table);
    const ZelMountId font =
        zel::MountMemoryFile("/data/graphics/font/" + name, std::string(reinterpret_cast<const char*>(data), size));
    for (const int fontSize : kSizes) {
        for (const bool fixedPitch : {false, true}) {
            if (const auto made = glyph::Font::Create({.face = "", .size = fontSize, .fixedPitch = fixedPitch}))
                Draw(*made, fontSize);
        }
    }
    zel_fs_umount(font);
    zel_fs_umount(faces);
    return 0;
}
