/*
 * Shows the current chain for a short time after each hit, with a larger effect at set steps and
 * timing texts below. Process restarts the timer m_secondsLeft and writes the digits, Update
 * counts it down to shake and then hide the chain, and Draw only renders the texts. The texts keep
 * their own state in m_texts, which Process feeds and Update ages.
 */
#include <algorithm>
#include <array>

#include "framework/frame_time.h"
#include "game/core/events/play_events.h"
#include "game/view/field/field_layers.h"
#include "game/view/field/field_views.h"
#include "game/view/field/layout.h"
#include "game/view/judgement/timing_texts.h"
#include "platform/clock.h"
#include "platform/math/random.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"

namespace Game {
namespace {

using namespace Field;

constexpr float kShownSeconds = 1;
// With 1 second on the timer, the shake covers roughly the first quarter second after a hit.
constexpr float kShakesAbove = 0.75f;  ///< seconds left
constexpr float kShakeSpan = 2;
constexpr QZ2D::PointF kShakeOrigin{-1, -6};
constexpr float kLeadingZeroAlpha = 0.3f;
constexpr int kEffectStep = 100;

constexpr int kDefaultTextY = 1050;
constexpr std::uint32_t kBlinkMs = 125;
constexpr float kBlinkAlpha = 0.85f;

/// From the ones up.
constexpr std::array kDigitClips = {"chain_0_usr", "chain_00_usr", "chain_000_usr", "chain_0000_usr"};
constexpr std::array kEffectLabels = {"eff_combo_01", "eff_combo_02", "eff_combo_03", "eff_combo_04", "eff_combo_05"};

/// The chain, its flourish at every new hundred, and the timing texts under it.
class GameJudgeComboView final : public IChartListener {
public:
    GameJudgeComboView(QZ2D::Priority textPriority, QZ2D::Priority chainPriority)
        : m_textPriority(textPriority),
          m_chain(MakeLayer(kHudPackage, "chain", chainPriority, kPlainLayerMode)),
          m_effect(MakeIdleLayer(kHudPackage, "eff_chain", textPriority)) {
        m_chain->SetVisible(false);
        // These clips are hidden, but "push_usr" still serves below: its height sets where the
        // timing texts go, with kDefaultTextY as the fallback if it is absent.
        for (const char* placeholder : {"push_usr", "push_on_usr", "eff_shain_usr", "chain_center_usr"})
            m_chain->SetClipVisible(placeholder, false);
        m_effect->SetClipVisible("chain_100_usr", false);
        if (const QZ2D::CMovieClip* mark = m_chain->GetMovieClip("push_usr"))
            m_textY = QZ2D::RoundPixel(mark->GetPositionF().y);
    }

    void Update() override {
        const float elapsed = framework::GetMeasuredFrameSeconds();
        m_texts.Update(TimingTextSettings::OfPlayer(), elapsed);
        if (m_secondsLeft > 0)
            m_secondsLeft -= elapsed;

        // The offset is drawn anew each frame, from -1 to 1 across and -6 to -4 down. Below the
        // threshold the chain rests at the last offset until the timer runs out.
        if (m_secondsLeft >= kShakesAbove) {
            const float y = kShakeOrigin.y + kShakeSpan * GetRandomEngine().Unit();
            const float x = kShakeOrigin.x + kShakeSpan * GetRandomEngine().Unit();
            m_chain->SetPositionF(x, y);
        } else if (m_secondsLeft <= 0) {
            m_chain->SetVisible(false);
        }
    }

    void Draw() override {
        // Flickers on a 125 ms cycle: 62 ms at full alpha, as the integer half rounds down, then
        // 63 ms at 0.85.
        const float alpha = platform::GetTickMs() % kBlinkMs < kBlinkMs / 2 ? 1 : kBlinkAlpha;
        const auto y = static_cast<float>(m_textY + m_texts.GetOffsetY());
        for (const auto& [text, x] : m_texts.GetLines()) {
            if (text.size() != 0)
                FontEx::GetStaticFontSet().DrawText(
                    x, y, m_textPriority, text,
                    {.hAlign = QZ2D::Anchor::Center, .vAlign = QZ2D::Anchor::Center, .color = {1, 1, 1, alpha}});
        }
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            const auto* judged = event.As<Event::ChainChanged>();
            // Anything but a hit is skipped entirely, so a miss neither hides the chain at once
            // nor records a timing text.
            if (!judged || !IsHit(judged->type))
                continue;
            m_secondsLeft = kShownSeconds;
            // A hit with chain 0 still restarts the timer and records its timing, but leaves the
            // digits as they are.
            if (judged->chain > 0)
                ShowChain(*judged);
            m_texts.Record(judged->type, judged->offset);
        }
    }

private:
    void ShowChain(const Event::ChainChanged& judged) {
        m_chain->SetVisible(true);
        WriteNumber(*m_chain, judged, /*dimLeadingZeros=*/true);
        if (judged.chain < m_nextEffect)
            return;
        m_effect->Play(true);
        // Step 100 gives index 0 and step 500 index 4; from 600 on, the cap keeps the last label.
        // The threshold starts at 100 and only grows, so the subtraction can't go below 0.
        EnterLabel(*m_effect,
                   kEffectLabels[std::min<std::size_t>(m_nextEffect / kEffectStep, kEffectLabels.size()) - 1]);
        WriteNumber(*m_effect, judged, /*dimLeadingZeros=*/false);
        // Rises by one step per call, so a chain that jumps from 90 to 250 plays the effect at 250
        // and again on the next hit above 200.
        m_nextEffect += kEffectStep;
    }

    // Dimming tests what is left of the number, not the digit itself: 10 shows a bright 0 and 1,
    // then two dim zeros. Colours are written on each call so that a clip dimmed earlier turns
    // bright again. Four clips hold the last four digits, so 12345 shows as 2345.
    void WriteNumber(QZ2D::CLayer& layer, const Event::ChainChanged& judged, bool dimLeadingZeros) const {
        const auto& digits = judged.noMiss ? m_noMissDigits : m_plainDigits;
        int rest = judged.chain;
        for (const char* name : kDigitClips) {
            if (QZ2D::CMovieClip* clip = layer.GetMovieClip(name)) {
                clip->SetBitmapInfo(digits[rest % 10]);
                if (dimLeadingZeros)
                    clip->SetColor(rest == 0 ? kLeadingZeroAlpha : 1, 1, 1, 1);
            }
            // Stays outside the clip check, so a missing clip doesn't shift the remaining digits.
            rest /= 10;
        }
    }

    QZ2D::Priority m_textPriority;
    SharedLayer m_chain, m_effect;
    const std::array<VEM_BITMAP_INFO, 10> m_noMissDigits = GraphicUtility::GetDigitBitmapInfos("num_chain_a_%d");
    const std::array<VEM_BITMAP_INFO, 10> m_plainDigits = GraphicUtility::GetDigitBitmapInfos("num_chain_b_%d");
    TimingTexts m_texts;
    int m_textY = kDefaultTextY;
    float m_secondsLeft = 0;
    int m_nextEffect = kEffectStep;  ///< it never falls, so a broken chain must pass it again
};

}  // namespace

// Lays the glyphs out in the same static font set that Draw uses; preparing another set would not
// help the texts.
void PrepareTimingTextGlyphs() {
    FontEx::GetStaticFontSet().LayoutText(TimingTexts::kEveryGlyph);
}

std::shared_ptr<IChartListener> MakeGameJudgeComboView(QZ2D::Priority textPriority, QZ2D::Priority chainPriority) {
    return std::make_shared<GameJudgeComboView>(textPriority, chainPriority);
}

}  // namespace Game
