#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <string>

namespace glyph {

/// A font file in memory. Each has a FreeType instance of its own, which is used under its lock.
class FontFile {
public:
    explicit FontFile(std::string bytes);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    /// 0 when it is no font.
    int FaceCount() const { return m_faceCount; }

    [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_mutex); }
    /// Null when the file has no such face.
    FT_Face Face(int index);

private:
    const std::string m_bytes;
    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    std::map<int, FT_Face> m_faces;
    int m_faceCount = 0;
};

}  // namespace glyph
