#include "host/cabinet/machine.h"

#include <algorithm>
#include <memory>

namespace cabinet {
namespace {

using std::chrono::milliseconds;

constexpr std::array<int, kTenKeyCount> kScanOrder = {0, 1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9};
constexpr int kDriverLagSteps = 3;

struct SharedMachine {
    std::mutex mutex;
    Machine machine;
};

SharedMachine& GetSharedMachine() {
    // Never destroyed: a board may still be closed while the process exits.
    static SharedMachine& shared = *std::make_unique<SharedMachine>().release();
    return shared;
}

}  // namespace

PanelSample Machine::SamplePanel(Time at) {
    PanelSample sample;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        sample.buttons[i] = buttons[i].Sample(at);
    for (std::size_t i = 0; i < knobs.size(); ++i)
        sample.knobs[i] = knobs[i].Sample(at);
    sample.coinSwitch = coinSwitch.Sample(at);
    sample.jack = jack;
    return sample;
}

std::array<bool, kTenKeyCount> Machine::ScanTenKeys() {
    const Time now = Now();
    std::array<bool, kTenKeyCount> scan{};
    for (std::size_t i = 0; i < scan.size(); ++i)
        scan[i] = tenKeys[kScanOrder[i]].Sample(now);
    return scan;
}

LockedMachine::LockedMachine() : m_lock(GetSharedMachine().mutex), m_machine(GetSharedMachine().machine) {}

std::span<const PanelSample> PanelSampler::TakeDueSamples(Machine& machine) {
    const std::int64_t nowMs = std::chrono::floor<milliseconds>(Now()).count();
    const std::int64_t halfStepMs = m_stepMs / 2;
    const std::int64_t overdueMs = nowMs - (m_nextMs + halfStepMs);
    if (overdueMs < 0)
        return {};

    const bool isFirstBatch = m_nextMs == 0;
    const std::int64_t count = std::min(overdueMs / m_stepMs + 1, m_batchSize);
    m_nextMs = std::max(m_nextMs, nowMs - (count - 1 + kDriverLagSteps) * m_stepMs);
    // What was pressed and let go while the board was off is not news.
    if (isFirstBatch && m_nextMs > 0)
        machine.SamplePanel(milliseconds(m_nextMs - 1));

    m_samples.clear();
    for (std::int64_t i = 0; i < count; ++i, m_nextMs += m_stepMs) {
        // A tick stands for its whole millisecond, as it does for whoever reads the clock.
        m_samples.push_back(machine.SamplePanel(milliseconds(m_nextMs + halfStepMs + 1) - Duration(1)));
    }
    return m_samples;
}

}  // namespace cabinet
