/*
 * Reads a table of icon bitmaps from a property tree, expands their run-length coverage to width
 * times height values, and shares the one result behind a lock.
 */
#include "qz2d/text/picture_glyphs.h"

#include <algorithm>
#include <mutex>

#include "platform/property.h"
#include "qz2d/immortal.h"

namespace {

constexpr char kTablePath[] = "/data/graphics/font/pictures.xml";

std::vector<qz2d::PictureGlyph> ReadTable() {
    std::vector<qz2d::PictureGlyph> pictures;
    const auto tree = CZelProperty::Load(kTablePath);
    for (const platform::PropertyNode node : tree.All("pictures/picture")) {
        const int width = node.Get<std::uint8_t>("width@");
        const int height = node.Get<std::uint8_t>("height@");
        pictures.push_back({node.Get("size@"), node.Get<std::uint16_t>("code@"), width, height,
                            qz2d::UnpackCoverage(node.GetArray<std::uint8_t>(""), width * height)});
    }
    return pictures;
}

}  // namespace

namespace qz2d {

std::span<const PictureGlyph> GetPictureGlyphs() {
    static std::mutex mutex;
    static auto& pictures = QZ2D::MakeImmortal<std::vector<PictureGlyph>>();
    const std::scoped_lock lock(mutex);
    // An empty table is not final: the next call reads again. Once filled it is not changed here,
    // so the spans given out stay valid after the lock is released.
    if (pictures.empty())
        pictures = ReadTable();
    return pictures;
}

std::vector<std::uint8_t> UnpackCoverage(std::span<const std::uint8_t> packed, std::size_t count) {
    std::vector<std::uint8_t> values;
    for (std::size_t i = 0; i < packed.size() && values.size() < count; ++i) {
        const std::uint8_t value = packed[i];
        // A 0x00 or 0xFF in last place has no count and stands once. The bytes 00 03 80 give 0, 0,
        // 0, 0x80.
        const bool repeats = (value == 0x00 || value == 0xFF) && i + 1 < packed.size();
        values.insert(values.end(), repeats ? packed[++i] : 1, value);
    }
    // Cuts a last run that overshot, as well as filling up a short result.
    values.resize(count);
    return values;
}

}  // namespace qz2d
