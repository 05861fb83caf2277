#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "io/led/color.h"

namespace qzio::api {
class QuillmarrowLedQXR;
class QuillmarrowPopLedQXR;
}  // namespace qzio::api

// The cabinet's lighting by zone: five lights on the older cabinet, groups of tapes on the newer one.
namespace IOUtility {

/// Zones 0 to 3 are decoration; this one shows the printer's state, and the newer cabinet lacks it.
inline constexpr std::uint32_t kStatusLedZone = 4;

inline constexpr Led::Color kDefaultLedBase = Led::Color::FromBytes(36, 122, 154);
inline constexpr Led::Color kDefaultLedAccent = Led::Color::FromBytes(22, 24, 68);

/// The colours that the patterns are made of, and the zone colours that are waiting to be sent.
struct LedColorQueue {
    struct Request {
        std::uint32_t zone;
        Led::Color color;
    };

    Led::Color base = kDefaultLedBase;
    Led::Color accent = kDefaultLedAccent;
    /// The base four times, the base with the accent, and half the base.
    std::array<qzio::Rgb, 6> table = {
        {{36, 122, 154}, {36, 122, 154}, {36, 122, 154}, {36, 122, 154}, {58, 146, 222}, {18, 61, 77}}};
    std::vector<Request> requests;

    /// Asks for zones 0 up to `zoneCount`.
    void RequestZones(std::uint32_t zoneCount, const Led::Color& color);
};

LedColorQueue& GetLedColorQueue();
void SetLedBaseColors(LedColorQueue& queue, const Led::Color& base, const Led::Color& accent);

/// Colours one of zones 0 to 3 and ends the running pattern. A brightness above 1 counts only when `unlimited`.
void SetLedZoneColor(std::uint32_t zone, int red, int green, int blue, float brightness = 1, bool unlimited = false);
/// Colours everything and ends the running pattern.
void SetAllLedColor(int red, int green, int blue);
/// Everything black; a pattern that is still being run carries on.
void ResetLedColors();

void FlushLedZones(LedColorQueue& queue, qzio::api::QuillmarrowLedQXR& leds);

struct PopLedRequest {
    std::uint32_t index;
    bool on;
};
using PopLedRequests = std::vector<PopLedRequest>;

PopLedRequests& GetPopLedRequests();
void TurnOnPopLeds();
void FlushPopLeds(PopLedRequests& requests, qzio::api::QuillmarrowPopLedQXR& leds);

}  // namespace IOUtility

namespace IO {

/// The base colours from bytes. Note the order: each component of the accent comes before that of the base.
void SetLedBaseColors(int accentRed, int baseRed, int accentGreen, int baseGreen, int accentBlue, int baseBlue);

}  // namespace IO
