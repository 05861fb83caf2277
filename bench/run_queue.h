#pragma once

// How long the threads of the process have waited, ready to run, for a processor: what a frame loses to other work
// that holds the processors, the kernel's own share for ordinary processes included, which even a thread at
// real-time priority yields to.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bench {

/// Each thread's time on a run queue so far, read without allocating, so that it may be read around a frame whose
/// allocations are counted.
class RunQueueWaits {
public:
    /// Reads the total of every thread of the process.
    void Read() {
        m_count = 0;
        const int folder = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return;
        alignas(8) std::array<char, kEntriesSize> entries;
        for (long size; (size = syscall(SYS_getdents64, folder, entries.data(), entries.size())) > 0;) {
            for (long at = 0; at < size;) {
                const auto* entry = reinterpret_cast<const Dirent*>(entries.data() + at);
                at += entry->length;
                const int thread = std::atoi(entry->name);
                if (thread > 0 && m_count < m_threads.size())
                    m_threads[m_count++] = {thread, WaitedNs(thread)};
            }
        }
        close(folder);
    }

    /// The most that one thread waited between `before` and this, in ms; a thread that began between them counts
    /// all of its wait.
    double MostMsSince(const RunQueueWaits& before) const {
        std::int64_t most = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            const Thread& now = m_threads[i];
            const Thread* const end = before.m_threads.data() + before.m_count;
            const Thread* const then =
                std::find_if(before.m_threads.data(), end, [&](const Thread& t) { return t.id == now.id; });
            most = std::max(most, now.waitedNs - (then != end ? then->waitedNs : 0));
        }
        return static_cast<double>(most) / kNsPerMs;
    }

private:
    struct Thread {
        int id = 0;
        std::int64_t waitedNs = 0;
    };
    /// The record that getdents64 gives, which the C library does not declare.
    struct Dirent {
        std::uint64_t inode;
        std::int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
    };

    static constexpr std::size_t kMostThreads = 256;
    static constexpr std::size_t kEntriesSize = 8192;
    static constexpr double kNsPerMs = 1e6;

    /// The second field of the thread's schedstat: its time on a run queue, in ns.
    static std::int64_t WaitedNs(int thread) {
        std::array<char, 64> path;
        std::snprintf(path.data(), path.size(), "/proc/self/task/%d/schedstat", thread);
        const int file = open(path.data(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return 0;
        std::array<char, 96> text{};
        const ssize_t size = read(file, text.data(), text.size() - 1);
        close(file);
        if (size <= 0)
            return 0;
        char* afterRunning = nullptr;
        std::strtoll(text.data(), &afterRunning, 10);
        return std::strtoll(afterRunning, nullptr, 10);
    }

    std::array<Thread, kMostThreads> m_threads{};
    std::size_t m_count = 0;
};

}  // namespace bench
