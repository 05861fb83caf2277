#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "qzio/hal.h"

// The devices that work alike on both board generations.
namespace qzio::native {

class ArcadeCommonImpl final : public hal::IArcadeCommon {
public:
    using IArcadeCommon::FireInput;
    using IArcadeCommon::FireOutput;
};

class CardReaderImpl final : public hal::ICardReader {
public:
    using ICardReader::FireCommand;
};

class SoundJackImpl final : public hal::ISoundJack {
public:
    /// The two contacts of the one jack; the second wins.
    void Report(bool first, bool second);
};

class NumPadImpl final : public hal::INumPad {
public:
    /// The pad as the readers scan it: column by column, each from the bottom.
    using Scan = std::array<bool, kTenKeyCount>;

    void Report(const Scan& scan);
};

/// The knobs and buttons. The boards sample at a steady step but send no times, so the samples are numbered here.
class QuillmarrowInputImpl final : public hal::IQuillmarrowInput {
public:
    explicit QuillmarrowInputImpl(int sampleStepMs) : m_stepMs(sampleStepMs) {}

    using hal::IQuillmarrowInput::FireOutput;

    /// Stamps a batch, given newest first, and fires it. A sample may be stamped up to three steps before the
    /// latest time at which it can have been taken; one that would be stamped after that time is dropped.
    void Report(std::span<const Sample> newestFirst);

private:
    std::int64_t m_stepMs;
    std::int64_t m_nextTime = 0;
    std::vector<Sample> m_samples;
};

}  // namespace qzio::native
