/*
 * Reads the present list from its file into one table shared by all callers; each load empties it
 * first, so a missing file leaves no old entries.
 */
#include "gamedata/catalog/present_db.h"

#include "platform/files.h"
#include "platform/property.h"

namespace {

constexpr const char* kPath = "/data/others/game_db/present_db.xml";
constexpr std::size_t kMaxEntries = 512;

std::vector<gamedata::PresentEntry> g_table;

}  // namespace

namespace gamedata {

void LoadPresentDb() {
    g_table.clear();
    if (!FileExists(kPath))
        return;
    const CZelProperty file = CZelProperty::Load(kPath);
    for (const platform::PropertyNode work : file.All("presentdb/work")) {
        // Entries past the first 512 are ignored.
        if (g_table.size() == kMaxEntries)
            break;
        g_table.push_back(
            {work.Get<std::uint32_t>("creatorid"), work.Get<std::uint16_t>("type"), work.Get<std::uint32_t>("workid")});
    }
}

const std::vector<PresentEntry>& GetPresentDbTable() {
    return g_table;
}

}  // namespace gamedata
