#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "sound/base/interface_class.h"
#include "sound/base/samples.h"

namespace QZSoundLib2017 {

/// A stage of the audio graph. The rendering thread pulls the last stage, which pulls its source, and so on.
class IAudioFeeder : public InterfaceClass {
public:
    /// Writes to the start of `buffer` and gives the number of bytes; what lies beyond them is unspecified.
    virtual std::size_t Feed(std::span<std::byte> buffer) = 0;
};

using FeederPtr = std::shared_ptr<IAudioFeeder>;

/// An input of a mixer, which may also say how loud it is to be mixed.
class IAudioFeederForMixer : public InterfaceClass {
public:
    virtual std::size_t Feed(std::span<std::byte> buffer, StereoGains& gains) = 0;
};

using MixerInputPtr = std::shared_ptr<IAudioFeederForMixer>;

/// A stage's scratch memory. It starts large enough for the blocks of every output, so that rendering does not
/// allocate, and grows if it must.
class WorkBuffer {
public:
    std::span<std::byte> Get(std::size_t bytes) {
        if (bytes > m_memory.size())
            m_memory.resize(bytes);
        return std::span(m_memory).first(bytes);
    }

private:
    static constexpr std::size_t kInitialBytes = 32768;

    std::vector<std::byte> m_memory = std::vector<std::byte>(kInitialBytes);
};

}  // namespace QZSoundLib2017
