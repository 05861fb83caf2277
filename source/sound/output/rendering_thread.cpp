#include "sound/output/rendering_thread.h"

#include <algorithm>
#include <utility>

namespace QZSoundLib2017 {
namespace {

constexpr std::size_t kStackSize = 0x800000;
constexpr std::chrono::seconds kStopTimeout{10};
constexpr zel::Duration::rep kNanosecondsPerSecond = 1'000'000'000;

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
    m_nextBlockAt = -1;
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

void CAudioRenderingThread::NoteBlock(std::size_t bytes) {
    const WaveFormat format = m_device->GetFormat();
    if (format.blockAlign == 0 || format.sampleRate == 0)
        return;
    const auto frames = static_cast<zel::Duration::rep>(bytes / format.blockAlign);
    const zel::Duration length{frames * kNanosecondsPerSecond / format.sampleRate};
    m_nextBlockAt = (zel::Now() + length).count();
}

std::optional<zel::Duration> CAudioRenderingThread::GetTimeToNextBlock() const {
    if (m_nextBlockAt < 0)
        return std::nullopt;
    // A device that holds the card back, or asks it early, knows when its next block is due, which may be past, and
    // how long the machine's output holds it after that: the music is then where the card is, as it is heard, also
    // while a device that stopped reading holds it back for long. Others are taken to ask a block's length after the
    // last and to play it then.
    const zel::Duration now = zel::Now();
    if (const std::optional<zel::Duration> due = m_device->GetNextBlockHeard())
        return *due - now;
    return std::max(zel::Duration{m_nextBlockAt} - now, zel::Duration::zero());
}

void CAudioRenderingThread::RenderThreadMain() {
    zel::RaiseToAudioPriority();
    do {
        if (const auto block = m_device->LockBuffer(m_device->GetAvailableBytes())) {
            NoteBlock(block->size());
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
