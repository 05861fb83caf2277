/*
 * Chooses a music's background by crossing two things: the family, which an event may set, and the
 * variant, which comes from the music's own background. The families are laid out in a table at
 * compile time, and the two lookups at the end answer from it for any number. The events are read
 * afresh at every call.
 */
#include "gamedata/music/music_background.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "gamedata/music/music_info_entry.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"

namespace {

constexpr int kVariantCount = 3;
/// `param_num_1` of the event entries that assign a background.
constexpr int kBackgroundEventKind = 4;
constexpr int kMaxListedMusics = 256;

struct Background {
    int variant;
    std::array<int, kVariantCount> family;
};

// At first each background is alone, with itself for all three variants. Then the triples
// overwrite 11 to 37: number 12 becomes variant 2 of {11, 12, 13}.
constexpr std::array<Background, gamedata::kBackgroundCount> kBackgrounds = [] {
    std::array<Background, gamedata::kBackgroundCount> table{};
    for (int bg = 0; bg < gamedata::kBackgroundCount; ++bg)
        table[bg] = {1, {bg, bg, bg}};

    constexpr int kFirstTriple = 11, kLastTriple = 35;
    for (int first = kFirstTriple; first <= kLastTriple; first += kVariantCount) {
        for (int member = 0; member < kVariantCount; ++member)
            table[first + member] = {member + 1, {first, first + 1, first + 2}};
    }

    // A pair lacks one variant, and a neighbour fills the gap. Pair 1 and 5 has variants 1 and 2
    // and the family {1, 5, 5}; pair 2 and 6 has variants 2 and 3 and the family {2, 2, 6}.
    constexpr struct {
        int lower, upper, lowerVariant;
    } kPairs[] = {{1, 5, 1}, {2, 6, 2}, {3, 7, 1}, {4, 8, 2}, {9, 10, 1}, {55, 56, 1}, {57, 58, 1}};
    for (const auto& pair : kPairs) {
        const std::array family{pair.lower, pair.lowerVariant == 2 ? pair.lower : pair.upper, pair.upper};
        table[pair.lower] = {pair.lowerVariant, family};
        table[pair.upper] = {pair.lowerVariant + 1, family};
    }
    return table;
}();

bool IsBackground(int bg) {
    return bg >= 0 && bg < gamedata::kBackgroundCount;
}

/// Whether the text lists the id; anything but a digit separates two numbers.
bool ListsMusic(std::string_view text, int musicId) {
    for (int count = 0; count < kMaxListedMusics; ++count) {
        const std::size_t start = text.find_first_of("0123456789");
        if (start == std::string_view::npos)
            break;
        int listed = 0;
        // Whole numbers are compared, so 12 is not found in "123". A number too large for an int
        // gives an error and no match, but `end` still lies behind its digits and the search goes
        // on.
        const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), listed);
        if (error == std::errc() && listed == musicId)
            return true;
        text.remove_prefix(end - text.data());
    }
    return false;
}

}  // namespace

int GetMusicBgNo(const MusicInfoEntry& entry) {
    const int eventBg = FindEventBgNo(entry.id);
    // With an event for background 11, a music whose own background is 6 has variant 3 and gets
    // 13.
    return eventBg == gamedata::kNoBackground ? entry.bg_no : GetBgOfVariant(eventBg, GetBgVariant(entry.bg_no));
}

int FindEventBgNo(int musicId) {
    // Scenes choose their background on the load thread, hence the copy.
    std::vector<ExtendEntry> events = gamedata::GameData<CExtendGameData>().CopyEntries(gamedata::kExtendTypeEvent);
    // Has to come before the search for "!", or an entry of another kind could put the background
    // events out of force.
    std::erase_if(events, [](const ExtendEntry& event) { return event.param_num_1 != kBackgroundEventKind; });

    // An event marked with "!" puts all others out of force; of several, the last one.
    const auto forced = std::find_if(events.rbegin(), events.rend(),
                                     [](const ExtendEntry& event) { return event.param_str_1.starts_with('!'); });
    // The braces copy the entry before the vector drops its old contents. If the forced event does
    // not list the music, the result is kNoBackground, with no return to the others.
    if (forced != events.rend())
        events = {*forced};

    // The lowest id that lists the music wins, and equal ids keep their order.
    std::ranges::stable_sort(events, {}, &ExtendEntry::extend_id);
    for (const ExtendEntry& event : events) {
        // The event counts backgrounds from 1, so 12 means background 11; 0 or a number past the
        // table skips the event.
        if (event.param_num_5 >= 1 && event.param_num_5 <= gamedata::kBackgroundCount &&
            ListsMusic(event.param_str_4, musicId))
            return event.param_num_5 - 1;
    }
    return gamedata::kNoBackground;
}

int GetBgVariant(int bg) {
    return IsBackground(bg) ? kBackgrounds[bg].variant : 1;
}

// A variant outside 1 to 3 is clamped: 0 gives the first member and 9 the third.
int GetBgOfVariant(int bg, int variant) {
    return IsBackground(bg) ? kBackgrounds[bg].family[std::clamp(variant, 1, kVariantCount) - 1]
                            : gamedata::kFallbackBackground;
}
