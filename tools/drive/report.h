#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_threads.h"
#include "host/zel/time.h"
#include "tools/drive/stall_probe.h"

namespace drive {

/// A stage's fields by their names in the report, such as "score".
using StageFields = std::map<std::string, std::int64_t>;
/// Memory, layers, textures and threads by their names in the report, such as "rss_mib".
using LevelFields = std::map<std::string, std::int64_t>;

using app::FrameAllocations;
using app::FrameThread;
using app::kFrameThreadCount;
using app::kFrameThreadNames;

/// One measure of every frame of a scene, and apart the worst first frame of a visit, which loads, and the worst after.
struct FrameTimes {
    std::vector<zel::Duration> times;
    zel::Duration firstFrameMax{};
    zel::Duration laterFrameMax{};

    void Add(zel::Duration time, bool firstOfVisit);
};

/// What one frame took: the main thread's processor time, the machine's time from the frame's start to its end less
/// the frame pacer's waits, and what the 2D engine drew on both screens.
struct FrameFigures {
    zel::Duration cpu{};
    zel::Duration wall{};
    /// What the main thread met in the frame: its waits tell a frame that blocks from one that the load held up.
    zel::ThreadUsage usage{};
    std::int64_t drawCalls = 0;
    std::int64_t pixels = 0;  ///< The area of every triangle drawn, overlaps counted as often as they are drawn.
    /// The screens were drawn only for a step that looks at them, in a run that otherwise draws none: the frame's
    /// times are a drawn frame's, and count apart from the others.
    bool drawnForStep = false;
    /// A scene attached in the frame: it begins a visit even where the scene is the one that ran before, as a page
    /// that returns to its menu and is opened again from it.
    bool sceneAttached = false;
    /// When the frame began and ended by the machine's clock, the pacer's waits within, and the processors that the
    /// main thread was on at each end: what the machine's stalls are matched against.
    zel::Duration from{};
    zel::Duration to{};
    /// Of the frame's span, how long the main thread was ready to run but waited for a processor.
    zel::Duration queued{};
    std::array<int, 2> processors = {-1, -1};
};

/// A frame after a visit's first that took longer than the goal by the machine's clock, kept whole.
struct LongFrame {
    std::int64_t frame = 0;  ///< Of the run, from 1.
    FrameFigures figures;
};

/// The draws of the frames of a scene that drew anything: their sums and the most of one frame.
struct DrawCounts {
    std::int64_t frames = 0;
    std::int64_t drawCalls = 0;
    std::int64_t mostDrawCalls = 0;
    std::int64_t pixels = 0;
    std::int64_t mostPixels = 0;

    void Add(std::int64_t frameDrawCalls, std::int64_t framePixels);
};

/// The frames of one scene.
struct SceneFrames {
    FrameTimes cpuTimes;
    FrameTimes wallTimes;
    /// Of the frame after a visit's first that took the most of the machine's time.
    zel::ThreadUsage worstLaterWallUsage{};
    /// Only while the machine's stalls are probed: the frames after a visit's first longer than the goal, and the
    /// longest of the others.
    std::vector<LongFrame> laterLongFrames;
    zel::Duration laterShortWallMax{};
    DrawCounts draws;
    /// Those drawn only for a step, whose times are left out of the two measures above.
    std::int64_t framesDrawnForSteps = 0;
    /// Each frame's allocations by thread, over the frames after each visit's first.
    std::array<std::vector<std::int64_t>, kFrameThreadCount> laterAllocations;
    /// The most memory that the process held at the end of one of its frames.
    std::int64_t peakResidentMib = 0;
};

/// What every thread of the process allocated over the frames that one allocation check held.
struct HeldAllocations {
    std::int64_t frames = 0;
    /// By the names under which the threads count.
    std::map<std::string, std::int64_t> byThread;
};

/// The memory that the process holds now, read without allocating.
std::int64_t ResidentMib();

/// What a run came to. Apart from times and memory, the same scenario and seed give the same report.
struct Report {
    std::int64_t frames = 0;
    std::vector<std::string> scenes;
    std::vector<std::string> warnings;
    std::vector<std::string> missing;
    /// Patterns of what the scenario damaged on purpose, as the lines of the list of optional things.
    std::vector<std::string> excused;
    std::vector<StageFields> stages;
    /// One for each `levels` step.
    std::vector<LevelFields> levels;
    /// One for each second that the machine's sound device played, on the real clock.
    std::vector<LevelFields> soundQueue;
    std::map<std::string, SceneFrames> frameScenes;
    /// One for each allocation check, in order.
    std::vector<HeldAllocations> heldAllocations;
    /// Whether the program counts allocations, which the report then gives.
    bool countsAllocations = false;
    /// The scene of the latest frame: a frame of another begins a visit.
    std::string lastScene;
    /// Whether a stall probe ran beside the game: the report then matches each long frame against its stalls.
    bool probesStalls = false;
    int probedProcessors = 0;
    std::vector<MachineStall> machineStalls;
    std::int64_t droppedStalls = 0;

    /// The goal for a frame after a visit's first, by either measure.
    static constexpr zel::Duration kLongFrame = std::chrono::milliseconds(4);

    void AddFrame(const std::string& scene, const FrameFigures& figures, const FrameAllocations& allocations);
    /// The heap that the record of every frame takes, which grows with the run and is none of the game's.
    std::size_t CountFrameRecordBytes() const;
    std::string ToJson() const;
};

/// Those of the missing things that no line of the list excuses. A line is a shell pattern, "#" and the reason.
std::vector<std::string> FindUnexcused(const std::vector<std::string>& missing, std::string_view optionalList);
/// Whether the shell pattern matches one of them.
bool IsAnyMissing(const std::vector<std::string>& missing, const std::string& pattern);

}  // namespace drive
