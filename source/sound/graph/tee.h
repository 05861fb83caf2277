#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "sound/graph/converters.h"

namespace QZSoundLib2017 {

/// Sees every block that passes a tee, on the rendering thread and under the render lock: it must be quick, and
/// must not call the sound device.
using TapCallback = std::function<void(std::span<const std::byte> samples)>;

/// A stage of floats that changes nothing and shows what passes to a tap.
class IAudioTeeFeeder : public IAudioFeeder {
public:
    /// An empty callback removes the tap. The old one is not called any more once this has returned.
    virtual void SetCallback(TapCallback callback) = 0;
};

std::shared_ptr<IAudioTeeFeeder> CreateAudioTee(FeederPtr source, TapCallback callback = {});

/// A tee whose tap gets samples of this kind; null for an unknown one.
std::shared_ptr<IAudioTeeFeeder> CreateTee(FeederPtr source, SampleKind kind);

}  // namespace QZSoundLib2017
