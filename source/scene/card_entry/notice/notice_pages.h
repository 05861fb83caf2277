#pragma once

#include <cstdint>

class RecentInformationList;

namespace scene {

/// Fills the list with the operator's notices that this player is to see at card entry, and records those that are
/// shown only once as seen. None in tournament mode.
void BuildCardEntryNotices(RecentInformationList& list);

/// Puts a value into the first free slot of the list records from `first` on; false when all are full.
bool RecordInParamLists(int type, int firstId, int lastId, std::int32_t value);

}  // namespace scene
