/*
 * Tells which kind of notes a track index carries, with None for an index outside the array.
 */
#include "chart/data/nyl_data.h"

namespace NYLTYPES {

TrackKind GetTrackKind(int trackIndex) {
    using enum TrackKind;
    constexpr std::array<TrackKind, kTrackCount> kKinds = {Laser, Fx, Button, Button, Button, Button, Fx, Laser, Laser};
    return trackIndex >= 0 && trackIndex < kTrackCount ? kKinds[trackIndex] : None;
}

}  // namespace NYLTYPES
