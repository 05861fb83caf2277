/*
 * Rolls a shown value toward its target and turns it into a bar frame and the state of three level
 * clips. Each Update moves the value first, then hides or loops the clips and sets the bar. Last
 * it compares the values before and after the move to start the animation of a newly reached
 * level. Clips are looked up by name on each call, and a missing one is skipped.
 */
#include "game/view/hud/megamix_tw_gauge.h"

#include <algorithm>

#include "platform/math/approach.h"

namespace Game::Hud {
namespace {

constexpr std::int32_t kLeastStep = 10;
// The amounts per frame split each stage into exactly 80 frames: 1000000 / 12500, then 1500000 /
// 18750 twice, up to kFull. Changing a threshold without its divisor would make the bar jump or
// stall at the edge of a stage.
constexpr std::int32_t kFirstLevel = 1000000;
constexpr std::int32_t kSecondLevel = 2500000;
constexpr std::int32_t kFirstStagePerFrame = 12500;
constexpr std::int32_t kLaterStagePerFrame = 18750;
constexpr std::int32_t kStageFrames = 80;
constexpr const char* kLevelClips[] = {"twgauge_pika_usr", "gauge_twlv_usr", "twgauge_pika_on_usr"};

std::int32_t StageFrame(std::int32_t from, std::int32_t perFrame, std::int32_t value) {
    return std::clamp((value - from) / perFrame, 0, kStageFrames);
}

}  // namespace

QZ2D::CMovieClip* HudMegamixTwGauge::Child(const char* name) const {
    QZ2D::CMovieClip* gauge = m_layer->GetMovieClip(m_clipPath);
    return gauge ? gauge->GetChild(name) : nullptr;
}

std::uint32_t HudMegamixTwGauge::GetBarFrame() const {
    if (m_current < kFirstLevel)
        return static_cast<std::uint32_t>(StageFrame(0, kFirstStagePerFrame, m_current));
    // For example, 1750000 lies 750000 into this stage, which gives 80 + 40 = frame 120; kFull
    // ends the last stage at frame 240.
    if (m_current < kSecondLevel)
        return static_cast<std::uint32_t>(kStageFrames + StageFrame(kFirstLevel, kLaterStagePerFrame, m_current));
    return static_cast<std::uint32_t>(2 * kStageFrames + StageFrame(kSecondLevel, kLaterStagePerFrame, m_current));
}

void HudMegamixTwGauge::PlayLevel(const char* label) {
    for (const char* name : kLevelClips) {
        if (QZ2D::CMovieClip* clip = Child(name)) {
            clip->SetVisible(true);
            clip->SetFrameLabel(label, false, true);
        }
    }
}

void HudMegamixTwGauge::Update(std::int64_t frameNs) {
    const std::int32_t old = m_current;
    // The gauge's share of the distance is a product of floats.
    if (m_current != m_target)
        m_current = platform::StepTowards<float>(m_current, m_target, frameNs, kLeastStep);
    QZ2D::CMovieClip* sparkle = Child("twgauge_pika_usr");
    QZ2D::CMovieClip* mark = Child("gauge_twlv_usr");
    if (m_current < kFirstLevel) {
        for (const char* name : kLevelClips) {
            if (QZ2D::CMovieClip* clip = Child(name))
                clip->SetVisible(false);
        }
    } else {
        // A clip that has run on into the next level's section is sent back to the start of its
        // own, so the current level loops. With a full target the third section may play on.
        for (QZ2D::CMovieClip* clip : {sparkle, mark}) {
            if (!clip)
                continue;
            if (m_current < kSecondLevel && clip->IsPastLabel("lv2_in"))
                clip->SetFrameLabel("lv1_in", false, true);
            else if (m_current >= kSecondLevel && clip->IsPastLabel("lv3_in") && m_target != kFull)
                clip->SetFrameLabel("lv2_in", false, true);
        }
    }
    if (QZ2D::CMovieClip* bar = Child("twgauge_usr"))
        bar->SetFrame(GetBarFrame(), false, false);

    // Only a rise across a threshold starts a level. The last branch goes by the target, so it
    // does not wait for the bar to arrive.
    if (old < kFirstLevel && m_current >= kFirstLevel)
        PlayLevel("lv1_in");
    else if (old < kSecondLevel && m_current >= kSecondLevel)
        PlayLevel("lv2_in");
    else if (m_target == kFull && sparkle && !sparkle->IsPastLabel("lv3_in"))
        PlayLevel("lv3_in");
}

}  // namespace Game::Hud
