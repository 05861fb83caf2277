/*
 * Writes a chart as text, in named sections of tab-separated rows. Write sets the order of the
 * sections; most builders only return rows, which AddSection puts between a header and an end
 * mark, while AddEffects and AddScripts add several sections themselves. Rows that belong to a
 * moment begin with Position, which turns the score's ticks into bar, beat and tick. The writer
 * keeps references to the chart, score and vocabulary, which have to outlive it, and serves for
 * one call of Write.
 */
#include "tools/content/charts/nyl_writer.h"

#include <algorithm>
#include <cmath>

#include "platform/text/format.h"
#include "tools/content/frame/text.h"

namespace content {
namespace {

/// The old format's lasers go from 0 to 127, and both 63 and 64 stand for the middle.
constexpr double kOldLaserSteps = 127;
constexpr int kOldLaserMiddle = 64;
enum RangeKey { kNormalRange = 1, kWideRange = 2 };
enum CornerKind { kMiddleCorner = 0, kFirstCorner = 1, kLastCorner = 2 };

// Puts the separator between words and none at either end, so "1 2 3" with a comma and a tab
// becomes three columns. Text without words gives an empty string.
std::string Joined(const std::string& text, const char* separator) {
    std::string joined;
    for (const std::string& word : Words(text))
        joined += (joined.empty() ? "" : separator) + word;
    return joined;
}

class NylWriter {
public:
    NylWriter(const Chart& chart, const Score& score, const Vocabulary& vocabulary)
        : m_chart(chart), m_score(score), m_vocabulary(vocabulary) {}

    std::string Write() {
        AddSection("FORMAT VERSION", FormatString("%d\n", m_chart.format));
        if (m_chart.fineTicks != 1)
            AddSection("BEAT RESOLUTION", FormatString("%d\n", kTicksPerQuarter * m_chart.fineTicks));
        AddSection("BEAT INFO", Meters());
        AddSection("BPM INFO", Tempos());
        AddSection("TILT MODE INFO", TiltModes());
        AddSection("END POSITION", Position(m_score.EndTick()) + "\n");
        AddEffects();
        AddSection("TRACK1", Lasers(kLeft));
        // The lanes 0 to 5 become TRACK2 to TRACK7, between the left laser's TRACK1 and the right
        // one's TRACK8. Reordering Lane would move the buttons to other tracks.
        for (int lane = 0; lane < kLaneCount; ++lane)
            AddSection("TRACK" + std::to_string(lane + 2), Buttons(static_cast<Lane>(lane)));
        AddSection("TRACK8", Lasers(kRight));
        AddSection("TRACK AUTO TAB", DrivenEffects());
        AddSection("SPCONTROLER", Controls());
        if (!m_chart.postEffects.empty())
            AddSection("POSTEFFECT", PostEffects());
        if (!m_chart.scripts.empty())
            AddScripts();
        // A member is not moved from by a plain return, so the move is spelled out. It leaves the
        // writer without its text.
        return std::move(m_text);
    }

private:
    void AddSection(const std::string& name, const std::string& rows) {
        m_text += "#" + name + "\n" + rows + "#END\n\n";
    }

    // Bars and beats count from 1, ticks from 0. In a section from tick 0 with firstBar 0 and four
    // beats of 48 ticks to a bar, tick 250 is one bar and 58 ticks in, which is one beat and 10
    // ticks more: "002,02,10". Only the last column depends on fineTicks; with 4 it would be 40.
    std::string Position(int tick) const {
        const Section& section = m_score.SectionAt(tick);
        const int inSection = tick - section.startTick;
        const int inBar = inSection % section.BarTicks();
        const int beatTicks = section.BarTicks() / section.beatsPerBar;
        return FormatString("%03d,%02d,%02d", section.firstBar + inSection / section.BarTicks() + 1,
                            inBar / beatTicks + 1, Ticks(inBar % beatTicks));
    }

    /// A length in the score's ticks as the file counts it.
    int Ticks(int scoreTicks) const { return scoreTicks * m_chart.fineTicks; }

    /// Adds a row unless it says what the one before it said.
    void AddChange(std::string& rows, int tick, const std::string& values) const {
        // The leading tab makes the comparison cover the whole first column; without it, a change
        // from 14/4 to 4/4 would look like no change, as the one row ends with the other.
        const std::string columns = "\t" + values + "\n";
        if (!rows.ends_with(columns))
            rows += Position(tick) + columns;
    }

    std::string TiltModes() const {
        // Gives the tilt a mode from the start of the song, before the first change.
        std::string rows = Position(0) + "\t0\n";
        for (const TiltModeChange& change : m_chart.tiltModes)
            rows += Position(change.tick) + FormatString("\t%d\n", change.mode);
        return rows;
    }

    std::string Meters() const {
        std::string rows;
        for (const Section& section : m_score.sections)
            AddChange(rows, section.startTick, FormatString("%d\t%d", section.beatsPerBar, section.beatUnit));
        return rows;
    }

    std::string Tempos() const {
        std::string rows;
        for (const Section& section : m_score.sections) {
            AddChange(rows, section.startTick, FormatString("%.4f\t4", section.tempo));
            // The lanes run again for the second half of the break, so that the next notes are seen to come.
            if (m_chart.stopsInBreaks && section.breakTicks > 0) {
                // The minus marks the stop. For a break of 768 ticks the lanes stop 768 ticks
                // before the section's end and run again 384 before it. That last row states the
                // plain tempo, so a next section at the same tempo adds none.
                AddChange(rows, section.EndTick() - section.breakTicks, FormatString("%.4f\t4-", section.tempo));
                AddChange(rows, section.EndTick() - section.breakTicks / 2, FormatString("%.4f\t4", section.tempo));
            }
        }
        return rows;
    }

    void AddEffects() {
        std::string filters, effects, knobs;
        for (const Element& filter : m_vocabulary.filters)
            filters += Joined(filter.text, ",\t") + "\n";
        // Every effect has two slots: the second, empty unless given, works on what the first has made.
        for (size_t i = 0; i < m_vocabulary.effects.size(); ++i) {
            const Element& effect = m_vocabulary.effects[i];
            effects += Joined(effect.text, ",\t") + "\n" + Joined(effect.Get("second", "0"), ",\t") + "\n";
            // Both knob rows of an effect begin with its index from 0, unlike the button rows,
            // which count effects from kFirstEffectNumber.
            for (const char* knob : {"knob", "second-knob"})
                knobs += Joined(std::to_string(i) + " " + effect.Get(knob, "0 0 0"), ",\t") + "\n";
        }
        AddSection("TAB EFFECT INFO", filters);
        AddSection("FXBUTTON EFFECT INFO", effects);
        AddSection("TAB PARAM ASSIGN INFO", knobs);
    }

    std::string Lasers(Hand hand) const {
        // One past the number of filters, since a laser's filter is 0 for none and counts from 1
        // otherwise. With five filters, a laser that drives an effect is written with 6.
        const int drivingFilter = static_cast<int>(m_vocabulary.filters.size()) + 1;
        std::string rows;
        for (const Laser& laser : m_chart.lasers) {
            if (laser.hand != hand)
                continue;
            for (const Corner& corner : laser.corners) {
                // Told apart by address, not by tick, because the two corners of a slam share a
                // tick and a laser can begin or end with one. The loop has to go by reference for
                // this to work.
                const CornerKind kind = &corner == &laser.corners.front()  ? kFirstCorner
                                        : &corner == &laser.corners.back() ? kLastCorner
                                                                           : kMiddleCorner;
                const int filter = laser.drivenEffect ? drivingFilter : laser.filter;
                const int range = laser.isWide ? kWideRange : kNormalRange;
                // The old format has whole numbers for places and ends at the range, so a spin's
                // length is left out there.
                if (m_chart.format == kOldFormat)
                    rows += Position(corner.tick) + FormatString("\t%d\t%d\t%d\t%d\t%d\n", OldPlace(corner.place), kind,
                                                                 corner.spin, filter, range);
                else
                    rows += Position(corner.tick) + FormatString("\t%.6f\t%d\t%d\t%d\t%d\t0\t0\t%d\n", corner.place,
                                                                 kind, corner.spin, filter, range, corner.spinLength);
            }
        }
        return rows;
    }

    static int OldPlace(double place) {
        // A place of 0.25 gives 31.75, rounded to 32, and 1 gives 127. The middle is singled out
        // because it lies between two steps, at 63.5.
        return place == 0.5 ? kOldLaserMiddle : static_cast<int>(std::lround(place * kOldLaserSteps));
    }

    std::string Row(const Button& button) const {
        return Position(button.tick) + FormatString("\t%d\t%d\n", Ticks(button.length), button.effect);
    }

    std::string Buttons(Lane lane) const {
        std::string rows;
        // The rows keep the order of the chart's buttons, which have to be sorted by tick already;
        // nothing sorts them here.
        for (const Button& button : m_chart.buttons) {
            if (button.lane == lane)
                rows += Row(button);
        }
        return rows;
    }

    std::string DrivenEffects() const {
        std::string rows;
        for (const Laser& laser : m_chart.lasers) {
            const int start = laser.corners.front().tick;
            // Borrows the button row for a hold from the laser's first corner to its last. Row
            // does not write the lane, so kFxL is only there to fill the field. Effect 0 is
            // written as 2.
            if (laser.drivenEffect)
                rows += Row({start, laser.corners.back().tick - start, kFxL, kFirstEffectNumber + *laser.drivenEffect});
        }
        return rows;
    }

    std::string Controls() const {
        // The widths of the two range keys.
        std::vector<Control> controls = {{0, 0, "AIRL_ScaX", "0 1 0 0"}, {0, 0, "AIRR_ScaX", "0 2 0 0"}};
        controls.insert(controls.end(), m_chart.controls.begin(), m_chart.controls.end());
        // The sort has to be stable: the two range rows, put in first, stay ahead of the chart's
        // own controls at tick 0, and controls that share a tick keep their order.
        std::ranges::stable_sort(controls, {}, &Control::tick);
        std::string rows;
        for (const Control& control : controls) {
            rows += Position(control.tick) +
                    FormatString("\t%s\t%d\t%d\t", control.name.c_str(), control.mode, Ticks(control.length)) +
                    Joined(control.values, "\t") + "\n";
        }
        return rows;
    }

    /// Separated by single tabs; no row names a target.
    std::string PostEffects() const {
        // Sorted in a copy, because the chart is const.
        std::vector<PostEffectRow> effects = m_chart.postEffects;
        std::ranges::stable_sort(effects, {}, &PostEffectRow::tick);
        std::string rows;
        for (const PostEffectRow& effect : effects)
            rows += Position(effect.tick) + FormatString("\t0\t%d\t", Ticks(effect.length)) +
                    Joined(effect.values, "\t") + "\n";
        return rows;
    }

    /// The scripts by number from 1, then for each track the notes that they move, after the tracks.
    void AddScripts() {
        std::string definitions;
        for (const NoteScript& script : m_chart.scripts) {
            definitions += FormatString("@SCRIPTSTART %d\n", ScriptNumber(script));
            for (const std::string& line : script.lines)
                definitions += line + "\n";
            definitions += "@SCRIPTEND\n";
        }
        AddSection("SCRIPT_DEFINE", definitions);

        // Gives a row for each tick that at least one fitting script covers, with the numbers of
        // all such scripts one after the other. `applies` picks the scripts meant for the kind of
        // track.
        const auto scriptedTicks = [&](auto&& applies, const std::vector<int>& ticks) {
            std::string rows;
            for (const int tick : ticks) {
                std::string numbers;
                for (const NoteScript& script : m_chart.scripts) {
                    // The end is not included: a script at tick 96 with a length of 48 takes notes
                    // from 96 to 143. The second test lets a script of length 0 take the notes on
                    // its own tick.
                    const bool within =
                        tick >= script.tick && (tick < script.tick + script.length || tick == script.tick);
                    if (applies(script) && within)
                        numbers += FormatString(" %d", ScriptNumber(script));
                }
                if (!numbers.empty())
                    rows += Position(tick) + numbers + "\n";
            }
            return rows;
        };
        for (const Hand hand : kHands) {
            std::vector<int> ticks;
            // A laser counts by its first corner alone, so one that began before the script is
            // left out even if it is still running.
            for (const Laser& laser : m_chart.lasers) {
                if (laser.hand == hand)
                    ticks.push_back(laser.corners.front().tick);
            }
            AddSection(hand == kLeft ? "SCRIPTED_TRACK1" : "SCRIPTED_TRACK8",
                       scriptedTicks([](const NoteScript& script) { return script.onLasers; }, ticks));
        }
        for (int lane = 0; lane < kLaneCount; ++lane) {
            std::vector<int> ticks;
            for (const Button& button : m_chart.buttons) {
                if (button.lane == lane)
                    ticks.push_back(button.tick);
            }
            // Decides which of the two flags applies, as FX and the four other buttons are
            // scripted separately. A track without scripted notes still gets its section, with no
            // rows.
            const bool fx = IsFx(static_cast<Lane>(lane));
            AddSection(
                "SCRIPTED_TRACK" + std::to_string(lane + 2),
                scriptedTicks([fx](const NoteScript& script) { return fx ? script.onFx : script.onButtons; }, ticks));
        }
    }

    // Takes the number from the element's place in memory, so the argument has to be a reference
    // into m_chart.scripts and not a copy. The definitions and the tracks both number through
    // here, which keeps them in step.
    int ScriptNumber(const NoteScript& script) const { return static_cast<int>(&script - m_chart.scripts.data()) + 1; }

    const Chart& m_chart;
    const Score& m_score;
    const Vocabulary& m_vocabulary;
    std::string m_text;
};

}  // namespace

std::string WriteNyl(const Chart& chart, const Score& score, const Vocabulary& vocabulary) {
    return NylWriter(chart, score, vocabulary).Write();
}

}  // namespace content
