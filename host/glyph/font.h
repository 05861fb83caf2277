#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "host/zel/codepage.h"

/// Measures and rasterises glyphs by face name and character code. /data/graphics/font/faces.xml says which file
/// stands behind each face name. Any thread may use all of it.
namespace glyph {

/// The grey level of a fully covered pixel.
inline constexpr int kFullCoverage = 64;

/// In pixels. The origin is the black box's top left, from the pen on the baseline, with y up.
struct Metrics {
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    int advance = 0;
};

/// Grey levels from 0 to kFullCoverage, row by row without padding.
struct Coverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> levels;
};

struct FontRequest {
    /// In code page 932. An unknown name gives the default face.
    std::string_view face;
    /// The height of a line's cell.
    int size = 0;
    zel::CodePage codePage = zel::CodePage::Japanese;
    /// One-byte characters advance by half the size, and two-byte ones by twice that.
    bool fixedPitch = false;
};

/// One face at one size. What the face lacks comes from the fallback face, on the same baseline.
class Font {
public:
    /// Null when the face table or the face's file cannot be read, or the size is absurd.
    static std::unique_ptr<Font> Create(const FontRequest& request);

    virtual ~Font() = default;

    virtual int Height() const = 0;
    virtual int Ascent() const = 0;

    /// A code is one byte, or lead byte x 256 + trail byte. Nothing when no face has the character.
    virtual std::optional<Metrics> Measure(unsigned code) = 0;
    /// The black box. With a pen, the outline is also stroked that wide and the box grows by `penWidth` on each side.
    virtual Coverage Rasterize(unsigned code, int penWidth = 0) = 0;
};

/// A font file, which stays in memory while somebody holds it.
class FontFile;
using FontFilePtr = std::shared_ptr<FontFile>;

/// Reads a font file ahead of its use. Null when it is missing or is no font.
FontFilePtr InstallFont(std::string_view path);
int CountFaces(const FontFile& file);
/// A file's lock, from LockFont.
class FontFileLock {
public:
    struct State;
    explicit FontFileLock(std::unique_ptr<State> state);
    FontFileLock(FontFileLock&&) noexcept;
    FontFileLock& operator=(FontFileLock&&) noexcept;
    ~FontFileLock();

private:
    std::unique_ptr<State> m_state;
};

/// The file's lock: while it is held, no glyph of the file is measured or drawn.
[[nodiscard]] FontFileLock LockFont(FontFile& file);

}  // namespace glyph
