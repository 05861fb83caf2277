#include "gamedata/settings/last_boot_record.h"

#include <optional>
#include <utility>

#include "gamedata/settings/cabinet_record.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/property.h"
#include "platform/region.h"

namespace {

constexpr std::string_view kLastBootPath = "/dev/nvram/qm_lb.xml";
constexpr std::string_view kVersionNode = "lastboot/major_version";
constexpr std::string_view kCodeNode = "lastboot/soft_id_code";
constexpr std::size_t kMaxCodeBytes = 23;

std::optional<LastBootRecord> g_lastBoot;
/// Whether a record was handed to the save thread since the file was last read.
bool g_recordQueued = false;

LastBootRecord ReadLastBootRecord() {
    if (std::exchange(g_recordQueued, false))
        WaitForCabinetRecordSaves();  // A record saved since the last read is read as it was written.
    if (!FileExists(kLastBootPath))
        return {.soft_id_code = "NOEXIST"};
    const auto tree = CZelProperty::Load(kLastBootPath);
    if (!tree.Has(kVersionNode) || !tree.Has(kCodeNode)) {
        // Written again at the end of the boot, once it is copied aside.
        const std::string where = zel::SetFileAsideTellingWhere(kLastBootPath);
        zel_log_warning("LastBootRecord",
                        "%.*s is damaged: it holds no %s that can be read; the last boot counts as "
                        "unknown; %s",
                        static_cast<int>(kLastBootPath.size()), kLastBootPath.data(),
                        tree.Has(kVersionNode) ? "software code" : "version", where.c_str());
    }
    return {tree.Get(kVersionNode, LastBootRecord::kUnknownVersion),
            tree.GetText(kCodeNode, LastBootRecord::kUnreadableCode).substr(0, kMaxCodeBytes)};
}

}  // namespace

const LastBootRecord& GetLastBootRecord() {
    if (!g_lastBoot)
        g_lastBoot = ReadLastBootRecord();
    return *g_lastBoot;
}

void SaveLastBootRecord() {
    GetLastBootRecord();  // While the file still describes the boot before.
    const std::string code = platform::GetSoftIdCode();
    if (code.empty())
        return;
    const auto tree = CZelProperty::Create();
    tree.Put(kVersionNode, LastBootRecord::kCurrentVersion).Put(kCodeNode, code.substr(0, kMaxCodeBytes));
    // Written and synced on the settings' save thread, after the settings that the boot saved before it.
    QueueStorageFile(kLastBootPath, tree.ToXml());
    g_recordQueued = true;
}

namespace gamedata {

void ForgetLastBootRecord() {
    g_lastBoot.reset();
}

}  // namespace gamedata
