#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/scoring/gauge_params.h"
#include "game/view/field/field_layers.h"
#include "game/view/hud/hud_setup.h"
#include "qz2d/text/kazari_font.h"

// What the panels of the HUD share.
namespace Game::Hud {

using Field::SharedLayer;

inline constexpr int kStampPackage = 19;
inline constexpr int kHudPackage = 314;
inline constexpr int kGaugePackage = 318;
inline constexpr int kReadyPackage = 325;

inline constexpr std::uint32_t kLeftMiddle = TextAlign::kLeft | TextAlign::kMiddle;

/// Pixels over which a scrolling title fades out at the ends of its box, instead of being cut there.
inline constexpr int kTitleMarqueeFade = 36;

/// The least that these roll in a frame.
inline constexpr int kScoreStep = 573;
inline constexpr int kGaugeStep = 10;

/// Moves by ten times the gap a second.
struct RollingValue {
    std::int32_t shown = 0;
    std::int32_t target = 0;

    /// False when it was at rest.
    bool Roll(int leastStep, float seconds);
    bool Roll(int leastStep);
};

/// In hundredths of a percent. A gauge that is not quite empty never reads 0.
std::int32_t ToGaugeHundredths(float percent);

/// A number in which every figure appears, to load the glyphs of a number that will roll.
inline constexpr std::int32_t kEveryFigure = 1234567890;

inline constexpr std::string_view kZeroPaddedPrefix = "[sz:32][tt:16]";
inline constexpr std::string_view kZeroPaddedDim = "[c:777777]";
inline constexpr std::string_view kZeroPaddedBright = "[c:FFFFFF]";

/// Decorated text of at least `places` digits, the leading zeros grey.
std::string FormatZeroPadded(std::int32_t value, int places, std::string_view prefix = kZeroPaddedPrefix,
                             std::string_view dimTag = kZeroPaddedDim, std::string_view brightTag = kZeroPaddedBright);
/// The same in the room that the text has, for a number that rolls: it allocates nothing once the text has room.
void FormatZeroPaddedInPlace(std::string& text, std::int32_t value, int places,
                             std::string_view prefix = kZeroPaddedPrefix, std::string_view dimTag = kZeroPaddedDim,
                             std::string_view brightTag = kZeroPaddedBright);

/// Fills "score_0_usr", "score_00_usr" and so on below the clip, and dims the leading zeros.
void ShowScoreDigits(const QZ2D::CLayerBase& layer, const std::string& clipPath, std::int64_t value, int places,
                     const std::array<VEM_BITMAP_INFO, 10>& digits);

void BindText(CKazariFont& text, const QZ2D::CLayerBase& layer, std::string_view clipPath, QZ2D::Priority priority,
              QZ2D::PointF offset, std::uint32_t align = TextAlign::kCentered);

/// `size` ends the name. A kind without a look of its own has the normal one.
std::string GetGaugeSymbolName(GaugeKind kind, std::string_view size);
std::string GetTrackBadgeName(int trackIndex);
/// "120 - 240", whole; one number for a chart of one tempo.
std::string FormatTempoRange(const std::vector<float>& tempos);
/// "+1" for six quarter steps, "+6ms" for six fine ones.
std::string FormatTimingOffset(int step, bool fine);

struct ChartLevel {
    std::int32_t difficultyType = 0;
    std::int32_t level = 0;
};

/// The small difficulty plate on a clip, with its level.
class LevelPlate {
public:
    LevelPlate(QZ2D::CLayerBase& layer, std::string clipPath, QZ2D::Priority priority, int textSize = 24);
    void Set(ChartLevel chart);

    CKazariFont text;

private:
    QZ2D::CLayerBase& m_layer;
    std::string m_clipPath;
    int m_textSize;
};

}  // namespace Game::Hud

namespace Game::Hud {

/// What a joining player plays: the type and level of that slot of the music. A slot outside 0 to 4 has type 0 and
/// level 0.
ChartLevel GetJoinedChart(const HudSetup::Chart& chart, std::int32_t slot);

}  // namespace Game::Hud

namespace Game::Hud {

/// How wide a text on the clip may be before it scrolls: the clip's width without its scale, or 420 without a clip or
/// a usable scale.
int GetTextWidthLimit(const QZ2D::CMovieClip* clip);

}  // namespace Game::Hud
