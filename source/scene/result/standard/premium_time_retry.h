#pragma once

class CStageLoading;

namespace scene {

/// As a premium-time result closes: START still held once the time is over has the last track played once more,
/// its resources loading already, and the clock that ran out is paused until that play.
void OfferPremiumTimeRetry(CStageLoading& loading, bool startHeld);

}  // namespace scene
