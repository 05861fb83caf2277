#pragma once

#include <cstdint>

namespace MusicSelect {

/// The panel under the chart info that says how a locked chart opens.
enum class InfoUnlockPanel { None, Condition, Input, Limit };

/// What the chart info makes of a chart's lock flags: the panel, and whether START may buy the chart.
struct InfoLocks {
    bool limited = false;
    bool chartFree = false;
    bool canInput = false;
    /// Only a chart without any lock shows the safe mark.
    bool safeAllowed = false;
    InfoUnlockPanel panel = InfoUnlockPanel::None;
    /// A limited chart opens on the final track rather than from the second.
    bool finalTrack = false;

    bool operator==(const InfoLocks&) const = default;
};

/// A special folder shows every chart open; a generated track is never limited and always free. `price` and `blocks`
/// are in blocks.
InfoLocks DecideInfoLocks(std::uint32_t lockFlags, bool specialFolder, bool generated, int price, int blocks);

}  // namespace MusicSelect
