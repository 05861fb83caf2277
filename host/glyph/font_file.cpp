#include "host/glyph/font_file.h"

#include "host/glyph/font.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/missing.h"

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

    // A damaged file is read and logged once, until it changes.
    static std::map<std::string, std::pair<std::int64_t, std::int64_t>> refused;
    const std::optional<ZelFileStatus> status = zel_fs_stat(path);
    const std::pair version =
        status ? std::pair(status->size, status->modifiedMs) : std::pair<std::int64_t, std::int64_t>(-1, 0);
    if (const auto known = refused.find(std::string(path)); known != refused.end() && known->second == version)
        return nullptr;

    std::optional<std::string> bytes = zel::ReadFile(path);
    auto file = bytes ? std::make_shared<FontFile>(std::move(*bytes)) : nullptr;
    if (!file || file->FaceCount() == 0) {
        refused[std::string(path)] = version;
        zel_log_warning("glyph", "font file %.*s %s", static_cast<int>(path.size()), path.data(),
                        !status ? "is missing"
                        : !file ? "cannot be read"
                                : "holds no font that can be read");
        zel::ReportMissing("font", path);
        return nullptr;
    }
    refused.erase(std::string(path));
    entry = file;
    return file;
}

int CountFaces(const FontFile& file) {
    return file.FaceCount();
}

std::unique_lock<std::mutex> LockFont(FontFile& file) {
    return file.Lock();
}

}  // namespace glyph
