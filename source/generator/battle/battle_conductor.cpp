#include "generator/battle/battle_conductor.h"

#include <mutex>
#include <optional>

#include "assets/track/chart_effects.h"
#include "chart/data/effect_timeline.h"
#include "chart/reader/nyl_file.h"
#include "host/zel/log.h"
#include "host/zel/system.h"
#include "host/zel/thread.h"
#include "platform/worker_pool.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "sound/track_music.h"

namespace ZudorizidiRuzurazo::Battle {
namespace {

using QZSoundLib2017::WavePtr;

constexpr const char* kLogCategory = "AutomaBattleConductor";
constexpr std::int64_t kDrainPollMs = 10;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;
constexpr std::uint64_t kFramesPerSecond = 44100;
/// How far behind the play position the music may yet be read: each frame puts it back in step with the game's
/// clock, which it leads by the output's next block, and a turn's change puts it at the clock itself.
constexpr std::uint64_t kReadBehindFrames = 5 * kFramesPerSecond;

/// A track's chart, made ready to render its effects.
struct ChartEffects {
    std::shared_ptr<QZSoundLibRfx::CRfxEffectedAudioGenerator> generator;
    QZSoundLibRfx::EffectTimeline timeline;
};

/// Empty when the chart cannot be read.
std::optional<ChartEffects> ReadChartEffects(const std::string& chartText) {
    NYLTYPES::NylData chart;
    if (!CNylFile::Parse(chart, chartText))
        return std::nullopt;
    auto generator = CreateChartEffectGenerator(chart);
    BuildEffectEventLists(chart);
    return ChartEffects{std::move(generator), assets::ToRenderTimeline(chart.effectTimeline)};
}

class ConductorImpl final : public Conductor {
public:
    ConductorImpl(const GenerateParam& param, PlayPositionSource playPosition);
    ~ConductorImpl() override;

    void Tick() override;
    const MusicInfo* GetMusicInfo() const override { return m_context ? &m_context->GetMusicInfo() : nullptr; }
    const Cards& GetCards() const override { return m_context->GetCards(); }
    bool IsReady() const override { return m_workers.GetPendingCount() == 0; }
    void ResetRoute() override;
    void ReserveCardRoutes(const std::vector<Cards>& lists) override;
    void ApplyReservedCard(std::int32_t index) override;
    void ThrowNextCard(const Card& card, bool skipEffects) override;
    void ReleaseTracks() override;
    std::shared_ptr<const TrackData> GetTrackData() override;

private:
    /// Renders the effects of the context's current track from the play position and hands both over; after the
    /// `last` card, without the effect wave that nothing renders from again.
    void HandOverWithEffects(const char* job, bool last = false);
    void HandOver(std::shared_ptr<const TrackData> track, std::optional<std::vector<WavePtr>> swap);

    zel::Mutex m_mutex;
    ZelX::Threading::ZelBackgroundWorkerThreadPool m_workers{1};
    std::shared_ptr<Context> m_context;
    PlayPositionSource m_playPosition;
    std::shared_ptr<const TrackData> m_current;
    std::shared_ptr<const TrackData> m_pending;
    std::optional<std::vector<WavePtr>> m_pendingSwap;
};

ConductorImpl::ConductorImpl(const GenerateParam& param, PlayPositionSource playPosition)
    : m_context(CreateContext(param)), m_playPosition(playPosition) {
    m_workers.Post([this] {
        zel_log_misc(kLogCategory, "LoadResources");
        m_context->LoadResources();
        zel_log_misc(kLogCategory, "LoadResources Complete");
    });
}

ConductorImpl::~ConductorImpl() {
    zel_log_misc(kLogCategory, "Release");
    while (m_workers.GetPendingCount() != 0)
        zel_thread_sleep(kDrainPollMs);
}

void ConductorImpl::Tick() {
    const std::scoped_lock lock(m_mutex);
    if (!m_pendingSwap)
        return;
    zel_log_misc(kLogCategory, "Tick: Executing swap RFX...");
    CtrlSound::ReplaceMusicWaves(*m_pendingSwap);
    m_pendingSwap.reset();
}

void ConductorImpl::ResetRoute() {
    m_workers.Post([this] { m_context->ResetRoute(); });
}

void ConductorImpl::ReserveCardRoutes(const std::vector<Cards>& lists) {
    m_workers.Post([this, lists] {
        m_context->ReserveCardRoutes(lists);
        zel_log_misc(kLogCategory, "ReservedCardRoutes Ready");
    });
}

void ConductorImpl::ApplyReservedCard(std::int32_t index) {
    m_workers.Post([this, index] {
        if (!m_context->ApplyReservedCard(index)) {
            zel_log_misc(kLogCategory, "Failed ApplyReservedCard");
            return;
        }
        zel_log_misc(kLogCategory, "ApplyReservedCard Generating Effects");
        HandOverWithEffects("ApplyReservedCard");
        zel_log_misc(kLogCategory, "ApplyReservedCard Ready");
    });
}

void ConductorImpl::ThrowNextCard(const Card& card, bool skipEffects) {
    m_workers.Post([this, card, skipEffects] {
        zel_log_misc(kLogCategory, "ThrowNextCard Thrown: %s", m_context->GetSourceName(card.chain).c_str());
        m_context->ThrowNextCard(card);
        zel_log_misc(kLogCategory, "ThrowNextCard Generating Effects");
        if (skipEffects)
            HandOver(m_context->GetTrackData(), std::nullopt);
        else
            HandOverWithEffects("ThrowNextCard", card.kind == CardKind::Ending);
        zel_log_misc(kLogCategory, "ThrowNextCard Ready");
    });
}

void ConductorImpl::ReleaseTracks() {
    m_workers.Post([this] {
        m_context->ReleaseTracks();
        {
            const std::scoped_lock lock(m_mutex);
            m_current.reset();
            m_pending.reset();
            m_pendingSwap.reset();
        }
        zel::ReturnFreeMemory();
        zel_log_misc(kLogCategory, "ReleaseTracks Ready");
    });
}

void ConductorImpl::HandOverWithEffects(const char* job, bool last) {
    std::shared_ptr<const TrackData> track = m_context->GetTrackData();
    if (!track)
        return;
    std::uint64_t start = 0;
    {
        // Tick swaps the music's voices under the same lock.
        const std::scoped_lock lock(m_mutex);
        start = m_playPosition();
    }
    std::vector<WavePtr> waves;
    if (const std::optional<ChartEffects> effects = ReadChartEffects(*track->GetChartText());
        effects && track->GetWave()) {
        const auto from = static_cast<std::uint32_t>(start);
        // What has been played is read no more, but for what the effects from here on read of it.
        const std::uint64_t firstRead = effects->generator->FindFirstFrameRead(effects->timeline, from);
        if (firstRead > kReadBehindFrames) {
            m_context->ForgetBefore(firstRead - kReadBehindFrames);
            track = m_context->GetTrackData();
        }
        waves = effects->generator->GenerateFromEventList(track->GetWave(), track->GetEffectWave(), effects->timeline,
                                                          from);
    }
    if (waves.empty()) {
        // The context has moved on, so the game gets the new track all the same, without its effects.
        zel_log_misc(kLogCategory, "%s Failed Effects", job);
        if (track->GetWave())
            waves.push_back(track->GetWave());
    }
    if (last) {
        m_context->ReleaseEffectWave();
        track = m_context->GetTrackData();
    }
    HandOver(std::move(track), waves.empty() ? std::nullopt : std::optional(std::move(waves)));
    // The render freed its work, and each piece's hand-over leaves the heap with more of it, which the play and the
    // result's loads, on other threads, do not take up again.
    zel::ReturnFreeMemory();
}

void ConductorImpl::HandOver(std::shared_ptr<const TrackData> track, std::optional<std::vector<WavePtr>> swap) {
    const std::scoped_lock lock(m_mutex);
    m_pending = std::move(track);
    if (swap)
        m_pendingSwap = std::move(swap);
}

std::shared_ptr<const TrackData> ConductorImpl::GetTrackData() {
    const std::scoped_lock lock(m_mutex);
    if (m_pending)
        m_current = std::exchange(m_pending, nullptr);
    return m_current;
}

}  // namespace

std::uint64_t GetMusicPlayPositionSample() {
    const int milliseconds = CtrlSound::GetPositionMs(Sound::Bank::Music, 0);
    return static_cast<std::uint64_t>(std::max(milliseconds, 0)) * kFramesPerSecond / kMillisecondsPerSecond;
}

std::shared_ptr<Conductor> CreateConductor(const GenerateParam& param, PlayPositionSource playPosition) {
    return std::make_shared<ConductorImpl>(param, playPosition);
}

}  // namespace ZudorizidiRuzurazo::Battle
