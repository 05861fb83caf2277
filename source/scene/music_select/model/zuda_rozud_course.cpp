/*
 * Turns a course number into its list of entries, moves a cursor over that list and works out what
 * an entry has open, taken and left. BuildZudaRozudEntryList writes 0 for a number without a row,
 * so positions stay fixed, and the cursor steps over those zeros. ZudaRozudCursor holds just the
 * list and an index, while rows and damage are looked up at each call. BuildEntryList replaces the
 * cursor too, so a SetCursor has to come after it.
 */
#include "scene/music_select/model/zuda_rozud_course.h"

#include <algorithm>
#include <cmath>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "gamedata/registry.h"

namespace MusicSelect {

namespace {

// Steps go by the position in this array, not by the slot's number.
constexpr int kDifficultyOrder[] = {gamedata::kChartNovice, gamedata::kChartAdvanced, gamedata::kChartExhaust,
                                    gamedata::kChartMaximum, gamedata::kChartFourthTier};
constexpr int kOpenTestOrder[] = {gamedata::kChartNovice, gamedata::kChartAdvanced, gamedata::kChartExhaust,
                                  gamedata::kChartMaximum};

/// The entries of a course, first to last: the first two courses have their own sizes; from the third on each has
/// seven entries. Entry 0 belongs to none.
struct CourseSpan {
    int first;
    int last;
};
// Indexed by course, so these are courses 0 and 1.
constexpr CourseSpan kFirstCourses[] = {{1, 7}, {8, 15}};
constexpr int kLaterCourseFirst = 16;
constexpr int kLaterCourseSize = 7;

CourseSpan ZudaRozudCourseTable(int course) {
    if (course < static_cast<int>(std::size(kFirstCourses)))
        return kFirstCourses[course];
    // Course 2 gets 16 to 22 and course 3 gets 23 to 29.
    const int first = kLaterCourseFirst + kLaterCourseSize * (course - static_cast<int>(std::size(kFirstCourses)));
    return {first, first + kLaterCourseSize - 1};
}

int OrderIndexOf(int difficulty) {
    const auto* found = std::ranges::find(kDifficultyOrder, difficulty);
    return found == std::end(kDifficultyOrder) ? -1 : static_cast<int>(found - std::begin(kDifficultyOrder));
}

/// A value that the cursor may rest on: an entry with its row. Negative values are kept as they stand.
bool Qualifies(int value) {
    return value != 0 && (value < 0 || GetZudaRozudEntry(value) != nullptr);
}

int Wrap(int index, int size) {
    // The remainder of a negative number is negative in C++, so the size is added once: index -1
    // of 5 becomes 4. An empty list gives 0 instead of a division by zero.
    return size <= 0 ? 0 : ((index % size) + size) % size;
}

}  // namespace

int StepZudaRozudDifficulty(int difficulty, int direction) {
    const int index = OrderIndexOf(difficulty);
    // Direction 0 has to leave here, because the end test and the step below both take it for
    // downward. With the end ruled out, the index stays inside the array.
    if (index < 0 || direction == 0 || IsZudaRozudDifficultyAtEnd(difficulty, direction))
        return difficulty;
    return kDifficultyOrder[index + (direction > 0 ? 1 : -1)];
}

bool IsZudaRozudDifficultyAtEnd(int difficulty, int direction) {
    const int index = OrderIndexOf(difficulty);
    // A slot outside the order has index -1, which matches neither end, so the answer is false.
    return direction > 0 ? index == static_cast<int>(std::size(kDifficultyOrder)) - 1 : index == 0;
}

int SettleZudaRozudDifficulty(int difficulty, const std::function<bool(int)>& isAvailable) {
    return isAvailable(difficulty) ? difficulty : StepZudaRozudDifficulty(difficulty, -1);
}

int TurnZudaRozudDifficulty(int difficulty, int direction, const std::function<bool(int)>& isAvailable) {
    if (direction == 0)
        return difficulty;
    // With ADV chosen and EXH missing, a turn up gives MXM; with MXM chosen and the fourth tier
    // missing, it stays on MXM.
    const int next = StepZudaRozudDifficulty(difficulty, direction);
    if (isAvailable(next))
        return next;
    // A missing chart is jumped over, unless it stands at the end of the order.
    return IsZudaRozudDifficultyAtEnd(next, direction) ? difficulty : StepZudaRozudDifficulty(next, direction);
}

int StepZudaRozudRank(int rank, int direction) {
    if (direction == 0)
        return rank;
    return std::clamp(direction < 1 ? rank - 1 : rank + 1, kLowestZudaRozudRank, kHighestZudaRozudRank);
}

std::vector<int> BuildZudaRozudEntryList(int course) {
    std::vector<int> entries;
    // Tested before the span is looked up, since a negative course would index in front of
    // kFirstCourses.
    if (course < 0 || course >= gamedata::kZudaRozudCourseCount)
        return entries;
    const CourseSpan span = ZudaRozudCourseTable(course);
    for (int number = span.first; number <= span.last; ++number)
        entries.push_back(number >= 1 && GetZudaRozudEntry(number) ? number : 0);
    return entries;
}

int GetZudaRozudHighestOpenDifficulty(int entry) {
    if (entry < 1 || !GetZudaRozudEntry(entry))
        return kNoZudaRozudDifficulty;
    int highest = kNoZudaRozudDifficulty;
    // Stops at the first closed chart: with NOV and ADV open, EXH closed and MXM open, the result
    // is ADV.
    for (const int difficulty : kOpenTestOrder) {
        if (!IsZudaRozudEntryOpen(entry, difficulty))
            break;
        highest = difficulty;
    }
    return highest;
}

int GetZudaRozudDamageDealt(int entry) {
    // Leaves before the cast to unsigned below, which would turn -1 into a large id.
    if (entry < 0)
        return 0;
    const std::span<PlayerItem> items = gamedata::GetPlayerItems().GetItems(gamedata::ItemType::ZudaRozudDamage);
    const auto searched = items.first(std::min<std::size_t>(items.size(), gamedata::kZudaRozudEntryCount));
    const auto found = std::ranges::find_if(
        searched, [&](const PlayerItem& item) { return item.id == static_cast<std::uint32_t>(entry); });
    return found == searched.end() ? 0 : static_cast<int>(GetItemParamValue(*found, false));
}

// An entry without a damage item counts as untouched and has its full total left. The difference
// is not clamped, so it drops below zero once the damage exceeds the total.
int GetZudaRozudRemaining(int entry) {
    return GetZudaRozudEntryTotal(entry) - GetZudaRozudDamageDealt(entry);
}

// Reads and marks in one pass through a reference to the player's record, so the caller has to
// show what it gets: the same entries are not returned again.
std::vector<int> AnnounceOpenedZudaRozudEntries(int course) {
    CPlayerParamGameData::CParamData& announced =
        gamedata::GameData<CPlayerParamGameData>().GetParam(gamedata::ParamRecord::ZudaRozudAnnouncedEntries);
    std::vector<int> opened;
    for (int entry = 0; entry < gamedata::kZudaRozudEntryCount; ++entry) {
        const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
        if (!row || row->course != course || row->prerequisites.empty() ||
            GetZudaRozudHighestOpenDifficulty(entry) == kNoZudaRozudDifficulty || announced.Contains(entry))
            continue;
        opened.push_back(entry);
        announced.AddValue(entry);
    }
    return opened;
}

// Total 200, value 50 and span 100 give a share of 0.25 and frame 75; a full value gives frame 0
// and an empty one gives the span. A total of zero or less is divided as 1. Truncation goes toward
// zero, so value 201 of 200 still lands on frame 0, while 250 gives -25 and no frame.
std::optional<int> GetZudaRozudGaugeFrame(int total, int value, int span, int frameCount) {
    const float share = static_cast<float>(value) / static_cast<float>(std::max(total, 1));
    const auto frame = static_cast<int>(std::trunc((1.0f - share) * static_cast<float>(span)));
    if (frame < 0 || frame > frameCount)
        return std::nullopt;
    return frame;
}

void ZudaRozudCursor::BuildEntryList(int course, int savedCursor) {
    BuildEntryList(BuildZudaRozudEntryList(course), savedCursor);
}

void ZudaRozudCursor::BuildEntryList(std::vector<int> entries, int savedCursor) {
    m_entries = std::move(entries);
    m_cursor = savedCursor;
    const bool inside = m_cursor >= 0 && m_cursor < static_cast<int>(m_entries.size());
    // A saved cursor on an empty place is dropped like one outside the list: for 1, 0, 3 a saved 1
    // becomes 0. Without a qualifying value the cursor is 0.
    if (inside && Qualifies(m_entries[m_cursor]))
        return;
    const auto first = std::ranges::find_if(m_entries, Qualifies);
    m_cursor = first == m_entries.end() ? 0 : static_cast<int>(first - m_entries.begin());
}

int ZudaRozudCursor::GetCursorValue() const {
    return m_entries.empty() ? 0 : m_entries[Wrap(m_cursor, static_cast<int>(m_entries.size()))];
}

int ZudaRozudCursor::FindShownIndex() const {
    const int size = static_cast<int>(m_entries.size());
    if (size == 0 || m_cursor == -1)
        return -1;
    // Negative values are passed over as well as zeros, though the cursor may rest on them: for 8,
    // -1, 0 and cursor 2 the result is index 0.
    for (int back = 0; back < size; ++back) {
        const int index = Wrap(m_cursor - back, size);
        if (m_entries[index] > 0)
            return index;
    }
    return -1;
}

int ZudaRozudCursor::GetCurrentEntry() const {
    const int index = FindShownIndex();
    return index < 0 ? 0 : m_entries[index];
}

std::optional<int> ZudaRozudCursor::GetShownMusic() const {
    const int index = FindShownIndex();
    const ZudaRozudEntry* row = index < 0 ? nullptr : GetZudaRozudEntry(m_entries[index]);
    if (!row)
        return std::nullopt;
    return row->musicId;
}

bool ZudaRozudCursor::Step(int direction) {
    const int size = static_cast<int>(m_entries.size());
    // Direction 0 counts as a step back.
    const int step = direction > 0 ? 1 : -1;
    // One pass round the list at most: a course whose musics are all missing has nowhere to go.
    int cursor = m_cursor;
    // The last try comes round to the start, so a lone entry is found again and counts as a step.
    for (int tried = 0; tried < size; ++tried) {
        cursor = Wrap(cursor + step, size);
        if (Qualifies(m_entries[cursor])) {
            m_cursor = cursor;
            return true;
        }
    }
    return false;
}

// Keeps the same values that Qualifies accepts, so each place where Step can stop is also in the
// shown list.
std::vector<int> ZudaRozudCursor::GetShownList() const {
    std::vector<int> shown;
    std::ranges::copy_if(m_entries, std::back_inserter(shown),
                         [](int value) { return value < 0 || (value != 0 && GetZudaRozudEntry(value)); });
    return shown;
}

std::array<int, kZudaRozudCarouselSlots> ZudaRozudCursor::GetCarouselPositions(CarouselPhase phase) const {
    const std::vector<int> shown = GetShownList();
    const int entry = m_cursor >= 0 && m_cursor < static_cast<int>(m_entries.size()) ? m_entries[m_cursor] : 0;
    // Searched from the back, so of equal values the last one gives the position; -1 when the
    // value is not shown.
    const auto last = std::ranges::find(shown.rbegin(), shown.rend(), entry);
    const int pos = last == shown.rend() ? -1 : static_cast<int>(shown.rend() - last) - 1;
    // In a shown list of seven with the entry at 0, Rest gives 5, 6, 0, 1, 2, Next gives 4, 5, 6,
    // 0, 1 and Back gives 6, 0, 1, 2, 3.
    const int firstOffset = phase == CarouselPhase::Back ? -1 : phase == CarouselPhase::Next ? -3 : -2;
    std::array<int, kZudaRozudCarouselSlots> positions{};
    for (int slot = 0; slot < kZudaRozudCarouselSlots; ++slot)
        positions[slot] = Wrap(pos + firstOffset + slot, static_cast<int>(shown.size()));
    return positions;
}

}  // namespace MusicSelect
