/*
 * Keeps a list of music ids fresh by polling the lounge request in a loop: send, wait for the
 * outcome, store it, pause, send again. A successful reply fills both the member list and the one
 * in gamedata, and Release empties both. GetInstance leaves the object idle, so StartPolling must
 * come after it, and the loop advances only through Update.
 */
#include "scene/music_select/matching_target_list.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "gamedata/progress/music_filters.h"
#include "host/zel/log.h"
#include "network/service/request_core.h"
#include "network/service/trade_requests.h"

namespace MusicSelectComponent {

namespace {

constexpr std::uint8_t kLoungeFilter = 37;
constexpr std::uint32_t kUpdatesPerSecond = 120;
// Ten seconds at 120 updates a second.
constexpr std::uint32_t kRetryUpdates = 1200;
/// The longest wait that its count of updates can hold.
constexpr std::uint32_t kMaxIntervalSeconds = std::numeric_limits<std::uint32_t>::max() / kUpdatesPerSecond;

std::unique_ptr<CMusicMatchingTargetList>& Instance() {
    static std::unique_ptr<CMusicMatchingTargetList> instance;
    return instance;
}

/// At least one second: a reply of 0 would ask again every few frames.
std::uint32_t WaitOf(std::uint32_t intervalSeconds) {
    // The upper bound keeps the product within 32 bits. A reply of 30 gives 3600 updates, and one
    // of 0 gives 120.
    return std::clamp<std::uint32_t>(intervalSeconds, 1, kMaxIntervalSeconds) * kUpdatesPerSecond;
}

}  // namespace

CMusicMatchingTargetList& CMusicMatchingTargetList::GetInstance() {
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<CMusicMatchingTargetList>();
    // Restarting also stops polling and empties both lists, so code that only wants to look uses
    // Find.
    instance->Restart();
    return *instance;
}

CMusicMatchingTargetList* CMusicMatchingTargetList::Find() {
    return Instance().get();
}

void CMusicMatchingTargetList::DestroyInstance() {
    Instance().reset();
}

void CMusicMatchingTargetList::Release() {
    m_targets.clear();
    gamedata::GetMatchingTargetMusics().clear();
}

void CMusicMatchingTargetList::Update() {
    m_runner.Update();
}

bool CMusicMatchingTargetList::Restart() {
    Release();
    m_runner.Start(this, &CMusicMatchingTargetList::StateFuncIdle);
    return true;
}

void CMusicMatchingTargetList::StartPolling(bool loungeEnabled) {
    // Turning polling off leaves the last targets in place; Release or Restart empties them.
    if (loungeEnabled)
        m_runner.ChangeState(&CMusicMatchingTargetList::StateFuncPoll, Step::Request);
    else
        m_runner.ChangeState(&CMusicMatchingTargetList::StateFuncIdle);
}

void CMusicMatchingTargetList::StateFuncPoll() {
    switch (m_runner.GetStep<Step>()) {
        case Step::Request: {
            // Sent once on entering the step; the outcome is looked at from the next update on.
            if (m_runner.IsFirstFrameOfStep()) {
                OrbinetSetRequestGameLounge(kLoungeFilter);
                return;
            }
            const auto& lounge = network::GetServiceRequest<COrbServGameLounge>();
            if (lounge.IsPending())
                return;
            if (lounge.HasSucceeded()) {
                m_targets.clear();
                // Zeros are dropped: a reply of 12, 0, 40 is kept as 12, 40.
                std::ranges::copy_if(lounge.reply.musicIds, std::back_inserter(m_targets),
                                     [](std::uint32_t id) { return id != 0; });
                gamedata::GetMatchingTargetMusics().assign(m_targets.begin(), m_targets.end());
                m_wait = WaitOf(lounge.reply.interval);
                m_runner.ChangeStep(Step::Wait);
                return;
            }
            zel_log_misc("MusicMatchingTargetList", "ラウンジデータの取得に失敗。");
            // A failure leaves the earlier targets listed, and the next request may replace them.
            m_runner.ChangeStep(Step::Retry);
            return;
        }
        case Step::Wait:
            if (m_runner.GetFramesInStep() >= m_wait)
                m_runner.ChangeStep(Step::Request);
            return;
        case Step::Retry:
        default:
            m_wait = kRetryUpdates;
            m_runner.ChangeStep(Step::Wait);
            return;
    }
}

}  // namespace MusicSelectComponent
