/*
 * Steps the drama_usr clip of a hidden layer through a queue of pages, driven by a state runner.
 * Open picks the clip's symbol from the drama number, queues its pages and enters StatePlay, which
 * plays the front page and drops it when START or the frame limit turns it. An empty queue leads
 * to StateOut, which plays the closing animation and goes back to idle.
 */
#include "ui/windows/drama_window.h"

#include "framework/data_error.h"
#include "platform/text/format.h"
#include "qz2d/packages/package_loading.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr int kDramaTextPackage = 306;
constexpr int kIconPackage = 279;
constexpr int kPackages[] = {WidgetPackage::kDrama, kDramaTextPackage, kIconPackage};

constexpr char kDramaClip[] = "drama_usr";
// A page turns by itself on the 1201st update counted since m_pageFrames was last zero.
constexpr std::uint32_t kFramesPerPage = 1201;

constexpr ui::SoundCue kStartSound{Sound::Bank::ZudaRozud, 15};
constexpr ui::SoundCue kPageSound{Sound::Bank::System, 144};
constexpr ui::SoundCue kOpeningEndSound{Sound::Bank::ZudaRozud, 4};
constexpr ui::SoundCue kEndingEndSound{Sound::Bank::ZudaRozud, 16};

bool IsOpening(int dramaId) {
    return dramaId % 2 == 0;
}

}  // namespace

CDramaWindowComponent::CDramaWindowComponent() {
    m_runner.Start(this, &CDramaWindowComponent::StateIdle);
    if (!GraphicUtility::LoadIfsList(kPackages))
        framework::RecordDataError(framework::DataErrorKind::Graphic);
}

std::span<const int> CDramaWindowComponent::GetPackages() {
    return kPackages;
}

bool CDramaWindowComponent::Initialize(QZ2D::Priority priority) {
    m_runner.Start(this, &CDramaWindowComponent::StateIdle);
    return CreateHiddenLayer({WidgetPackage::kDrama, "drama_window"}, priority);
}

void CDramaWindowComponent::Open(int dramaId) {
    if (dramaId < 0 || dramaId >= kDramaCount)
        return;
    m_dramaId = dramaId;
    // Drama 0 gives info_hexa01, drama 1 gives end_hexa01 and the last one, drama 21, gives
    // end_hexa11.
    GraphicUtility::SetClipSymbol(GetLayer(), kDramaClip, WidgetPackage::kDrama,
                                  FormatString("%s_hexa%02d", IsOpening(dramaId) ? "info" : "end", dramaId / 2 + 1));
    // An opening has two pages and an ending one.
    m_pages.push_back({"in1", "loop"});
    if (IsOpening(dramaId))
        m_pages.push_back({"in2", "loop2"});
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->Play(true);
    m_runner.ChangeState(&CDramaWindowComponent::StatePlay);
}

void CDramaWindowComponent::StatePlay() {
    QZ2D::CMovieClip* drama = FindClip(kDramaClip);
    if (!drama) {
        m_pages.clear();
        m_runner.ChangeState(&CDramaWindowComponent::StateIdle);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        kStartSound.Play();
        drama->SetFrameLabel(m_pages.front().playLabel, true, true);
    }
    // The count comes first in the condition, so it rises on every update that gets here. START is
    // heeded only when the clip is past the front page's wait label.
    if (++m_pageFrames < kFramesPerPage && !IsStartTriggered(drama->IsPastLabel(m_pages.front().waitLabel)))
        return;

    m_pageFrames = 0;
    m_pages.pop_front();
    if (m_pages.empty()) {
        m_runner.ChangeState(&CDramaWindowComponent::StateOut);
        return;
    }
    kPageSound.Play();
    drama->SetFrameLabel(m_pages.front().playLabel, true, true);
}

void CDramaWindowComponent::StateOut() {
    QZ2D::CMovieClip* drama = FindClip(kDramaClip);
    // The first frame only starts the closing animation; its end is looked for from the next frame
    // on. Without the clip the window goes idle at once.
    if (drama && m_runner.IsFirstFrameOfState()) {
        drama->SetFrameLabel("out", true, true);
        (IsOpening(m_dramaId) ? kOpeningEndSound : kEndingEndSound).Play();
    } else if (!drama || drama->IsPastLabel("out_end") || drama->IsLastFrame()) {
        m_runner.ChangeState(&CDramaWindowComponent::StateIdle);
    }
}
