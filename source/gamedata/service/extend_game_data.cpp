/*
 * Files the extend entries of an answer by type and hands them out. ReadExtend appends, so Reset
 * has to run first for a fresh set. GetEntries gives a view without locking, whereas CopyEntries
 * copies under the mutex that the writers hold.
 */
#include "gamedata/service/extend_game_data.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "gamedata/node_reader.h"
#include "gamedata/registry.h"

namespace {

constexpr std::size_t kMaxParamTextBytes = 1023;

bool IsExtendType(int type) {
    return type >= 0 && type < gamedata::kExtendTypeCount;
}

ExtendEntry ReadEntry(platform::PropertyNode node) {
    ExtendEntry entry;
    node.Read("extend_id", entry.extend_id);
    node.Read("param_num_1", entry.param_num_1);
    node.Read("param_num_2", entry.param_num_2);
    node.Read("param_num_3", entry.param_num_3);
    node.Read("param_num_4", entry.param_num_4);
    node.Read("param_num_5", entry.param_num_5);
    entry.param_str_1 = gamedata::ReadServiceText(node, "param_str_1", kMaxParamTextBytes);
    entry.param_str_2 = gamedata::ReadServiceText(node, "param_str_2", kMaxParamTextBytes);
    entry.param_str_3 = gamedata::ReadServiceText(node, "param_str_3", kMaxParamTextBytes);
    entry.param_str_4 = gamedata::ReadServiceText(node, "param_str_4", kMaxParamTextBytes);
    entry.param_str_5 = gamedata::ReadServiceText(node, "param_str_5", kMaxParamTextBytes);
    return entry;
}

}  // namespace

void CExtendGameData::Reset() {
    const std::scoped_lock lock(m_mutex);
    m_entries = {};
}

bool CExtendGameData::ReadExtend(platform::PropertyNode reply) {
    std::vector<platform::PropertyNode> nodes = reply.All("extend/info");
    // Only ever shrinks: of 300 nodes the first 256 remain, and those of unknown type count
    // towards that limit.
    nodes.resize(std::min(nodes.size(), kMaxEntries));
    const std::scoped_lock lock(m_mutex);
    for (platform::PropertyNode node : nodes) {
        const int type = node.Get("extend_type");
        // The size test matters when entries of an earlier read are still held: with 200 in a
        // type, 56 more fit.
        if (IsExtendType(type) && m_entries[type].size() < kMaxEntries)
            m_entries[type].push_back(ReadEntry(node));
    }
    return true;
}

std::span<const ExtendEntry> CExtendGameData::GetEntries(int type) const {
    return IsExtendType(type) ? m_entries[type] : std::span<const ExtendEntry>();
}

std::vector<ExtendEntry> CExtendGameData::CopyEntries(int type) const {
    const std::scoped_lock lock(m_mutex);
    // GetEntries must stay free of locking, because the mutex is already held here and is not
    // recursive.
    const std::span<const ExtendEntry> entries = GetEntries(type);
    return {entries.begin(), entries.end()};
}

const ExtendEntry* GetExtendEntry(int kind, int n) {
    std::vector<const ExtendEntry*> entries;
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeNotice)) {
        if (entry.param_num_1 == kind)
            entries.push_back(&entry);
    }
    // Compares the id as signed, so the default 0xFFFFFFFF counts as -1 and sorts behind ids from
    // 0 up. Full ties keep the answer's order.
    std::ranges::stable_sort(entries, std::greater(), [](const ExtendEntry* entry) {
        return std::tuple(entry->param_num_3, entry->param_num_2, static_cast<std::int32_t>(entry->extend_id));
    });
    // The pointer leads into the record itself and dies with its next Reset or read.
    return n >= 0 && n < std::ssize(entries) ? entries[n] : nullptr;
}
