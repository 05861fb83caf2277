/*
 * Gathers a run's measurements frame by frame and turns them into one JSON text at its end.
 * Report::AddFrame files each frame under its scene, where the raw times and allocation counts are
 * kept whole because percentiles need them, while draws and memory are folded into sums and maxima
 * at once. Report::ToJson then sorts copies of those records, matches long frames against the
 * machine's stalls and assembles the fields. So probesStalls must be set before the first frame,
 * since long frames are kept only under it, and machineStalls before ToJson. The pattern functions
 * at the end decide which missing things a list excuses.
 */
#include "tools/drive/report.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <ranges>

#include "host/zel/allocation_tally.h"
#include "platform/json.h"
#include "tools/drive/scenario.h"

namespace drive {
namespace {

JsonValue ToArray(const std::vector<std::string>& texts) {
    return JsonValue::MakeArray({texts.begin(), texts.end()});
}

// Keeps the fraction, so 1500 microseconds give 1.5.
double ToMilliseconds(zel::Duration time) {
    return std::chrono::duration<double, std::milli>(time).count();
}

// The times must not be empty, which ToJson checks before it calls. Sorting works on a copy, so
// the record keeps the order of the frames.
JsonValue::Object SummariseTimes(const FrameTimes& frames) {
    std::vector<zel::Duration> times = frames.times;
    std::ranges::sort(times);
    // Takes the value at a rank rounded down, without interpolation. Of 200 times, p50 is index
    // 199 * 50 / 100 = 99, p99 is index 197, and 100 percent is the last, index 199.
    const auto percentile = [&](std::size_t percent) {
        return ToMilliseconds(times[(times.size() - 1) * percent / 100]);
    };
    return {{"p50", percentile(50)},
            {"p99", percentile(99)},
            {"max", percentile(100)},
            {"first_max", ToMilliseconds(frames.firstFrameMax)},
            {"later_max", ToMilliseconds(frames.laterFrameMax)}};
}

/// The draws of a frame that drew, on average and at most.
JsonValue SummariseDraws(const DrawCounts& draws) {
    // The divisor counts only frames that drew. It must not be zero, so ToJson leaves out a scene
    // without such frames.
    const auto mean = [&](std::int64_t total) {
        return static_cast<double>(total) / static_cast<double>(draws.frames);
    };
    return JsonValue::MakeObject({{"frames", draws.frames},
                                  {"draw_calls_mean", mean(draws.drawCalls)},
                                  {"draw_calls_max", draws.mostDrawCalls},
                                  {"pixels_mean", mean(draws.pixels)},
                                  {"pixels_max", draws.mostPixels}});
}

/// Each thread's allocations per frame after each visit's first: on average, in the middle frame and at most.
JsonValue SummariseAllocations(const SceneFrames& frames) {
    JsonValue::Object threads;
    // A scene seen only in first frames of visits has no counts here, and each thread then gets
    // zeros rather than a division by zero or a read past the end.
    for (std::size_t thread = 0; thread < kFrameThreadCount; ++thread) {
        std::vector<std::int64_t> counts = frames.laterAllocations[thread];
        // The order matters to the middle and the last element below. With an even number of
        // counts the middle is the upper one: of four, index 2.
        std::ranges::sort(counts);
        const double total = static_cast<double>(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}));
        threads[std::string(kFrameThreadNames[thread])] = JsonValue::MakeObject({
            {"mean", counts.empty() ? 0.0 : total / static_cast<double>(counts.size())},
            {"p50", counts.empty() ? 0 : counts[counts.size() / 2]},
            {"max", counts.empty() ? 0 : counts.back()},
        });
    }
    return JsonValue::MakeObject(std::move(threads));
}

/// How long the machine stalled a frame's processors, those that the main thread was on and the others, as far as the
/// probe saw. The others' count only for a frame that waited for a thread of theirs. The pacer sleeps at the frame's
/// end, and a stall in its sleep delays no work of the frame: only the frame's clock time from its start counts.
struct FrameStalls {
    zel::Duration own{};
    zel::Duration others{};  ///< Summed over the processors.
};

// Adds up the part of each stall that overlaps the frame. Own time is summed over both processors
// noted for the main thread, the one at the frame's start and the one at its end.
FrameStalls StalledIn(const FrameFigures& figures, const std::vector<MachineStall>& stalls) {
    FrameStalls stalled;
    for (const MachineStall& stall : stalls) {
        const zel::Duration from = std::max(stall.from, figures.from);
        // The frame's span ends at from + wall, not at figures.to, since wall leaves out the
        // pacer's waits. A frame from 100 ms with a wall time of 6 ms and a stall from 104 to 109
        // ms overlap from 104 to 106, which is 2 ms.
        const zel::Duration to = std::min(stall.to, figures.from + figures.wall);
        // A stall wholly before or after the frame gives an end before its start, and would
        // otherwise subtract time.
        if (to <= from)
            continue;
        const bool own = std::ranges::find(figures.processors, stall.processor) != figures.processors.end();
        (own ? stalled.own : stalled.others) += to - from;
    }
    return stalled;
}

/// Each long frame's stall, and for the scene how many long frames the machine stalled, the longest frame that it did
/// not, and the longest of all with their stalls taken away.
struct StalledFrames {
    // In the order of laterLongFrames, one for each, so that ToJson can pair them by index.
    std::vector<FrameStalls> stalls;
    std::int64_t stalled = 0;
    zel::Duration unstalledMax{};
    zel::Duration lessStallsMax{};
};

StalledFrames MatchStalls(const SceneFrames& frames, const std::vector<MachineStall>& stalls) {
    StalledFrames matched{.unstalledMax = frames.laterShortWallMax, .lessStallsMax = frames.laterShortWallMax};
    for (const LongFrame& frame : frames.laterLongFrames) {
        // Only stalls of the main thread's own processors count here. Those of the others are kept
        // in the list for the reader to judge.
        const zel::Duration stalled = matched.stalls.emplace_back(StalledIn(frame.figures, stalls)).own;
        if (stalled > zel::Duration{})
            ++matched.stalled;
        else
            matched.unstalledMax = std::max(matched.unstalledMax, frame.figures.wall);
        matched.lessStallsMax = std::max(matched.lessStallsMax, frame.figures.wall - stalled);
    }
    return matched;
}

// The processor given is the one at the frame's start, though stalls were matched against the one
// at its end too.
JsonValue DescribeLongFrame(const std::string& scene, const LongFrame& frame, const FrameStalls& stalled) {
    const FrameFigures& figures = frame.figures;
    const double startSeconds = std::chrono::duration<double>(figures.from).count();
    return JsonValue::MakeObject({{"frame", frame.frame},
                                  {"start_s", startSeconds},
                                  {"scene", scene},
                                  {"wall_ms", ToMilliseconds(figures.wall)},
                                  {"cpu_ms", ToMilliseconds(figures.cpu)},
                                  {"stall_ms", ToMilliseconds(stalled.own)},
                                  {"others_stall_ms", ToMilliseconds(stalled.others)},
                                  {"queued_ms", ToMilliseconds(figures.queued)},
                                  {"page_faults", figures.usage.pageFaults},
                                  {"waits", figures.usage.waits},
                                  {"preemptions", figures.usage.preemptions},
                                  {"processor", figures.processors[0]}});
}

// Covers the whole run, also stalls outside any long frame. The total adds stalls of different
// processors even where they coincide, and the dropped ones are only counted, not timed.
JsonValue SummariseStalls(const Report& report) {
    zel::Duration longest{};
    zel::Duration total{};
    for (const MachineStall& stall : report.machineStalls) {
        longest = std::max(longest, stall.to - stall.from);
        total += stall.to - stall.from;
    }
    return JsonValue::MakeObject({{"processors", report.probedProcessors},
                                  {"count", static_cast<std::int64_t>(report.machineStalls.size())},
                                  {"dropped", report.droppedStalls},
                                  {"longest_ms", ToMilliseconds(longest)},
                                  {"total_ms", ToMilliseconds(total)}});
}

constexpr int kKibPerMib = 1024;

// The peak of the process over its whole life, which Linux gives in KiB. It can lie above every
// scene's peak, as those are sampled only at the ends of frames.
std::int64_t PeakResidentMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / kKibPerMib;
}

}  // namespace

// Gives 0 when the file cannot be opened, read or parsed. A buffer on the stack and plain system
// calls keep the reading itself out of the allocation counts.
std::int64_t ResidentMib() {
    // "size resident shared ...", in pages.
    constexpr std::size_t kRoom = 128;
    char text[kRoom] = {};
    const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    const ssize_t length = read(file, text, kRoom - 1);
    close(file);
    if (length <= 0)
        return 0;
    const char* const end = text + length;
    // The second number follows the first space, and from_chars stops at the space after it. With
    // pages of 4096 bytes, "5000 2560 ..." gives 2560 * 4096 / 1048576 = 10 MiB.
    const char* const resident = std::find(static_cast<const char*>(text), end, ' ');
    std::int64_t pages = 0;
    if (resident == end || std::from_chars(resident + 1, end, pages).ec != std::errc{})
        return 0;
    return pages * sysconf(_SC_PAGESIZE) / (kKibPerMib * kKibPerMib);
}

void FrameTimes::Add(zel::Duration time, bool firstOfVisit) {
    times.push_back(time);
    zel::Duration& worst = firstOfVisit ? firstFrameMax : laterFrameMax;
    worst = std::max(worst, time);
}

void DrawCounts::Add(std::int64_t frameDrawCalls, std::int64_t framePixels) {
    // Frames that drew nothing stay out of the mean: draw calls of 10, 0 and 20 average 15 over
    // two frames, not 10 over three.
    if (frameDrawCalls == 0)
        return;
    ++frames;
    drawCalls += frameDrawCalls;
    mostDrawCalls = std::max(mostDrawCalls, frameDrawCalls);
    pixels += framePixels;
    mostPixels = std::max(mostPixels, framePixels);
}

// Counts the frame before anything else, so that a long frame is numbered from 1.
void Report::AddFrame(const std::string& scene, const FrameFigures& figures, const FrameAllocations& allocations) {
    ++frames;
    SceneFrames& sceneFrames = frameScenes[scene];
    // The first frame of a visit is judged apart: its times go to their own maximum, and it is
    // kept from the long frames and the allocations.
    const bool firstOfVisit = scene != lastScene || figures.sceneAttached;
    // Such a frame leaves only its times out. Its draws, memory and allocations are still recorded
    // below, and it still uses up the visit's first frame.
    if (figures.drawnForStep) {
        ++sceneFrames.framesDrawnForSteps;
    } else {
        sceneFrames.cpuTimes.Add(figures.cpu, firstOfVisit);
        // Must come before the Add below, which raises laterFrameMax to this frame's time and
        // would make the comparison fail. On a tie the earlier frame's usage stays.
        if (!firstOfVisit && figures.wall > sceneFrames.wallTimes.laterFrameMax)
            sceneFrames.worstLaterWallUsage = figures.usage;
        sceneFrames.wallTimes.Add(figures.wall, firstOfVisit);
        if (probesStalls && !firstOfVisit) {
            // A frame of exactly 4 ms is a short one.
            if (figures.wall > kLongFrame)
                sceneFrames.laterLongFrames.push_back({frames, figures});
            else
                sceneFrames.laterShortWallMax = std::max(sceneFrames.laterShortWallMax, figures.wall);
        }
    }
    sceneFrames.draws.Add(figures.drawCalls, figures.pixels);
    // A failed reading gives 0 and leaves the peak as it was.
    sceneFrames.peakResidentMib = std::max(sceneFrames.peakResidentMib, ResidentMib());
    if (firstOfVisit) {
        // Needed only here, because a later frame of a visit has the same scene as the one before
        // it.
        lastScene = scene;
        return;
    }
    for (std::size_t thread = 0; thread < kFrameThreadCount; ++thread)
        sceneFrames.laterAllocations[thread].push_back(allocations[thread]);
}

// Goes by capacity, not size, since a vector's spare room is on the heap too. The map's nodes and
// the scene names are not counted.
std::size_t Report::CountFrameRecordBytes() const {
    std::size_t bytes = 0;
    for (const SceneFrames& sceneFrames : frameScenes | std::views::values) {
        bytes +=
            (sceneFrames.cpuTimes.times.capacity() + sceneFrames.wallTimes.times.capacity()) * sizeof(zel::Duration);
        for (const std::vector<std::int64_t>& counts : sceneFrames.laterAllocations)
            bytes += counts.capacity() * sizeof(std::int64_t);
        bytes += sceneFrames.laterLongFrames.capacity() * sizeof(LongFrame);
    }
    return bytes;
}

std::string Report::ToJson() const {
    JsonValue::Object cpuTimes;
    JsonValue::Object wallTimes;
    JsonValue::Object draws;
    JsonValue::Object allocations;
    JsonValue::Object peakMemory;
    JsonValue::Array longFrames;
    for (const auto& [scene, sceneFrames] : frameScenes) {
        // AddFrame fills both measures together, so this one check guards the wall times too. A
        // scene whose frames were all drawn for steps gets no entry in either.
        if (!sceneFrames.cpuTimes.times.empty()) {
            JsonValue::Object cpu = SummariseTimes(sceneFrames.cpuTimes);
            if (sceneFrames.framesDrawnForSteps > 0)
                cpu["frames_drawn_for_steps"] = sceneFrames.framesDrawnForSteps;
            cpuTimes[scene] = JsonValue::MakeObject(std::move(cpu));
            JsonValue::Object wall = SummariseTimes(sceneFrames.wallTimes);
            const zel::ThreadUsage& usage = sceneFrames.worstLaterWallUsage;
            wall["later_max_waits"] = usage.waits;
            wall["later_max_preemptions"] = usage.preemptions;
            wall["later_max_page_faults"] = usage.pageFaults;
            if (probesStalls) {
                const StalledFrames matched = MatchStalls(sceneFrames, machineStalls);
                // The field names carry the 4 ms of kLongFrame as text, so a change of that goal
                // must change them too.
                wall["later_over_4"] = static_cast<std::int64_t>(sceneFrames.laterLongFrames.size());
                wall["later_over_4_stalled"] = matched.stalled;
                wall["later_max_unstalled"] = ToMilliseconds(matched.unstalledMax);
                wall["later_max_less_stalls"] = ToMilliseconds(matched.lessStallsMax);
                for (std::size_t i = 0; i < matched.stalls.size(); ++i)
                    longFrames.push_back(DescribeLongFrame(scene, sceneFrames.laterLongFrames[i], matched.stalls[i]));
            }
            wallTimes[scene] = JsonValue::MakeObject(std::move(wall));
        }
        if (sceneFrames.draws.frames > 0)
            draws[scene] = SummariseDraws(sceneFrames.draws);
        peakMemory[scene] = sceneFrames.peakResidentMib;
        if (countsAllocations)
            allocations[scene] = SummariseAllocations(sceneFrames);
    }
    const auto toList = [](const std::vector<StageFields>& rows) {
        JsonValue::Array list;
        for (const StageFields& row : rows)
            list.push_back(JsonValue::MakeObject({row.begin(), row.end()}));
        return JsonValue::MakeArray(std::move(list));
    };

    JsonValue::Object fields = {{"frames", frames},
                                {"scenes", ToArray(scenes)},
                                {"warnings", ToArray(warnings)},
                                {"missing", ToArray(missing)},
                                {"peak_rss_mib", PeakResidentMib()},
                                {"peak_rss_mib_by_scene", JsonValue::MakeObject(std::move(peakMemory))},
                                {"frame_cpu_ms", JsonValue::MakeObject(std::move(cpuTimes))},
                                {"frame_wall_ms", JsonValue::MakeObject(std::move(wallTimes))},
                                {"stages", toList(stages)},
                                {"levels", toList(levels)}};
    if (countsAllocations) {
        fields["frame_allocations"] = JsonValue::MakeObject(std::move(allocations));
        JsonValue::Object byThread;
        // Read while the report is being built, so these are totals up to this point, not only
        // those of the recorded frames.
        for (auto& [name, count] : zel::CountAllAllocations())
            byThread[std::move(name)] = count;
        fields["allocations_by_thread"] = JsonValue::MakeObject(std::move(byThread));
    }
    if (!heldAllocations.empty()) {
        JsonValue::Array checks;
        for (const HeldAllocations& held : heldAllocations)
            checks.push_back(JsonValue::MakeObject(
                {{"frames", held.frames},
                 {"by_thread", JsonValue::MakeObject({held.byThread.begin(), held.byThread.end()})}}));
        fields["allocations_while_held"] = JsonValue::MakeArray(std::move(checks));
    }
    if (probesStalls) {
        // The frames were gathered scene by scene in the order of the scenes' names. Sorting by
        // number puts them back in the order of the run.
        std::ranges::sort(longFrames, {}, [](const JsonValue& frame) { return frame.Get("frame").AsInt(); });
        fields["long_frames"] = JsonValue::MakeArray(std::move(longFrames));
        fields["machine_stalls"] = SummariseStalls(*this);
    }
    if (!draws.empty())
        fields["frame_draws"] = JsonValue::MakeObject(std::move(draws));
    if (!soundQueue.empty())
        fields["sound_queue"] = toList(soundQueue);
    return JsonValue::MakeObject(std::move(fields)).ToString(false, false) + "\n";
}

// The list is read with the scenario's own parser, and the text of each step is taken as a
// pattern. What remains keeps its order and its duplicates, and an empty list excuses nothing.
std::vector<std::string> FindUnexcused(const std::vector<std::string>& missing, std::string_view optionalList) {
    const std::vector<ScenarioLine> patterns = ParseScenario(optionalList).steps;
    std::vector<std::string> unexcused = missing;
    std::erase_if(unexcused, [&](const std::string& entry) {
        return std::ranges::any_of(patterns,
                                   [&](const ScenarioLine& pattern) { return IsAnyMissing({entry}, pattern.text); });
    });
    return unexcused;
}

bool IsAnyMissing(const std::vector<std::string>& missing, const std::string& pattern) {
    return std::ranges::any_of(
        missing, [&](const std::string& entry) { return fnmatch(pattern.c_str(), entry.c_str(), 0) == 0; });
}

}  // namespace drive
