/*
 * Steps through check, download, closing message and leaving, with OnEveryFrame moving the state
 * and OnDraw only showing it. Enter gives a state its deadline, and GetRemainingMs measures
 * against it both for the change of state and for the seconds on screen. Leaving also waits for
 * the server data tasks that OnAttach may have queued, up to a limit in frames.
 */
#include "scene/boot/package_download_scene.h"

#include <utility>

#include "framework/boot_marks.h"
#include "framework/test_mode.h"
#include "host/ulm/system.h"
#include "network/service/library_calls.h"
#include "network/service/server_data_updater.h"
#include "platform/clock.h"
#include "platform/frame_pacer.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"

namespace {

constexpr std::uint32_t kCheckFrames = 420;
constexpr int kDownloadLimitMs = 20000;
constexpr int kFinishedMessageMs = 3000;
constexpr int kCountedWaitMs = 10500;
constexpr std::uint32_t kLongestStaySeconds = 30;
constexpr std::uint32_t kFramesPerDot = 70;
constexpr QZ2D::Point kStatusAt = {32, 70};
constexpr QZ2D::Point kWaitAt = {16, 1860};

void Print(QZ2D::Point at, const std::string& text) {
    FontManager::PrintEx(at.x, at.y, vem::kWhite, FontManager::kDefaultFont, TextAlign::kLeft, "%s", text.c_str());
}

}  // namespace

bool CPackageDownLoadScene::OnAttach(const framework::SceneValue&) {
    // The exchange comes first, so the boot is marked as checked even when the service is
    // unavailable. A later visit finds the mark, queues nothing and starts in Leaving.
    if (std::exchange(framework::GetBootMarks().updateChecked, true) || network::IsOnlineServiceUnavailable())
        m_state = State::Leaving;
    else
        CServerDataUpdater::GetInstance().QueueUpdateTasks();
    framework::GetTestModeState().switchEnabled = false;
    ulm_orb3_download_unlimit(true);
    return CBaseScene::OnAttach();
}

void CPackageDownLoadScene::OnDetach() {
    ulm_orb3_download_unlimit(false);
    CBaseScene::OnDetach(false);
}

void CPackageDownLoadScene::Enter(State state, int durationMs) {
    m_state = state;
    m_deadlineMs = platform::GetTickMs() + durationMs;
}

int CPackageDownLoadScene::GetRemainingMs() const {
    // Negative once the deadline has passed: a deadline of 1000 read at tick 1200 gives -200.
    return static_cast<int>(m_deadlineMs - platform::GetTickMs());
}

void CPackageDownLoadScene::OnEveryFrame() {
    switch (m_state) {
        case State::Checking:
            if (ulm_orb3_get_status().update.state != UlmUpdateState::None) {
                Enter(State::Downloading, kDownloadLimitMs);
            } else if (GetFrameCount() >= kCheckFrames) {
                ulm_orb3_download_pause(0);
                m_state = State::Leaving;
            }
            break;
        case State::Downloading: {
            const UlmUpdateStatus update = ulm_orb3_get_online_update_status();
            m_percent = update.percent;
            // Settled before Enter replaces the deadline. The time limit outranks the library's
            // state, so an update first seen as ended after the limit is still shown as deferred.
            m_deferred = GetRemainingMs() < 0;
            if (m_deferred || update.state != UlmUpdateState::Downloading)
                Enter(State::Finished, kFinishedMessageMs);
            break;
        }
        case State::Finished:
            if (GetRemainingMs() <= 0)
                m_state = State::Leaving;
            break;
        case State::Leaving:
            // At 60 frames per second the limit is 1800 frames, so tasks that do not finish cannot
            // keep the scene here.
            if (CServerDataUpdater::GetInstance().IsUpdateDone() ||
                GetFrameCount() > kLongestStaySeconds * GetDisplayRefreshRate().FramesPerSecond())
                Return();
            break;
    }
}

void CPackageDownLoadScene::OnDraw() {
    // Adds a dot every 70 frames and starts over after three: frame 150 shows two, frame 280 none.
    const std::string dots(GetFrameCount() / kFramesPerDot % 4, '.');
    const std::string pleaseWait = "Please wait a little." + dots;
    switch (m_state) {
        case State::Checking: Print(kStatusAt, "update check." + dots); break;
        case State::Downloading:
            Print(kStatusAt, FormatString("ONLINE UPDATE : now download %6.1f %%.%s", 1.0 * m_percent, dots.c_str()));
            // The + 1 counts a started second as a whole one, and seconds are shown only above
            // 10500 ms: 19999 ms shows 20 and 10501 ms shows 11, after which the plain text takes
            // over.
            Print(kWaitAt,
                  GetRemainingMs() <= kCountedWaitMs
                      ? pleaseWait
                      : FormatString("Please wait for %d seconds, or a few moments.", GetRemainingMs() / 1000 + 1));
            break;
        case State::Finished:
            Print(kStatusAt, m_deferred ? "ONLINE UPDATE becomes the deferment." : "ONLINE UPDATE is complete.");
            break;
        case State::Leaving:
            if (!CServerDataUpdater::GetInstance().IsUpdateDone())
                Print(kStatusAt, pleaseWait);
            break;
    }
}
