/*
 * Finds the bonuses that the service's event entries give to a music or an appeal card. The
 * entries of one event are gathered, sorted by id and kept if their list names the wanted id, and
 * each one left becomes an EventBonus.
 */
#include "gamedata/progress/event_bonuses.h"

#include <algorithm>
#include <charconv>

#include "gamedata/music/music_info_entry.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/region.h"

namespace {

constexpr int kMostListedIds = 256;
constexpr std::string_view kDigits = "0123456789";

enum class Listing { Absent, Hidden, Shown };

// Any run of digits is a number, and a '-' right after it marks it as hidden: in "12-,15" 12 is
// hidden and 15 shown. An id listed both ways is shown, as max prefers the later enumerator.
Listing FindInList(std::string_view list, int id) {
    Listing listing = Listing::Absent;
    std::size_t at = list.find_first_of(kDigits);
    for (int count = 0; at != std::string_view::npos && count < kMostListedIds; ++count) {
        int number = -1;
        const std::size_t end = std::from_chars(list.data() + at, list.data() + list.size(), number).ptr - list.data();
        // A number too large for an int leaves -1 behind, which the test for id >= 0 keeps from
        // matching.
        if (number == id && id >= 0)
            listing = std::max(listing, list.substr(end).starts_with('-') ? Listing::Hidden : Listing::Shown);
        at = list.find_first_of(kDigits, end);
    }
    return listing;
}

std::vector<const ExtendEntry*> EntriesOf(int event) {
    std::vector<const ExtendEntry*> entries;
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeEvent)) {
        if (entry.param_num_1 == event)
            entries.push_back(&entry);
    }
    return entries;
}

std::vector<gamedata::EventBonus> BonusesFor(std::vector<const ExtendEntry*> entries, int id) {
    // Entries with equal ids keep the service's order.
    std::ranges::stable_sort(entries, {}, &ExtendEntry::extend_id);
    std::vector<gamedata::EventBonus> bonuses;
    for (const ExtendEntry* entry : entries) {
        const Listing listing = FindInList(entry->param_str_4, id);
        if (listing == Listing::Absent)
            continue;
        // One number serves two fields: in the range from 1 it becomes a background index from 0,
        // while share takes it unchanged.
        const int fifth = entry->param_num_5;
        bonuses.push_back({.group = entry->param_num_2,
                           .amount = entry->param_num_3,
                           .kind = static_cast<gamedata::EventBonus::Kind>(entry->param_num_4),
                           .name = platform::IsJapanRegion() ? entry->param_str_2 : entry->param_str_3,
                           .background = fifth >= 1 && fifth <= gamedata::kBackgroundCount ? fifth - 1 : -1,
                           .hidden = listing == Listing::Hidden,
                           .share = fifth});
    }
    return bonuses;
}

}  // namespace

namespace gamedata {

std::vector<EventBonus> GetSpecialMusicBonusEntries(int musicId) {
    std::vector<const ExtendEntry*> entries = EntriesOf(kSpecialMusicEvent);
    // The last entry marked with '!' replaces all the others, even if its own list does not name
    // the music; the result is then empty. The search runs before the sort, so last refers to the
    // service's order.
    const auto exclusive =
        std::find_if(entries.rbegin(), entries.rend(), [](auto* entry) { return entry->param_str_1.starts_with('!'); });
    return BonusesFor(exclusive == entries.rend() ? entries : std::vector{*exclusive}, musicId);
}

std::vector<EventBonus> GetAppealCardBonusEntries(int cardId) {
    return BonusesFor(EntriesOf(kAppealCardEvent), cardId);
}

}  // namespace gamedata
