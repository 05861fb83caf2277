/*
 * Turns ids, items and names into paths of PNG files below the graphics root and loads them one by
 * one. The loading helpers differ in what a missing file means: null, a reported placeholder, or a
 * second try with a standard picture. Names that arrive as text are checked to be safe relative
 * paths before they are joined to a folder. Crew icons also pass through a locked table of weak
 * references, which both loading and reading ahead consult first.
 */
#include "assets/pictures/loose_pictures.h"

#include <map>
#include <mutex>
#include <string>

#include "gamedata/catalog/custom_items.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/registry.h"
#include "platform/files.h"
#include "platform/graphics/texture_file.h"
#include "platform/text/format.h"
#include "qz2d/engine.h"
#include "qz2d/textures/missing_picture.h"

namespace {

constexpr std::string_view kCrewIconFolder = "crew_icon";

// The root is joined without a separator, so it has to end in one itself.
std::string PathOf(std::string_view folder, std::string_view name) {
    return std::string(QZ2D::kGraphicsRoot).append(folder).append("/").append(name).append(".png");
}

/// Empty for a crew that has none, which shows the standard icon.
std::string_view GetCrewIconName(int crewId, int costume) {
    // The view borrows its characters from the crew data, so it must be used while that data is
    // still there.
    const CrewData* crew = GetCrewData(crewId, costume);
    return crew ? std::string_view(crew->iconFile) : std::string_view();
}

qz2d::VemTexturePtr LoadRequired(const std::string& path) {
    qz2d::VemTexturePtr texture = MakeVemTextureFromImage(path);
    if (texture->IsPlaceholder())
        qz2d::ReportMissingPicture(path);
    return texture;
}

// Only a missing file gives null. One that exists but cannot be decoded is reported and comes back
// as a placeholder, so callers must not take a non-null result for a good picture.
qz2d::VemTexturePtr LoadIfPresent(std::string_view folder, std::string_view name) {
    const std::string path = PathOf(folder, name);
    return FileExists(path) ? LoadRequired(path) : nullptr;
}

// An unsafe name never becomes a path and goes directly to the fallback. Otherwise decoding is
// tried first, and the file is looked for only after a failure, to decide whether to report it.
qz2d::VemTexturePtr LoadOrFallBack(std::string_view folder, std::string_view name, std::string_view fallback) {
    if (platform::IsSafeRelativePath(name)) {
        const std::string path = PathOf(folder, name);
        if (qz2d::VemTexturePtr texture = MakeVemTextureFromImage(path); !texture->IsPlaceholder())
            return texture;
        // A name without a file is what the fallback is for; a file that cannot be decoded is damaged.
        if (FileExists(path))
            qz2d::ReportMissingPicture(path);
    }
    return LoadRequired(PathOf(folder, fallback));
}

// A frame name that is empty, or that would reach outside the frame folder, shows the standard frame.
std::string FramePath(std::string_view name) {
    // The name alone decides; the disk is not consulted. That way the path given out for reading
    // ahead is the same one that LoadFrame opens.
    constexpr char kStandardFrame[] = "qorvan_0000";
    const bool usable = !name.empty() && platform::IsSafeRelativePath(name);
    return PathOf("game_qorvan", usable ? name : kStandardFrame);
}

qz2d::VemTexturePtr LoadFrame(std::string_view name) {
    return LoadRequired(FramePath(name));
}

std::string GetFrameNameOfItem(StampKey item) {
    const auto info = gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(item);
    return info ? info->texture_name : std::string();
}

/// The crew icons that something still shows, by name: the panels that show a member's icon beside each other share
/// it, and read it once.
class ShownCrewIcons {
public:
    // Null both for a name never kept and for an icon whose last holder has let go. Locking the
    // weak reference gives the caller a share, so the icon cannot vanish after the return.
    qz2d::VemTexturePtr Find(std::string_view name) {
        const std::lock_guard hold(m_lock);
        const auto found = m_icons.find(name);
        return found == m_icons.end() ? nullptr : found->second.lock();
    }

    // Overwrites, because an entry whose icon is gone stays in the map and has to be replaced by
    // the new load.
    void Keep(std::string_view name, const qz2d::VemTexturePtr& icon) {
        const std::lock_guard hold(m_lock);
        m_icons.insert_or_assign(std::string(name), icon);
    }

private:
    std::mutex m_lock;
    // Weak, so that the table itself keeps no icon in memory. The transparent comparison lets Find
    // search by a view without building a string.
    std::map<std::string, qz2d::VemTexturePtr::weak_type, std::less<>> m_icons;
};

ShownCrewIcons& GetShownCrewIcons() {
    static ShownCrewIcons icons;
    return icons;
}

constexpr char kItemFolder[] = "halgene_item";
constexpr char kCommonItem[] = "item_cmn";

std::string ItemName(std::string_view kind, int id) {
    // A view need not end in a null character, hence the explicit length. Kind "crew" with id 12
    // gives "item_crew_12".
    return FormatString("item_%.*s_%d", static_cast<int>(kind.size()), kind.data(), id);
}

qz2d::VemTexturePtr LoadItem(const char* kind, int id) {
    return LoadOrFallBack(kItemFolder, ItemName(kind, id), kCommonItem);
}

}  // namespace

std::vector<qz2d::VemTexturePtr> LoadSubMonitorBackgroundTextures(int backgroundId) {
    constexpr char kFolder[] = "submonitor_bg";
    const std::string name = FormatString("subbg_%04d", backgroundId);
    if (qz2d::VemTexturePtr single = LoadIfPresent(kFolder, name))
        return {single};
    std::vector<qz2d::VemTexturePtr> series;
    // Background 7 without a "subbg_0007" is read as "subbg_0007_01", "subbg_0007_02" and so on up
    // to the first gap: if 03 is missing, 04 is not looked for. A damaged file does not end the
    // series, as it yields a placeholder instead of null.
    while (qz2d::VemTexturePtr next = LoadIfPresent(kFolder, name + FormatString("_%02zu", series.size() + 1)))
        series.push_back(next);
    return series;
}

qz2d::VemTexturePtr LoadSystemBackgroundTexture(int backgroundId) {
    return LoadIfPresent("select_bg", FormatString("sysbg_%04d", backgroundId));
}

std::string_view GetSpecialQorvanFrameName(int frameId) {
    constexpr int kAprilFoolFrame = 0;
    // Id 0 is the only one with a name. Id 5, for example, gives an empty one, which FramePath
    // turns into "qorvan_0000".
    return frameId == kAprilFoolFrame ? "qorvan_aprilfool" : "";
}

qz2d::VemTexturePtr LoadQorvanFrameTexture(int frameId) {
    return LoadFrame(GetSpecialQorvanFrameName(frameId));
}

qz2d::VemTexturePtr LoadQorvanFrameTextureByItem(StampKey item) {
    return LoadFrame(GetFrameNameOfItem(item));
}

std::string GetQorvanFramePathByItem(StampKey item) {
    return FramePath(GetFrameNameOfItem(item));
}

qz2d::VemTexturePtr LoadHalGeneCrewItemTexture(int id) {
    return LoadItem("crew", id);
}

qz2d::VemTexturePtr LoadHalGeneStampItemTexture(int id) {
    return LoadItem("stamp", id);
}

qz2d::VemTexturePtr LoadHalGeneBgItemTexture(int id) {
    return LoadItem("bg", id);
}

qz2d::VemTexturePtr LoadHalGeneSysBgItemTexture(int id) {
    return LoadItem("sysbg", id);
}

qz2d::VemTexturePtr LoadHalGeneBgmItemTexture(int id) {
    return LoadItem("bgm", id);
}

qz2d::VemTexturePtr LoadHalGeneQorvanItemTexture(std::optional<int> id) {
    // No id is treated as id 0, so "item_qorvan_0" is tried before the common picture.
    return LoadItem("qorvan", id.value_or(0));
}

std::string GetHalGeneItemPath(std::string_view kind, int id) {
    const std::string name = ItemName(kind, id);
    return PathOf(kItemFolder, platform::IsSafeRelativePath(name) ? name : kCommonItem);
}

qz2d::VemTexturePtr LoadHalGeneCommonItemTexture() {
    return LoadRequired(PathOf(kItemFolder, kCommonItem));
}

qz2d::VemTexturePtr LoadCrewIconTexture(int crewId, int costume) {
    return LoadCrewIconTextureByName(GetCrewIconName(crewId, costume));
}

qz2d::VemTexturePtr LoadCrewIconTextureByName(std::string_view name) {
    if (qz2d::VemTexturePtr shown = GetShownCrewIcons().Find(name))
        return shown;
    // The table's lock is not held while the file is read. Two threads that miss the same name at
    // once each read it, and the later Keep decides which copy is shared from then on.
    qz2d::VemTexturePtr icon = LoadOrFallBack(kCrewIconFolder, name, "psd_crew_0014");
    // Kept under the name asked for, even if the fallback was loaded. Two names without files
    // therefore hold a copy of the standard icon each, and neither tries its missing file again
    // while its copy is held.
    GetShownCrewIcons().Keep(name, icon);
    return icon;
}

void ReadCrewIconAhead(int crewId, int costume) {
    ReadCrewIconAheadByName(GetCrewIconName(crewId, costume));
}

void ReadCrewIconAheadByName(std::string_view name) {
    if (GetShownCrewIcons().Find(name))
        return;
    // Only the named file is read ahead. A name that falls back at once has no path here, and its
    // standard icon is read by the load itself.
    if (const std::string path = GetCrewIconPathByName(name); !path.empty())
        ReadTextureAhead(path);
}

std::string GetCrewIconPath(int crewId, int costume) {
    return GetCrewIconPathByName(GetCrewIconName(crewId, costume));
}

std::string GetCrewIconPathByName(std::string_view name) {
    return platform::IsSafeRelativePath(name) ? PathOf(kCrewIconFolder, name) : std::string();
}

qz2d::VemTexturePtr LoadPawAdvMapTexture(std::string_view name) {
    return LoadOrFallBack("pawadv_map", name, "pawadv_map_exit");
}
