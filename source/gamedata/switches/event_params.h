#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/switches/event_switch.h"

// The event-parameter map: which switches are on, and their numbers. It is changed on the main thread; any thread
// may ask, and never sees a rebuild half done.

/// Turns a switch on and appends the numbers of a value text such as "1,2,10~8". A range of more than 65536
/// numbers is left out.
void AddEventParam(EventSwitchId id, std::string_view valueText);

namespace gamedata {

/// What the content turns off before the service says anything. Both switches are on, even with an empty list.
struct EventParamDefaults {
    std::vector<int> disabledCrews;   ///< CHARACTER_DISABLE
    std::vector<int> disabledSubBgs;  ///< SUBBG_DISABLE
};

/// Leaves only the built-in defaults and the content's lists, which the refreshes keep until the next reset.
void ResetEventParams(EventParamDefaults defaults);

}  // namespace gamedata

/// Rebuilds the map from the defaults of the last reset and the service's event texts, each a switch name and its
/// value text.
void RefreshEventParams(std::span<const std::string> eventTexts);

namespace gamedata {

/// Empties the map, as it is before the first reset.
void ClearEventParams();

}  // namespace gamedata

bool IsEventEnabled(EventSwitchId id);
/// The switch's first number.
int GetEventParam(EventSwitchId id, int fallback);
/// The same for a limit, where a switch given without a number stands for its own id, as the cabinet always has.
int GetEventLimit(EventSwitchId id, int absent);
bool EventParamContains(EventSwitchId id, int value);
/// All the switch's numbers, in the order they were given.
std::vector<int> GetEventParamList(EventSwitchId id);

namespace gamedata {

/// True for a value in a disable list that its ignore list does not exempt.
bool IsDisabledByEvent(EventSwitchId disableList, EventSwitchId ignoreList, int value);

}  // namespace gamedata
