#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/content/frame/job.h"
#include "tools/content/score/harmony.h"
#include "tools/content/synth/instrument.h"

namespace content {

/// As in a chart.
inline constexpr int kTicksPerQuarter = 48;

/// Whole bars in one tempo and meter.
struct Section {
    std::string name;
    std::string model;  ///< The section that it is `like`, or its own name.
    int firstBar = 0;   ///< From 0.
    int bars = 0;
    int beatsPerBar = 0;
    int beatUnit = 0;
    double tempo = 0;    ///< Quarter notes a minute.
    int breakTicks = 0;  ///< The silence at its end.
    int startTick = 0;
    double startSeconds = 0;
    std::string key;  ///< As the score names it, "E major".
    std::shared_ptr<const Harmony> harmony;

    int BarTicks() const { return beatsPerBar * 4 * kTicksPerQuarter / beatUnit; }
    int EndTick() const { return startTick + bars * BarTicks(); }
    double TickSeconds() const { return 60 / (tempo * kTicksPerQuarter); }
};

struct Note {
    int tick = 0;
    int length = 0;
    std::string role;  ///< What it is in the band: "lead", "kick", "bass"…
    const Instrument* instrument = nullptr;
    int pitch = 0;
    float velocity = 1;
};

/// A piece of music with every note written out. Both its sound and its charts are made from this.
struct Score {
    std::vector<Section> sections;  ///< Never empty.
    std::vector<Note> notes;        ///< By tick.
    std::string key;                ///< Of the whole piece, which a section may leave.
    std::string preview;            ///< The section that the preview starts with.
    double reverbSeconds = 0;
    std::string ownEffect;  ///< How the song's own effect track is made from its track; empty without one.
    std::shared_ptr<const Instruments> instruments;

    int EndTick() const { return sections.back().EndTick(); }
    /// The last section also takes the ticks after the end.
    const Section& SectionAt(int tick) const;
    const Section& GetSection(const std::string& name, const Location& usedAt) const;
    double Seconds(int tick) const;
};

Score ReadScore(Job& job, const std::string& source);

}  // namespace content
