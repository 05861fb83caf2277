/*
 * Loads the packages of printed cards and their thumbnails, either from the archive of the card's
 * series or from a loose file. Version, volume type and volume of the card's row yield both the
 * archive's path and the folder it is mounted on. The mount travels with the load request, since
 * the package is read through it. The card and thumbnail loaders share one path and differ in the
 * texture name, level, owner and how they treat a failed mount.
 */
#include "assets/pictures/printed_card_packages.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "gamedata/catalog/zedizoz_card_table.h"
#include "host/zel/log.h"
#include "host/zel/missing.h"
#include "platform/files.h"
#include "platform/mounts.h"
#include "platform/text/format.h"
#include "qz2d/engine.h"
#include "qz2d/packages/thread_loader.h"

using QZ2D::CFileData;
using QZ2D::kGraphicsRoot;

namespace GraphicUtility {
namespace {

constexpr int kTestCardId = 0;
constexpr OwnerKey kCardOwner = 0;

/// The parts of a series archive's name.
struct Series {
    int version;
    char volumeLetter;
    int volume;
    char kindLetter;
};

// The volume type is an index into the letters: 0 gives 'n', 5 gives 'c', and 6 or more has no
// series. The test card ignores its row and always belongs to version 3, volume 1 of 'n'.
std::optional<Series> SeriesOf(const ZedizozCardEntry& card, bool thumbnail) {
    constexpr std::string_view kVolumeLetters = "nsertc";
    const char kindLetter = thumbnail ? 's' : 'b';
    if (card.id == kTestCardId)
        return Series{.version = 3, .volumeLetter = kVolumeLetters[0], .volume = 1, .kindLetter = kindLetter};
    if (card.volume_type >= kVolumeLetters.size())
        return std::nullopt;
    return Series{static_cast<int>(card.version), kVolumeLetters[card.volume_type], card.volume, kindLetter};
}

// The test card's picture gives "gc_03_n_001_b.ifs". The numbers are padded here but not in the
// mount folder, so the two names cannot be derived from each other.
std::string ArchivePathOf(const Series& series) {
    return FormatString("%schara_card/gc_%02d_%c_%03d_%c.ifs", kGraphicsRoot, series.version, series.volumeLetter,
                        series.volume, series.kindLetter);
}

std::string PackageFileOf(const ZedizozCardEntry& card, bool thumbnail) {
    return (thumbnail ? GetZedizozCardSmallTexture(card) : card.texture) + ".ifs";
}

// Returns null itself, so that a caller can report and leave in one statement.
CFileData* NotFound(const ZedizozCardEntry& card, bool thumbnail) {
    zel_log_warning(kLogCategory, thumbnail ? "zedizoz card thumbnail not found" : "zedizoz card not found");
    zel::ReportMissing("package", PackageFileOf(card, thumbnail));
    return nullptr;
}

CFileData* LoadCardPackage(const ZedizozCardEntry& card, bool thumbnail, int level, OwnerKey owner) {
    const std::optional<Series> series = SeriesOf(card, thumbnail);
    if (!series)
        return NotFound(card, thumbnail);

    auto mount = std::make_shared<ZelX::Vfs::ZelMountPoint>();
    const ZelMountId id = mount->Mount(MakeZedizozCardFolder(card, thumbnail, true), ArchivePathOf(*series), "imagefs");
    // A thumbnail gives up when its archive cannot be mounted. A full card only logs it and goes
    // on, as its loose file may still be there.
    if (!id && thumbnail) {
        zel_log_warning(kLogCategory, "zedizoz card thumb mount failed %x", static_cast<unsigned>(id.value));
        zel::ReportMissing("package", ArchivePathOf(*series));
        return nullptr;
    }
    if (!id)
        zel_log_warning(kLogCategory, "zedizoz card mount failed %x", static_cast<unsigned>(id.value));

    std::string path = MakeZedizozCardPackagePath(card, thumbnail);
    // Looks through the mounted folder, so this also notices an archive that was mounted but lacks
    // the card.
    if (!FileExists(kGraphicsRoot + path)) {
        // The loose file does not need the archive, so the mount is let go here and the request
        // gets a null one.
        mount.reset();
        path = "chara_card/" + PackageFileOf(card, thumbnail);
        if (!FileExists(kGraphicsRoot + path))
            return NotFound(card, thumbnail);
    }
    return AddLoadBuff(InitLoadRequest(path, level, owner, std::move(mount)), /*asynchronous=*/false);
}

}  // namespace

CFileData* LoadZedizozCard(const ZedizozCardEntry* card) {
    return card ? LoadCardPackage(*card, false, kZedizozCardLevel, kCardOwner) : nullptr;
}

CFileData* LoadZedizozCardThumbnail(const ZedizozCardEntry* card) {
    // Belongs to the current scene, whereas the full card is loaded under a fixed owner.
    return card ? LoadCardPackage(*card, true, kZedizozThumbnailLevel, kCurrentScene) : nullptr;
}

CFileData* LoadZedizozCard(int cardIndex) {
    // An index without a row needs no check here, as the pointer overload answers null with null.
    return LoadZedizozCard(gamedata::FindZedizozCard(cardIndex));
}

CFileData* LoadZedizozCardThumbnail(int cardIndex) {
    return LoadZedizozCardThumbnail(gamedata::FindZedizozCard(cardIndex));
}

std::string MakeZedizozCardFolder(const ZedizozCardEntry& card, bool thumbnail, bool withRoot) {
    const std::optional<Series> series = SeriesOf(card, thumbnail);
    if (!series)
        return {};
    // The test card's picture gives "gcmp3_n_1_b". The last letter keeps thumbnails and pictures
    // of one series in separate folders.
    return FormatString("%sgcmp%d_%c_%d_%c", withRoot ? kGraphicsRoot : "", series->version, series->volumeLetter,
                        series->volume, series->kindLetter);
}

std::string MakeZedizozCardPackagePath(const ZedizozCardEntry& card, bool thumbnail) {
    // An empty folder is passed on as it is; adding the file name would turn "no series" into a
    // path that looks valid.
    const std::string folder = MakeZedizozCardFolder(card, thumbnail, false);
    return folder.empty() ? folder : folder + '/' + PackageFileOf(card, thumbnail);
}

}  // namespace GraphicUtility
