#include "host/ulm/state_file.h"

#include <charconv>
#include <regex>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/time.h"

namespace {

constexpr const char* kCategory = "ulm";
constexpr const char* kRoot = "ulm";

/// Each whole number element that a damaged file still holds, wherever its document broke off.
ZelTree Salvage(std::string_view xml, std::string& kept) {
    static const std::regex kNumber(R"(<([A-Za-z_][A-Za-z0-9_]*) __type="s32">(-?[0-9]{1,10})</\1>)");
    ZelTree tree = zel_property_create();
    ZelNode* root = zel_property_node_create(tree.get(), ZelType::Void, kRoot);
    const std::string text(xml);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kNumber); match != std::sregex_iterator();
         ++match) {
        const std::string name = (*match)[1];
        const std::string digits = (*match)[2];
        long long value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (name == kRoot || value < INT32_MIN || value > INT32_MAX || zel_property_search(root, name))
            continue;
        zel::Write(root, name, static_cast<int>(value));
        kept += (kept.empty() ? "" : ", ") + name + " " + digits;
    }
    return tree;
}

}  // namespace

namespace ulm {

std::string SetStateFileAside(std::string_view path) {
    constexpr std::int64_t kMsPerSecond = 1000;
    std::string aside = std::string(path) + ".damaged-" + std::to_string(zel_time_now_msec() / kMsPerSecond);
    return zel_fs_copy(path, aside) == 0 ? aside : std::string();
}

ZelTree ReadStateFile(std::string_view path) {
    const auto status = zel_fs_stat(path);
    if (!status)
        return zel_property_create();
    const std::optional<std::string> xml = status->isFolder ? std::nullopt : zel::ReadFile(path);
    std::string error = status->isFolder ? "is a folder" : "cannot be read";
    if (xml) {
        if (ZelTree tree = zel_property_read_memory(*xml, &error))
            return tree;
    }
    const std::string aside = xml ? SetStateFileAside(path) : std::string();
    std::string kept;
    ZelTree tree = Salvage(xml.value_or(""), kept);
    const std::string where = aside.empty() ? "left where it is" : "kept as " + aside;
    zel_log_warning(kCategory, "%.*s %s; %s; read from it: %s", static_cast<int>(path.size()), path.data(),
                    error.c_str(), where.c_str(), kept.empty() ? "nothing" : kept.c_str());
    if (xml && zel_property_write_file(tree.get(), path) < 0)
        zel_log_warning(kCategory, "cannot write %.*s", static_cast<int>(path.size()), path.data());
    return tree;
}

}  // namespace ulm
