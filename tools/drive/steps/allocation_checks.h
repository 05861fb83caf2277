#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drive {

class Session;

/// The counted threads that a comma-separated list names, such as "main,audio", by their places in
/// app::kFrameThreadNames; each must have counted.
std::vector<std::size_t> ToCountedThreads(const std::string& list);

/// Fails when one of the threads allocated in the frame that has just run, the `frame`th of the step.
void CheckFrameAllocations(const Session& session, const std::vector<std::size_t>& threads, int frame);

}  // namespace drive
