#include "scene/test_menu/qc/qc_load_threads.h"

#include <cmath>

#include "host/zel/log.h"

namespace QCTestSpace {
namespace {

constexpr int kThreadsPerStart = 3;
/// A hint to the thread's making; each load thread then lowers itself to the idle class, so that the load gives way
/// to everything else.
constexpr int kIdlePriority = -15;
constexpr float kFieldOfView = 30.0f;
constexpr float kAspect = 1.33f;
constexpr float kNearZ = 1.0f;
constexpr float kFarZ = 100.0f;
/// Products between two turns given to the other threads. The stepped clock moves only while every thread waits, and
/// a turn there takes 1 ms, so this also bounds the processor time that the load takes from each frame of a test.
constexpr int kRoundsPerTurn = 256;

}  // namespace

Graphics::Matrix BuildPerspectiveMatrix(float fieldOfView, float aspect, float nearZ, float farZ) {
    const float yScale = 1.0f / std::tan(fieldOfView / 2);
    const float depth = farZ / (farZ - nearZ);
    return {yScale / aspect, 0, 0, 0, 0, yScale, 0, 0, 0, 0, depth, 1, 0, 0, -nearZ * depth, 0};
}

CQcLoadThreads::CQcLoadThreads() {
    StartQcLoadThreads(kThreadsPerStart);
    StartQcLoadThreads(kThreadsPerStart);
}

CQcLoadThreads::~CQcLoadThreads() {
    m_stop = true;
    m_threads.clear();
}

void CQcLoadThreads::StartQcLoadThreads(int count) {
    for (int i = 0; i < count; ++i) {
        zel::Thread thread = zel_thread_create(
            "QcLoad", [this] { QcLoadThreadBody(); }, 0, kIdlePriority);
        if (!thread.Joinable())
            continue;
        m_started.Wait();
        m_threads.push_back(std::move(thread));
    }
}

void CQcLoadThreads::QcLoadThreadBody() {
    m_started.Post();
    if (!zel::LowerToIdlePriority())
        zel_log_warning("QC", "a load thread keeps its priority");
    Graphics::Matrix product = Graphics::kIdentity;
    while (!m_stop) {
        for (int round = 0; round < kRoundsPerTurn && !m_stop; ++round)
            product =
                Graphics::MatrixMultiply4x4(product, BuildPerspectiveMatrix(kFieldOfView, kAspect, kNearZ, kFarZ));
        m_rounds += kRoundsPerTurn;
        zel_thread_sleep(0);
    }
    constexpr int kRow0Column0 = 0;
    constexpr int kRow1Column1 = 5;
    constexpr int kRow2Column2 = 10;
    constexpr int kRow3Column2 = 14;
    zel_log_misc("ans", "%f%f%f%f", product[kRow0Column0], product[kRow1Column1], product[kRow2Column2],
                 product[kRow3Column2]);
}

}  // namespace QCTestSpace
