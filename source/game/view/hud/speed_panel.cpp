/*
 * Shows the tempo and the scroll speed, the multiplier while something is being adjusted, the
 * timing offsets, and the tempo and speed that a coming change will bring. Update rewrites the
 * texts from the shared parameters and the tempo fields, then Slide moves the multiplier row and
 * the lines that follow it. How far the slide has come is kept only in the Multiplier text's own
 * offset.
 */
#include <algorithm>
#include <cmath>

#include "framework/frame_time.h"
#include "game/view/hud/panels.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"

namespace Game::Hud {
namespace {

constexpr float kSlideLength = 30;
constexpr float kSlideSpeed = 300;

}  // namespace

// Missing speed parameters are replaced by defaults, but `offsets` must not be null, as Update
// reads through it unchecked. Both are held by pointer, so a change made to them elsewhere shows
// at the next Update.
HudSpeed::HudSpeed(SharedLayer layer, std::shared_ptr<const HiSpeedParams> hiSpeed,
                   std::shared_ptr<const GameOffsetParams> offsets, QZ2D::Priority priority, bool extraSpeedText)
    : m_layer(std::move(layer)),
      m_hiSpeed(hiSpeed ? std::move(hiSpeed) : std::make_shared<HiSpeedParams>()),
      m_offsets(std::move(offsets)),
      m_wide(extraSpeedText) {
    m_layer->SetClipVisible("hispeed_usr", false);
    BindText(m_texts[Bpm], *m_layer, "hud_speed_usr/bpm_usr", priority, {0, -4});
    BindText(m_texts[Speed], *m_layer, "hud_speed_usr/hispeed_usr", priority, {0, -5});
    BindText(m_texts[NextBpm], *m_layer, "hud_speed_usr/bpm_usr", priority, {100, -4}, kLeftMiddle);
    BindText(m_texts[NextSpeed], *m_layer, "hud_speed_usr/hispeed_usr", priority, {100, -5}, kLeftMiddle);
    BindText(m_texts[JudgeOffset], *m_layer, "hispeed_usr/hs_under1_usr", priority, {}, kLeftMiddle);
    for (const Text text : {VisualOffset, Recommended})
        BindText(m_texts[text], *m_layer, "hispeed_usr/hs_under2_usr", priority, {}, kLeftMiddle);
    // Both start at the far end of the slide, so with nothing being adjusted they fade out over
    // the first 30 / 300 = 0.1 s.
    for (const Text text : {Multiplier, Label})
        BindText(m_texts[text], *m_layer, "hud_speed_usr/hispeed_usr", priority, {0, kSlideLength});
    m_texts[Label].SetText("[f:11][sz:32][ol:4][olc:202020][c:FFFFFF]HI-SPEED");
}

void HudSpeed::Update() {
    // Counting stops at the first value below 0, which from then on means that no change is
    // coming.
    if (changeCountdown >= 0)
        changeCountdown -= framework::GetMeasuredFrameSeconds();
    const auto color = [this](HiSpeedAdjustMode mode) { return m_hiSpeed->adjustMode == mode ? "00FF00" : "FFFFFF"; };
    m_texts[Bpm].SetTextF("[f:11][c:FFFFFF][sz:32][ol:4][olc:202020]%d", static_cast<int>(bpm));
    m_texts[Speed].SetTextF("[f:11][c:%s][sz:32][ol:4][olc:202020]%.2f", color(HiSpeedAdjustMode::Speed),
                            m_hiSpeed->scrollSpeed * 0.01);
    // Cut down, not rounded: 2.57 becomes 25 and then 2.5, where %.1f alone would print 2.6.
    m_texts[Multiplier].SetTextF("[f:11][sz:32][ol:4][olc:202020][c:%s]%.1f", color(HiSpeedAdjustMode::Multiplier),
                                 std::floor(m_hiSpeed->multiplier * 10) * 0.1);
    m_texts[JudgeOffset].SetTextF("[f:11][c:EDB717][sz:25]JUDGE:%s",
                                  FormatTimingOffset(m_offsets->judgeStep, m_offsets->judgeFine).c_str());
    m_texts[JudgeOffset].SetVisible(m_offsets->judgeStep != 0);
    m_texts[VisualOffset].SetTextF("[f:11][c:00BFFF][sz:25]DRAW:%s",
                                   FormatTimingOffset(m_offsets->visualStep, m_offsets->visualFine).c_str());
    m_texts[VisualOffset].SetVisible(m_offsets->visualStep != 0);
    m_texts[Recommended].SetTextF("[f:11][c:FF2222][sz:25]%.2f", m_hiSpeed->fixedSpeed.value_or(0) * 0.01);
    m_texts[Recommended].SetVisible(m_wide && m_hiSpeed->fixedSpeed);
    UpdateBpmChangeText();
    for (CULKazariFont& text : m_texts)
        text.Update();
    Slide();
}

void HudSpeed::UpdateBpmChangeText() {
    const bool pending = changeCountdown >= 0 && !platform::NearlyEqual(bpm, nextBpm);
    m_texts[NextBpm].SetVisible(pending);
    m_texts[NextSpeed].SetVisible(pending);
    if (!pending)
        return;
    // A cycle of 125 ms, the first 62 ms in the full colour. The string fills the two weaker
    // channels: a rise alternates FF0000 and FF4040, a fall 0000FF and 4040FF.
    const char* blink = zel::Now() / std::chrono::milliseconds(1) % 125 < 62 ? "0000" : "4040";
    const FixedFormatString style = bpm < nextBpm
                                        ? FixedFormatString("[f:11][c:FF%s][sz:32][ol:4][olc:530000]> ", blink)
                                        : FixedFormatString("[f:11][c:%sFF][sz:32][ol:4][olc:000093]> ", blink);
    m_texts[NextBpm].SetTextF("%s%d", style.c_str(), static_cast<int>(nextBpm));
    // Worked out from the next tempo, not from `scrollSpeed`: 180 with a multiplier of 2.5 and a
    // factor of 1 shows 4.50.
    m_texts[NextSpeed].SetTextF("%s%.2f", style.c_str(), nextBpm * m_hiSpeed->multiplier * changeFactor * 0.01);
}

void HudSpeed::Slide() {
    const float step = framework::GetMeasuredFrameSeconds() *
                       (m_hiSpeed->adjustMode == HiSpeedAdjustMode::None ? -kSlideSpeed : kSlideSpeed);
    // At 60 frames a second a step is 5, so the whole way takes six frames. The clamp holds the
    // row at either end, and the opacity follows: 50 percent at 15.
    const float y = std::clamp(m_texts[Multiplier].GetOffset().y + step, 0.0f, kSlideLength);
    for (const Text text : {Multiplier, Label}) {
        m_texts[text].SetOffset(text == Label ? -150 : 0, y);
        m_texts[text].SetOpacityPercent(static_cast<int>(100 * y / kSlideLength));
    }
    // Runs from -27 with the multiplier away to 3 with it fully shown, so the offsets move along
    // with it.
    const float line = y - 27;
    m_texts[JudgeOffset].SetOffset((m_wide ? -90 : -45) - (m_offsets->judgeFine ? 30 : 0), line);
    m_texts[VisualOffset].SetOffset(m_wide ? -40 : 0, line);
    m_texts[Recommended].SetOffset(65, line);
}

void HudSpeed::Draw() {
    for (CULKazariFont& text : m_texts)
        text.Draw();
}

}  // namespace Game::Hud
