/*
 * Takes colours by zone and keeps them for both kinds of cabinet. A setter writes the colour
 * straight into the tape channels and also queues a zone request; FlushLedZones later hands the
 * queue to the LED object and empties it. Pop LEDs follow the same path of queue and flush.
 * Setting the base colours sends nothing and only changes what the queue object stores.
 */
#include "io/led/zones.h"

#include <algorithm>

#include "io/led/patterns.h"
#include "io/led/tape.h"
#include "qzio/api/leds.h"

namespace IOUtility {
namespace {

using Led::Color;

// Indexed by tape: zone 3 is tape 5 alone, and no tape has the status zone.
constexpr std::array<std::uint32_t, qzio::kTapeCount> kZoneOfTape = {0, 0, 0, 1, 1, 3, 1, 1, 2, 2};
constexpr std::size_t kBaseEntries = 4;

int TruncateToByte(float value) {
    return static_cast<int>(std::clamp(value, 0.0F, 255.0F));
}

/// A component that is too bright wraps round.
qzio::Rgb ToTableEntry(const Color& color, float scale) {
    const auto lowByte = [scale](float component) {
        // Going through int keeps the low eight bits: 1.1 at scale 255 gives 280, stored as 24.
        // Converting the float directly would be undefined above 255.
        return static_cast<std::uint8_t>(static_cast<int>(component * scale));
    };
    return {lowByte(color.red), lowByte(color.green), lowByte(color.blue)};
}

void FillEverything(const Color& color) {
    Led::WLK::FillAllChannels(GetWLKLedControl(), color);
    GetLedColorQueue().RequestZones(qzio::kLedGroupCount, color);
}

}  // namespace

void LedColorQueue::RequestZones(std::uint32_t zoneCount, const Color& color) {
    for (std::uint32_t zone = 0; zone < zoneCount; ++zone)
        requests.push_back({zone, color});
}

LedColorQueue& GetLedColorQueue() {
    static LedColorQueue queue;
    return queue;
}

void SetLedBaseColors(LedColorQueue& queue, const Color& base, const Color& accent) {
    queue.base = base;
    queue.accent = accent;
    std::fill_n(queue.table.begin(), kBaseEntries, ToTableEntry(base, 255));
    queue.table[kBaseEntries] = ToTableEntry(base + accent, 255);
    // Scale 128 halves the byte: 122 becomes 61.
    queue.table[kBaseEntries + 1] = ToTableEntry(base, 128);
}

void SetLedZoneColor(std::uint32_t zone, int red, int green, int blue, float brightness, bool unlimited) {
    // Comes before the zone check, so even a zone that is turned away ends the pattern.
    ResetLedPattern();
    if (zone >= kStatusLedZone)
        return;
    const float factor = unlimited ? std::max(brightness, 0.0F) : std::clamp(brightness, 0.0F, 1.0F);
    // The product is cut to 0..255 after scaling: 200 at an unlimited 1.5 gives 300 and ends as
    // 255, while the limited factor of 1 leaves 200.
    const auto scale = [factor](int byte) { return TruncateToByte(static_cast<float>(byte) * factor); };
    const Color color = Color::FromBytes(scale(red), scale(green), scale(blue), scale(1));
    for (std::uint32_t tape = 0; tape < qzio::kTapeCount; ++tape) {
        if (kZoneOfTape[tape] == zone)
            Led::WLK::FillChannel(GetWLKLedControl().channels[tape], color);
    }
    GetLedColorQueue().requests.push_back({zone, color});
}

void SetAllLedColor(int red, int green, int blue) {
    ResetLedPattern();
    FillEverything(Color::FromBytes(red, green, blue, 1));
}

void ResetLedColors() {
    FillEverything(Led::kBlack);
}

void FlushLedZones(LedColorQueue& queue, qzio::api::QuillmarrowLedQXR& leds) {
    const auto toByte = [](float component) { return static_cast<std::uint8_t>(TruncateToByte(component * 255)); };
    for (const auto& [zone, color] : queue.requests)
        leds.SetZoneColor(zone, {toByte(color.red), toByte(color.green), toByte(color.blue)});
    // Emptied so that each request is sent once; they go out in the order queued.
    queue.requests.clear();
}

PopLedRequests& GetPopLedRequests() {
    static PopLedRequests requests;
    return requests;
}

void TurnOnPopLeds() {
    for (std::uint32_t index = 0; index < qzio::kPopLedCount; ++index)
        GetPopLedRequests().push_back({index, true});
}

void FlushPopLeds(PopLedRequests& requests, qzio::api::QuillmarrowPopLedQXR& leds) {
    for (const auto& [index, on] : requests)
        leds.SetPopLed(index, on);
    requests.clear();
}

}  // namespace IOUtility

void IO::SetLedBaseColors(int accentRed, int baseRed, int accentGreen, int baseGreen, int accentBlue, int baseBlue) {
    using IOUtility::Led::Color;
    // The interleaved arguments are sorted out here: base goes first in the call, accent second.
    IOUtility::SetLedBaseColors(IOUtility::GetLedColorQueue(), Color::FromBytes(baseRed, baseGreen, baseBlue),
                                Color::FromBytes(accentRed, accentGreen, accentBlue));
}
