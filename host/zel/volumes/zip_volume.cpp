#include <zip.h>

#include <map>
#include <mutex>

#include "host/zel/volumes/volume.h"

namespace zel {
namespace {

/// An entry is unpacked whole, so its claimed size is bounded.
constexpr std::uint64_t kLargestEntry = 512u << 20;

/// Lets libzip read from a File. libzip calls it with `image` as the user data.
struct ImageSource {
    std::unique_ptr<File> file;
    std::int64_t position = 0;
    zip_error_t error{};

    static zip_int64_t Call(void* image, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        ImageSource& self = *static_cast<ImageSource*>(image);
        switch (command) {
            case ZIP_SOURCE_OPEN: return self.position = 0;
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE: return 0;
            case ZIP_SOURCE_TELL: return self.position;
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&self.error, data, length);
            case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_SEEKABLE;
            case ZIP_SOURCE_READ:
                return self.MoveBy(self.file->ReadAt(self.position, {static_cast<std::byte*>(data), length}));
            case ZIP_SOURCE_SEEK:
                return self.MoveTo(
                    zip_source_seek_compute_offset(self.position, self.file->Size(), data, length, &self.error));
            case ZIP_SOURCE_STAT: return self.Describe(*static_cast<zip_stat_t*>(data));
            default: return -1;
        }
    }

    zip_int64_t MoveBy(std::int64_t count) { return count < 0 || MoveTo(position + count) < 0 ? -1 : count; }

    zip_int64_t MoveTo(std::int64_t target) {
        if (target < 0)
            return -1;
        position = target;
        return 0;
    }

    zip_int64_t Describe(zip_stat_t& status) const {
        zip_stat_init(&status);
        status.valid = ZIP_STAT_SIZE;
        status.size = file->Size();
        return sizeof status;
    }
};

/// Entries are only ever found by their normalised name and read into memory, so a hostile name leads nowhere.
class ZipVolume final : public Volume {
public:
    explicit ZipVolume(std::unique_ptr<File> image) : m_image{std::move(image)} {
        zip_source_t* source = zip_source_function_create(ImageSource::Call, &m_image, nullptr);
        m_archive.reset(zip_open_from_source(source, ZIP_RDONLY, nullptr));
        if (!m_archive) {
            zip_source_free(source);
            return;
        }
        m_entries[""] = kFolder;
        for (zip_int64_t index = 0; index < zip_get_num_entries(m_archive.get(), 0); ++index)
            AddEntry(index);
    }

    bool IsOpen() const { return m_archive != nullptr; }

    std::optional<ZelFileStatus> Stat(const std::string& path) override {
        const auto found = m_entries.find(path);
        return found == m_entries.end() ? std::nullopt : std::optional(found->second.status);
    }

    std::vector<std::string> List(const std::string& folder) override {
        const std::string prefix = folder + '/';
        std::vector<std::string> names;
        for (auto entry = m_entries.lower_bound(prefix); entry != m_entries.end() && entry->first.starts_with(prefix);
             ++entry) {
            if (entry->first.rfind('/') == folder.size())
                names.push_back(entry->first.substr(prefix.size()));
        }
        return names;
    }

    std::unique_ptr<File> OpenToRead(const std::string& path) override {
        const auto found = m_entries.find(path);
        if (found == m_entries.end())
            return nullptr;
        const std::scoped_lock lock(m_lock);
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip_fopen_index(m_archive.get(), found->second.index, 0), zip_fclose);
        // Asking for a byte more makes libzip reach the end, where it checks the CRC.
        std::string content(found->second.status.size + 1, '\0');
        if (!file || zip_fread(file.get(), content.data(), content.size()) != found->second.status.size)
            return nullptr;
        content.pop_back();
        return MakeContentReader(std::make_shared<const std::string>(std::move(content)));
    }

private:
    struct Entry {
        zip_int64_t index;
        ZelFileStatus status;
    };
    static constexpr Entry kFolder{-1, {0, true}};

    void AddEntry(zip_int64_t index) {
        zip_stat_t status;
        if (zip_stat_index(m_archive.get(), index, ZIP_FL_ENC_RAW, &status) != 0 || status.size > kLargestEntry)
            return;
        const std::string name = status.name;
        std::string path = zel_fs_normalize_path("/" + name).value_or("/");
        if (path == "/")
            return;
        m_entries[path] = name.ends_with('/') ? kFolder : Entry{index, {static_cast<std::int64_t>(status.size), false}};
        while (!path.erase(path.rfind('/')).empty())
            m_entries.try_emplace(path, kFolder);
    }

    std::mutex m_lock;
    ImageSource m_image;
    std::unique_ptr<zip_t, decltype(&zip_discard)> m_archive{nullptr, zip_discard};
    std::map<std::string, Entry> m_entries;
};

}  // namespace

std::shared_ptr<Volume> MakeZipVolume(std::unique_ptr<File> image) {
    auto volume = image ? std::make_shared<ZipVolume>(std::move(image)) : nullptr;
    return volume && volume->IsOpen() ? volume : nullptr;
}

}  // namespace zel
