#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

#include "host/zel/time.h"
#include "sound/base/interface_class.h"
#include "sound/base/wave_format.h"

namespace QZSoundLib2017 {

/// An audio output, which paces the rendering thread. Each kind has an Open of its own.
class IOutputDevice : public InterfaceClass, IUncopyable {
public:
    /// How long LockBuffer waits at most.
    static constexpr std::chrono::milliseconds kBlockTimeout{1000};

    virtual bool OpenDefault() = 0;
    virtual bool Start() = 0;
    /// The extensible format that the device was opened with.
    virtual WaveFormat GetFormat() const = 0;

    /// The size that the next block should have, in whole frames.
    virtual std::size_t GetAvailableBytes() = 0;
    /// Waits until the next block may be written; nothing when the device has none to give.
    virtual std::optional<std::span<std::byte>> LockBuffer(std::size_t bytes) = 0;
    virtual void UnlockBuffer(std::size_t bytes) = 0;
    /// When the device's next block is heard on the host clock, where it tells: when it is due, and what the device
    /// holds after that. Past for a device that holds its card back. Any thread may ask.
    virtual std::optional<zel::Duration> GetNextBlockHeard() const { return std::nullopt; }

    /// The device stays open and can be started again.
    virtual void Stop() = 0;
    virtual void Close() = 0;
};

}  // namespace QZSoundLib2017
