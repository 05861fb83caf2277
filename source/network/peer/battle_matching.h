#pragma once

class CBaseMatchingInfo;
class IBattleMatchingSource;

namespace network {

/// The local or the online matching, whichever the running battle is played over.
CBaseMatchingInfo& GetBattleMatchingInfo();
/// Shows the network system's matchings to the battle records.
const IBattleMatchingSource& GetBattleMatchingSource();

}  // namespace network
