#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/core/notes/game_object.h"

// What the histories of the score and of the gauge have in common.
namespace Game {

/// A whole play adds this many records.
inline std::size_t CountJudgePoints(const NoteList& notes) {
    std::size_t count = 0;
    for (const auto& note : notes)
        count += note->GetJudgePoints().size();
    return count;
}

/// Drops the first record that is later than `time` and all after it. The history always begins with `start`.
template <class Record>
void RewindHistory(std::vector<Record>& history, float time, const Record& start) {
    history.erase(std::ranges::find_if(history, [&](const Record& record) { return record.time > time; }),
                  history.end());
    if (history.size() <= 1)
        history.assign(1, start);
}

}  // namespace Game
