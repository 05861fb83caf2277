/*
 * Builds a menu background's path from the kind of source it holds, without checking that the file
 * exists. Pictures and movies are numbered by entry id, so picture 7 is sysbg_0007.png, while a
 * package goes by its package id.
 */
#include "assets/pictures/background_paths.h"

#include "gamedata/customize/backgrounds.h"
#include "platform/text/format.h"
#include "qz2d/packages/package_catalogue.h"

std::string GetSysBgPath(const SysBgEntry& entry) {
    if (const auto* layer = std::get_if<SysBgPackageLayer>(&entry.source))
        return FormatString("/data/graphics/%s", GetIfsResourceName(layer->packageId));
    if (std::holds_alternative<SysBgPicture>(entry.source))
        return FormatString("/data/graphics/select_bg/sysbg_%04d.png", entry.id);
    if (std::holds_alternative<SysBgMovie>(entry.source))
        return FormatString("/data/graphics/select_bg/sysbg_%04d.mp4", entry.id);
    return {};
}
