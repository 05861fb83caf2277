/*
 * Reads package files into the player, counts how often each is loaded, and releases them. Load
 * mounts the file as an image, lets ReadIntoPlayer read it and list its pictures, and unmounts it.
 * A release has two steps: ReleaseLater empties this object and returns what the player still
 * holds, and ReleaseFromPlayer gives that back. Methods that hold the object's lock call others
 * that take it again, so it must allow that; the player's lock is taken after it, never before.
 */
#include "qz2d/packages/file_data.h"

#include <utility>

#include "host/vem/vem.h"
#include "host/zel/fs.h"
#include "host/zel/missing.h"
#include "platform/text/format.h"
#include "qz2d/log.h"
#include "qz2d/packages/memory_mount.h"
#include "qz2d/packages/package_catalogue.h"

namespace QZ2D {
namespace {

/// Held while a package is read into the player or released from it.
std::mutex& GetPlayerLock() {
    static std::mutex mutex;
    return mutex;
}

/// The files of a package in memory: itself and, for a difference package, the base package beside it.
class PackageInMemory {
public:
    /// The path to read the package by, which is its own when it could not be copied.
    std::string Copy(int id, const std::string& path) {
        // The running number keeps the folders apart even when the same id is copied again.
        static std::atomic<int> folders = 0;
        const std::string folder = FormatString("/mnt/qz2d/rfs%dr%d", id, ++folders);
        if (!m_package.MountFileInMemory(folder + path, path))
            return path;
        // A path of "/data/x-diff.ifs" gives the base "/data/x.ifs". Both are mounted below the
        // same folder, so they lie beside each other there as well.
        if (const std::size_t mark = path.find("-diff"); mark != std::string::npos) {
            const std::string basePath = path.substr(0, mark) + ".ifs";
            m_base.MountFileInMemory(folder + basePath, basePath);
        }
        return folder + path;
    }

private:
    MemoryMount m_package;
    MemoryMount m_base;
};

}  // namespace

bool CFileData::Load(std::string_view prefix, std::string_view name, int level, bool inMemory) {
    const auto lock = Lock();
    // A package that is loaded already is only counted; it keeps the level of its first load.
    if (m_loadCount > 0) {
        if (level != m_level)
            LogWarning(kLogCategory, "前回のロード時と違うCreateLevelが指定されましたが無視されます。%d!=%d %s", level,
                       m_level, m_name.c_str());
        ++m_loadCount;
        return true;
    }
    m_state = State::Loading;
    m_level = level;
    m_name = name;

    std::string path = qz2d::GetIfsPath(prefix, name);
    // Declared outside the branch so that the copy lasts until the image mounted from it is
    // unmounted.
    PackageInMemory copy;
    if (inMemory)
        path = copy.Copy(m_id, path);
    const std::string mountPoint = FormatString("/mnt/qz2d/ngp%d%s", m_id, path.c_str());
    const ZelMountId image = zel_fs_mount(mountPoint, path, "imagefs");
    const bool read = image && ReadIntoPlayer(mountPoint);
    // The mount serves the reading alone and goes whether that succeeded or not.
    if (image)
        zel_fs_umount(image);
    else
        LogWarning(kLogCategory, "zel_fs_mountに失敗しました。mountpoint = %s", mountPoint.c_str());
    if (!read) {
        zel::ReportMissing("package", name);
        // Forced, so that the name, the level and an error code left in m_packageId are cleared
        // and the object can be loaded again.
        Release(true);
        return false;
    }
    m_loadCount = 1;
    m_state = State::Loaded;
    return true;
}

bool CFileData::ReadIntoPlayer(const std::string& mountPoint) {
    {
        const std::scoped_lock playerLock(GetPlayerLock());
        m_packageId = vemu_ngp_read(m_name, mountPoint);
    }
    if (m_packageId < vem::PackageId::None) {
        LogWarning(kLogCategory, "vemu_ngp_readに失敗しました。mountpoint = %s", mountPoint.c_str());
        return false;
    }
    const int imageCount = vem_utils_count_items(m_packageId, vem::ItemKind::Images);
    for (int i = 0; i < imageCount; ++i) {
        // A picture whose record cannot be read is left out, so positions in m_imageNames can
        // differ from the player's own. The set answers HasTexture, the list GetTextureName.
        if (vem::ImageRecord image; vem_utils_get_image(&image, m_packageId, i) >= 0) {
            m_images.insert(image.name);
            m_imageNames.push_back(image.name);
        }
    }
    if (vemu_create_stream_call_all(m_packageId) < 0)
        LogWarning(kLogCategory, "vemu_create_stream_call_allに失敗しました。mountpoint = %s", mountPoint.c_str());
    return true;
}

void CFileData::Release(bool force) {
    const auto lock = Lock();
    ReleaseFromPlayer(ReleaseLater(force));
}

// Lets a caller empty the object now and do the player's part afterwards, without this object's
// lock.
CFileData::PlayerPackage CFileData::ReleaseLater(bool force) {
    const auto lock = Lock();
    // With reference counting, a package loaded three times goes from 3 to 2 here and stays.
    // Without it, or when forced, one release is enough whatever the count.
    if (!force && m_refCounted && m_loadCount > 1) {
        --m_loadCount;
        return {};
    }
    m_loadCount = 0;
    if (m_state == State::Empty || m_state == State::Releasing)
        return {};

    m_state = State::Releasing;
    m_images.clear();
    m_imageNames.clear();
    // The id and the name move out before the reset, so the object no longer refers to the
    // package; the name is still needed for the warnings of ReleaseFromPlayer.
    PlayerPackage released{std::exchange(m_packageId, vem::PackageId::None), std::move(m_name)};
    m_level = 0;
    m_name.clear();
    m_state = State::Empty;
    return released;
}

void CFileData::ReleaseFromPlayer(const PlayerPackage& package) {
    // Covers a package that was never read and one whose reading failed with an error code.
    if (package.id <= vem::PackageId::None)
        return;
    vem::SymbolRecord symbol;
    for (int i = 0; vem_utils_get_symbol(&symbol, package.id, i) >= 0; ++i) {
        vem::LayerHandle layer{};
        if (const int count = vem_symbol_live_layers(symbol.id, &layer))
            LogWarning(kLogCategory, "Remain %d Layer in %s. Try Force Destroy.", count, package.name.c_str());
        // Each call gives one live layer, so it is asked again after every destruction until none
        // is left. This comes before the package itself is released, since the layers are made
        // from its symbols.
        while (vem_symbol_live_layers(symbol.id, &layer) > 0) {
            LogWarning(kLogCategory, "Force Destroy Layer id = 0x%08x.", static_cast<unsigned>(layer));
            vem_object_destroy(layer);
        }
    }
    const std::scoped_lock playerLock(GetPlayerLock());
    vem_utils_release(package.id);
}

std::string CFileData::GetName() const {
    const auto lock = Lock();
    return m_name;
}

int CFileData::GetLevel() const {
    const auto lock = Lock();
    return m_level;
}

int CFileData::GetLoadCount() const {
    const auto lock = Lock();
    return m_loadCount;
}

vem::PackageId CFileData::GetPackageId() const {
    const auto lock = Lock();
    return m_packageId;
}

const char* CFileData::GetTextureName(int index) const {
    const auto lock = Lock();
    // An index out of range, negative ones included, gives null.
    return index >= 0 && index < std::ssize(m_imageNames) ? m_imageNames[index] : nullptr;
}

bool CFileData::HasTexture(std::string_view name) const {
    const auto lock = Lock();
    return m_images.contains(name);
}

VEM_BITMAP_INFO CFileData::GetBitmapInfo(std::string_view imageName) const {
    VEM_BITMAP_INFO info;
    // The object's lock is held only while the id is fetched, not during the search. If nothing is
    // found, the info is returned as it was constructed.
    if (vem::ImageRecord image; vem_utils_find_texture(&image, GetPackageId(), imageName) >= 0)
        vem_utils_make_bitmap_info(&info, image);
    return info;
}

void CFileData::SetRefCounted(bool refCounted) {
    const auto lock = Lock();
    m_refCounted = refCounted;
}

}  // namespace QZ2D
