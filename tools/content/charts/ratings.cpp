#include "tools/content/charts/ratings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"

namespace content {
namespace {

constexpr int kExPointsPerChip = 5;
constexpr int kExPointsPerTick = 2;
constexpr double kRadarLimit = 200;
constexpr float kPeakSeconds = 3;
/// A chip this near to the end of a laser of the same hand makes that hand hurry.
constexpr float kTripSeconds = 0.7f;

/// The times at which a laser is judged, as play judges it: a slam once, the ticks of the other points but the last
/// (which, in a chart of the old format, carries its own time), and several at one time once. At least its start.
size_t LaserTicks(const Game::TumamiInfo& laser) {
    std::set<float> times;
    for (size_t i = 0; i + 1 < laser.points.size(); ++i) {
        const Game::TumamiPoint& from = laser.points[i];
        const Game::TumamiPoint& to = laser.points[i + 1];
        if (Game::IsSameTime(from.time, to.time) && from.position != to.position)
            times.insert(from.tickTimes.empty() ? from.time : from.tickTimes.front());
        else
            times.insert(from.tickTimes.begin(), from.tickTimes.end());
    }
    return std::max<size_t>(times.size(), 1);
}

int MaxExScore(const Game::IFumenData& chart) {
    size_t ticks = 0;
    for (const auto& hold : chart.GetLongButtonNotes())
        ticks += 1 + hold.tickTimes.size();  // The start is judged like a tick.
    for (const auto& laser : chart.GetTumamiNotes())
        ticks += LaserTicks(laser);
    return static_cast<int>(chart.GetButtonNotes().size() * kExPointsPerChip + ticks * kExPointsPerTick);
}

double PeakRate(const std::vector<Game::ButtonNoteInfo>& chips) {
    std::ptrdiff_t most = 0;
    for (auto chip = chips.begin(); chip != chips.end(); ++chip)
        most = std::max(
            most, std::ranges::lower_bound(chips, chip->time + kPeakSeconds, {}, &Game::ButtonNoteInfo::time) - chip);
    return static_cast<double>(most) / kPeakSeconds;
}

int SideOf(int lane) {
    return lane == Game::kLaneBtA || lane == Game::kLaneBtB || lane == Game::kLaneFxL ? Game::kSideLeft
                                                                                      : Game::kSideRight;
}

struct KnobWork {
    double corners = 0, spins = 0, chipsBeside = 0, trips = 0;
};

KnobWork CountKnobWork(const Game::IFumenData& chart) {
    KnobWork work;
    for (const auto& laser : chart.GetTumamiNotes()) {
        for (const auto& point : laser.points) {
            ++work.corners;
            work.spins += point.shape != 0;
        }
        for (const auto& chip : chart.GetButtonNotes()) {
            const float apart = std::max(laser.points.front().time - chip.time, chip.time - laser.points.back().time);
            work.chipsBeside += apart <= 0;
            work.trips += apart < kTripSeconds && SideOf(chip.lane) == laser.side;
        }
    }
    return work;
}

}  // namespace

Ratings RateChart(const std::string& text, const Location& where) {
    NYLTYPES::NylData data;
    if (!CNylFile::Parse(data, text))
        throw SourceError(where, "the game cannot read this chart");
    const auto chart = Game::MakeFumenData(data);
    const double seconds = chart->GetEndTime();
    const KnobWork work = CountKnobWork(*chart);
    const double surprises = 2.0 * static_cast<double>(chart->GetBpmInfos().size() - 1) + 2 * work.spins +
                             static_cast<double>(chart->GetCameraEvents().size() + chart->GetTiltCurves().size());

    // Each measure with the amount that fills its axis.
    const struct {
        const char* axis;
        double measure, full;
    } axes[] = {
        {"notes", static_cast<double>(chart->GetObjectCount()) / seconds, 9.5},
        {"peak", PeakRate(chart->GetButtonNotes()), 16},
        {"tsumami", work.corners / seconds, 4.5},
        {"tricky", surprises, 45},
        {"one-hand", work.chipsBeside / seconds, 2},
        {"hand-trip", work.trips / seconds, 0.9},
    };
    Ratings ratings{MaxExScore(*chart), {}};
    for (const auto& axis : axes)
        ratings.radar.emplace_back(axis.axis, std::lround(std::min(axis.measure / axis.full, 1.0) * kRadarLimit));
    return ratings;
}

}  // namespace content
