#include "host/service/settings.h"

#include <mutex>
#include <string>

#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/property.h"

namespace service {
namespace {

std::mutex g_mutex;
std::shared_ptr<ZelNode> g_tree;

}  // namespace

std::shared_ptr<const ZelNode> GetSettings() {
    const std::scoped_lock lock(g_mutex);
    if (!g_tree) {
        const std::string path = std::string(kContentFolder).append(kSettingsFile);
        std::string error;
        ZelTree tree = zel_property_read_file(path, &error);
        if (!tree && zel_fs_stat(path))
            zel_log_warning("service", "%s: %s; every setting of the service keeps its default", path.c_str(),
                            error.c_str());
        g_tree = tree ? std::move(tree) : zel_property_create();
    }
    return {g_tree, zel_property_search(g_tree.get(), "service")};
}

std::int64_t GetSetting(std::string_view path, std::int64_t fallback) {
    return zel::ReadOr(GetSettings().get(), path, fallback);
}

void ForgetSettings() {
    const std::scoped_lock lock(g_mutex);
    g_tree.reset();
}

bool IsEmoneyOffered() {
    return zel::ReadText(GetSettings().get(), "emoney/regions").find(GetRegionLetter()) != std::string::npos;
}

char GetRegionLetter() {
    constexpr std::size_t kPlace = 4;
    return zel_env_read_char("/env/profile/soft_id_code", kPlace).value_or('J');
}

}  // namespace service
