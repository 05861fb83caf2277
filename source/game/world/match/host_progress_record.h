#pragma once

#include <array>
#include <cstdint>

namespace Game {

/// How one cabinet of a match stands: what the cabinets send each other every 200 ms, 36 bytes little-endian.
struct HostProgressRecord {
    static constexpr std::int8_t kNoEmotion = -1;
    static constexpr std::int32_t kNoStamp = -1;

    /// Bits 0, 2 and 7 and the spare byte are carried unchanged.
    enum Flag : std::uint8_t {
        kPlayOver = 1 << 1,
        kSkipRequested = 1 << 3,
        kNoError = 1 << 4,
        kFailed = 1 << 5,
        kShowsGaugeA = 1 << 6,  ///< Receivers show gauge A whatever the member's gauge type.
    };

    bool Has(Flag flag) const { return (flags & flag) != 0; }
    void Set(Flag flag, bool on) { flags = static_cast<std::uint8_t>(on ? flags | flag : flags & ~flag); }

    void Fields(auto& wire) {
        wire(time, noteTime, score, judgedNotes, gaugeA, gaugeB, hostId, emotion, flags, spare, stampId, exScore,
             chartTimeMs);
    }

    std::uint32_t time = 0;  ///< ms of the sender's progress clock; only a newer record replaces a stored one
    float noteTime = 0.0f;   ///< chart seconds at which the judged-note count last changed
    std::uint32_t score = 0;
    std::uint32_t judgedNotes = 0;
    std::uint16_t gaugeA = 0;  ///< percent, truncated
    std::uint16_t gaugeB = 0;
    std::int8_t hostId = 0;
    std::int8_t emotion = kNoEmotion;  ///< 0 to 3
    std::uint8_t flags = 0;
    std::uint8_t spare = 0;
    std::int32_t stampId = kNoStamp;
    std::uint32_t exScore = 0;
    std::int32_t chartTimeMs = 0;
};

inline constexpr int kMatchHostCount = 4;

/// By host id; a host sends the whole table.
using HostProgressTable = std::array<HostProgressRecord, kMatchHostCount>;

}  // namespace Game
