#include "sound/output/rendering_thread.h"

#include <algorithm>
#include <utility>

namespace QZSoundLib2017 {
namespace {

constexpr std::size_t kStackSize = 0x800000;
constexpr std::chrono::seconds kStopTimeout{10};

}  // namespace

CAudioRenderingThread::CAudioRenderingThread(FeederPtr feeder, std::shared_ptr<IOutputDevice> device)
    : m_feeder(std::move(feeder)), m_device(std::move(device)) {}

CAudioRenderingThread::~CAudioRenderingThread() {
    m_stopRequested = true;
}

bool CAudioRenderingThread::Start() {
    if (m_thread.Joinable())
        return false;
    m_stopRequested = false;
    m_ended.Reset();
    if (m_device->Start())
        m_thread = zel_thread_create(
            "Pro Audio", [this] { RenderThreadMain(); }, kStackSize);
    if (!m_thread.Joinable())
        m_device->Stop();
    return m_thread.Joinable();
}

bool CAudioRenderingThread::Stop() {
    if (!m_thread.Joinable())
        return true;
    m_stopRequested = true;
    if (!m_ended.Wait(kStopTimeout))
        return false;
    m_thread.Join();
    return true;
}

void CAudioRenderingThread::RenderThreadMain() {
    do {
        if (const auto block = m_device->LockBuffer(m_device->GetAvailableBytes())) {
            const std::size_t written = m_feeder ? m_feeder->Feed(*block) : 0;
            std::ranges::fill(block->subspan(written), std::byte{});
            m_device->UnlockBuffer(block->size());
        }
    } while (!m_stopRequested);
    m_device->Stop();
    m_ended.Set();
}

std::shared_ptr<CAudioRenderingThread> CreateAudioRenderingThread(FeederPtr feeder,
                                                                  std::shared_ptr<IOutputDevice> device) {
    return std::make_shared<CAudioRenderingThread>(std::move(feeder), std::move(device));
}

}  // namespace QZSoundLib2017
