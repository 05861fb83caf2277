#pragma once

#include <atomic>
#include <vector>

#include "game/view/pseudo3d/matrix.h"
#include "host/zel/thread.h"

namespace QCTestSpace {

/// A left-handed perspective projection: the field of view in radians, width over height, and the near and far planes.
Graphics::Matrix BuildPerspectiveMatrix(float fieldOfView, float aspect, float nearZ, float farZ);

/// Threads of endless matrix arithmetic that load the processor while the factory checks the cabinet. They run from
/// the construction, which returns once each has begun, to the destruction, which stops and joins them.
class CQcLoadThreads {
public:
    static constexpr int kThreadCount = 6;

    CQcLoadThreads();
    ~CQcLoadThreads();
    CQcLoadThreads(const CQcLoadThreads&) = delete;
    CQcLoadThreads& operator=(const CQcLoadThreads&) = delete;

    /// Those that the system gave.
    int GetThreadCount() const { return static_cast<int>(m_threads.size()); }
    /// Products computed so far by all threads together; any thread may ask.
    std::uint64_t GetRoundCount() const { return m_rounds; }

private:
    void StartQcLoadThreads(int count);
    void QcLoadThreadBody();

    std::atomic<bool> m_stop = false;
    zel::Semaphore m_started;
    std::atomic<std::uint64_t> m_rounds = 0;
    std::vector<zel::Thread> m_threads;
};

}  // namespace QCTestSpace
