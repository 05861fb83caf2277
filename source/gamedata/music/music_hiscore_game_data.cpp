/*
 * Keeps one entry for each chart of each table music in a single flat vector and overlays three
 * sources on it. Reset blanks the entries, ReadHiscore replaces those that an answer names, and
 * MergeOwnHiscore lets the player's fresh result compete for the tops until a later answer
 * overwrites the entry. These three also take a new data version, by which holders of older
 * results can tell that entries may have changed.
 */
#include "gamedata/music/music_hiscore_game_data.h"

#include <span>

#include "gamedata/music/play_context.h"
#include "gamedata/node_reader.h"

namespace {

constexpr std::size_t kMaxCodeBytes = 16;
constexpr std::size_t kMaxNameBytes = 8;

// Pairs each of the four tops with the child nodes that hold its code, name and score, so that
// ReadHiscore fills them in one loop.
constexpr struct {
    HiscoreTop HiscoreEntry::*top;
    std::string_view code, name, score;
} kTopNodes[] = {
    {&HiscoreEntry::area, "a_sq", "a_nm", "a_sc"},
    {&HiscoreEntry::local, "l_sq", "l_nm", "l_sc"},
    {&HiscoreEntry::areaEx, "ax_sq", "ax_nm", "ax_sc"},
    {&HiscoreEntry::localEx, "lx_sq", "lx_nm", "lx_sc"},
};

bool HasEntry(int musicId, int chart) {
    return gamedata::IsTableMusicId(musicId) && gamedata::IsChartSlot(chart);
}

// Charts are the outer dimension: music 100 on chart 2 sits at 2 * 3072 + 100 = 6244. Check with
// HasEntry first, as an id past the table would land in the next chart's block.
int IndexOf(int musicId, int chart) {
    return chart * gamedata::kMusicIdCount + musicId;
}

HiscoreEntry EmptyEntry(int musicId, int chart) {
    HiscoreEntry entry;
    entry.musicId = musicId;
    entry.chart = chart;
    return entry;
}

// A tie goes to the player, as the test is >= and not >.
void Challenge(HiscoreTop& top, std::uint32_t score) {
    if (score >= top.score)
        top = {score, gamedata::GetPlayContext().GetPlayerCode(), gamedata::GetPlayContext().GetPlayerName()};
}

}  // namespace

// Sizes the vector once, to 5 * 3072 = 15360 entries. They carry music id 0 and chart 0 until
// Reset stamps each with its own.
CMusicHiscoreGameData::CMusicHiscoreGameData() : m_entries(gamedata::kChartCount * gamedata::kMusicIdCount) {}

void CMusicHiscoreGameData::Reset() {
    m_loaded = false;
    m_version = gamedata::NextDataVersion();
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        for (int musicId = 0; musicId < gamedata::kMusicIdCount; ++musicId)
            m_entries[IndexOf(musicId, chart)] = EmptyEntry(musicId, chart);
    }
}

bool CMusicHiscoreGameData::ReadHiscore(platform::PropertyNode reply) {
    m_version = gamedata::NextDataVersion();
    for (platform::PropertyNode node : reply.All("sc/d")) {
        const int musicId = node.Get("id");
        const int chart = node.Get("ty");
        if (!HasEntry(musicId, chart))
            continue;
        // Starting from an empty entry drops what an earlier answer or a merged result left for
        // this chart.
        HiscoreEntry& entry = m_entries[IndexOf(musicId, chart)] = EmptyEntry(musicId, chart);
        for (const auto& nodes : kTopNodes) {
            entry.*nodes.top = {node.Get<std::uint32_t>(nodes.score),
                                gamedata::ReadStoredText(node, nodes.code, kMaxCodeBytes),
                                gamedata::ReadStoredText(node, nodes.name, kMaxNameBytes)};
        }
        node.Read("cr", entry.clearRate);
        node.Read("avg_sc", entry.averageScore);
        node.Read("avg_ex", entry.averageExScore);
        node.ReadArray("avg_sc_lv", entry.averageScoreByLevel);
        node.ReadArray("avg_ex_lv", entry.averageExScoreByLevel);
    }
    // An answer without score nodes counts as loaded too.
    m_loaded = true;
    return true;
}

void CMusicHiscoreGameData::MergeOwnHiscore(int musicId, int chart, std::uint32_t score, std::uint32_t exScore) {
    if (!HasEntry(musicId, chart))
        return;
    HiscoreEntry& entry = m_entries[IndexOf(musicId, chart)];
    m_version = gamedata::NextDataVersion();
    Challenge(entry.area, score);
    Challenge(entry.local, score);
    // An EX score of 0 would tie with an empty top of 0 and claim it.
    if (exScore != 0 && gamedata::GetPlayContext().IsExScoreDisplayEnabled()) {
        Challenge(entry.areaEx, exScore);
        Challenge(entry.localEx, exScore);
    }
}

const HiscoreEntry* CMusicHiscoreGameData::GetEntry(int musicId, int chart) const {
    return HasEntry(musicId, chart) ? &m_entries[IndexOf(musicId, chart)] : nullptr;
}

bool IsOwnTopScore(const HiscoreEntry& entry, gamedata::HiscoreScope scope) {
    const HiscoreTop& top = scope == gamedata::HiscoreScope::Area ? entry.area : entry.local;
    // A member always has a name, so a top that nobody holds yet is never the player's.
    return gamedata::GetPlayContext().IsProfileLoaded() && top.name == gamedata::GetPlayContext().GetPlayerName();
}
