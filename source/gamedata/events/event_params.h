#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/events/event_switch.h"

// The event-parameter map: which switches are on, and their numbers. It is changed on the main thread; any thread
// may ask, and never sees a rebuild half done.

/// Turns a switch on and appends the numbers of a value text such as "1,2,10~8". A range of more than 65536
/// numbers is left out.
void AddEventParam(EventSwitchId id, std::string_view valueText);
/// Leaves only the built-in defaults.
void ResetEventParamsToDefaults();
/// Rebuilds the map from the defaults and the service's event texts, each a switch name and its value text.
void RefreshEventParams(std::span<const std::string> eventTexts);
/// Empties the map, as it is before the first reset.
void ClearEventParams();

bool IsEventEnabled(EventSwitchId id);
/// The switch's first number.
int GetEventParam(EventSwitchId id, int fallback);
bool EventParamContains(EventSwitchId id, int value);
/// All the switch's numbers, in the order they were given.
std::vector<int> GetEventParamList(EventSwitchId id);
/// True for a value in a disable list that its ignore list does not exempt.
bool IsDisabledByEvent(EventSwitchId disableList, EventSwitchId ignoreList, int value);
