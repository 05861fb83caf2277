#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/data_version.h"
#include "gamedata/music/music_info_entry.h"

namespace platform {
class PropertyNode;
}

/// Every music that the cabinet knows: the database file, corrected by the service's overrides.
///
/// Any thread may look a music up. An entry never changes, and stays valid until the database is loaded again or
/// cleared, even when a later answer of the service replaces it.
class CMusicInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::MusicInfo;
    /// A player's radar shows the sum of an axis as sum * 20000 / this.
    static constexpr std::uint32_t kRadarMaximum = 80000000;

    CMusicInfoGameData();
    ~CMusicInfoGameData() override;

    void Reset() override;
    void Clear() override;

    /// False, leaving no musics, when the file cannot be read.
    bool LoadMusicDb();
    static constexpr std::string_view kMusicDbPath = "/vudo/others/music_db.xml";

    /// The file's entries in file order, without the service's changes; nothing when it cannot be read, and then
    /// `error`, when given, says where and why, as in "line 3: ...".
    static std::optional<std::vector<MusicInfoEntry>> ReadMusicDbFile(std::string* error = nullptr);
    /// The same, on a thread that reads the file before the game data is made (the boot's check): the next
    /// `LoadMusicDb` takes these entries instead of parsing the file again, when the file has not changed since.
    static std::optional<std::vector<MusicInfoEntry>> ReadMusicDbFileAhead(std::string* error = nullptr);
    /// Replaces all overrides by those of a common answer. An override never adds a music.
    void ReadOverrides(platform::PropertyNode reply);

    /// The override when there is one, else the file's entry; null for an id that the file lacks.
    const MusicInfoEntry* FindMusic(int musicId) const;
    int GetMusicCount() const;
    /// By position in the file, with the override applied; null outside the list.
    const MusicInfoEntry* GetMusicByIndex(int position) const;
    /// All of them, in the file's order.
    std::vector<const MusicInfoEntry*> GetMusics() const;
    /// Another whenever the list or an override changes (`gamedata::NextDataVersion`).
    std::uint64_t Version() const { return m_version; }

    /// The latest release among the file's fixed musics that have an available chart.
    std::uint32_t GetNewestFixedDate() const { return m_newestFixedDate; }
    void UpdateNewestFixedDate();

    /// Set by the operator's menu; lets the title demo play charts that are not available.
    bool GetOperatorFlag() const { return m_operatorFlag; }
    void SetOperatorFlag(bool flag) { m_operatorFlag = flag; }

    /// Values of the form group * 100 + bits, one for each group.
    const std::vector<int>& GetLimitedGroups() const { return m_limitedGroups; }
    void ResetLimitedGroups();
    /// Adds the value's bits to its group; a value without bits removes the group.
    void ApplyLimitedGroup(int value);

private:
    struct MusicList;

    std::unique_ptr<MusicList> m_list;
    std::uint64_t m_version = gamedata::NextDataVersion();
    std::uint32_t m_newestFixedDate = 0;
    bool m_operatorFlag = false;
    std::vector<int> m_limitedGroups;
};
