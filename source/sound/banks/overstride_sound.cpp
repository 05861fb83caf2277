#include "sound/banks/overstride_sound.h"

#include <utility>

namespace Sound {
namespace {

constexpr int kReleaseDelayMs = 1000;

}  // namespace

COverstrideSoundImpl& COverstrideSoundImpl::GetInstance() {
    static COverstrideSoundImpl instance;
    return instance;
}

void COverstrideSoundImpl::ReleaseLater(SoundBank voices) {
    std::erase_if(m_releaseThreads, [](const zel::Thread& thread) { return thread.Finished(); });
    m_releaseThreads.push_back(zel_thread_create("voice release", [voices = std::move(voices)]() mutable {
        zel_thread_sleep(kReleaseDelayMs);
        voices.clear();
    }));
}

void COverstrideSoundImpl::Shutdown() {
    m_device.Close();
    m_releaseThreads.clear();
    m_banks = {};
}

}  // namespace Sound
