#include "host/glyph/font_file.h"

#include "host/glyph/font.h"
#include "host/zel/fs.h"

namespace glyph {

FontFile::FontFile(std::string bytes) : m_bytes(std::move(bytes)) {
    if (FT_Init_FreeType(&m_library) != 0)
        return;
    if (const FT_Face first = Face(0))
        m_faceCount = static_cast<int>(first->num_faces);
}

FontFile::~FontFile() {
    FT_Done_FreeType(m_library);
}

FT_Face FontFile::Face(int index) {
    const auto [entry, isNew] = m_faces.try_emplace(index, nullptr);
    if (isNew)
        FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(m_bytes.data()),
                           static_cast<FT_Long>(m_bytes.size()), index, &entry->second);
    return entry->second;
}

FontFilePtr InstallFont(std::string_view path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<FontFile>> held;
    const std::scoped_lock lock(mutex);
    std::weak_ptr<FontFile>& entry = held[std::string(path)];
    if (FontFilePtr file = entry.lock())
        return file;

    std::optional<std::string> bytes = zel::ReadFile(path);
    if (!bytes)
        return nullptr;
    auto file = std::make_shared<FontFile>(std::move(*bytes));
    if (file->FaceCount() == 0)
        return nullptr;
    entry = file;
    return file;
}

int CountFaces(const FontFile& file) {
    return file.FaceCount();
}

}  // namespace glyph
