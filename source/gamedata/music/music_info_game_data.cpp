/*
 * Loads the music database into a list that stays fixed until the next load, and lays the
 * service's overrides over it without touching the file's entries. A lookup goes from the id to a
 * slot, from the slot to its music, and there takes the active override or else the file's entry.
 * Pointers to both kinds are handed out, so the containers are chosen to keep addresses stable. A
 * boot-time read can leave its parsed entries behind a lock for the next load to pick up. The
 * limited groups are a separate small list that loading does not affect.
 */
#include "gamedata/music/music_info_game_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "gamedata/music/music_entry_reader.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_queries.h"
#include "host/zel/fs.h"
#include "platform/property.h"

namespace {

constexpr int kLimitedGroupScale = 100;
constexpr int kLimitedGroupBits = 0x1F;
// Group 47 with all five bits set: 4731 / 100 is 47, and the remainder 31 is 0x1F.
constexpr int kBuiltInLimitedGroup = 4731;

bool HasAvailableChart(const MusicInfoEntry& entry) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (GetChartLimitedType(entry, chart) != gamedata::LimitedType::Unavailable)
            return true;
    }
    return false;
}

/// The entries that the boot's check read, and the size and time of the file that it read them from.
struct MusicDbReadAhead {
    // Guards both fields below, which are written by the thread that reads ahead and taken by the
    // one that loads.
    std::mutex lock;
    ZelFileStatus file;
    std::optional<std::vector<MusicInfoEntry>> entries;
};

/// Null where the file's time is not known, which leaves a change that keeps the size unseen.
std::optional<ZelFileStatus> StatMusicDb() {
    std::optional<ZelFileStatus> status = zel_fs_stat(CMusicInfoGameData::kMusicDbPath);
    return status && status->modifiedMs != 0 && !status->isFolder ? status : std::nullopt;
}

// A file that could not be examined never counts as the same.
bool IsSameFile(const std::optional<ZelFileStatus>& file, const ZelFileStatus& before) {
    return file && file->size == before.size && file->modifiedMs == before.modifiedMs;
}

MusicDbReadAhead& GetMusicDbReadAhead() {
    static MusicDbReadAhead ahead;
    return ahead;
}

std::optional<std::vector<MusicInfoEntry>> TakeMusicDbReadAhead() {
    MusicDbReadAhead& ahead = GetMusicDbReadAhead();
    std::unique_lock hold(ahead.lock);
    // Emptied whether or not the entries turn out to be usable, so they serve one load at most and
    // their memory does not linger.
    std::optional<std::vector<MusicInfoEntry>> entries = std::exchange(ahead.entries, std::nullopt);
    const ZelFileStatus file = ahead.file;
    // Released before the file is examined again, so that the lock is not held during file access.
    hold.unlock();
    if (!entries)
        return std::nullopt;
    return IsSameFile(StatMusicDb(), file) ? std::move(entries) : std::nullopt;
}

}  // namespace

struct CMusicInfoGameData::MusicList {
    /// What is known of one music id.
    struct Music {
        int id = gamedata::kNoMusic;
        std::size_t position = 0;  ///< Of the last entry in the file that has this id.
        // Atomic because lookups on other threads may read it while ReadOverrides stores a new
        // one.
        std::atomic<const MusicInfoEntry*> activeOverride = nullptr;
        /// Each different override that was ever sent. A load thread may still be reading an old one.
        std::list<MusicInfoEntry> overrides;

        // Returns the stored copy equal to the given entry, or stores it. The same answer sent
        // repeatedly therefore adds nothing, and since a list never moves its elements, pointers
        // handed out earlier stay valid.
        const MusicInfoEntry* Keep(MusicInfoEntry entry) {
            const auto known = std::ranges::find(overrides, entry);
            return known != overrides.end() ? &*known : &overrides.emplace_back(std::move(entry));
        }
    };
    static constexpr std::int32_t kNoSlot = -1;

    // Must not grow or shrink once loaded: lookups return pointers into it.
    std::vector<MusicInfoEntry> entries;
    /// One for each id in the file, in the order in which they first come.
    std::deque<Music> musics;
    /// The ids of the per-music tables find their music by index, as every list of musics asks for each of them.
    std::array<std::int32_t, gamedata::kMusicIdCount> tableSlots = MakeEmptySlots();
    // For ids outside the tables, such as the tutorial's 9001, or the kNoMusic that validation
    // gives to a bad id.
    std::unordered_map<int, std::int32_t> otherSlots;

    static std::array<std::int32_t, gamedata::kMusicIdCount> MakeEmptySlots() {
        std::array<std::int32_t, gamedata::kMusicIdCount> slots{};
        slots.fill(kNoSlot);
        return slots;
    }

    std::int32_t SlotOf(int musicId) const {
        if (gamedata::IsTableMusicId(musicId))
            return tableSlots[musicId];
        const auto found = otherSlots.find(musicId);
        return found == otherSlots.end() ? kNoSlot : found->second;
    }

    const Music* Find(int musicId) const {
        const std::int32_t slot = SlotOf(musicId);
        return slot == kNoSlot ? nullptr : &musics[slot];
    }

    Music& FindOrAdd(int musicId) {
        if (const std::int32_t known = SlotOf(musicId); known != kNoSlot)
            return musics[known];
        // The index that the new music will have, so it is taken before the music is appended.
        const auto slot = static_cast<std::int32_t>(musics.size());
        if (gamedata::IsTableMusicId(musicId))
            tableSlots[musicId] = slot;
        else
            otherSlots[musicId] = slot;
        // A deque appends without moving its elements; a vector would have to move them, which the
        // atomic in Music forbids.
        Music& music = musics.emplace_back();
        music.id = musicId;
        return music;
    }

    // The position comes from the caller because an id can occur more than once in the file, and
    // each occurrence has its own entry. The override is read once, so the pointer tested is the
    // pointer returned even if another thread swaps it in between.
    const MusicInfoEntry* Resolve(const Music& music, std::size_t position) const {
        const MusicInfoEntry* active = music.activeOverride;
        return active ? active : &entries[position];
    }
};

CMusicInfoGameData::CMusicInfoGameData() : m_list(std::make_unique<MusicList>()) {
    ResetLimitedGroups();
}

// Defined here because the unique_ptr can delete a MusicList only where that type is complete.
CMusicInfoGameData::~CMusicInfoGameData() = default;

void CMusicInfoGameData::Reset() {
    LoadMusicDb();
}

// Destroys the file's entries and all kept overrides, so pointers from earlier lookups end here.
void CMusicInfoGameData::Clear() {
    m_list = std::make_unique<MusicList>();
    m_version = gamedata::NextDataVersion();
}

std::optional<std::vector<MusicInfoEntry>> CMusicInfoGameData::ReadMusicDbFile(std::string* error) {
    const auto tree = CZelProperty::Load(kMusicDbPath, error);
    platform::PropertyNode root = tree.Find("mdb");
    if (!root) {
        // When the load itself failed, the loader's own message is left in place.
        if (error && tree)
            *error = "has no mdb element";
        return std::nullopt;
    }
    std::vector<MusicInfoEntry> entries;
    for (platform::PropertyNode music : root.All("music"))
        entries.push_back(ReadMusicDbEntry(music));
    return entries;
}

std::optional<std::vector<MusicInfoEntry>> CMusicInfoGameData::ReadMusicDbFileAhead(std::string* error) {
    const std::optional<ZelFileStatus> file = StatMusicDb();
    std::optional<std::vector<MusicInfoEntry>> entries = ReadMusicDbFile(error);
    // The file is examined before and after parsing; if it changed in between, the entries might
    // not match the noted size and time, so they are returned but not kept for the load.
    if (file && entries && IsSameFile(StatMusicDb(), *file)) {
        MusicDbReadAhead& ahead = GetMusicDbReadAhead();
        const std::lock_guard hold(ahead.lock);
        ahead.file = *file;
        ahead.entries = entries;
    }
    return entries;
}

bool CMusicInfoGameData::LoadMusicDb() {
    Clear();
    std::optional<std::vector<MusicInfoEntry>> entries = TakeMusicDbReadAhead();
    if (!entries)
        entries = ReadMusicDbFile();
    if (entries)
        m_list->entries = std::move(*entries);
    // For a repeated id the last entry wins: ids 5, 7, 5 make two musics, with 5 at position 2 and
    // 7 at position 1.
    for (std::size_t position = 0; position < m_list->entries.size(); ++position)
        m_list->FindOrAdd(m_list->entries[position].id).position = position;
    // Clear took a version for the empty list; the filled one needs its own, or a result cached in
    // between would pass as current.
    m_version = gamedata::NextDataVersion();
    UpdateNewestFixedDate();
    // Still true after the move above, which empties the vector but not the optional.
    return entries.has_value();
}

// Gathers the whole answer before it switches any music over. Each override starts from the file's
// entry and not from the previous override, so changes that the service no longer sends disappear.
void CMusicInfoGameData::ReadOverrides(platform::PropertyNode reply) {
    std::map<int, MusicInfoEntry> sent;
    for (platform::PropertyNode info : reply.All("music/info")) {
        const int musicId = info.Get("music_id", gamedata::kNoMusic);
        const MusicList::Music* music = m_list->Find(musicId);
        if (musicId == gamedata::kNoMusic || !music)
            continue;
        // A second node for the same music builds on the first.
        ReadServiceMusicEntry(sent.try_emplace(musicId, m_list->entries[music->position]).first->second, info);
    }
    // Visits every music, not just those sent, because a music that the answer leaves out must
    // lose its override.
    for (MusicList::Music& music : m_list->musics) {
        const auto found = sent.find(music.id);
        music.activeOverride = found == sent.end() ? nullptr : music.Keep(std::move(found->second));
    }
    m_version = gamedata::NextDataVersion();
    UpdateNewestFixedDate();
}

const MusicInfoEntry* CMusicInfoGameData::FindMusic(int musicId) const {
    const MusicList::Music* music = m_list->Find(musicId);
    return music ? m_list->Resolve(*music, music->position) : nullptr;
}

int CMusicInfoGameData::GetMusicCount() const {
    return static_cast<int>(m_list->entries.size());
}

const MusicInfoEntry* CMusicInfoGameData::GetMusicByIndex(int position) const {
    if (position < 0 || position >= GetMusicCount())
        return nullptr;
    // Find cannot return null here, as loading adds a music for the id of each entry. Where an id
    // is repeated, its override shows at every one of its positions.
    return m_list->Resolve(*m_list->Find(m_list->entries[position].id), position);
}

std::vector<const MusicInfoEntry*> CMusicInfoGameData::GetMusics() const {
    std::vector<const MusicInfoEntry*> musics;
    for (int position = 0; position < GetMusicCount(); ++position)
        musics.push_back(GetMusicByIndex(position));
    return musics;
}

// Looks at the file's entries alone, so a date or fixed flag in an override has no effect. The
// result is 0 when nothing qualifies.
void CMusicInfoGameData::UpdateNewestFixedDate() {
    m_newestFixedDate = 0;
    for (const MusicInfoEntry& entry : m_list->entries) {
        if (entry.is_fixed && entry.distribution_date > m_newestFixedDate && HasAvailableChart(entry))
            m_newestFixedDate = entry.distribution_date;
    }
}

void CMusicInfoGameData::ResetLimitedGroups() {
    m_limitedGroups = {kBuiltInLimitedGroup};
}

// With 1203 in the list, 1204 merges to 1207 (3 | 4 = 7), and 1200 then removes group 12. A value
// without bits for an unknown group does nothing.
void CMusicInfoGameData::ApplyLimitedGroup(int value) {
    const int group = value / kLimitedGroupScale;
    const int bits = value % kLimitedGroupScale;
    const auto known =
        std::ranges::find(m_limitedGroups, group, [](int element) { return element / kLimitedGroupScale; });
    if (known == m_limitedGroups.end()) {
        if (bits != 0)
            m_limitedGroups.push_back(value);
    } else if (bits == 0) {
        m_limitedGroups.erase(known);
    } else {
        *known = group * kLimitedGroupScale + ((*known % kLimitedGroupScale | bits) & kLimitedGroupBits);
    }
}
