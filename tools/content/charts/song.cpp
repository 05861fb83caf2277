#include "tools/content/charts/song.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/content/charts/buttons.h"
#include "tools/content/charts/lasers.h"
#include "tools/content/charts/nyl_writer.h"
#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr ChartSlot kSlots[] = {
    {"novice", "_1n.nyl"},  {"advanced", "_2a.nyl"}, {"exhaust", "_3e.nyl"},
    {"orvelle", "_4i.nyl"}, {"maximum", "_5m.nyl"},
};

/// The last note must have been judged before the chart ends.
constexpr double kSecondsAfterLastNote = 0.2;

/// A chart may count its ticks up to this many times finer than the score does.
constexpr int kMostFineTicks = 4;

constexpr int kOldFormatEffectKinds = 10;

/// The ticks that a row spans, from its `from` to its `to`, shares of the section; `to` defaults to `from`.
std::pair<int, int> SpanOf(const Section& section, const Element& row) {
    const double ticks = section.EndTick() - section.startTick;
    const int from = static_cast<int>(std::lround(row.Number("from") * ticks));
    const int to = static_cast<int>(std::lround(row.Number("to", row.Number("from")) * ticks));
    if (to < from || from < 0 || to > ticks)
        row.Fail("from and to are shares of the section, from 0 to 1, and to is not before from");
    return {section.startTick + from, to - from};
}

std::vector<Control> StageMoves(const ChartPlan& plan, int level) {
    std::vector<Control> controls;
    for (const auto& [section, move] : plan.stagings) {
        if (level < move->Number("level"))
            continue;
        for (const Element& row : move->children) {
            const auto [tick, length] = SpanOf(*section, row);
            controls.push_back({tick, length, row.tag, row.text});
        }
    }
    return controls;
}

/// A <script>'s lines, and the notes that it moves: `on` names some of "buttons fx lasers", and is "buttons" unless
/// given.
NoteScript ReadNoteScript(const Element& row, std::pair<int, int> span) {
    row.Allow({"from to on"});
    NoteScript script{.tick = span.first, .length = span.second, .onButtons = false};
    for (const std::string& kind : Words(row.Get("on", "buttons"))) {
        bool* on = kind == "buttons"  ? &script.onButtons
                   : kind == "fx"     ? &script.onFx
                   : kind == "lasers" ? &script.onLasers
                                      : nullptr;
        if (!on)
            row.Fail("a script is on buttons, fx or lasers, not " + kind);
        *on = true;
    }
    for (std::string& line : Split(row.text, '\n')) {
        if (!line.empty())
            script.lines.push_back(std::move(line));
    }
    if (script.lines.empty())
        row.Fail("a script needs a line, as in $offsetX = 1");
    return script;
}

/// "follow", "bigger" or "keep", as the chart file numbers them.
int ReadTiltMode(const Element& row) {
    constexpr const char* kTiltModes[] = {"follow", "bigger", "keep"};
    const auto found = std::ranges::find(kTiltModes, row.text);
    if (found == std::end(kTiltModes))
        row.Fail("a tilt mode is follow, bigger or keep");
    return static_cast<int>(found - std::begin(kTiltModes));
}

/// voice="1" for a sound in the navigator's voice; start="current" for a curve that ramps from where it stands.
ControlMode ControlModeOf(const Element& row) {
    const std::string start = row.Get("start", "first");
    if (start != "first" && start != "current")
        row.Fail("a control starts from its first value or from the current one");
    const std::string voice = row.Get("voice", "0");
    if (voice != "0" && voice != "1")
        row.Fail("voice is 1 for the navigator's voice or 0");
    if (voice == "1") {
        if (start == "current")
            row.Fail("a sound in the navigator's voice has no curve to start from the current value");
        return kNavigatorVoiceMode;
    }
    return start == "current" ? kFromCurrent : kLinearRamp;
}

/// The background's rows: <tilt-mode> for the way the lanes tilt from a point on, <post> for a post effect, <script>
/// for a script that moves notes, and any other tag for a special control of that name.
void SetScenes(const ChartPlan& plan, Chart& chart) {
    for (const auto& [section, scene] : plan.sceneries) {
        for (const Element& row : scene->children) {
            if (row.tag == "script") {
                chart.scripts.push_back(ReadNoteScript(row, SpanOf(*section, row)));
            } else if (row.tag == "tilt-mode") {
                row.Allow({"from"});
                chart.tiltModes.push_back({SpanOf(*section, row).first, ReadTiltMode(row)});
            } else if (row.tag == "post") {
                row.Allow({"from to"});
                const auto [tick, length] = SpanOf(*section, row);
                chart.postEffects.push_back({tick, length, row.text});
            } else {
                row.Allow({"from to voice start"});
                const auto [tick, length] = SpanOf(*section, row);
                chart.controls.push_back({tick, length, row.tag, row.text, ControlModeOf(row)});
            }
        }
    }
    // The scenes may be listed in any order; the chart's tilt modes rise, and the later of two at one tick wins.
    std::ranges::stable_sort(chart.tiltModes, {}, &TiltModeChange::tick);
}

int LastTick(const Chart& chart) {
    int last = 0;
    for (const Button& button : chart.buttons)
        last = std::max(last, button.tick + button.length);
    for (const Laser& laser : chart.lasers)
        last = std::max(last, laser.corners.back().tick);
    return last;
}

/// The old format has neither post effects, scripts, a finer resolution nor lasers that play an FX effect, and its FX
/// holds know only the first kinds of effect.
void CheckOldFormat(const Chart& chart, const Vocabulary& vocabulary, const Element& element) {
    const auto isNew = [&](const Button& button) {
        const int effect = button.effect - kFirstEffectNumber;
        if (!IsFx(button.lane) || button.length == 0 || effect < 0 || effect >= std::ssize(vocabulary.effects))
            return false;
        const std::vector<std::string> words = Words(vocabulary.effects[effect].text);
        return words.empty() || ToNumber(words.front()).value_or(0) > kOldFormatEffectKinds;
    };
    const bool drivesEffects =
        std::ranges::any_of(chart.lasers, [](const Laser& laser) { return laser.drivenEffect.has_value(); });
    const bool hasSpinLengths = std::ranges::any_of(chart.lasers, [](const Laser& laser) {
        return std::ranges::any_of(laser.corners, [](const Corner& corner) { return corner.spinLength != 0; });
    });
    if (!chart.postEffects.empty() || !chart.scripts.empty() || chart.fineTicks != 1 || drivesEffects ||
        hasSpinLengths || std::ranges::any_of(chart.buttons, isNew))
        element.Fail(
            "a chart of format 9 has no post effects, scripts, finer resolution, lasers that play effects, "
            "rotations of a length of their own or effects of kinds above 10");
}

Chart Compose(const Score& score, const ChartPlan& plan, int level, int fineTicks) {
    const Demands demands = DemandsOf(level);
    Chart chart{.lasers = DrawLasers(score, plan, demands),
                .controls = StageMoves(plan, level),
                .stopsInBreaks = demands.HasStops(),
                .fineTicks = fineTicks};
    chart.buttons = PlaceButtons(score, plan, demands, chart.lasers);
    SetScenes(plan, chart);
    return chart;
}

}  // namespace

Song ReadSong(Job& job, const SongFolder& folder) {
    const std::string source = folder.Source("song.xml");
    Song song{ParseXml(job.Read(source), source), ReadScore(job, folder.Source("score.xml"))};
    const Score& score = song.score;
    const Vocabulary vocabulary(job);
    const ChartPlan plan = ReadChartPlan(song.element, score, vocabulary);

    for (const Element& element : song.element.children) {
        if (element.tag == "section" || element.tag == "scene")
            continue;
        const auto slot = std::ranges::find(kSlots, element.tag, &ChartSlot::node);
        if (slot == std::end(kSlots))
            element.Fail("expected <section>, <scene>, <novice>, <advanced>, <exhaust>, <orvelle> or <maximum>");
        element.Allow({"level limited price printable masked resolution format"});
        const int level = static_cast<int>(element.Number("level"));
        if (level < 1 || level > kHighestLevel)
            element.Fail("levels run from 1 to 20");
        const double resolution = element.Number("resolution", kTicksPerQuarter);
        const int fineTicks = static_cast<int>(resolution) / kTicksPerQuarter;
        if (fineTicks < 1 || fineTicks > kMostFineTicks || fineTicks * kTicksPerQuarter != resolution)
            element.Fail("a resolution is 48, 96, 144 or 192 ticks to a beat");

        Chart chart = Compose(score, plan, level, fineTicks);
        chart.format = static_cast<int>(element.Number("format", kNewestFormat));
        if (chart.format == kOldFormat)
            CheckOldFormat(chart, vocabulary, element);
        else if (chart.format != kNewestFormat)
            element.Fail("a chart's format is 9 or 12");
        if (score.Seconds(score.EndTick()) - score.Seconds(LastTick(chart)) < kSecondsAfterLastNote)
            element.Fail("its last note is too near the end: give the score a closing bar");
        song.charts.push_back({*slot, element, level, WriteNyl(chart, score, vocabulary)});
    }
    return song;
}

}  // namespace content
