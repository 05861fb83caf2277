/*
 * Keeps the totals of two teams and shows them as rolling digits, a needle and a difference. The
 * local score and the other players' offsets are summed by GetTargets, and Update moves m_shown
 * towards those sums. m_teams and m_shown are indexed by team, while m_mine and m_other map the
 * teams to the own side on the left and the rival side on the right. Pace marks take a separate
 * path through SetPace and don't wait for Update.
 */
#include "game/view/hud/versus_gauge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/frame_time.h"
#include "gamedata/credit_state.h"
#include "host/gfx/device.h"
#include "platform/text/format.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/render/render_context.h"
#include "qz2d/text/font_set.h"

namespace Game::Hud {
namespace {

constexpr int kMegamixPackage = 316;
// Share of the range that a rolling total moves at least per Update. It ends the slow tail of the
// easing: with a range of 1000000 the total moves by at least 286.5.
constexpr double kLeastStepShare = 0.0002865;
constexpr double kNeedleReach = 0.2125;
constexpr float kNumberLift = 7;
constexpr std::string_view kBar = "mm_score_usr/score_bar_usr";
constexpr std::string_view kBarNumber = "mm_score_usr/score_bar_usr/num_usr";
constexpr std::array kSuffixes = {"", "k", "M", "G", "T", "P", "E", "Z", "Y", "R", "Q"};

/// One for all the gauges that exist.
std::shared_ptr<FontSet> GetNumberFont() {
    static qz2d::SharedFontSet s_font({.glyphs = 8192, .chipTexture = {1024, 1024}, .face = FontFace::kNumbers});
    return s_font.Get();
}

// Splits 0xAARRGGBB into four floats from 0 to 1, alpha first: 0x80FF0000 gives about 0.502, 1, 0,
// 0. A path that finds no clip is skipped silently, so a misspelt name shows up only as a missing
// colour.
void Tint(const QZ2D::CLayerBase& layer, std::string_view path, std::uint32_t argb) {
    constexpr float kByte = 1.0f / 255;
    if (QZ2D::CMovieClip* clip = layer.GetMovieClip(path))
        clip->SetColor(static_cast<float>(argb >> 24 & 0xFF) * kByte, static_cast<float>(argb >> 16 & 0xFF) * kByte,
                       static_cast<float>(argb >> 8 & 0xFF) * kByte, static_cast<float>(argb & 0xFF) * kByte);
}

}  // namespace

std::uint32_t GetTeamPace(const HudTeam& team, std::span<const std::uint32_t> marks) {
    // Without this check an empty team would keep the starting value and be shown with the highest
    // pace.
    if (team.playerIds.empty())
        return 0;
    std::uint32_t pace = kSuperPace;
    for (const std::int32_t id : team.playerIds) {
        const bool known = id >= 0 && static_cast<std::size_t>(id) < marks.size();
        // An id without a mark counts as 0 and so pulls the whole team to 0. Players 0 and 2 with
        // marks {3, 1, 2} give 2; adding player 5 gives 0.
        pace = std::min(pace, known ? marks[static_cast<std::size_t>(id)] : 0);
    }
    return pace;
}

// Division drops the remainder rather than rounding, so 1999 becomes "1k" and 999 stays "999".
// Negative values never enter the loop and would print in full; Update passes an absolute
// difference.
std::string FormatShortNumber(std::int64_t value) {
    std::size_t suffix = 0;
    while (value >= 1000 && suffix < kSuffixes.size() - 1) {
        value /= 1000;
        ++suffix;
    }
    return FormatString("%lld%s", static_cast<long long>(value), kSuffixes[suffix]);
}

std::uint32_t GetVersusBarFrame(double difference, std::int32_t range, std::uint32_t frames) {
    // The lead is clamped to -1..1, and a range of 0 or less gives a level needle instead of a
    // division by zero.
    const double lead = range > 0 ? std::clamp(difference, -double(range), double(range)) / range : 0;
    // The doubled sine is steep near the middle and flat at the ends, so small leads are easy to
    // see. Half the range already gives sin(sin(π/4)·π/2), about 0.896 of the full reach.
    const double eased = std::sin(std::sin(lead * std::numbers::pi / 2) * std::numbers::pi / 2);
    // The offset is truncated as a signed number before the middle is added, which keeps both
    // sides symmetric. For 100 frames a full lead gives 50 + 21 = 71 and a full deficit 50 - 21 =
    // 29.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(eased * (frames * kNeedleReach)) + frames / 2);
}

HudAntagonismScoreGauge::HudAntagonismScoreGauge(SharedLayer layer, QZ2D::Priority textPriority, std::uint32_t myId,
                                                 std::uint32_t digitCount, std::int32_t range, HudTeam first,
                                                 HudTeam second)
    : m_layer(std::move(layer)),
      m_myId(myId),
      m_teams{std::move(first), std::move(second)},
      m_digitCount(digitCount),
      m_range(range),
      m_digits(GraphicUtility::GetDigitBitmapInfos("num_mmscore_%d")) {
    for (const char* side : {"score_diff_l_usr", "score_diff_r_usr"})
        m_layer->SetClipVisible(side, false);
    BindText(diffText, *m_layer, "hud_scoredif_usr/score_diff_l_usr", textPriority, {0, -4}, kLeftMiddle);
    if (QZ2D::CMovieClip* number = m_layer->GetMovieClip(kBarNumber)) {
        m_numberSize = number->GetSize();
        // m_numberTexture is set only when the clip has a size and the target could be created,
        // and m_font comes with it. Update tests the texture alone before RenderBarNumber uses
        // both.
        if (m_numberSize.width > 0 && m_numberSize.height > 0 &&
            m_numberTarget.Create(m_numberSize.width, m_numberSize.height)) {
            m_numberTexture = MakeVemTextureEx(m_numberTarget.GetTexture());
            m_font = GetNumberFont();
        }
    }
    const auto& ids = m_teams[0].playerIds;
    // Anyone not found in the first team is taken to be in the second, even if neither team lists
    // the id.
    m_mine = std::find(ids.begin(), ids.end(), static_cast<std::int32_t>(myId)) != ids.end() ? 0 : 1;
    m_other = 1 - m_mine;
    const std::uint32_t own = m_teams[m_mine].colour;
    const std::uint32_t theirs = m_teams[m_other].colour;
    const std::string bar(kBar);
    if (CurrentGameMode() != gamedata::GameMode::MegamixBattle) {
        // The symbols go in before the tints because the tinted clips lie beneath them, and their
        // names differ by mode: "coler_usr" here, "color_usr" in the other branch.
        for (const char* half : {"/vsgauge_l_usr", "/vsgauge_r_usr"})
            GraphicUtility::SetClipSymbol(m_layer.get(), bar + half, kHudPackage, "vsgauge_coler");
        Tint(*m_layer, bar + "/vsgauge_l_usr/coler_usr", own);
        Tint(*m_layer, bar + "/vsgauge_r_usr/coler_usr", theirs);
        const bool ex = m_digitCount == 5;
        GraphicUtility::SetClipSymbol(m_layer.get(), "score_mine_usr", kHudPackage,
                                      ex ? "score_mine_ex" : "score_mine");
        GraphicUtility::SetClipSymbol(m_layer.get(), "score_rival_usr", kHudPackage,
                                      ex ? "score_rival_ex" : "score_rival");
    } else {
        for (const char* half : {"/vsgauge_l_usr", "/vsgauge_r_usr"})
            GraphicUtility::SetClipSymbol(m_layer.get(), bar + half, kHudPackage, "vsgauge_color");
        GraphicUtility::SetClipSymbol(m_layer.get(), bar + "/vsgauge_l_usr/tw_eff_usr", kHudPackage, "vsgauge_eff_tw");
        GraphicUtility::SetClipSymbol(m_layer.get(), bar + "/vsgauge_r_usr/tw_eff_usr", kHudPackage,
                                      "vsgauge_eff_tw_rev");
        m_layer->SetClipVisible(bar + "/vsgauge_l_usr/tw_eff_usr", false);
        m_layer->SetClipVisible(bar + "/vsgauge_r_usr/tw_eff_usr", false);
        Tint(*m_layer, bar + "/vsgauge_l_usr/color_usr", own);
        Tint(*m_layer, bar + "/vsgauge_r_usr/color_usr", theirs);
        m_layer->SetClipVisible("score_mine_usr/pace_usr", false);
        m_layer->SetClipVisible("score_rival_usr/pace_usr", false);
    }
    for (const char* clip : {"mm_score_usr/coler_left_usr", "team_usr/coler_left_usr"})
        Tint(*m_layer, clip, own);
    for (const char* clip : {"mm_score_usr/coler_right_usr", "team_usr/coler_right_usr"})
        Tint(*m_layer, clip, theirs);
}

HudAntagonismScoreGauge::~HudAntagonismScoreGauge() = default;

// Offsets are stored relative to the local score, so that score is added back for each other
// player: 9000000 with an offset of -500000 counts as 8500000. A player whose score was never set
// adds nothing. The sum is widened to 64 bits before the addition.
std::array<std::int64_t, 2> HudAntagonismScoreGauge::GetTargets() const {
    std::array<std::int64_t, 2> totals{};
    for (std::size_t team = 0; team < totals.size(); ++team) {
        for (const std::int32_t id : m_teams[team].playerIds) {
            if (static_cast<std::uint32_t>(id) == m_myId) {
                totals[team] += myScore;
            } else if (const auto other = m_others.find(static_cast<std::uint32_t>(id)); other != m_others.end()) {
                totals[team] += std::int64_t{other->second} + myScore;
            }
        }
    }
    return {totals[m_mine], totals[m_other]};
}

void HudAntagonismScoreGauge::Update() {
    const double seconds = framework::GetMeasuredFrameSeconds();
    const std::array<std::int64_t, 2> byOwnFirst = GetTargets();
    std::array<std::int64_t, 2> targets{};
    // Back from own-first order to team order, because m_shown is indexed by team.
    targets[m_mine] = byOwnFirst[0];
    targets[m_other] = byOwnFirst[1];
    const double leastStep = m_range * kLeastStepShare;
    for (std::size_t team = 0; team < targets.size(); ++team) {
        double& shown = m_shown[team];
        const auto target = static_cast<double>(targets[team]);
        // Once the whole-number part matches, the fraction is dropped and the total rests exactly
        // on its target.
        if (targets[team] == static_cast<std::int64_t>(shown)) {
            shown = target;
            continue;
        }
        // Covers ten times the gap per second, so a sixth of it at 1/60 s: a gap of 600000 moves
        // by about 100000. The clamps below stop at the target, which matters for frames longer
        // than 0.1 s, where the step exceeds the gap.
        const double step = (target - shown) * seconds * 10.0;
        shown = target > shown ? std::min(shown + std::max(step, leastStep), target)
                               : std::max(shown + std::min(step, -leastStep), target);
    }
    const auto own = static_cast<std::int64_t>(m_shown[m_mine]);
    const auto rival = static_cast<std::int64_t>(m_shown[m_other]);
    // The arrow goes by the rolled whole numbers, so it agrees with the digits on show, and a tie
    // hides both arrows.
    DrawScoreDigits(own, "score_mine_usr", rival < own);
    DrawScoreDigits(rival, "score_rival_usr", own < rival);

    // Taken from the targets, so the difference jumps at once while digits and needle are still
    // rolling. A tie prints as "+0".
    const std::int64_t difference = std::abs(byOwnFirst[0] - byOwnFirst[1]);
    diffText.SetTextF("[f:11][sz:30]%s%lld",
                      byOwnFirst[1] > byOwnFirst[0] ? "[c:FF6666][olc:FF6699]-" : "[c:6699FF][olc:6699FF]+",
                      static_cast<long long>(difference));
    if (m_numberTexture) {
        RenderBarNumber(difference);
        m_layer->SetTextureOfClips(kBarNumber, m_numberTexture->GetBitmapInfo());
    }
    if (QZ2D::CMovieClip* bar = m_layer->GetMovieClip(kBar)) {
        m_barFrame = GetVersusBarFrame(m_shown[m_mine] - m_shown[m_other], m_range, bar->GetLabelFrame("100"));
        bar->SetFrame(m_barFrame, false, false);
    }
    diffText.Update();
}

void HudAntagonismScoreGauge::DrawScoreDigits(std::int64_t value, std::string_view name, bool leading) {
    const std::string clip(name);
    m_layer->SetClipVisible(clip + "/arrow_usr", leading);
    ShowScoreDigits(*m_layer, clip, value, static_cast<int>(m_digitCount), m_digits);
}

// Needs the target and font that the constructor sets up together. The clear removes the previous
// number, which would otherwise show through the new one. The text is queued at priority 0, so
// DrawPriority must name the same value, and all of it has to happen between Begin and End.
void HudAntagonismScoreGauge::RenderBarNumber(std::int64_t difference) {
    m_numberTarget.Begin();
    qz2d::GetRenderContext().GetDevice().Clear({.color = gfx::Color{0}});
    m_font->DrawText(static_cast<float>(m_numberSize.width / 2),
                     static_cast<float>(m_numberSize.height / 2) - kNumberLift, 0,
                     "[sz:48][c:ffffff]" + FormatShortNumber(difference),
                     {.hAlign = QZ2D::Anchor::Center, .vAlign = QZ2D::Anchor::Center});
    m_font->DrawPriority(0);
    m_font->EndFrame();
    m_numberTarget.End();
}

void HudAntagonismScoreGauge::SetPace(std::span<const std::uint32_t> marks) {
    ShowPace(GetTeamPace(m_teams[m_mine], marks), "score_mine_usr/pace_usr", "left");
    ShowPace(GetTeamPace(m_teams[m_other], marks), "score_rival_usr/pace_usr", "right");
}

void HudAntagonismScoreGauge::ShowPace(std::uint32_t mark, std::string_view clip, std::string_view side) {
    // Mark 0 also selects "uc", but the clip is hidden below, so that picture isn't seen. Mark 3
    // on the left side builds "pace_left_spuc".
    const char* kind = mark == kSuperPace ? "spuc" : mark == kPerfectPace ? "puc" : "uc";
    GraphicUtility::SetClipSymbol(m_layer.get(), clip, kMegamixPackage,
                                  FixedFormatString("pace_%.*s_%s", static_cast<int>(side.size()), side.data(), kind));
    m_layer->SetClipVisible(clip, mark != 0);
    GraphicUtility::SetClipFrameLabel(m_layer.get(), clip, "in", false, true);
}

// Leaves m_shown alone, so the digits and needle roll back over the following Updates instead of
// jumping to 0.
void HudAntagonismScoreGauge::Reset() {
    myScore = 0;
    m_others.clear();
    for (const char* pace : {"score_mine_usr/pace_usr", "score_rival_usr/pace_usr"})
        GraphicUtility::SetClipFrameLabel(m_layer.get(), pace, "out", false, true);
}

}  // namespace Game::Hud
