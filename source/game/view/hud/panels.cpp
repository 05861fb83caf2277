/*
 * Draws the groove gauge, the track plate and the premium-time panel, each bound in its
 * constructor to clips of a shared layer. Setters and public fields only record what is wanted;
 * Update turns it into clip frames and texts, and Draw puts the texts out. The gauge works in
 * hundredths of a percent throughout, and its text, bar frame and light threshold all derive from
 * that one unit.
 */
#include "game/view/hud/panels.h"

#include <algorithm>

#include "assets/pictures/jacket_loader.h"
#include "gamedata/stage/countdown.h"
#include "io/led/zones.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"

namespace Game::Hud {
namespace {

namespace Led = IOUtility::Led;

// In hundredths of a percent: 10000 is 100 % and 3000 is 30 %.
constexpr int kFullGauge = 10000;
constexpr int kLowGauge = 3000;
constexpr int kLastGaugeFrame = 500;
constexpr int kHexadicRanks = 5;

void SetLights(const Led::Color& base = IOUtility::kDefaultLedBase,
               const Led::Color& accent = IOUtility::kDefaultLedAccent) {
    IOUtility::SetLedBaseColors(IOUtility::GetLedColorQueue(), base, accent);
}

constexpr char kGaugeWhole[] = "[f:11][c:FFFFFF][sz:27][ol:2][olc:535353]%d";
// The star takes the width from the arguments, so one format serves both one and two decimals,
// padded with zeros.
constexpr char kGaugeParts[] = "[f:11][c:FFFFFF][sz:27][ol:2][olc:535353]%d.[c:D5D5D5][sz:22]%0*d";
constexpr int kGaugeFigures = 10;

/// Every figure that the gauge's text shows, at each of its sizes.
std::string FormatEveryGaugeFigure() {
    std::string everyFigure;
    // The format with decimals is used because it holds both text sizes, 27 and 22; the
    // whole-number format adds no further size. The width of 10 pads the small part to ten digits.
    platform::FormatStringInPlace(everyFigure, kGaugeParts, kEveryFigure, kGaugeFigures, kEveryFigure);
    return everyFigure;
}

}  // namespace

// Digits are cut, not rounded: 905 gives "9.05", 4567 gives "45.6" and 9999 gives "99.9", so "100"
// appears only at exactly 10000.
void FormatGaugeText(std::int32_t hundredths, std::string& text) {
    if (hundredths == kFullGauge)
        platform::FormatStringInPlace(text, kGaugeWhole, hundredths / 100);
    else if (hundredths < 1000)
        platform::FormatStringInPlace(text, kGaugeParts, hundredths / 100, 2, hundredths % 100);
    else
        platform::FormatStringInPlace(text, kGaugeParts, hundredths / 100, 1, hundredths / 10 % 10);
}

void PrepareGaugeGlyphs() {
    FontEx::GetDefaultFont().PrepareGlyphs(FormatEveryGaugeFigure());
}

HudGauge::HudGauge(SharedLayer layer, std::string clipName, GaugeKindLevel gauge, QZ2D::Priority priority)
    : m_layer(std::move(layer)), m_clipName(std::move(clipName)), m_kind(gauge.kind) {
    GraphicUtility::SetClipSymbol(m_layer.get(), m_clipName, kGaugePackage, GetGaugeSymbolName(m_kind, "stagemain"));
    // Paused after the symbol is set, because Update places the frame itself from the shown value.
    if (QZ2D::CMovieClip* clip = m_layer->GetMovieClip(m_clipName))
        clip->Pause(true);
    SetLights();
    if (m_kind == GaugeKind::HexadicRate) {
        // All five rank clips are set, not just the lit ones: level 3 shows ranks 1 to 3 and hides
        // 4 and 5.
        for (int rank = 1; rank <= kHexadicRanks; ++rank)
            m_layer->SetClipVisible(FixedFormatString("%s/hexa_rank0%d_usr", m_clipName.c_str(), rank),
                                    rank <= gauge.level);
    }
    BindText(m_text, *m_layer, m_clipName + "/percent_usr/num_usr", priority, {0, -3},
             TextAlign::kRight | TextAlign::kMiddle);
    m_text.LoadGlyphs(FormatEveryGaugeFigure());
    // Only the target is set here; the shown value gets there through the rolls in Update.
    SetTarget(GetGaugeParams(gauge).startValue);
}

void HudGauge::Update() {
    // The lights are sent again only when Roll returns true, not on every frame.
    if (m_value.Roll(kGaugeStep))
        TintLights();
    // Multiplying before dividing keeps the precision of the integers: 4567 * 500 / 10000 is frame
    // 228.
    m_layer->SetClipFrame(m_clipName, m_value.shown * kLastGaugeFrame / kFullGauge, false);
    FormatGaugeText(m_value.shown, m_percent);
    m_text.SetText(m_percent);
    m_text.Update();
}

// Goes by the target, not the rolling value, so the lights may change before the number on screen
// passes 30 %. A low gauge of a kind not named here sends nothing and leaves the lights as they
// are.
void HudGauge::TintLights() const {
    if (m_value.target >= kLowGauge)
        SetLights();
    else if (m_kind == GaugeKind::Excessive)
        SetLights(Led::Color::FromBytes(0, 15, 31), Led::Color::FromBytes(0, 160, 224));
    else if (m_kind == GaugeKind::SurgingRate || m_kind == GaugeKind::HexadicRate)
        SetLights(Led::Color::FromBytes(0, 0, 0), Led::Color::FromBytes(255, 0, 0));
}

HudTrack::HudTrack(SharedLayer layer, std::string clipName, const HudSetup::Chart& chart, QZ2D::Priority priority,
                   bool league)
    : m_layer(std::move(layer)),
      m_clipName(std::move(clipName)),
      m_timeBarPath(m_clipName + "/track_time_usr"),
      m_jacket(
          CIndividualJacketLoader::GetInstance().GetJacket(chart.musicId, chart.difficulty, assets::JacketSize::Small)),
      m_level(*m_layer, m_clipName + "/level_usr", priority) {
    // The texture stays in m_jacket for as long as this object lives, since the clips display its
    // bitmap.
    m_layer->SetTextureOfClips(m_clipName + "/hud_jac_usr", m_jacket->GetBitmapInfo());
    m_level.Set({chart.difficultyType, chart.level});

    const std::string badge = m_clipName + "/track_no_usr";
    if (league) {
        // Any index past the second track counts as the final one.
        const char* symbol = chart.trackIndex == 0   ? "track_1_single"
                             : chart.trackIndex == 1 ? "track_2_single"
                                                     : "track_final_single";
        GraphicUtility::SetClipSymbol(m_layer.get(), badge, kHudPackage, symbol);
    } else {
        m_layer->SetClipTexture(badge, GetTrackBadgeName(chart.trackIndex));
    }

    BindText(m_titleText, *m_layer, m_clipName + "/title_usr", priority, {0, 2},
             league ? TextAlign::kCenter : TextAlign::kLeft);
    m_titleText.SetText("[f:12]" + chart.title + " / " + chart.artist);
    m_titleText.SetMarquee(qz2d::Marquee{.speed = 1.5f, .pause = 180, .gap = 120, .fade = kTitleMarqueeFade});
}

void HudTrack::Update() {
    if (QZ2D::CMovieClip* bar = m_layer->GetMovieClip(m_timeBarPath)) {
        const auto last = static_cast<float>(bar->GetLabelFrame("music_end"));
        // The bar's length is read from its "music_end" label. If that is frame 200, a progress of
        // 0.5 gives frame 100; anything above 1 stays at 200, and zero, a negative value or NaN
        // gives 0.
        bar->SetFrame(progress > 0 ? static_cast<std::uint32_t>(last * std::min(progress, 1.0f)) : 0, false, false);
    }
    m_titleText.Update();
    m_level.text.Update();
}

void HudTrack::Draw() {
    m_titleText.Draw();
    m_level.text.Draw();
}

// Minutes are not carried into hours: 125 gives "02:05" and 3725 gives "62:05".
std::string FormatPremiumTime(std::int64_t seconds) {
    const int left = static_cast<int>(std::max<std::int64_t>(seconds, 0));
    return FormatString("%02d:%02d", left / 60, left % 60);
}

HudPremiumFree::HudPremiumFree(SharedLayer layer, const std::string& timerPath, std::string optionPath,
                               PremiumOptionSource options, QZ2D::Priority textPriority)
    : m_layer(std::move(layer)), m_optionPath(std::move(optionPath)), m_options(std::move(options)) {
    // Update and Draw call the source without a test, so an empty one is replaced by a source of
    // default options.
    if (!m_options)
        m_options = [] { return PremiumOptions{}; };
    BindText(m_timeText, *m_layer, timerPath + "/pt_time_usr", textPriority, {0, -3});
    BindText(m_retryText, *m_layer, m_optionPath + "/quick_retry_usr", textPriority, {0, -3});
}

void HudPremiumFree::Update() {
    const std::string style = "[sz:24][f:11][ol:4][olc:202020]";
    // Dividing one duration by another yields a plain count, here of seconds.
    m_timeText.SetText(style + FormatPremiumTime(GetSharedCountdown().GetRemaining() / std::chrono::seconds(1)));
    m_timeText.Update();
    m_retryText.SetText(style + (m_options().quickRetry ? "ON" : "OFF"));
    m_retryText.Update();
}

void HudPremiumFree::Draw() {
    // The option's resultMark is an index into this list, so the order matters. A mark of 7 or
    // more falls back to "none".
    static constexpr std::array kIcons = {"none", "aaa", "aaa_vudo", "s", "uc", "puc", "best"};
    const std::uint32_t mark = m_options().resultMark;
    m_layer->SetClipTexture(m_optionPath + "/challenge_usr",
                            FixedFormatString("pt_result_icon_%s", kIcons[mark < kIcons.size() ? mark : 0]));
    m_timeText.Draw();
    m_retryText.Draw();
}

}  // namespace Game::Hud
