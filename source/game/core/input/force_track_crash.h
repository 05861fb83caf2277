#pragma once

#include <memory>

#include "game/core/component.h"
#include "game/core/input/panel.h"

namespace Game {

class IGameInputCheckRequestForceTrackCrashReadOnly {
public:
    virtual ~IGameInputCheckRequestForceTrackCrashReadOnly() = default;

    virtual bool IsRequested() const = 0;
    /// For how many seconds without a break, in whole frames.
    virtual float GetHoldTime() const = 0;
};

/// Watches for START, FX-L and FX-R held together, with which a player gives a track up. It decides nothing itself.
class IGameInputCheckRequestForceTrackCrash : public IGameComponent,
                                              public IGameInputCheckRequestForceTrackCrashReadOnly {};

std::shared_ptr<IGameInputCheckRequestForceTrackCrash> MakeGameInputCheckRequestForceTrackCrash(
    PanelSource panel = GetPanelHistory);

}  // namespace Game
