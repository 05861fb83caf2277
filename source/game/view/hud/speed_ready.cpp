/*
 * Shows the tempo, the speed, the multiplier and the timing offsets on a layer of its own, and can
 * lay out or rasterise their main glyphs ahead without an instance. Update rewrites `texts` and
 * ends with Slide, which moves the multiplier row and the offsets with it; the slide's position is
 * kept only in the Multiplier text's offset. SetPhase works apart from both: it switches the layer
 * between entry, loop and exit and records whether it is shown.
 */
#include "game/view/hud/speed_ready.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "framework/frame_time.h"
#include "game/view/hud/balloons.h"
#include "qz2d/text/font_ex.h"

namespace Game::Hud {
namespace {

constexpr float kSlideLength = 30;
constexpr float kSlideSpeed = 300;
constexpr std::string_view kSecondLine = "hispeed_2_usr";

/// The characters that the tempo, the speed and the multiplier can show. An outline is laid out only with a colour.
/// Glyphs laid out ahead that a play never shows fill the font set's texture, which doubles in a frame as it fills.
constexpr struct {
    std::string_view style;
    // Each character is needed once: the second E of HI-SPEED uses the glyph of the first.
    std::string_view characters;
} kEveryGlyph[] = {
    {"[f:11][sz:32][ol:4][olc:202020]", "0123456789.HI-SPED"},
};

}  // namespace

// Either pointer may be null and is then replaced by default parameters, so the other methods read
// both unchecked. The settings are copied, so the tempo stays as given here, while the speed and
// the offsets follow later changes to the shared objects.
HudSpeedReady::HudSpeedReady(std::shared_ptr<const HiSpeedParams> hiSpeed,
                             std::shared_ptr<const GameOffsetParams> offsets, const HudSpeedReadySettings& settings)
    : m_layer(Field::MakeLayer(kMatchingPackage, kSymbol, settings.layerPriority)),
      m_settings(settings),
      m_hiSpeed(hiSpeed ? std::move(hiSpeed) : std::make_shared<HiSpeedParams>()),
      m_offsets(offsets ? std::move(offsets) : std::make_shared<GameOffsetParams>()) {
    const QZ2D::Priority priority = settings.textPriority;
    BindText(texts[Bpm], *m_layer, "hispeed_1_usr", priority, {0, -3}, kLeftMiddle);
    BindText(texts[Speed], *m_layer, kSecondLine, priority, {0, -3});
    BindText(texts[JudgeOffset], *m_layer, kSecondLine, priority, {-160, 30}, kLeftMiddle);
    BindText(texts[VisualOffset], *m_layer, kSecondLine, priority, {-60, 30}, kLeftMiddle);
    BindText(texts[Multiplier], *m_layer, kSecondLine, priority, {0, 30});
    BindText(texts[Label], *m_layer, kSecondLine, priority, {0, 30});
    // Without `wide` this text stays unbound, and Update writes nothing into it.
    if (settings.wide)
        BindText(texts[Recommended], *m_layer, kSecondLine, priority, {20, 30}, kLeftMiddle);
    m_layer->SetFrameLabel("hispeed_in", false, false);
}

void HudSpeedReady::LayOutGlyphs() {
    FontSet& font = FontEx::GetStaticFontSet();
    for (const auto& [style, characters] : kEveryGlyph) {
        // Each call lays out a text of its own, so the style has to stand before every single
        // character.
        for (const char character : characters)
            font.LayoutText(std::string(style) + character);
    }
}

void HudSpeedReady::PrepareGlyphs() {
    for (const auto& [style, characters] : kEveryGlyph)
        FontEx::GetStaticFontSet().PrepareGlyphs(std::string(style).append(characters));
}

void HudSpeedReady::Update() {
    const auto color = [this](HiSpeedAdjustMode mode) { return m_hiSpeed->adjustMode == mode ? "00FF00" : "FFFFFF"; };
    texts[Bpm].SetTextF("[f:11][c:FFFFFF][sz:32][ol:4][olc:202020]%d", static_cast<int>(m_settings.bpm));
    texts[Speed].SetTextF("[f:11][c:%s][sz:32][ol:4][olc:202020]%.2f", color(HiSpeedAdjustMode::Speed),
                          m_hiSpeed->scrollSpeed * 0.01);
    // An offset of 0 leaves its text as it was.
    if (m_offsets->judgeStep != 0)
        texts[JudgeOffset].SetText("[f:11][c:EDB717][sz:25][ol:2][olc:202020]JUDGE:" +
                                   FormatTimingOffset(m_offsets->judgeStep, m_offsets->judgeFine));
    if (m_offsets->visualStep != 0)
        texts[VisualOffset].SetText("[f:11][c:00BFFF][sz:25][ol:2][olc:202020]DRAW:" +
                                    FormatTimingOffset(m_offsets->visualStep, m_offsets->visualFine));
    texts[Recommended].SetVisible(m_hiSpeed->fixedSpeed.has_value());
    if (m_hiSpeed->fixedSpeed && m_settings.wide)
        texts[Recommended].SetTextF("[f:11][c:FF2222][sz:25][ol:2][olc:202020]%.2f", *m_hiSpeed->fixedSpeed * 0.01);
    // The floor drops what lies beyond the tenths: 1.29 gives 12 and then 1.2, not 1.3.
    texts[Multiplier].SetTextF("[f:11][sz:32][ol:4][olc:202020][c:%s]%.1f", color(HiSpeedAdjustMode::Multiplier),
                               std::floor(m_hiSpeed->multiplier * 10) * 0.1);
    texts[Label].SetText("[f:11][sz:32][ol:4][olc:202020][c:FFFFFF]HI-SPEED");
    for (CULKazariFont& text : texts)
        text.Update();
    Slide();
}

void HudSpeedReady::Slide() {
    const float step = framework::GetMeasuredFrameSeconds() * kSlideSpeed;
    // Heads for 30 while something is being adjusted and for 0 otherwise, at 300 a second. The row
    // is bound at 30, so with nothing adjusted it is gone after 0.1 s.
    const float y = m_hiSpeed->adjustMode != HiSpeedAdjustMode::None
                        ? std::min(texts[Multiplier].GetOffset().y + step, kSlideLength)
                        : std::max(texts[Multiplier].GetOffset().y - step, 0.0f);
    // Comes to 100 * y / 30: at 7.5 the distance left is 22.5, a share of 0.75, which leaves 25
    // percent.
    const int opacity = static_cast<int>(100 * (1 - std::clamp(kSlideLength - y, 0.0f, kSlideLength) / kSlideLength));
    texts[Multiplier].SetOffset(0, y);
    texts[Multiplier].SetOpacityPercent(opacity);
    texts[Label].SetOffset(-150, y);
    texts[Label].SetOpacityPercent(opacity);
    // Stays 30 beyond the multiplier row, so it runs from 30 to 60.
    const float line = y + kSlideLength;
    // With a fine part and the wide layout this comes to -160 - 30 - 40 = -230.
    texts[JudgeOffset].SetOffset(-160 - (m_offsets->judgeFine ? 30 : 0) - (m_settings.wide ? 40 : 0), line);
    texts[VisualOffset].SetOffset(-60 - (m_settings.wide ? 25 : 0), line);
    texts[Recommended].SetOffset(20, line);
}

// `m_shown` keeps repeated calls from restarting a transition: In does nothing while shown, Out
// nothing unless shown. Loop has no such guard and enters its label on each call; it also counts
// as shown without an In before it, so a later Out still plays.
void HudSpeedReady::SetPhase(std::uint32_t phase) {
    switch (static_cast<Phase>(phase)) {
        case Phase::In:
            if (!m_shown)
                Field::EnterLabel(*m_layer, "hispeed_in");
            m_shown = true;
            break;
        case Phase::Loop:
            Field::EnterLabel(*m_layer, "hispeed_loop");
            m_shown = true;
            break;
        case Phase::Out:
            if (m_shown)
                Field::EnterLabel(*m_layer, "hispeed_out");
            m_shown = false;
            break;
    }
}

}  // namespace Game::Hud
