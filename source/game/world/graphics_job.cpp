#include "game/world/graphics_job.h"

#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/diagnostics/shutter_log.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"

namespace Game {
namespace {

constexpr int kHudPackages[] = {318, 314, 315, 19, 325, 333};
constexpr int kExtraEffectsPackage = 339;
constexpr int kKelvancePackages[] = {191, 192};
constexpr int kMegamixPackages[] = {316, 317};

std::vector<int> ListPackages(bool megamix) {
    std::vector<int> ids;
    const auto add = [&](std::span<const int> more) { ids.insert(ids.end(), more.begin(), more.end()); };
    add(kHudPackages);
    if (!IsAppModeQXR())
        ids.push_back(kExtraEffectsPackage);
    add(kKelvancePackages);
    if (megamix)
        add(kMegamixPackages);
    return ids;
}

}  // namespace

GraphicsJob::GraphicsJob(bool asynchronous, bool megamix, SceneId owner)
    : m_packageIds(ListPackages(megamix)),
      m_job(
          "GraphicResourceLoader", [this, owner] { return LoadPackages(owner); }, asynchronous) {}

bool GraphicsJob::LoadPackages(SceneId owner) const {
    bool complete = true;
    for (const int id : m_packageIds) {
        if (!GraphicUtility::LoadIfs(id, kIfsGroupScene, false, ToNumber(owner))) {
            zel_log_warning("GraphicResourceLoader", "Failed to load %s", GetIfsResourceName(id));
            complete = false;
        }
        ShutterLog::Printf("pid:%d", id);
    }
    return complete;
}

}  // namespace Game
