#include "host/glyph/font_file.h"

#include "host/glyph/font.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/missing.h"

namespace glyph {

namespace {

/// The main thread, the background worker and a loading thread may each lay texts out at once.
constexpr std::size_t kMostInstances = 3;

}  // namespace

FontFile::Instance::Instance(const std::string& fileBytes) : bytes(fileBytes) {
    if (FT_Init_FreeType(&library) != 0)
        library = nullptr;
}

FontFile::Instance::~Instance() {
    if (library)
        FT_Done_FreeType(library);
}

FontFile::FontFile(std::string bytes) : m_bytes(std::move(bytes)) {
    Held held = Hold();
    if (const FT_Face first = held.Face(0))
        m_faceCount = static_cast<int>(first->num_faces);
}

FontFile::~FontFile() = default;

FT_Face FontFile::Held::Face(int index) {
    Instance& instance = *m_instance;
    const auto [entry, isNew] = instance.faces.try_emplace(index, nullptr);
    if (isNew && instance.library)
        FT_New_Memory_Face(instance.library, reinterpret_cast<const FT_Byte*>(instance.bytes.data()),
                           static_cast<FT_Long>(instance.bytes.size()), index, &entry->second);
    return entry->second;
}

FontFile::Held FontFile::Hold() {
    std::unique_lock choosing(m_choosing);
    for (const std::unique_ptr<Instance>& instance : m_instances) {
        if (std::unique_lock lock(instance->mutex, std::try_to_lock); lock.owns_lock())
            return {std::move(lock), *instance};
    }
    if (m_instances.size() < kMostInstances) {
        Instance& made = *m_instances.emplace_back(std::make_unique<Instance>(m_bytes));
        return {std::unique_lock(made.mutex), made};
    }
    Instance& first = *m_instances.front();
    std::unique_lock lock(first.mutex);
    return {std::move(lock), first};
}

FontFile::Locked FontFile::LockAll() {
    Locked locked;
    locked.m_choosing = std::unique_lock(m_choosing);
    for (const std::unique_ptr<Instance>& instance : m_instances)
        locked.m_instances.emplace_back(instance->mutex);
    return locked;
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

struct FontFileLock::State {
    FontFile::Locked locked;
};

FontFileLock::FontFileLock(std::unique_ptr<State> state) : m_state(std::move(state)) {}
FontFileLock::FontFileLock(FontFileLock&&) noexcept = default;
FontFileLock& FontFileLock::operator=(FontFileLock&&) noexcept = default;
FontFileLock::~FontFileLock() = default;

FontFileLock LockFont(FontFile& file) {
    return FontFileLock(std::make_unique<FontFileLock::State>(file.LockAll()));
}

}  // namespace glyph
