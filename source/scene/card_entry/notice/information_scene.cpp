/*
 * Shows the notices picked for this player one at a time and returns 0 after the last.
 * OnSceneAttach fills the list, LoadMain preloads its images, and OnLoaded starts the runner,
 * whose single state takes each page through Opening, Reading and Closing. The overlay's timer is
 * set, held and resumed along with those steps, but only in countdown mode.
 */
#include "scene/card_entry/notice/information_scene.h"

#include "host/zel/log.h"
#include "io/input.h"
#include "scene/card_entry/common/card_entry_child_scene.h"
#include "scene/card_entry/notice/notice_pages.h"
#include "ui/overlays/system_overlay.h"

namespace {

constexpr const char* kLogCategory = "CardEntry";
constexpr QZ2D::Priority kFramePriority = 65;
constexpr int kFrameX = 0;
constexpr int kFrameY = 450;
constexpr std::uint32_t kPageSeconds = 20;

}  // namespace

bool CCardEntryInformationScene::OnSceneAttach(const framework::SceneValue& param) {
    zel_log_info(kLogCategory, "CCardEntryInformationScene::OnAttach");
    m_work = param.As<CCardEntryWork>();
    if (!m_work)
        return false;
    scene::BuildCardEntryNotices(m_frame.list);
    m_frame.Release();
    m_frame.SetPosition(kFrameX, kFrameY);
    if (m_work->fontSet)
        m_frame.RegisterNewsGlyphs(*m_work->fontSet);
    m_frame.Initialize(kFramePriority);
    return true;
}

void CCardEntryInformationScene::LoadMain() {
    m_frame.list.PreloadImages();
}

// The frame is left alone while its images load; only the shared work goes on moving and drawing.
void CCardEntryInformationScene::OnLoading() {
    m_work->Update();
    m_work->Draw();
}

void CCardEntryInformationScene::OnLoaded() {
    m_runner.Start(this, &CCardEntryInformationScene::StateFuncInformation);
    OnSceneUpdate();
}

void CCardEntryInformationScene::OnSceneUpdate() {
    m_runner.Update();
    m_work->Update();
    m_frame.Update();
}

void CCardEntryInformationScene::OnDraw() {
    m_work->Draw();
    m_frame.Draw();
}

void CCardEntryInformationScene::OnSceneDetach(bool /*releaseLayers*/) {
    m_frame.Release();
    zel_log_info(kLogCategory, "CCardEntryInformationScene::OnDetach");
}

void CCardEntryInformationScene::StateFuncInformation() {
    enum class Step { Opening, Reading, Closing };
    const std::size_t pages = m_frame.list.GetEntries().size();
    // Covers tournament mode and a player with no notice left to see: the scene ends in its first
    // frame and nothing opens.
    if (pages == 0) {
        Return(framework::SceneValue(0));
        return;
    }
    CmnSysOverlay* overlay = m_work->background.GetOverlay();
    const bool counting = scene::IsCountdownMode() && overlay;
    switch (m_runner.GetStep<Step>()) {
        case Step::Opening:
            if (m_runner.IsFirstFrameOfStep()) {
                m_frame.Open();
                scene::EntrySound::kWindowOpen.Play();
                // The timer is loaded with 20 seconds but held until the frame is fully open, so
                // the opening does not eat into the reading time.
                if (counting) {
                    overlay->SetTime(kPageSeconds, false);
                    overlay->SetTimeLeft(kPageSeconds);
                    overlay->HoldTimer();
                }
            } else if (m_frame.IsMain()) {
                if (counting)
                    overlay->ResumeTimer();
                m_runner.ChangeStep(Step::Reading);
            }
            break;
        case Step::Reading:
            // Running out of time and START end only this page; Closing decides whether another
            // follows.
            if (m_work->background.IsCountdownOver() || scene::IsStartPressed()) {
                if (counting) {
                    overlay->SetTime(0, false);
                    overlay->HoldTimer();
                }
                m_runner.ChangeStep(Step::Closing);
            } else {
                m_frame.Scroll(IOUtility::GetKnobDelta(IO::Knob::Both));
            }
            break;
        case Step::Closing:
            if (m_runner.IsFirstFrameOfStep()) {
                m_frame.Close();
                scene::EntrySound::kWindowClose.Play();
            } else if (m_frame.currentIndex + 1 < pages) {
                // The next page opens without waiting for the frame to go idle; only the last one
                // waits. With 3 pages, indexes 0 and 1 go back to Opening and index 2 ends the
                // scene.
                ++m_frame.currentIndex;
                m_runner.ChangeStep(Step::Opening);
            } else if (m_frame.IsIdle()) {
                Return(framework::SceneValue(0));
            }
            break;
    }
}
