#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace QZ2D {
class CFileData;
}

/// How the game loads and releases graphics packages, by catalogue number or by a path below "/data/graphics/".
/// Any thread but the loader's may call; a call that waits is fatal after a minute without an answer.
///
/// A package of a level below kIfsGroupScene is resident. The others stay until their last owner has released them.
namespace GraphicUtility {

/// Who holds a load: as a rule the id of a scene.
using OwnerKey = std::uint32_t;
/// Stands for the scene that is attached, and is the owner itself while there is none.
inline constexpr OwnerKey kCurrentScene = 0x7fffffff;
/// The owner of what the game worlds load.
inline constexpr OwnerKey kWorldOwner = 16;
/// As a level: the one that the catalogue gives the package.
inline constexpr int kCatalogueLevel = 16;
inline constexpr int kDefaultTextureMode = 1;

/// For the application's start, after the engine's. A change of language reloads packages from then on.
bool StartPackageLoader();
/// For its end, before the engine's: stops the thread and lets go of every package.
void StopPackageLoader();
/// The scene framework tells which scene is attached; kCurrentScene for none.
void SetCurrentSceneOwner(OwnerKey sceneId);

struct LoadBuffRequest {
    std::string path;
    int level = 0;
    bool inMemory = true;
    OwnerKey owner = kCurrentScene;   ///< Taken literally.
    std::shared_ptr<void> keepAlive;  ///< Held until the request is done, whatever its outcome.
    int textureMode = kDefaultTextureMode;
};

LoadBuffRequest InitLoadRequest(std::string_view path, int level, OwnerKey owner, std::shared_ptr<void> keepAlive = {},
                                int textureMode = kDefaultTextureMode);

/// Null when the load fails or is refused at once. A synchronous load overtakes those that wait. For an asynchronous
/// one that is still to come the result is an empty package, as a mark of acceptance: poll IsIfsLoaded.
QZ2D::CFileData* AddLoadBuff(LoadBuffRequest request, bool asynchronous);

QZ2D::CFileData* LoadIfs(int package, int level = kCatalogueLevel, bool asynchronous = false,
                         OwnerKey owner = kCurrentScene);
/// Tries them all; true when none failed.
bool LoadIfsList(std::span<const int> packages, bool asynchronous = false, OwnerKey owner = kCurrentScene);
QZ2D::CFileData* LoadIfsByPath(std::string_view path, int level, OwnerKey owner = kCurrentScene);
/// Queues the package of a catalogue number at the level that its row gives, or at kCatalogueLevel without a row;
/// an unnamed number loads nothing.
QZ2D::CFileData* LoadPackageWithCatalogPriority(int package);
/// Loads, for the current scene, what the "[load:name]" tags of a decorated text name, and tells how many it got.
int LoadIfsFromText(std::string_view text);
/// Stops at the first that fails.
bool LoadIfsOfLevel(int level);

/// Waits for the package if it is being read at this moment.
bool IsIfsLoaded(int package);

// Each release waits until it is done, and is true when it took something from an owner. All but the release by owner
// also cancel matching loads that still wait.

/// From all owners. True for the empty path.
bool ReleaseIfs(std::string_view path);
/// Leaves resident packages.
bool ReleaseIfsOfOwner(OwnerKey owner);
bool ReleaseIfsOfLevel(int level);
bool ReleaseIfsFromLevel(int level);
/// From all owners; leaves those that the catalogue makes resident.
bool ReleaseIfsList(std::span<const int> packages);
/// From kWorldOwner alone.
bool ReleaseWorldIfsList(std::span<const int> packages);

}  // namespace GraphicUtility
