#include "assets/pictures/loose_pictures.h"

#include <string>

#include "gamedata/catalog/custom_items.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/registry.h"
#include "host/zel/missing.h"
#include "platform/files.h"
#include "platform/text/format.h"
#include "qz2d/engine.h"

namespace {

std::string PathOf(std::string_view folder, std::string_view name) {
    return std::string(QZ2D::kGraphicsRoot).append(folder).append("/").append(name).append(".png");
}

VemTexturePtr LoadRequired(const std::string& path) {
    VemTexturePtr texture = MakeVemTextureFromImage(path);
    if (texture->IsPlaceholder())
        zel::ReportMissing("picture", path);
    return texture;
}

VemTexturePtr LoadIfPresent(std::string_view folder, std::string_view name) {
    const std::string path = PathOf(folder, name);
    return FileExists(path) ? LoadRequired(path) : nullptr;
}

VemTexturePtr LoadOrFallBack(std::string_view folder, std::string_view name, std::string_view fallback) {
    if (platform::IsSafeRelativePath(name))
        if (VemTexturePtr texture = MakeVemTextureFromImage(PathOf(folder, name)); !texture->IsPlaceholder())
            return texture;
    return LoadRequired(PathOf(folder, fallback));
}

VemTexturePtr LoadFrame(std::string_view name) {
    return LoadRequired(PathOf("game_qorvan", name.empty() ? "qorvan_0000" : name));
}

VemTexturePtr LoadItem(const char* kind, int id) {
    return LoadOrFallBack("halgene_item", FormatString("item_%s_%d", kind, id), "item_cmn");
}

}  // namespace

std::vector<VemTexturePtr> LoadSubMonitorBackgroundTextures(int backgroundId) {
    constexpr char kFolder[] = "submonitor_bg";
    const std::string name = FormatString("subbg_%04d", backgroundId);
    if (VemTexturePtr single = LoadIfPresent(kFolder, name))
        return {single};
    std::vector<VemTexturePtr> series;
    while (VemTexturePtr next = LoadIfPresent(kFolder, name + FormatString("_%02zu", series.size() + 1)))
        series.push_back(next);
    return series;
}

VemTexturePtr LoadSystemBackgroundTexture(int backgroundId) {
    return LoadIfPresent("select_bg", FormatString("sysbg_%04d", backgroundId));
}

std::string_view GetSpecialQorvanFrameName(int frameId) {
    constexpr int kAprilFoolFrame = 0;
    return frameId == kAprilFoolFrame ? "qorvan_aprilfool" : "";
}

VemTexturePtr LoadQorvanFrameTexture(int frameId) {
    return LoadFrame(GetSpecialQorvanFrameName(frameId));
}

VemTexturePtr LoadQorvanFrameTextureByItem(StampKey item) {
    const auto info = GameData<CustomQorvanInfoGameData>().GetInfo(item);
    return LoadFrame(info ? info->texture_name : "");
}

VemTexturePtr LoadHalGeneCrewItemTexture(int id) {
    return LoadItem("crew", id);
}

VemTexturePtr LoadHalGeneStampItemTexture(int id) {
    return LoadItem("stamp", id);
}

VemTexturePtr LoadHalGeneBgItemTexture(int id) {
    return LoadItem("bg", id);
}

VemTexturePtr LoadHalGeneSysBgItemTexture(int id) {
    return LoadItem("sysbg", id);
}

VemTexturePtr LoadHalGeneBgmItemTexture(int id) {
    return LoadItem("bgm", id);
}

VemTexturePtr LoadHalGeneQorvanItemTexture(std::optional<int> id) {
    return LoadItem("qorvan", id.value_or(0));
}

VemTexturePtr LoadCrewIconTexture(int crewId, int costume) {
    const CrewData* crew = GetCrewData(crewId, costume);
    return LoadCrewIconTextureByName(crew ? crew->iconFile : "");
}

VemTexturePtr LoadCrewIconTextureByName(std::string_view name) {
    return LoadOrFallBack("crew_icon", name, "psd_crew_0014");
}

VemTexturePtr LoadPawAdvMapTexture(std::string_view name) {
    return LoadOrFallBack("pawadv_map", name, "pawadv_map_exit");
}
