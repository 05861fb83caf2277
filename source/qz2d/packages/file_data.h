#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host/vem/types.h"

namespace QZ2D {

/// One graphics package as the engine knows it. The object lasts as long as the program, through any number of
/// loads and releases. Any thread may use it.
class CFileData {
public:
    enum class State : std::uint32_t { Empty, Loading, Loaded, Releasing };

    static constexpr int kNoLevel = 16;

    CFileData(int id, bool refCounted) : m_id(id), m_refCounted(refCounted) {}

    /// Reads prefix + name into the player, or counts one more load of a loaded package.
    bool Load(std::string_view prefix, std::string_view name, int level, bool inMemory);
    /// What the last release leaves of a package in the player.
    struct PlayerPackage {
        vem::PackageId id = vem::PackageId::None;
        std::string name;
    };

    /// Takes one load away, or with `force` all. The last one destroys what layers are left of the package.
    void Release(bool force);
    /// As Release, but the last one leaves the package in the player, for ReleaseFromPlayer on any thread: the
    /// package is empty at once, and the player's memory goes where that is cheap.
    [[nodiscard]] PlayerPackage ReleaseLater(bool force);
    static void ReleaseFromPlayer(const PlayerPackage& package);

    int GetId() const { return m_id; }
    State GetState() const { return m_state; }
    bool IsLoaded() const { return m_state == State::Loaded; }
    /// Empty unless it is loading or loaded.
    std::string GetName() const;
    int GetLevel() const;
    int GetLoadCount() const;
    /// Waits for a load in progress.
    vem::PackageId GetPackageId() const;
    /// In the package's order; null beyond it. The text lasts until the release.
    const char* GetTextureName(int index) const;
    bool HasTexture(std::string_view name) const;
    /// All zero, and recorded as missing, when the package has no such image.
    VEM_BITMAP_INFO GetBitmapInfo(std::string_view imageName) const;
    /// Without it every release is the last.
    void SetRefCounted(bool refCounted);

    /// Keeps loads and releases off while it is held. It is recursive.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_mutex); }

private:
    bool ReadIntoPlayer(const std::string& mountPoint);

    const int m_id;
    mutable std::recursive_mutex m_mutex;
    std::atomic<State> m_state = State::Empty;
    int m_level = kNoLevel;
    std::string m_name;
    bool m_refCounted;
    int m_loadCount = 0;
    vem::PackageId m_packageId = vem::PackageId::None;
    // The names belong to the player's package.
    std::vector<const char*> m_imageNames;
    std::unordered_set<std::string_view> m_images;
};

/// Loads prefix + name, or counts one more load of it. Null when it fails.
CFileData* LoadFileData(std::string_view prefix, std::string_view name, int level, bool inMemory);

/// The package of that name while it is loading or loaded.
CFileData* FindFileData(std::string_view name);
/// The package of that id in any state.
CFileData* FindFileDataById(int id);
/// Of the loaded packages that hold the image, the one that was loaded first.
CFileData* FindTexture(std::string_view imageName);
/// The image of the package that FindTexture gives; all zero, and recorded as missing, when there is none.
VEM_BITMAP_INFO FindBitmapInfo(std::string_view imageName);

/// Every package that has ever been asked for, by id.
std::vector<CFileData*> ListFileData();
/// Makes all packages, present and future, count their loads.
void EnableFileDataRefCounting();

}  // namespace QZ2D
