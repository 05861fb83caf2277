/*
 * Adds up the size of a bonus from a text of terms. Each term is split at its colon, its keyword
 * is looked up in a table, and the matching function turns the rest into a number. With stages
 * that played musics 12, 40 and 7, "Constant:10 PlayMusic:12,40" gives 10 + 2 = 12.
 */
#include "gamedata/progress/bonus_expression.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/play_context.h"

namespace {

constexpr std::size_t kMaxTermBytes = 1023;

struct Keyword {
    std::string_view name;
    int (*evaluate)(std::string_view argument);
};

constexpr Keyword kKeywords[] = {
    {"None", [](std::string_view) { return 0; }},
    {"Constant", BonusTermConstant},
    {"PlayMusic", BonusTermPlayMusic},
    {"PlayGenre", BonusTermPlayGenre},
};

/// White space, control bytes and everything outside ASCII.
bool IsSeparator(char byte) {
    // The signed cast makes bytes from 0x80 up negative, so they fall below the space as well.
    return static_cast<std::int8_t>(byte) <= ' ';
}

/// Empty at the end of the text.
std::string_view TakeTerm(std::string_view& text) {
    const auto start = std::ranges::find_if_not(text, IsSeparator);
    const auto end = std::find_if(start, text.end(), IsSeparator);
    text = {end, text.end()};
    // A longer term is cut, and its tail is dropped rather than read as the next term, since the
    // text has already moved past it.
    return std::string_view(start, end).substr(0, kMaxTermBytes);
}

// Takes one number and the comma after it, if there is one. Anything that is no number, or does
// not fit an int, ends the list: "12,x,40" yields just 12.
std::optional<int> TakeListedNumber(std::string_view& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(end - text.data());
    if (text.starts_with(','))
        text.remove_prefix(1);
    return value;
}

/// The stages whose music matches some number of the list.
int CountStages(std::string_view list, bool (*matches)(int musicId, int listed)) {
    std::vector<int> numbers;
    while (const std::optional<int> number = TakeListedNumber(list))
        numbers.push_back(*number);
    return static_cast<int>(std::ranges::count_if(gamedata::GetPlayContext().GetStageMusicIds(), [&](int musicId) {
        // A stage counts once even if several listed numbers match it, but two stages with the
        // same music count twice.
        return std::ranges::any_of(numbers, [&](int listed) { return matches(musicId, listed); });
    }));
}

}  // namespace

int EvaluateBonusExpression(std::string_view text) {
    std::uint32_t sum = 0;  // Unsigned, since the service's numbers may overflow it.
    for (std::string_view term = TakeTerm(text); !term.empty(); term = TakeTerm(text)) {
        const std::size_t colon = term.find(':');
        if (colon == std::string_view::npos)
            continue;
        const Keyword* keyword = std::ranges::find(kKeywords, term.substr(0, colon), &Keyword::name);
        // The terms before the unknown keyword keep their share of the sum.
        if (keyword == std::end(kKeywords))
            break;
        sum += keyword->evaluate(term.substr(colon + 1));
    }
    return static_cast<int>(sum);
}

int BonusTermConstant(std::string_view argument) {
    // Numbers after the first are ignored, and an argument without one is worth 0.
    return TakeListedNumber(argument).value_or(0);
}

int BonusTermPlayMusic(std::string_view argument) {
    return CountStages(argument, [](int musicId, int listed) { return musicId == listed; });
}

int BonusTermPlayGenre(std::string_view argument) {
    return CountStages(argument, [](int musicId, int listed) {
        const MusicInfoEntry* music = FindMusic(musicId);
        // A music that is not found matches no genre.
        return music && gamedata::MatchesGenre(music->genre, listed);
    });
}
