#include "qzio/nativedevices/shared_devices.h"

#include <algorithm>

#include "qzio/clock.h"

namespace qzio::native {
namespace {

constexpr std::array<int, kTenKeyCount> kKeysInScanOrder = {0,           1, 4, 7, kTenKeyDoubleZero, 2, 5, 8,
                                                            kTenKeyVoid, 3, 6, 9};
constexpr std::int64_t kMaxLagSteps = 3;

}  // namespace

void SoundJackImpl::Report(bool first, bool second) {
    Input input;
    input.jack[0] = second ? JackState::Second : first ? JackState::First : JackState::None;
    FireInput(input);
}

void NumPadImpl::Report(const Scan& scan) {
    Input input;
    for (std::size_t i = 0; i < scan.size(); ++i)
        input.key[kKeysInScanOrder[i]] = scan[i];
    FireInput(input);
}

void QuillmarrowInputImpl::Report(std::span<const Sample> newestFirst) {
    const auto now = static_cast<std::int64_t>(GetTimeMs64());
    m_samples.clear();
    for (std::int64_t age = std::ssize(newestFirst) - 1; age >= 0; --age) {
        const std::int64_t latest = now - age * m_stepMs;
        m_nextTime = std::max(m_nextTime, latest - kMaxLagSteps * m_stepMs);
        if (m_nextTime > latest)
            continue;
        m_samples.emplace_back(newestFirst[age]).time = m_nextTime;
        m_nextTime += m_stepMs;
    }
    FireInput(m_samples);
}

}  // namespace qzio::native
