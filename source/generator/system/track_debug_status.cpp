/*
 * Builds three text blocks for one play position and draws them below each other, with a bar for
 * each source. The position is turned into a beat through the tempo points, and that beat then
 * selects the current cues, the state of each source and the wave events that sound. The cues,
 * sections and tempo points are walked from the front and left at the first one that lies later,
 * so they must come in ascending order. Nothing is kept between calls.
 */
#include "generator/system/track_debug_status.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/math/numbers.h"
#include "platform/text/format.h"
#include "qz2d/text/font_ex.h"

namespace ZudorizidiRuzurazo {
namespace {

using AutoDj::TrackGenerator::ChartCue;
using AutoDj::TrackGenerator::ChartCueType;
using AutoDj::TrackGenerator::ChartSectionState;

constexpr float kBeatsPerMeasure = 4.0f;
constexpr float kSecondsPerMs = 0.001f;
constexpr int kMsPerMinute = 60000;
constexpr int kSecondsPerMinute = 60;
constexpr int kThousand = 1000;
constexpr float kSongX = 10.0f;
/// Each block is this far below the one before it.
constexpr float kBlockStep = 100.0f;
constexpr float kBarX = 600.0f;
/// The first source's bar, below the Gamen block's top.
constexpr float kFirstBarOffset = 32.0f;
constexpr float kBarStep = 30.0f;
constexpr QZ2D::Priority kTextLayer = 0;
constexpr QZ2D::Priority kBarLayer = 1;
constexpr const char* kBlockHead = "[ds:3][dsc:000][sz:32][ol:6][olc:0]";

/// "measure.beat.thousandths" in 4/4.
std::string MusicalPosition(float beat) {
    // Beat 5.25 gives 2.2.250: 5.25 / 4 + 1 is cut to measure 2, 5 % 4 + 1 is beat 2, and 5250 %
    // 1000 is 250.
    return FormatString("%d.%d.%03d", static_cast<int>(beat / kBeatsPerMeasure + 1.0f), static_cast<int>(beat) % 4 + 1,
                        static_cast<int>(beat * kThousand) % kThousand);
}

// Counts on from the last tempo point that is not later than t. Before the first point, or without
// points, the beat is 0.
float BeatAt(const AutoDj::TempoPoints& points, float t) {
    const AutoDj::TempoPoint* last = nullptr;
    for (const AutoDj::TempoPoint& p : points) {
        // Tested before the comparison below, so that a time a hair short of a point still takes
        // that point's beat.
        if (platform::NearlyEqual(p.seconds, t))
            return p.beat;
        if (t < p.seconds)
            break;
        last = &p;
    }
    if (!last)
        return 0.0f;
    // A denominator of 4 at 120 bpm makes (240 / 4) / 120 = 0.5 seconds a beat, so one second
    // after a point at beat 8 is beat 10. Beyond the last point its tempo simply goes on.
    return last->beat + (t - last->seconds) / ((240.0f / static_cast<float>(last->denominator)) / last->bpm);
}

// The label ends in an open colour tag, so the source name appended to it takes the colour; the
// caller closes the tag after the row.
const char* StateLabel(ChartSectionState state) {
    switch (state) {
        case ChartSectionState::Main: return "MAIN [c:fff:6f6]";
        case ChartSectionState::Secondary: return "SUB   [c:fff:66f]";
        case ChartSectionState::Fill: return "FILL [c:fff:f66]";
        case ChartSectionState::Silent: return "STOP [c:666:999]";
    }
    return "";
}

}  // namespace

void DrawTrackDebugStatus(double positionMs, const std::shared_ptr<const AutoDj::TrackPositionProvider>& positions,
                          const AutoDj::Utility::Collection<AutoDj::TrackGenerator::WaveEvent>& events,
                          const std::vector<ChartCue>& cues,
                          const std::vector<AutoDj::TrackGenerator::ChartSection>& sections, float top) {
    const float t = static_cast<float>(positionMs) * kSecondsPerMs;
    const float b = positions ? BeatAt(positions->GetPoints(), t) : 0.0f;
    // In beats. The furthest end is taken over all events, as a long early event may outlast a
    // later one.
    float end = 0.0f;
    for (const auto& event : events)
        end = std::max(end, event.position + event.length);
    const float endMs = (positions ? positions->BeatToSeconds(end) : 0.0f) * kThousand;

    const std::string song = FormatString(
        "%sSong:\n  Time: %d:%02d.%03d / %d:%02d.%03d\n  Beat: %s / %s\n", kBlockHead,
        static_cast<int>(positionMs / kMsPerMinute), static_cast<int>(positionMs * kSecondsPerMs) % kSecondsPerMinute,
        static_cast<int>(positionMs) % kThousand, static_cast<int>(endMs / kMsPerMinute),
        static_cast<int>(endMs * kSecondsPerMs) % kSecondsPerMinute, static_cast<int>(endMs) % kThousand,
        MusicalPosition(b).c_str(), MusicalPosition(end).c_str());

    ChartCue music;
    ChartCue fill;
    // Replays the cues up to the current beat. A fill stays current until another fill replaces it
    // or a Main or End cue clears it; End clears the main chart as well.
    for (const ChartCue& cue : cues) {
        if (cue.position > b)
            break;
        if (cue.type == ChartCueType::Main) {
            music = cue;
            fill = {};
        } else if (cue.type == ChartCueType::Fill) {
            fill = cue;
        } else if (cue.type == ChartCueType::End) {
            music = fill = {};
        }
    }
    const std::string fillLine = fill.sourceName.empty()
                                     ? std::string("  CurrentFill : ---")
                                     : FormatString("  CurrentFill : %16s  [[tr.%d : %s]\n", fill.sourceName.c_str(),
                                                    static_cast<int>(fill.partIndex),
                                                    MusicalPosition(b - fill.position + fill.sourcePosition).c_str());
    // At beat 10, a cue placed at beat 8 that starts from source beat 32 shows source beat 34,
    // written 9.3.000.
    const std::string musicLine = FormatString("  CurrentMusic: %16s [[tr.%d : %s]\n", music.sourceName.c_str(),
                                               static_cast<int>(music.partIndex),
                                               MusicalPosition(b - music.position + music.sourcePosition).c_str());
    const std::string fumen = FormatString("%sFumen:\n%s%s", kBlockHead, musicLine.c_str(), fillLine.c_str());

    std::map<std::string, ChartSectionState> states;
    // Naming each source as silent first gives it a row even before its first section begins, so
    // the rows stay the same throughout the track.
    for (const auto& section : sections)
        states[section.sourceName] = ChartSectionState::Silent;
    for (const auto& section : sections) {
        if (section.position > b)
            break;
        states[section.sourceName] = section.state;
    }
    std::map<std::string, std::pair<int, float>> playing;
    for (const auto& event : events) {
        // Both ends count. Where one event of a wave ends on the beat at which its next begins,
        // the one later in the collection wins.
        if (event.position <= b && b <= event.position + event.length)
            playing[event.waveName] = {event.partIndex, b - event.position + event.sourcePosition};
    }

    FontSet& font = FontEx::GetStaticFontSet();
    std::string gamen = std::string(kBlockHead) + "Gamen:\n  [c:CCC]";
    const float fumenY = top + kBlockStep;
    const float gamenY = fumenY + kBlockStep;
    // With top at 280 the blocks start at 280, 380 and 480, and the bars at 512, 542 and so on, in
    // the name order of the map.
    float y = gamenY + kFirstBarOffset;
    for (const auto& [name, state] : states) {
        gamen += StateLabel(state) + name;
        if (const auto found = playing.find(name); found != playing.end())
            gamen += FormatString("[sz:24]  [[tr.%d : %s][/sz]", found->second.first,
                                  MusicalPosition(found->second.second).c_str());
        font.DrawText(kBarX, y, kBarLayer, "[sz:32]|");
        gamen += "[/c]\n  ";
        y += kBarStep;
    }
    font.DrawText(kSongX, top, kTextLayer, song);
    font.DrawText(kSongX, fumenY, kTextLayer, fumen);
    font.DrawText(kSongX, gamenY, kTextLayer, gamen);
}

}  // namespace ZudorizidiRuzurazo
