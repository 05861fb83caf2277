#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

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

/// Entries are only ever found by their normalised name, so a hostile name leads nowhere.
class ZipVolume final : public Volume, public std::enable_shared_from_this<ZipVolume> {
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

    std::unique_ptr<File> OpenToRead(const std::string& path) override;

    /// libzip's calls on one archive, closing an entry too, never overlap.
    struct EntryCloser {
        std::mutex* lock;
        void operator()(zip_file_t* file) const {
            const std::scoped_lock held(*lock);
            zip_fclose(file);
        }
    };
    using OpenEntry = std::unique_ptr<zip_file_t, EntryCloser>;

    OpenEntry Open(zip_int64_t index) {
        const std::scoped_lock lock(m_lock);
        return OpenEntry(zip_fopen_index(m_archive.get(), index, 0), EntryCloser{&m_lock});
    }

    /// The next bytes of an open entry; false when they are not all there.
    bool Unpack(zip_file_t& file, std::span<std::byte> into) {
        const std::scoped_lock lock(m_lock);
        return zip_fread(&file, into.data(), into.size()) == std::ssize(into);
    }

    /// libzip checks the CRC once it finds the end, which a read of a byte past the last one reaches.
    bool EndsWell(zip_file_t& file) {
        std::byte beyond;
        const std::scoped_lock lock(m_lock);
        return zip_fread(&file, &beyond, 1) == 0;
    }

    /// The whole entry at once, checked against its CRC. That is several times faster than libzip's stream for a large
    /// picture. Nothing when the entry is packed in a way that only libzip's stream reads, false when it is damaged.
    std::optional<bool> UnpackAtOnce(zip_int64_t index, std::span<std::byte> into) {
        const Packing& packing = m_packings.at(index);
        if (!packing.readAtOnce || std::ssize(into) != packing.size)
            return std::nullopt;
        // A damaged directory may claim more packed bytes than the whole file holds.
        if (packing.packedSize > static_cast<std::uint64_t>(m_image.file->Size()))
            return false;
        std::vector<std::byte> packed(packing.packedSize);
        {
            const std::scoped_lock lock(m_lock);
            const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> raw(
                zip_fopen_index(m_archive.get(), index, ZIP_FL_COMPRESSED), zip_fclose);
            if (!raw || zip_fread(raw.get(), packed.data(), packed.size()) != std::ssize(packed))
                return false;
        }
        if (packing.method == ZIP_CM_STORE) {
            if (packed.size() != into.size())
                return false;
            std::ranges::copy(packed, into.begin());
        } else {
            const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
                libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
            std::size_t unpacked = 0;
            if (!inflater ||
                libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), into.data(), into.size(),
                                              &unpacked) != LIBDEFLATE_SUCCESS ||
                unpacked != into.size())
                return false;
        }
        return libdeflate_crc32(0, into.data(), into.size()) == packing.crc;
    }

    /// The whole entry, opened and unpacked anew; null when it is damaged.
    Content UnpackWhole(zip_int64_t index, std::int64_t size) {
        const OpenEntry file = Open(index);
        std::string content(size, '\0');
        if (!file || !Unpack(*file, std::as_writable_bytes(std::span(content))) || !EndsWell(*file))
            return {};
        return Content(std::move(content));
    }

private:
    struct Entry {
        zip_int64_t index;
        ZelFileStatus status;
    };
    /// How an entry is packed, by its index.
    struct Packing {
        bool readAtOnce = false;
        std::uint16_t method = ZIP_CM_STORE;
        std::int64_t size = 0;
        std::uint64_t packedSize = 0;
        std::uint32_t crc = 0;
    };
    static constexpr Entry kFolder{-1, {0, true}};

    void AddEntry(zip_int64_t index) {
        zip_stat_t status;
        if (zip_stat_index(m_archive.get(), index, ZIP_FL_ENC_RAW, &status) != 0 || status.size > kLargestEntry)
            return;
        constexpr zip_uint64_t kPackingKnown =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        const bool plain = (status.valid & kPackingKnown) == kPackingKnown && status.encryption_method == ZIP_EM_NONE &&
                           (status.comp_method == ZIP_CM_STORE || status.comp_method == ZIP_CM_DEFLATE);
        m_packings[index] = {plain, status.comp_method, static_cast<std::int64_t>(status.size), status.comp_size,
                             status.crc};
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
    std::map<zip_int64_t, Packing> m_packings;
};

/// Unpacks an entry straight into what its reader asks for, as long as the reads follow on from the start, and at once
/// when the first read asks for all of it; a read anywhere else has the whole entry unpacked first. A damaged entry
/// fails the read that reaches its end. The volume stays for as long as one of its entries is open, also once it is
/// unmounted.
class EntryReader final : public File {
public:
    EntryReader(std::shared_ptr<ZipVolume> volume, ZipVolume::OpenEntry file, zip_int64_t index, std::int64_t size)
        : m_volume(std::move(volume)), m_file(std::move(file)), m_index(index), m_size(size) {}

    std::int64_t Size() const override { return m_size; }

    std::int64_t ReadAt(std::int64_t position, std::span<std::byte> buffer) override {
        const std::int64_t count = std::clamp<std::int64_t>(m_size - position, 0, std::ssize(buffer));
        if (!m_whole && position == 0 && m_unpacked == 0 && count == m_size && count > 0) {
            if (const std::optional<bool> unpacked = m_volume->UnpackAtOnce(m_index, buffer.first(count))) {
                m_unpacked = *unpacked ? m_size : kNowhere;
                return *unpacked ? count : std::int64_t{kZelErrorIo};
            }
        }
        if (!m_whole && position == m_unpacked)
            return UnpackNext(buffer.first(count));
        if (!m_whole)
            m_whole = m_volume->UnpackWhole(m_index, m_size);
        if (!m_whole)
            return kZelErrorIo;
        if (count > 0)
            std::memcpy(buffer.data(), m_whole.Get().data() + position, count);
        return count;
    }

private:
    std::int64_t UnpackNext(std::span<std::byte> into) {
        if (into.empty())
            return 0;
        const std::int64_t reached = m_unpacked + std::ssize(into);
        if (!m_volume->Unpack(*m_file, into) || (reached == m_size && !m_volume->EndsWell(*m_file))) {
            m_unpacked = kNowhere;
            return kZelErrorIo;
        }
        m_unpacked = reached;
        return std::ssize(into);
    }

    /// Where a stream stands that has failed: no read follows on from it.
    static constexpr std::int64_t kNowhere = -1;

    std::shared_ptr<ZipVolume> m_volume;
    ZipVolume::OpenEntry m_file;  ///< Closed before the volume goes.
    zip_int64_t m_index;
    std::int64_t m_size;
    std::int64_t m_unpacked = 0;
    Content m_whole;
};

std::unique_ptr<File> ZipVolume::OpenToRead(const std::string& path) {
    const auto found = m_entries.find(path);
    if (found == m_entries.end() || found->second.status.isFolder)
        return nullptr;
    OpenEntry file = Open(found->second.index);
    if (!file)
        return nullptr;
    return std::make_unique<EntryReader>(shared_from_this(), std::move(file), found->second.index,
                                         found->second.status.size);
}

}  // namespace

std::shared_ptr<Volume> MakeZipVolume(std::unique_ptr<File> image) {
    auto volume = image ? std::make_shared<ZipVolume>(std::move(image)) : nullptr;
    return volume && volume->IsOpen() ? volume : nullptr;
}

}  // namespace zel
