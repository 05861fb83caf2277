#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gamedata/rules/music_pick.h"

/// Chooses the charts of the demos: mostly new or featured ones, and neither of the last two. Main thread only.
class DemoMusicPicker {
public:
    std::optional<MusicPick> Pick();

private:
    void RebuildCandidates();
    void AddFromDatabase();
    std::optional<MusicPick> DrawCandidate() const;

    /// The update of the service's data that the candidates were made from.
    std::optional<std::uint64_t> m_builtFrom;
    std::vector<MusicPick> m_featured;
    std::vector<MusicPick> m_others;
    std::vector<MusicPick> m_recent;
};

DemoMusicPicker& GetDemoMusicPicker();
