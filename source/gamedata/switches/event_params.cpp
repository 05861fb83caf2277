/*
 * Keeps a map from event switch to a list of numbers, in which the mere presence of a key means
 * that the switch is on. A reset or refresh builds a new map outside the lock and swaps it in
 * through Publish, so a reader sees either the old map or the new one. Each query holds the same
 * mutex while it looks at the map.
 */
#include "gamedata/switches/event_params.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace {

using EventParamMap = std::map<EventSwitchId, std::vector<int>>;

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::int64_t kMaxRangeLength = 65536;
constexpr std::string_view kStampsOffByDefault = "273~312,773~820,993~1032,1245~1284,1469~1508,1585~1632,1633~1672";

std::mutex g_mutex;
EventParamMap g_params;
gamedata::EventParamDefaults g_defaults;  ///< Main thread only.

std::string_view SkipTo(std::string_view text, std::size_t position) {
    // A failed search gives npos, which is cut to the text's length here, so the result is empty
    // and substr does not throw.
    return text.substr(std::min(position, text.size()));
}

/// Takes a number, with any white space and sign before it, off the front of the text.
std::optional<int> TakeNumber(std::string_view& text) {
    std::string_view digits = SkipTo(text, text.find_first_not_of(kWhiteSpace));
    // from_chars takes a minus sign but no plus. On failure, a number too large for an int
    // included, the caller's text is left as it was.
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(end - text.data());
    return value;
}

void AppendRange(std::vector<int>& values, std::int64_t first, std::int64_t last) {
    // The ends are 64 bits wide so that neither their difference nor the step past the last value
    // can overflow an int. A difference of 65535 still passes and gives 65536 numbers.
    if (std::abs(last - first) >= kMaxRangeLength)
        return;
    const int step = first <= last ? 1 : -1;
    for (std::int64_t value = first; value != last + step; value += step)
        values.push_back(static_cast<int>(value));
}

void Add(EventParamMap& params, EventSwitchId id, std::string_view text) {
    // This lookup creates the key, which turns the switch on even if no number follows. "1,2,10~8"
    // then appends 1, 2, 10, 9, 8, and a range without a readable end, such as "5~", gives just 5.
    std::vector<int>& values = params[id];
    while (const std::optional<int> first = TakeNumber(text)) {
        std::optional<int> last;
        if (text.starts_with('~')) {
            text.remove_prefix(1);
            last = TakeNumber(text);
        }
        AppendRange(values, *first, last.value_or(*first));
        // Whatever stands between numbers is skipped, but a hyphen is a sign and not a range:
        // "3-5" gives 3 and -5.
        text = SkipTo(text, text.find_first_of("-0123456789"));
    }
}

EventParamMap MakeDefaults() {
    EventParamMap params;
    Add(params, EventSwitchId::DUMMY_AVAILABLE, "");
    params[EventSwitchId::CHARACTER_DISABLE] = g_defaults.disabledCrews;
    params[EventSwitchId::SUBBG_DISABLE] = g_defaults.disabledSubBgs;
    Add(params, EventSwitchId::STAMP_DISABLE, kStampsOffByDefault);
    return params;
}

void Publish(EventParamMap params) {
    const std::scoped_lock lock(g_mutex);
    g_params = std::move(params);
}

/// Null for a switch that is off. The caller holds the lock.
const std::vector<int>* FindValues(EventSwitchId id) {
    // The pointer leads into g_params, so it must not be used after the lock is released.
    const auto found = g_params.find(id);
    return found == g_params.end() ? nullptr : &found->second;
}

bool Contains(const std::vector<int>* values, int value) {
    return values && std::ranges::find(*values, value) != values->end();
}

}  // namespace

void AddEventParam(EventSwitchId id, std::string_view valueText) {
    const std::scoped_lock lock(g_mutex);
    // This changes the live map only; the next refresh or reset rebuilds it without these numbers.
    Add(g_params, id, valueText);
}

namespace gamedata {

void ResetEventParams(EventParamDefaults defaults) {
    // The defaults must be stored first, since MakeDefaults reads them.
    g_defaults = std::move(defaults);
    Publish(MakeDefaults());
}

}  // namespace gamedata

void RefreshEventParams(std::span<const std::string> eventTexts) {
    EventParamMap params = MakeDefaults();
    for (std::string_view text : eventTexts) {
        text = SkipTo(text, text.find_first_not_of(kWhiteSpace));
        const std::size_t nameEnd = text.find_first_of(kWhiteSpace);
        // A text with a name alone still turns its switch on, with no numbers. An unknown name is
        // passed over, and numbers for a switch that has defaults come after those.
        if (const std::optional<EventSwitchId> id = gamedata::FindEventSwitch(text.substr(0, nameEnd)))
            Add(params, *id, SkipTo(text, nameEnd));
    }
    Publish(std::move(params));
}

namespace gamedata {

void ClearEventParams() {
    Publish({});
}

}  // namespace gamedata

bool IsEventEnabled(EventSwitchId id) {
    const std::scoped_lock lock(g_mutex);
    return FindValues(id) != nullptr;
}

int GetEventParam(EventSwitchId id, int fallback) {
    const std::scoped_lock lock(g_mutex);
    const std::vector<int>* values = FindValues(id);
    // The fallback serves both for a switch that is off and for one that is on without numbers.
    return values && !values->empty() ? values->front() : fallback;
}

int GetEventLimit(EventSwitchId id, int absent) {
    const std::scoped_lock lock(g_mutex);
    const std::vector<int>* values = FindValues(id);
    return !values ? absent : values->empty() ? static_cast<int>(id) : values->front();
}

bool EventParamContains(EventSwitchId id, int value) {
    const std::scoped_lock lock(g_mutex);
    return Contains(FindValues(id), value);
}

std::vector<int> GetEventParamList(EventSwitchId id) {
    const std::scoped_lock lock(g_mutex);
    const std::vector<int>* values = FindValues(id);
    // Returns a copy, which stays valid when a later refresh replaces the map.
    return values ? *values : std::vector<int>();
}

namespace gamedata {

bool IsDisabledByEvent(EventSwitchId disableList, EventSwitchId ignoreList, int value) {
    // One lock covers both lists, so they come from the same map. The mutex is not recursive, so
    // calling EventParamContains from here would lock it twice.
    const std::scoped_lock lock(g_mutex);
    return Contains(FindValues(disableList), value) && !Contains(FindValues(ignoreList), value);
}

}  // namespace gamedata
