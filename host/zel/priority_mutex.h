#pragma once

#include <mutex>

namespace zel {

/// A mutex whose holder runs at the priority of the highest thread that waits for it. The sound's real-time threads
/// share some locks with ordinary ones; on a busy machine an ordinary holder may otherwise wait for a processor for
/// milliseconds while the sound thread waits for it, and the output runs dry. A std::mutex, so that a
/// std::condition_variable waits with it.
class PriorityInheritingMutex : public std::mutex {
public:
    PriorityInheritingMutex();
};

}  // namespace zel
