/*
 * Finds the places in a chart that two hands cannot manage and formats them as CSV lines.
 * FindImpossibleNotes takes each distinct time of the chart as T, has Gather reduce a short
 * look-ahead to one Window of distances, and lets CheckKnobRules and CheckSoundRules fill one
 * Verdict from it. A time therefore gives at most one problem, whose reason joins the texts of the
 * rules that matched. The list parser and the line formatters work on their arguments alone, and
 * nothing is kept between calls.
 */
#include "scene/developer/charts/impossible_notes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "chart/model/fumen_data.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace developer {

namespace {

// Indexed by difficulty slot; higher slots look less far ahead, down to 0.15 s for both 3 and 4.
constexpr float kWindows[] = {0.3f, 0.25f, 0.2f, 0.15f, 0.15f};
constexpr const char* kDifficultyCodes[] = {"1n", "2a", "3e", "4o", "5m"};

// Stands for "nothing ahead": it is larger than each window, so a test against w fails without a
// separate flag.
constexpr float kFar = 1e9f;
constexpr float kMoveDistance = 0.001f;
constexpr float kNoPosition = -1;
// As the time before the first point, this keeps that point from closing a segment, because
// previousTime <= t fails for times below 9999 s.
constexpr float kNoTime = 9999;
// Seconds of a whole note at 1 bpm: four beats of 60 s.
constexpr float kWholeNote = 240;
constexpr float kMillisecondsPerSecond = 1000;

constexpr int kLaneCount = 7;  // 1 BT-A to 4 BT-D, 5 FX-L, 6 FX-R
constexpr int kBtA = 1, kBtB = 2, kBtC = 3, kBtD = 4, kFxL = 5, kFxR = 6;
constexpr int kLeftKnob = 1, kRightKnob = 2;
constexpr const char* kLaneNames[kLaneCount] = {"", "BT-A ", "BT-B ", "BT-C ", "BT-D ", "FX-L ", "FX-R "};

bool NearlyEqual(float a, float b) {
    // The tolerance grows with the values: near 100 s it is about 0.000012 s, and below 1 it stays
    // at one epsilon.
    return std::abs(a - b) <= std::numeric_limits<float>::epsilon() * std::max({1.0f, std::abs(a), std::abs(b)});
}

/// What lies ahead of one time.
struct Window {
    // Indexed by knob side, 1 left and 2 right; the rules do not read entry 0.
    std::array<float, 3> knobDistance = {kFar, kFar, kFar};
    std::array<bool, 3> slam = {};
    std::array<float, kLaneCount> laneDistance;
    // Set for BT lanes only; an FX chip at T leaves its sound in leftSound or rightSound instead.
    std::array<bool, kLaneCount> exact = {};
    std::int32_t leftSound = 0;
    std::int32_t rightSound = 0;

    Window() { laneDistance.fill(kFar); }
};

/// The distance to a laser's first movement from T, or nothing when it does not move within the window.
void ScanLaser(const Game::TumamiInfo& laser, float t, float w, Window& window) {
    const auto& points = laser.points;
    const std::size_t n = points.size();
    float previousPosition = kNoPosition;
    float previousTime = kNoTime;
    for (std::size_t i = 0; i < n; ++i) {
        const float time = points[i].time;
        const float position = points[i].position;
        float distance = kFar;
        bool slam = false;
        bool done = false;
        // A point before T cannot match here, since t <= time fails. A point past the window
        // matches when the segment leading to it began at or before T: with T = 1.0 and w = 0.3,
        // points at 0.9 and 1.5 in different positions give distance 0.
        if (time < t || time > t + w) {
            // The laser moves across the whole window.
            done = previousTime <= t && t <= time && std::abs(position - previousPosition) >= kMoveDistance;
            distance = 0;
        } else {
            const float next = i + 1 < n ? points[i + 1].position : kNoPosition;
            // A point inside the window counts if the laser moves into it or out of it; the index
            // tests keep the first and last points from being compared with kNoPosition.
            done = (i != 0 && std::abs(position - previousPosition) >= kMoveDistance) ||
                   (i + 1 != n && std::abs(position - next) >= kMoveDistance);
            distance = time - t;
            // A slam is two points at one time, and it is recorded only when it starts at T
            // itself.
            slam = i + 1 < n && NearlyEqual(t, time) && NearlyEqual(time, points[i + 1].time);
        }
        if (done) {
            const auto side = static_cast<std::size_t>(laser.side);
            window.knobDistance.at(side) = std::min(window.knobDistance.at(side), distance);
            window.slam.at(side) = slam;
            return;
        }
        previousPosition = position;
        previousTime = time;
    }
}

Window Gather(const Game::IFumenData& chart, float t, float w) {
    Window window;
    for (const Game::TumamiInfo& laser : chart.GetTumamiNotes()) {
        if (laser.points.empty())
            continue;
        ScanLaser(laser, t, w, window);
        // The early breaks here and below need lists in order of start time. Scanning a laser that
        // starts past the window changes nothing, as none of its points can match.
        if (laser.points.front().time > t + w)
            break;
    }
    for (const Game::ButtonNoteInfo& chip : chart.GetButtonNotes()) {
        if (chip.time < t)
            continue;
        if (chip.time > t + w)
            break;
        float& distance = window.laneDistance.at(chip.lane);
        distance = std::min(distance, chip.time - t);
        if (!NearlyEqual(chip.time, t))
            continue;
        if (chip.lane == kFxL)
            window.leftSound = chip.effect;
        else if (chip.lane == kFxR)
            window.rightSound = chip.effect;
        else
            window.exact.at(chip.lane) = true;
    }
    for (const Game::LongButtonNoteInfo& hold : chart.GetLongButtonNotes()) {
        if (hold.startTime > t + w)
            break;
        // A hold that ends exactly at T still occupies its lane.
        if (hold.endTime < t)
            continue;
        float& distance = window.laneDistance.at(hold.lane);
        distance = std::min(distance, hold.startTime <= t ? 0.0f : hold.startTime - t);
    }
    return window;
}

/// The rules of one time: a problem when the reason is not empty and `found` is set.
struct Verdict {
    bool found = false;
    float interval = kFar;
    std::string reason;
};

// Expects at least one knob to move within the window. Without one, the else branch would report
// far-apart buttons that two free hands can press.
void CheckKnobRules(const Window& window, float w, NotesCheckMode mode, Verdict& verdict) {
    const auto& d = window.laneDistance;
    const bool left = window.knobDistance[kLeftKnob] <= w;
    const bool right = window.knobDistance[kRightKnob] <= w;
    if (left && right) {
        const float nearest = *std::min_element(d.begin() + kBtA, d.end());
        if (nearest <= w) {
            verdict = {true, nearest, "両手つまみ+ボタンorFX:"_sjis};
        }
    } else {
        // The pairs that one free hand cannot press together.
        const float combinations[] = {std::max(d[kBtA], d[kFxR]), std::max(d[kBtD], d[kFxL]),
                                      std::max(d[kBtA], d[kBtD]), std::max({d[kBtA], d[kBtC], d[kFxL]}),
                                      std::max({d[kBtB], d[kBtD], d[kFxR]})};
        // Each pair or triple counts from its last button, and the earliest complete one decides:
        // BT-A at 0.05 and BT-D at 0.12 give 0.12.
        const float nearest = *std::ranges::min_element(combinations);
        if (nearest <= w)
            verdict = {true, nearest, "片手つまみ+離れたボタン同士:"_sjis};
        const float leftSide = std::min({d[kBtA], d[kBtB], d[kFxL]});
        const float rightSide = std::min({d[kBtC], d[kBtD], d[kFxR]});
        // Hard mode also reports a single button on the side of the moving knob, adding its text
        // after that of the normal rule.
        if (mode == NotesCheckMode::Hard && ((left && leftSide <= w) || (right && rightSide <= w))) {
            verdict.found = true;
            verdict.reason += "片手つまみ+ボタンorFX(非無理押し): "_sjis;
            verdict.interval = std::min(leftSide, rightSide);
        }
    }
    // The combination is complete only once the knob moves too, so a button interval of 0.12 with
    // a knob movement at 0.2 becomes 0.2.
    if (left)
        verdict.interval = std::max(verdict.interval, window.knobDistance[kLeftKnob]);
    if (right)
        verdict.interval = std::max(verdict.interval, window.knobDistance[kRightKnob]);
    // The knob and lane names are added even when no rule matched, so `found`, not the text,
    // decides whether there is a problem.
    if (left)
        verdict.reason += "左つまみ "_sjis;
    if (right)
        verdict.reason += "右つまみ "_sjis;
    for (int lane = kBtA; lane < kLaneCount; ++lane) {
        if (d[lane] <= w)
            verdict.reason += kLaneNames[lane];
    }
}

void CheckSoundRules(const Window& window, Verdict& verdict) {
    const auto problem = [&](const char* reason) {
        verdict.found = true;
        verdict.reason += reason;
        // These clashes happen at T itself, so the interval drops to 0 even if a knob rule has
        // already set one.
        verdict.interval = 0;
    };
    const bool sound = window.leftSound != 0 || window.rightSound != 0;
    if ((window.slam[kLeftKnob] || window.slam[kRightKnob]) && sound)
        problem("サウンドチップ+直角"_sjis);
    if ((window.leftSound != 0 && (window.exact[kBtA] || window.exact[kBtB])) ||
        (window.rightSound != 0 && (window.exact[kBtC] || window.exact[kBtD])))
        problem("サウンドチップ+同サイドのボタン"_sjis);
    // The same sound on both sides is accepted.
    if (window.leftSound != 0 && window.rightSound != 0 && window.leftSound != window.rightSound)
        problem("異なるサウンドチップ同士"_sjis);
}

/// The first measure that starts at or after T; past the last one, the measure after it.
std::int32_t MeasureAt(const Game::IFumenData& chart, float t) {
    const auto& measures = chart.GetMeasureLines();
    const auto found =
        std::ranges::find_if(measures, [&](const Game::MeasureLineInfo& line) { return line.time >= t; });
    if (found != measures.end())
        return found->index;
    return measures.empty() ? 0 : measures.back().index + 1;
}

float BpmAt(const Game::IFumenData& chart, float t) {
    const auto& tempos = chart.GetBpmInfos();
    if (tempos.empty())
        return 0;
    float bpm = tempos.front().bpm;
    for (const Game::BpmInfo& tempo : tempos) {
        // The comparison is strict, so at the very moment of a tempo change the old bpm still
        // applies. The last match wins, which needs a list in time order.
        if (tempo.time < t)
            bpm = tempo.bpm;
    }
    return bpm;
}

}  // namespace

float ImpossibleNotesWindow(int slot) {
    // There is no range check, so the slot must be 0 to 4.
    return kWindows[slot];
}

const char* ImpossibleNotesDifficultyCode(int slot) {
    return kDifficultyCodes[slot];
}

std::vector<NotesProblem> FindImpossibleNotes(const Game::IFumenData& chart, int slot, NotesCheckMode mode) {
    const float w = ImpossibleNotesWindow(slot);
    // The set sorts and drops duplicates, so a chord is judged once and the problems come out in
    // time order.
    std::set<float> times;
    for (const Game::TumamiInfo& laser : chart.GetTumamiNotes()) {
        for (const Game::TumamiPoint& point : laser.points)
            times.insert(point.time);
    }
    for (const Game::ButtonNoteInfo& chip : chart.GetButtonNotes())
        times.insert(chip.time);
    for (const Game::LongButtonNoteInfo& hold : chart.GetLongButtonNotes()) {
        times.insert(hold.startTime);
        times.insert(hold.endTime);
    }

    std::vector<NotesProblem> problems;
    for (const float t : times) {
        const Window window = Gather(chart, t, w);
        Verdict verdict;
        if (window.knobDistance[kLeftKnob] <= w || window.knobDistance[kRightKnob] <= w)
            CheckKnobRules(window, w, mode, verdict);
        CheckSoundRules(window, verdict);
        if (verdict.found)
            problems.push_back({t, MeasureAt(chart, t), verdict.interval, BpmAt(chart, t), std::move(verdict.reason)});
    }
    return problems;
}

std::vector<int> ParseTargetMusicList(std::string_view text) {
    std::vector<int> ids;
    for (std::string line : SplitString(text, "\n")) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        char* end = nullptr;
        // strtoll does not clear errno, so an old ERANGE would make the test below drop a valid
        // id.
        errno = 0;
        const long long id = std::strtoll(line.c_str(), &end, 10);
        // A line that does not start with a number, or whose number does not fit 32 bits, is
        // skipped; "123 title" gives 123. Repeated ids are kept.
        if (end == line.c_str() || errno == ERANGE || id < std::numeric_limits<std::int32_t>::min() ||
            id > std::numeric_limits<std::int32_t>::max())
            continue;
        ids.push_back(static_cast<int>(id));
    }
    return ids;
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    // Quotes are doubled, so a"b becomes "a""b". Going byte by byte works for Shift-JIS, where the
    // second byte of a character is never a comma or a quote.
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::string FormatProblemLine(int musicId, int slot, std::string_view title, const NotesProblem& problem) {
    // The interval as a note length: 0.125 s at 120 bpm is 240 / 15 = 16, a sixteenth. An interval
    // of 0, which the sound rules set, gives infinity without a division.
    const float noteValue = NearlyEqual(problem.interval, 0) ? std::numeric_limits<float>::infinity()
                                                             : kWholeNote / (problem.bpm * problem.interval);
    return FormatString("%03d,%s,%s,%6.3f,%03d小節,%.1f,%.0f,%.1f,%s\r\n"_sjis, musicId,
                        ImpossibleNotesDifficultyCode(slot), CsvField(title).c_str(), problem.time, problem.measure,
                        problem.interval * kMillisecondsPerSecond, problem.bpm, noteValue, problem.reason.c_str());
}

std::string FormatNoProblemLine(int musicId, int slot, std::string_view title) {
    // Only four fields are written, so the text stands in the column that holds the time on a
    // problem line.
    return FormatString("%03d,%s,%s,%s\r\n", musicId, ImpossibleNotesDifficultyCode(slot), CsvField(title).c_str(),
                        "問題無し"_sjis);
}

}  // namespace developer
