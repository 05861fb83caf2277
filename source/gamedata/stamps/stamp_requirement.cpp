/*
 * Evaluates the requirement text of a stamp sheet against the stages of this credit. One reader
 * runs forward through the text, first for a linked item, then for a counting clause, then for a
 * first-time bonus. Since it never goes back, a clause that stands before one already read isn't
 * found.
 */
#include <algorithm>
#include <charconv>

#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stamps/stamp_sheet.h"

namespace {

/// Walks forward through the clauses of a requirement.
class ClauseReader {
public:
    explicit ClauseReader(std::string_view text) : m_rest(text) {}

    /// Moves behind the clause's name when the rest has it.
    bool Seek(std::string_view clause) {
        // A failed search leaves the position alone, so the next clause can be tried from the same
        // place.
        const std::size_t position = m_rest.find(clause);
        if (position != std::string_view::npos)
            m_rest.remove_prefix(position + clause.size());
        return position != std::string_view::npos;
    }

    bool Skip(char separator) {
        const bool found = m_rest.starts_with(separator);
        m_rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    std::optional<int> Number() {
        // When only blanks are left, the search yields npos, and the minimum turns that into
        // removing the whole rest.
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(" \t\r\n"), m_rest.size()));
        // std::from_chars takes a minus sign but no plus, so the plus is removed first.
        Skip('+');
        int number = 0;
        const auto [end, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), number);
        m_rest.remove_prefix(end - m_rest.data());
        return error == std::errc() ? std::optional(number) : std::nullopt;
    }

private:
    std::string_view m_rest;
};

template <class Predicate>
int CountStages(Predicate counts) {
    return static_cast<int>(std::ranges::count_if(gamedata::GetStageResults().GetStages(), counts));
}

bool HasLinkedItem(ClauseReader& reader) {
    const std::optional<int> type = reader.Number();
    const std::optional<int> id = reader.Skip(',') ? reader.Number() : std::nullopt;
    const std::optional<int> minimum = reader.Skip(',') ? reader.Number() : std::nullopt;
    if (!type || !id || !minimum)
        return false;
    const PlayerItem* item = gamedata::GetPlayerItems().FindItem(static_cast<gamedata::ItemType>(*type), *id);
    // The stored value counts from 0: a minimum of 3 is met by 2. Widening keeps the addition from
    // overflowing.
    return item && item->IsOwned() && std::int64_t{item->param} + 1 >= *minimum;
}

int CountListedMusics(ClauseReader& reader) {
    std::vector<std::pair<int, int>> ranges;
    do {
        const std::optional<int> first = reader.Number();
        // A single number is a range of its own: "10-20,35" gives 10 to 20 and 35 to 35. An
        // unreadable number ends the list but keeps the ranges before it.
        const std::optional<int> last = first && reader.Skip('-') ? reader.Number() : first;
        if (!last)
            break;
        ranges.emplace_back(*first, *last);
    } while (reader.Skip(','));
    // A stage counts once even when ranges overlap, while a song played twice counts twice.
    return CountStages([&](const StageRecord& stage) {
        return std::ranges::any_of(
            ranges, [&](const auto& range) { return stage.musicId >= range.first && stage.musicId <= range.second; });
    });
}

int CountMusicsOfGenre(std::uint32_t mask) {
    return CountStages([&](const StageRecord& stage) {
        const MusicInfoEntry* music = FindMusic(stage.musicId);
        return music && gamedata::MatchesGenre(music->genre, mask);
    });
}

/// Nothing when the clause lacks its number.
std::optional<int> EvaluateCount(ClauseReader& reader) {
    // The first kind found in this order decides, and the others are ignored. A song clause wins
    // over a genre clause wherever the two stand.
    if (reader.Seek("req:musicid:"))
        return CountListedMusics(reader);
    if (reader.Seek("req:genre:")) {
        const std::optional<int> mask = reader.Number();
        return mask ? std::optional(CountMusicsOfGenre(*mask)) : std::nullopt;
    }
    if (reader.Seek("req:fix:"))
        return reader.Number();
    // A stage marked as double is counted in both terms: 3 stages with one marked give 4.
    if (reader.Seek("req:track"))
        return gamedata::GetStageResults().GetStageCount() + CountStages(&StageRecord::countsDouble);
    return 0;
}

}  // namespace

int StampSheet::EvaluateRequirement(std::string_view text) const {
    ClauseReader reader(text);
    // A text without a link clause passes.
    if (reader.Seek("req:link:") && !HasLinkedItem(reader))
        return 0;
    const std::optional<int> count = EvaluateCount(reader);
    // No bonus clause means a bonus of 0, but one without a readable number voids the whole
    // requirement.
    const std::optional<int> firstBonus = reader.Seek("req:first:") ? reader.Number() : 0;
    if (!count || !firstBonus)
        return 0;
    // Lap 0 is recorded under the sheet's plain id, so this asks whether the first lap is still
    // open.
    const bool isFirst = !gamedata::PlayerParamListContains(gamedata::ParamRecord::StampSheetLaps, id);
    return static_cast<int>(std::int64_t{*count} + (isFirst ? *firstBonus : 0));
}
