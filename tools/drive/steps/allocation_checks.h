#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace drive {

class Session;

/// Frames that must allocate nothing on some of the counted threads (app::kFrameThreadNames). The report gets what
/// every thread of the process made over them, by name.
class AllocationCheck {
public:
    /// The threads are a comma-separated list, such as "main,audio"; each must have counted. Throws StepFailure.
    AllocationCheck(Session& session, const std::string& threadList);

    /// Runs a frame, and fails when one of the threads allocated in it, having recorded the frames so far.
    void RunFrame();
    /// Adds the frames held so far, and every thread's calls over them, to the report.
    void Record() const;

private:
    Session& m_session;
    std::vector<std::size_t> m_threads;
    /// Every name's calls before the first frame.
    std::vector<std::pair<std::string, std::int64_t>> m_before;
    int m_frames = 0;
};

}  // namespace drive
