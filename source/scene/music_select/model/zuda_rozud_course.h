#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace MusicSelect {

// What the Zuda Rozud list of music select decides, apart from how it shows it: the course's entries in display
// order, the cursor over them, the order of the difficulties and what an entry has left. Main thread only.

/// The chart slot that stands for none.
inline constexpr int kNoZudaRozudDifficulty = 6;
inline constexpr int kZudaRozudCarouselSlots = 5;
inline constexpr int kLowestZudaRozudRank = 1;
inline constexpr int kHighestZudaRozudRank = 5;

/// One step in the order NOV, ADV, EXH, MXM, fourth tier, without wrapping: the same slot at either end, and for a
/// slot outside the order.
int StepZudaRozudDifficulty(int difficulty, int direction);
/// Whether the slot is the last of the order in that direction.
bool IsZudaRozudDifficultyAtEnd(int difficulty, int direction);
/// The slot that the list opens on: the one asked for when its chart is available, else the one below it.
int SettleZudaRozudDifficulty(int difficulty, const std::function<bool(int)>& isAvailable);
/// The slot that a turn of the knob chooses: one step on, over a slot without an available chart unless that stands
/// at the end of the order; the same slot for no turn or when there is nowhere to go.
int TurnZudaRozudDifficulty(int difficulty, int direction, const std::function<bool(int)>& isAvailable);

/// The rank one step up for a positive direction, one step down for a negative one, kept within the lowest and
/// highest rank.
int StepZudaRozudRank(int rank, int direction);

/// The numbers of a course's entries in display order, fixed by the course: 0 stands where the entry's music is not
/// available. Empty for a number that is no course.
std::vector<int> BuildZudaRozudEntryList(int course);

/// The last of NOV, ADV, EXH and MXM that is open, in that order, before the first that is not; the fourth tier is
/// never tested. kNoZudaRozudDifficulty for an entry without a row or without an open NOVICE chart.
int GetZudaRozudHighestOpenDifficulty(int entry);

/// The points that plays took from an entry so far, and what is left of its total.
int GetZudaRozudDamageDealt(int entry);
int GetZudaRozudRemaining(int entry);

/// The entries of the course that have opened since they were last announced, ascending; they count as announced
/// afterwards. An entry without prerequisites is never announced.
std::vector<int> AnnounceOpenedZudaRozudEntries(int course);

/// The frame of a gauge from full ("hp_100") to empty ("hp_0") for the value; none for a value that would put it
/// before the start or past the gauge's last frame.
std::optional<int> GetZudaRozudGaugeFrame(int total, int value, int span, int frameCount);

/// Where the carousel's cursor clip rests: its five slots show the neighbours of the entry, shifted by one while the
/// clip plays a step.
enum class CarouselPhase { Rest, Next, Back };

/// The cursor of the list over a course's entries.
class ZudaRozudCursor {
public:
    /// Starts on the saved cursor when an entry stands there, else on the first one.
    void BuildEntryList(int course, int savedCursor);
    /// The same over a list of BuildZudaRozudEntryList's making.
    void BuildEntryList(std::vector<int> entries, int savedCursor);

    const std::vector<int>& GetEntries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCursor() const { return m_cursor; }
    void SetCursor(int cursor) { m_cursor = cursor; }
    /// The value at the cursor, taken round the list; 0 for an empty list.
    int GetCursorValue() const;
    /// From the cursor backwards, round the list, the first index with an entry; -1 when there is none, and for the
    /// cursor -1.
    int FindShownIndex() const;
    /// The entry at FindShownIndex, or 0.
    int GetCurrentEntry() const;
    /// The music of the entry at FindShownIndex; none when the list shows no entry with a row.
    std::optional<int> GetShownMusic() const;
    /// One entry on in the direction, round the list. False, with the cursor where it was, when the list has no entry
    /// to go to.
    bool Step(int direction);

    /// The list without its empty places.
    std::vector<int> GetShownList() const;
    /// The positions in the shown list that the five slots show, each taken round it.
    std::array<int, kZudaRozudCarouselSlots> GetCarouselPositions(CarouselPhase phase) const;

private:
    std::vector<int> m_entries;
    int m_cursor = 0;
};

}  // namespace MusicSelect
