/*
 * Plays one light pattern at a time on the LED tapes and the LED zones. UpdateLedPattern keeps the
 * pattern and its age in seconds, draws the tapes from that age and queues zone colours for the
 * same moment, counted in frames of 60 Hz whatever the display's rate. Most patterns also queue a
 * status light, which tells of the printer before a game and of failed prints during one. Nothing
 * is sent here: the tape block and the colour queue wait for the flush.
 */
#include "io/led/patterns.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "io/device_settings.h"
#include "io/led/tape_effects.h"
#include "io/led/zones.h"
#include "platform/frame_pacer.h"
#include "qzio/hub/device_hub.h"

namespace IOUtility {
namespace {

using Led::Color;

constexpr float kFramesPerSecond = 60;
constexpr float kBreathingTicksPerSecond = 120;
constexpr float kSelectPulsesPerSecond = 0.5F;
constexpr float kBeatFadesPerSecond = 4;
constexpr int kFull = 255;

struct RunningPattern {
    LedPattern pattern = LedPattern::Off;
    float seconds = 0;
};

RunningPattern g_running;
// Called on every UpdateLedPattern while set, so whatever it captures must stay alive until
// another query or an empty one replaces it.
std::function<bool()> g_failedPrintQuery;

Color Grey(int level) {
    return Color::FromBytes(level, level, level);
}

/// The base colour with `level`/255 of the accent.
Color Accented(const LedColorQueue& queue, int level) {
    // The sum adds the alphas as well, so alpha is set back to 1; the other components may pass 1
    // here.
    return (queue.base + queue.accent * (static_cast<float>(level) / kFull)).WithAlpha(1);
}

// Fades in over 30 frames, holds white until 210, fades out by 240 and then stays black. Frame 10
// gives grey 85, frame 220 gives 255 - 85 = 170.
Color WarningColor(int frame) {
    constexpr int kFadeFrames = 30;
    constexpr int kFadeOutStart = 210;
    const auto faded = [](int frames) { return static_cast<int>(static_cast<float>(frames) * 8.5F); };
    if (frame < kFadeOutStart)
        return Grey(faded(std::min(frame, kFadeFrames)));
    return Grey(kFull - faded(std::min(frame - kFadeOutStart, kFadeFrames)));
}

/// Walks through the colour table in 80 frames, blending between neighbours.
Color TitleColor(const LedColorQueue& queue, int frame) {
    constexpr int kEntrySpan = 128;
    constexpr int kStep = 8;
    // The table needs at least two entries, as the modulus would be 0 with one.
    const int position = frame * kStep % (kEntrySpan * (static_cast<int>(queue.table.size()) - 1));
    const qzio::Rgb from = queue.table[position / kEntrySpan];
    // Rounding up picks the next entry only between two entries: position 128 blends entry 1 with
    // itself, 136 blends entries 1 and 2 with weight 8. The index so never passes the last entry.
    const qzio::Rgb to = queue.table[(position + kEntrySpan - 1) / kEntrySpan];
    const int weight = position % kEntrySpan;
    const auto mix = [weight](int a, int b) { return (a * (kEntrySpan - weight) + b * weight) / kEntrySpan; };
    return Color::FromBytes(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue));
}

// Yellow whitens over frames 0 to 254, then come one blue frame, a pink stretch up to 314 and one
// last frame at 315. After that there is no colour, and the caller queues only the status light.
std::optional<Color> FlashColor(int frame) {
    constexpr int kLastFrame = 315;
    if (frame < kFull)
        return Color::FromBytes(255, 255, frame);
    if (frame == kFull)
        return Color::FromBytes(33, 133, 255);
    if (frame < kLastFrame)
        return Color::FromBytes(255, 33, 133);
    if (frame == kLastFrame)
        return Color::FromBytes(255, 165, 255);
    return std::nullopt;
}

constexpr int kAccentPerFrame = 10;

void RequestCardEntry(LedColorQueue& queue, int frame) {
    constexpr int kZone3Lead = 96;
    // The accent climbs by 10 a frame and drops back at 256: frame 25 gives 250, frame 26 gives 4.
    // Zone 3 runs 96 ahead and so drops at frame 16.
    const int level = frame * kAccentPerFrame;
    queue.requests.insert(queue.requests.end(), {{1, Led::kWhite},
                                                 {2, Led::kWhite},
                                                 {0, Accented(queue, level % (kFull + 1))},
                                                 {3, Accented(queue, (level + kZone3Lead) % (kFull + 1))}});
}

void RequestPulse(LedColorQueue& queue, int frame, float zone3Factor) {
    constexpr float kZone2Factor = 0.8F;
    // The accent is gone by frame 26, where 255 - 260 is held at 0. Only the base colour then
    // remains until the pattern restarts.
    const Color color = Accented(queue, std::max(kFull - frame * kAccentPerFrame, 0));
    queue.requests.insert(queue.requests.end(),
                          {{2, color * kZone2Factor}, {3, color * zone3Factor}, {0, color}, {1, color}});
}

/// Up and down in four seconds.
int StatusLevel(int frame) {
    constexpr int kPeriod = 240;
    const int phase = frame % kPeriod;
    // The smaller of the two distances makes a triangle: frames 60 and 180 both give 127, and
    // frame 120 gives the peak of 255.
    return static_cast<int>(static_cast<float>(std::min(phase, kPeriod - phase)) * 2.125F);
}

/// Before a game the light says whether the printer works.
Color PrinterStateColor(PrinterLight::State state, int level) {
    // A state that is neither Error nor Ready gives black at every level.
    return Color::FromBytes(state == PrinterLight::State::Error ? level : 0,
                            state == PrinterLight::State::Ready ? level : 0, 0);
}

/// During a game it says whether a card has failed to print.
Color PrintJobColor(bool failed, int level) {
    constexpr int kBlueFrom = 16;
    // Blue switches instead of fading: level 15 is a faint green alone, while level 16 already has
    // full blue.
    return failed ? Color::FromBytes(level, level, 0) : Color::FromBytes(0, level, level < kBlueFrom ? 0 : kFull);
}

PrinterLight GetPrinterLight() {
    PrinterLight light;
    // While printing is not allowed the state keeps its default and the printer is not asked. Once
    // it is allowed, a missing printer counts as an error.
    if (IsPrintingAllowed()) {
        const IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter();
        light.state = printer && !printer->IsError() ? PrinterLight::State::Ready : PrinterLight::State::Error;
    }
    // The query is tested first because calling an empty std::function throws.
    light.printFailed = g_failedPrintQuery && g_failedPrintQuery();
    return light;
}

void DrawTapes(Led::WLK::WLKLed& block, LedPattern pattern, float seconds) {
    using namespace Led::WLK;
    switch (pattern) {
        case LedPattern::Off: ClearChannels(block); break;
        case LedPattern::GreyRamp:
        case LedPattern::Warning:
        case LedPattern::Title:
        case LedPattern::CardEntry: RunBreathing(block, static_cast<int>(seconds * kBreathingTicksPerSecond)); break;
        case LedPattern::TitleFlash:
        case LedPattern::SelectFlash: RunHueFlash(block, seconds); break;
        // Wrapped, so the pulse starts over every two seconds. The phase for Beat is not wrapped
        // and passes 1 after a quarter of a second.
        case LedPattern::Select: RunPulse(block, std::fmod(seconds * kSelectPulsesPerSecond, 1.0F)); break;
        case LedPattern::Beat: RunPulse(block, seconds * kBeatFadesPerSecond); break;
    }
}

}  // namespace

void UpdateLedPattern(LedPattern pattern, bool restart) {
    // A new pattern starts at 0 even without `restart`, and its first frame is drawn at that age.
    // Otherwise the age grows by 1000 / Rate(), which is in seconds for a rate in thousandths of a
    // hertz: 60000 adds 1/60.
    if (restart || pattern != g_running.pattern)
        g_running = {pattern, 0};
    else
        g_running.seconds += 1000.0F / static_cast<float>(GetDisplayRefreshRate().Rate());
    DrawTapes(GetWLKLedControl(), pattern, g_running.seconds);
    RequestPatternZones(GetLedColorQueue(), pattern, static_cast<int>(g_running.seconds * kFramesPerSecond),
                        GetPrinterLight());
}

// Leaves the failed-print query in place; a full reset has to clear that separately.
void ResetLedPattern() {
    g_running = {};
}

void RequestPatternZones(LedColorQueue& queue, LedPattern pattern, int frame, PrinterLight printer) {
    // The print job's colour is the default; Warning, Title and CardEntry replace it with the
    // printer's state.
    Color status = PrintJobColor(printer.printFailed, StatusLevel(frame));
    const Color printerState = PrinterStateColor(printer.state, StatusLevel(frame));
    switch (pattern) {
        // Off and GreyRamp return at once, so neither gets a status light.
        case LedPattern::Off: queue.RequestZones(qzio::kLedGroupCount, Led::kBlack); return;
        case LedPattern::GreyRamp: queue.RequestZones(qzio::kLedGroupCount, Grey(frame % (kFull + 1))); return;
        case LedPattern::Warning:
            queue.RequestZones(qzio::kLedGroupCount, WarningColor(frame));
            status = printerState;
            break;
        case LedPattern::Title:
            queue.RequestZones(kStatusLedZone, TitleColor(queue, frame));
            status = printerState;
            break;
        case LedPattern::CardEntry:
            RequestCardEntry(queue, frame);
            status = printerState;
            break;
        case LedPattern::TitleFlash:
        case LedPattern::SelectFlash:
            if (const auto color = FlashColor(frame))
                queue.RequestZones(qzio::kLedGroupCount, *color);
            break;
        case LedPattern::Select: RequestPulse(queue, frame, 1); break;
        case LedPattern::Beat: RequestPulse(queue, frame, 0.5F); break;
        default: return;
    }
    // Queued after the pattern's own colours, so this request stands last in the list.
    queue.requests.push_back({kStatusLedZone, status});
}

void SetFailedPrintQuery(std::function<bool()> query) {
    g_failedPrintQuery = std::move(query);
}

}  // namespace IOUtility
