/*
 * Turns game values into what the HUD shows: levels and credits of a chart, rolling counters,
 * padded numbers, digit pictures, symbol names and short texts. The free functions keep nothing
 * between calls. RollingValue does keep its shown number, and moves it towards the target by one
 * step for each call of Roll. LevelPlate holds on to a layer by reference, so that layer must
 * outlive it.
 */
#include "game/view/hud/hud_common.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "assets/pictures/music_clips.h"
#include "framework/frame_time.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/level_display.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"

namespace Game {

void FillHudChart(HudSetup::Chart& chart, const MusicInfoEntry& music) {
    constexpr int kLevelCount = 20;
    for (int slot = 0; slot < HudSetup::kChartSlots; ++slot) {
        // Stored levels count from 0: 17 is shown as 18. Anything outside 0 to 19 becomes 0.
        const int stored = gamedata::GetChartLevel(music, slot);
        chart.levels[static_cast<std::size_t>(slot)] = stored >= 0 && stored < kLevelCount ? stored + 1 : 0;
    }
    chart.fourthSlotType = static_cast<std::int32_t>(GetDifficultyType(music, gamedata::kChartFourthTier));
    // The caller must have set chart.difficulty by now. One out of range takes the credits of the
    // nearest slot instead of reading past the arrays.
    const auto slot = static_cast<std::size_t>(std::clamp(chart.difficulty, 0, HudSetup::kChartSlots - 1));
    chart.effector = music.effected_by[slot];
    chart.illustrator = music.illustrator[slot];
}

}  // namespace Game

namespace Game::Hud {

bool RollingValue::Roll(int leastStep, float seconds) {
    // Taken in 64 bits, since the difference of two 32-bit numbers may not fit in 32.
    const std::int64_t gap = std::int64_t{target} - shown;
    if (gap == 0)
        return false;
    constexpr double kGapsPerSecond = 10;
    const double distance = static_cast<double>(std::abs(gap));
    // A gap of 600 at 1/60 s closes by about 100, and the steps shrink with the gap until
    // leastStep takes over. The cap at the whole distance prevents overshooting. leastStep must be
    // at least 1, or a small gap would round down to a step of 0 and never close.
    const auto step =
        static_cast<std::int64_t>(std::min(distance, std::max<double>(distance * seconds * kGapsPerSecond, leastStep)));
    shown = static_cast<std::int32_t>(shown + (gap > 0 ? step : -step));
    return true;
}

bool RollingValue::Roll(int leastStep) {
    return Roll(leastStep, framework::GetMeasuredFrameSeconds());
}

std::int32_t ToGaugeHundredths(float percent) {
    // Negative values and NaN both end here.
    if (!(percent > 0))
        return 0;
    const auto hundredths = static_cast<std::int32_t>(std::min(percent, 100.0f) * 100);
    // A gauge that holds a little must not read as empty: 0.004 percent makes 0.4, which cuts to 0
    // and is raised to 1.
    return hundredths == 0 && !platform::NearlyEqual(percent, 0.0f) ? 1 : hundredths;
}

std::string FormatZeroPadded(std::int32_t value, int places, std::string_view prefix, std::string_view dimTag,
                             std::string_view brightTag) {
    std::string text;
    FormatZeroPaddedInPlace(text, value, places, prefix, dimTag, brightTag);
    return text;
}

// Writes into the caller's string so that its storage can be reused. The prefix and tags must not
// point into that string, as it is overwritten first. With 42 and 5 places, "000" follows the dim
// tag and "42" the bright one. A negative value gives zeros only, and a number longer than
// `places` is not cut.
void FormatZeroPaddedInPlace(std::string& text, std::int32_t value, int places, std::string_view prefix,
                             std::string_view dimTag, std::string_view brightTag) {
    // Ten characters hold the largest value, 2147483647; no room is needed for a sign, as negative
    // values are not converted.
    std::array<char, std::numeric_limits<std::int32_t>::digits10 + 1> buffer{};
    const std::string_view digits =
        value < 0 ? std::string_view()
                  : std::string_view(buffer.data(), std::to_chars(buffer.begin(), buffer.end(), value).ptr);
    text.assign("[f:11]").append(prefix).append(dimTag).append(std::max(0, places - static_cast<int>(digits.size())),
                                                               '0');
    if (!digits.empty())
        text.append(brightTag).append(digits);
}

void ShowScoreDigits(const QZ2D::CLayerBase& layer, const std::string& clipPath, std::int64_t value, int places,
                     const std::array<VEM_BITMAP_INFO, 10>& digits) {
    value = std::max<std::int64_t>(value, 0);
    // Place 1 is the lowest digit. The clip's name has as many zeros as the place, so place 3 is
    // "score_000_usr". The division stands in the loop's head so that a missing clip does not
    // shift the digits after it.
    for (int place = 1; place <= places; ++place, value /= 10) {
        if (QZ2D::CMovieClip* clip =
                layer.GetMovieClip(FixedFormatString("%s/score_%0*d_usr", clipPath.c_str(), place, 0))) {
            clip->SetBitmapInfo(digits[value % 10]);
            // What is left of the value is 0 only above its highest digit, so 1050 dims places 5
            // and 6 but not the zeros inside it. Place 1 stays bright to show a score of 0.
            clip->SetColor(value == 0 && place > 1 ? 0.5f : 1.0f, 1, 1, 1);
        }
    }
}

void BindText(CKazariFont& text, const QZ2D::CLayerBase& layer, std::string_view clipPath, QZ2D::Priority priority,
              QZ2D::PointF offset, std::uint32_t align) {
    text.SetupOnClip(&layer, clipPath, priority);
    text.SetOffset(offset.x, offset.y);
    text.SetAlign(align);
}

std::string GetGaugeSymbolName(GaugeKind kind, std::string_view size) {
    const char* look = "effective";
    switch (kind) {
        case GaugeKind::SkillAnalyzer: look = "permissive"; break;
        case GaugeKind::Excessive: look = "excessive"; break;
        case GaugeKind::HexadicRate: look = "hexadic"; break;
        case GaugeKind::ExSkillAnalyzer: look = "god"; break;
        // The kinds not listed share the "effective" look.
        default: break;
    }
    return FormatString("gauge_%s_", look).append(size);
}

std::string GetTrackBadgeName(int trackIndex) {
    constexpr int kNumberedTracks = 5;
    // Indexes 0 to 4 give 01 to 05; any other gives "hud_track_06".
    return FormatString("hud_track_%02d",
                        (trackIndex >= 0 && trackIndex < kNumberedTracks ? trackIndex : kNumberedTracks) + 1);
}

std::string FormatTempoRange(const std::vector<float>& tempos) {
    float low = std::numeric_limits<float>::max();
    // This is the smallest positive normal float, not the lowest one, so tempos have to be above
    // zero.
    float high = std::numeric_limits<float>::min();
    for (const float tempo : tempos) {
        low = std::min(low, tempo);
        high = std::max(high, tempo);
    }
    if (tempos.empty() || platform::NearlyEqual(low, high))
        return std::to_string(tempos.empty() ? 0 : static_cast<int>(low));
    return FormatString("%d - %d", static_cast<int>(low), static_cast<int>(high));
}

std::string FormatTimingOffset(int step, bool fine) {
    constexpr int kStepsPerUnit = 4;
    // A step of 6 reads "+6ms" when fine and "+1" otherwise, as the division drops the remainder.
    // A minus sign comes from the number itself.
    return FormatString("%s%d%s", step > 0 ? "+" : "", fine ? step : step / kStepsPerUnit, fine ? "ms" : "");
}

LevelPlate::LevelPlate(QZ2D::CLayerBase& layer, std::string clipPath, QZ2D::Priority priority, int textSize)
    : m_layer(layer), m_clipPath(std::move(clipPath)), m_textSize(textSize) {
    // The symbol goes in before the text is bound, because num_usr is looked up beneath the clip
    // that it fills.
    GraphicUtility::SetClipSymbol(&layer, m_clipPath, assets::kLevelPlatePackage, "level_small");
    BindText(text, layer, m_clipPath + "/num_usr", priority, {0, -3});
}

void LevelPlate::Set(ChartLevel chart) {
    m_layer.SetClipTexture(m_clipPath + "/level_usr",
                           GetDifficultyFrameLabel(LevelDisplayStyle::Small, DifficultyKind{chart.difficultyType}));
    text.SetTextF("[f:11][sz:%d][c:FFFFFF]%02d", m_textSize, chart.level);
}

}  // namespace Game::Hud
