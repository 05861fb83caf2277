#pragma once

class CBaseMatchingInfo;
namespace gamedata {
class IBattleMatchingSource;
}  // namespace gamedata

namespace network {

/// The local or the online matching, whichever the running battle is played over.
CBaseMatchingInfo& GetBattleMatchingInfo();
/// Shows the network system's matchings to the battle records.
const gamedata::IBattleMatchingSource& GetBattleMatchingSource();

}  // namespace network
