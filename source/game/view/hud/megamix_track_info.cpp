/*
 * Shows the state of a battle on two layers, the main one and a side panel, with two more layers
 * for effects. A turn result arrives in two steps: SetTurnResult stores the new points and lets
 * the side panel show the old ones with the levels, then leaves a callback that Update polls until
 * the delay has passed and ApplyStars brings in the new numbers. The two counters follow the same
 * two steps, armed by ShowLevel and released by ShowAdded. The own player is on the left
 * throughout, whatever the colour. Title, turn and time bar are set apart from this sequence.
 */
#include "game/view/hud/megamix_track_info.h"

#include <algorithm>
#include <optional>
#include <string>

#include "assets/sound/sound_control.h"
#include "host/zel/time.h"
#include "platform/math/random.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace Game::Hud {
namespace {

constexpr int kSpecialSound = 12;
constexpr float kRareVoiceChance = 0.9f;
constexpr int kRareVoice = 0;
constexpr int kTopLevelVoice = 3;
constexpr float kDimDigit = 0.3f;
constexpr const char* kLevelIcons[] = {"", "f_lv1", "f_lv2", "f_lv3"};
constexpr const char* kSideLevels[] = {"", "side_tw_lv1", "side_tw_lv2", "side_tw_lv3"};
constexpr const char* kTurnStyle = "[f:11][sz:50][c:ffffff]";
constexpr const char* kSideTurnStyle = "[f:11][sz:54][c:ffffff]";
constexpr const char* kFigures = "0123456789";

/// The chart's title and artist; nothing for a music that the data base lacks.
std::optional<std::string> TitleText(MegamixMusicKey key) {
    // SetTitle and PrepareGlyphs both build their text here, so the glyphs made ahead are those of
    // the text shown later, style included.
    const std::optional<MegamixChartNames> names = FindMegamixChartNames(key);
    if (!names)
        return std::nullopt;
    return FormatString("%s[c:FFFFFF]%s / %s", "[f:12][c:FFFFFFFF][sz:16]", names->title.c_str(),
                        platform::EscapeMarkup(names->artist).c_str());
}

std::string Digit(std::uint32_t digit) {
    return "num_mmpoint_" + std::to_string(digit);
}

// A level past the table gives an empty name instead of reading beyond the array; the parameter
// type accepts only tables of four entries.
const char* LevelIcon(std::uint32_t level, const char* const (&icons)[4]) {
    return level < std::size(icons) ? icons[level] : "";
}

/// A level without an icon leaves the clip as it is.
void ShowLevelIcon(QZ2D::CLayerBase& layer, const char* clip, std::uint32_t level) {
    if (level >= 1 && level < std::size(kLevelIcons))
        layer.SetClipTexture(clip, kLevelIcons[level]);
}

SharedLayer MakeEffectLayer(const char* symbol, QZ2D::Priority priority) {
    SharedLayer layer = Field::MakeLayer(kMegamixPackage, symbol, priority, 1);
    // Starts the layer at the label that Update takes for the end of the way out, so the effect
    // does not begin with its entrance; SetTwdActivations moves it to "twd_ef_in".
    layer->SetFrameLabel("twd_ef_out_end", false, true);
    return layer;
}

}  // namespace

HudMegamixTrackInfo::PointCounter::PointCounter(SharedLayer layer, std::string numberPath, std::string effectPath)
    : m_layer(std::move(layer)), m_numberPath(std::move(numberPath)), m_effectPath(std::move(effectPath)) {
    if (HasClips()) {
        m_layer->SetClipVisible(m_numberPath, false);
        m_layer->SetClipVisible(m_effectPath, false);
    }
}

// Both clips are required, so a counter whose layer lacks one of them is never armed and both
// steps leave the layer alone.
bool HudMegamixTrackInfo::PointCounter::HasClips() const {
    return m_layer && m_layer->GetMovieClip(m_numberPath) && m_layer->GetMovieClip(m_effectPath);
}

// One digit uses a clip of its own, two digits use a pair: 7 shows only `single`, while 42 puts 2
// on `ones` and 4 on `tens`. From 100 on all three clips are hidden.
void HudMegamixTrackInfo::PointCounter::ShowDigits(const char* single, const char* ones, const char* tens,
                                                   std::uint32_t value) const {
    const std::string path = m_numberPath + "/";
    m_layer->SetClipVisible(path + single, value < 10);
    m_layer->SetClipVisible(path + ones, value >= 10 && value < 100);
    m_layer->SetClipVisible(path + tens, value >= 10 && value < 100);
    if (value < 10) {
        m_layer->SetClipTexture(path + single, Digit(value));
    } else if (value < 100) {
        m_layer->SetClipTexture(path + ones, Digit(value % 10));
        m_layer->SetClipTexture(path + tens, Digit(value / 10));
    }
}

// First step of a turn result: shows the points held so far, not the new ones, which arrive with
// ShowAdded. A second call before ShowAdded returns early, so the first level and badge stay.
void HudMegamixTrackInfo::PointCounter::ShowLevel(std::uint32_t level, bool changed) {
    if (!HasClips() || m_armed)
        return;
    m_armed = true;
    m_layer->SetClipVisible(m_numberPath, true);
    PlayClipFrom(*m_layer, m_numberPath, "point_in");
    const std::string badge = m_numberPath + "/tw_num_usr";
    m_layer->SetClipVisible(badge, level != 0);
    // The suffix marks a level that was spent without a change in points: level 2 gives
    // "side_tw_lv2" when they changed and "side_tw_lv2_failed" when they did not.
    if (level != 0)
        m_layer->SetClipTexture(badge, std::string(LevelIcon(level, kSideLevels)) + (changed ? "" : "_failed"));
    ShowDigits("point_usr", "point_01_usr", "point_10_usr", m_value);
    GraphicUtility::SetClipSymbol(m_layer.get(), m_effectPath, kMegamixPackage,
                                  level != 0 ? "eff_special" : "eff_default");
    // The effect waits with its symbol already chosen; ShowAdded starts it, and only for changed
    // points.
    m_layer->GetMovieClip(m_effectPath)->Stop();
}

void HudMegamixTrackInfo::PointCounter::ShowAdded(std::uint32_t value) {
    // Stored before the early return, so that the next ShowLevel starts from the right number even
    // if this call shows nothing.
    const std::uint32_t old = std::exchange(m_value, value);
    if (!m_layer || !m_layer->GetMovieClip(m_numberPath) || !m_armed)
        return;
    // Released for unchanged points too; otherwise the next turn's ShowLevel would be ignored.
    m_armed = false;
    m_layer->SetClipVisible(m_numberPath, true);
    m_layer->SetClipVisible(m_effectPath, true);
    PlayClipFrom(*m_layer, m_numberPath, value != old ? "add_in" : "add_in_non");
    if (value != old)
        PlayClipFrom(*m_layer, m_effectPath, "in_eff");
    ShowDigits("add_usr", "add_01_usr", "add_10_usr", value);
}

HudMegamixTrackInfo::HudMegamixTrackInfo(std::uint32_t mySide, bool red, SharedLayer hudLayer,
                                         std::uint32_t sidePriority, std::uint32_t textPriority,
                                         std::uint32_t lowerEffectPriority, std::uint32_t upperEffectPriority)
    : m_mySide(mySide), m_red(red), m_hudLayer(std::move(hudLayer)) {
    QZ2D::CLayer& hud = *m_hudLayer;
    BindText(m_titleText, hud, "hud_track_usr/title_usr", textPriority, {0, 5}, TextAlign::kCenter);
    m_titleText.SetMarquee(qz2d::Marquee{.boxWidth = GetTextWidthLimit(hud.GetMovieClip("hud_track_usr/title_usr")),
                                         .fade = kTitleMarqueeFade});
    m_titleText.SetText("[c:FFFFFF][ol:4][olc:202020]");
    GraphicUtility::SetClipSymbol(&hud, "hud_track_usr/level_usr", assets::kLevelPlatePackage, "level_small");
    BindText(m_levelText, hud, "hud_track_usr/level_usr/num_usr", textPriority, {0, -3});
    SetMegamixLevelText(m_levelText, 0);
    BindText(m_turnText, hud, "mm_star_usr/turn_usr", textPriority, {0, -12}, TextAlign::kCenter);
    // Left is the own side, so a red player gets the red pictures on the left and the blue ones on
    // the right; the side panel below follows the same rule.
    hud.SetClipTexture("mm_star_usr/starflame_l_usr", m_red ? "frame_star_red" : "frame_star_blue");
    hud.SetClipTexture("mm_star_usr/starflame_r_usr", m_red ? "frame_star_blue" : "frame_star_red");
    hud.SetClipTexture("mm_star_usr/star_side_l_usr", m_red ? "frame_star_side_red" : "frame_star_side_blue");
    hud.SetClipTexture("mm_star_usr/star_side_r_usr", m_red ? "frame_star_side_blue" : "frame_star_side_red");
    for (const char* side : {"l", "r"}) {
        const std::string stars = FormatString("mm_star_usr/star_%s_usr/star_%s_", side, side);
        hud.SetClipTexture(stars + "0_usr", Digit(0));
        hud.SetClipTexture(stars + "00_usr", Digit(0));
        // A leading zero is dimmed, as ShowStars does for values below ten.
        if (QZ2D::CMovieClip* tens = hud.GetMovieClip(stars + "00_usr"))
            tens->SetColor(kDimDigit, 1.0f, 1.0f, 1.0f);
    }
    for (const char* clip :
         {"mm_star_usr/addstar_left_usr", "mm_star_usr/addstar_right_usr", "mm_star_usr/score_r_hidari_usr",
          "mm_star_usr/score_l_hidari_usr", "mm_star_usr/score_r_migi_usr", "mm_star_usr/score_l_migi_usr",
          "icon_TWD_l_usr", "icon_TWD_r_usr"})
        hud.SetClipVisible(clip, false);

    m_effectLower = MakeEffectLayer("ef_twd_on_sita", lowerEffectPriority);
    m_effectUpper = MakeEffectLayer("ef_twd_on_ue", upperEffectPriority);
    m_sideLayer = Field::MakeLayer(kMegamixPackage, "mm_side", sidePriority, 1);
    m_sideLayer->SetVisible(false);
    m_sideLayer->SetClipTexture("num_left_usr/base_usr", m_red ? "score_yourstar_red" : "score_yourstar_blue");
    m_sideLayer->SetClipTexture("num_right_usr/base_usr", m_red ? "score_rivalstar_blue" : "score_rivalstar_red");
    BindText(m_sideTurnText, *m_sideLayer, "turn_usr", sidePriority, {0, -12}, TextAlign::kCenter);
    // SetTurn writes to both turn texts, so it has to come after both are bound.
    SetTurn(1);
    // The counters share m_sideLayer and hide their clips as they are built, which is why they are
    // made here, once the layer exists, and not in the initialiser list.
    m_leftCounter.emplace(m_sideLayer, "num_left_usr", "eff_left_usr");
    m_rightCounter.emplace(m_sideLayer, "num_right_usr", "eff_right_usr");
    // ShowStars indexes these by digit, 0 to 9.
    m_digits = GraphicUtility::GetDigitBitmapInfos("num_mmpoint_%d");
}

void HudMegamixTrackInfo::SetTurn(std::int32_t turn) {
    m_turnText.SetTextF("%s%d", kTurnStyle, turn);
    m_sideTurnText.SetTextF("%s%d", kSideTurnStyle, turn);
}

void HudMegamixTrackInfo::Update() {
    if (QZ2D::CMovieClip* bar = m_hudLayer->GetMovieClip("mm_time_usr")) {
        const std::uint32_t end = bar->GetLabelFrame("music_end");
        // Progress is a share of the way to "music_end": with that label at frame 600, 0.5 gives
        // 300 and 1.2 stops at 600. Negative progress is raised to 0 before the cast, since
        // converting a negative float to an unsigned type is undefined.
        const auto frame = static_cast<std::uint32_t>(static_cast<float>(end) * std::max(m_progress, 0.0f));
        bar->SetFrame(std::min(end, frame), false, false);
    }
    for (CKazariFont* text : {&m_titleText, &m_levelText, &m_turnText, &m_sideTurnText})
        text->Update();
    // The way out has to be seen to its end, so the effect is hidden here and not when
    // SetTwdActivations starts it.
    if (QZ2D::CMovieClip* effect = m_hudLayer->GetMovieClip("ef_main_twd_on_usr");
        effect && effect->IsPastLabel("twd_ef_out_end"))
        effect->SetVisible(false);
    if (m_effectLower->IsPastLabel("twd_ef_out_end"))
        m_effectLower->SetVisible(false);
    // The callback is dropped only after it has returned true, never from within itself, as that
    // would destroy it while it runs.
    if (m_starUpdate && m_starUpdate())
        m_starUpdate = nullptr;
}

void HudMegamixTrackInfo::Draw() {
    for (CKazariFont* text : {&m_titleText, &m_levelText, &m_turnText, &m_sideTurnText})
        text->Draw();
}

void HudMegamixTrackInfo::SetTwdActivations(const std::map<std::uint32_t, std::uint32_t>& activations) {
    const bool active = !activations.empty();
    // The entrance and the way out start only when the map changes between empty and filled; a
    // further player joining does not restart them.
    if (active != m_twdActive) {
        const char* label = active ? "twd_ef_in" : "twd_ef_out";
        m_hudLayer->SetClipVisible("ef_main_twd_on_usr", true);
        PlayClipFrom(*m_hudLayer, "ef_main_twd_on_usr", label);
        m_hudLayer->SetClipTexture("icon_hatudou_usr", active ? "f_twd_act" : "f_twd_none");
        // Update hides the lower layer after a way out, so it must be shown again here.
        if (active)
            m_effectLower->SetVisible(true);
        m_effectLower->SetFrameLabel(label, false, true);
        m_effectUpper->SetFrameLabel(label, false, true);
        m_twdActive = active;
    }
    // What follows runs on every call with a filled map, the voice included, so repeating a call
    // with the same map starts the voice again.
    if (!active)
        return;
    const auto ownEntry = activations.find(m_mySide);
    // With a single entry both halves of the lower effect take that player's colour, blue for
    // player 0 and red for another id. The icon goes to both upper clips, but only the one on the
    // player's side is visible.
    if (activations.size() == 1) {
        const auto [player, level] = *activations.begin();
        const char* colour = player != 0 ? "activ_red" : "activ_blue";
        for (const char* clip : {"ef_twd_on_usr/ef_twd_l_usr", "ef_twd_on_usr/ef_twd_r_usr"})
            GraphicUtility::SetClipSymbol(m_effectLower.get(), clip, kMegamixPackage, colour);
        m_effectUpper->SetClipVisible("twd_activ_l_usr", player == m_mySide);
        m_effectUpper->SetClipVisible("twd_activ_r_usr", player != m_mySide);
        ShowLevelIcon(*m_effectUpper, "twd_activ_l_usr/lv_hdiari_usr", level);
        ShowLevelIcon(*m_effectUpper, "twd_activ_r_usr/lv_migi_usr", level);
    } else {
        GraphicUtility::SetClipSymbol(m_effectLower.get(), "ef_twd_on_usr/ef_twd_l_usr", kMegamixPackage,
                                      m_red ? "activ_red" : "activ_blue");
        GraphicUtility::SetClipSymbol(m_effectLower.get(), "ef_twd_on_usr/ef_twd_r_usr", kMegamixPackage,
                                      m_red ? "activ_blue" : "activ_red");
        m_effectUpper->SetClipVisible("twd_activ_l_usr", true);
        m_effectUpper->SetClipVisible("twd_activ_r_usr", true);
        // All players but the own one share the right icon. The map runs in ascending id, so among
        // several the last one whose level has an icon stays.
        for (const auto& [player, level] : activations)
            ShowLevelIcon(*m_effectUpper,
                          player == m_mySide ? "twd_activ_l_usr/lv_hdiari_usr" : "twd_activ_r_usr/lv_migi_usr", level);
    }
    if (ownEntry != activations.end() && ownEntry->second != 0) {
        const std::uint32_t level = ownEntry->second;
        // Levels 1 and 2 are their own voice numbers. A higher level draws: above 0.9 it is voice
        // 0, else voice 3. An own entry with level 0 stays silent.
        int voice = static_cast<int>(level);
        if (level != 1 && level != 2)
            voice = GetRandomEngine().Unit() > kRareVoiceChance ? kRareVoice : kTopLevelVoice;
        CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
        voices.Stop();
        voices.Play(assets::VoiceCategory::vo001_13_system, voice);
    }
}

void HudMegamixTrackInfo::SetTurnResult(const std::array<std::uint32_t, kPlayers>& points,
                                        const std::array<std::uint32_t, kPlayers>& levels) {
    // Keeps the index inside the arrays: an id of 7 would count as player 3.
    const std::size_t own = std::min<std::size_t>(m_mySide, kPlayers - 1);
    std::uint32_t best = 0;
    std::uint32_t bestLevel = 0;
    for (std::size_t i = 0; i < kPlayers; ++i) {
        if (i == own)
            continue;
        // Points and level are each the highest among the others and may come from different
        // players: for own index 0, points {12, 9, 15, 3} and levels {0, 2, 0, 1} give 15 and 2.
        best = std::max(best, points[i]);
        bestLevel = std::max(bestLevel, levels[i]);
    }
    // Both comparisons must come before the stored points are overwritten, as they decide which
    // side is animated.
    const bool myChanged = points[own] != m_myPoints;
    const bool rivalChanged = best != m_rivalPoints;
    m_myPoints = points[own];
    m_rivalPoints = best;
    m_sideLayer->SetVisible(true);
    m_sideLayer->Play(true);
    m_sideLayer->SetFrameLabel("point_in", false, true);
    m_leftCounter->ShowLevel(levels[own], myChanged);
    m_rightCounter->ShowLevel(bestLevel, rivalChanged);
    const bool special = (myChanged && levels[own] != 0) || (rivalChanged && bestLevel != 0);
    // The flags and the start time are captured by value, while the points are read from the
    // members when the stars are applied. A new result replaces a waiting callback and starts the
    // delay afresh. The captured `this` ties the callback to this object's address.
    m_starUpdate = [this, since = zel_time_tick_msec(), myChanged, rivalChanged, special] {
        return ApplyStars(since, myChanged, rivalChanged, special);
    };
    // The front entry is only read, not removed. With nothing queued, the flag records that a
    // title is still due.
    if (pendingTracks.empty())
        titleWanted = true;
    else
        SetTitle(pendingTracks.front());
}

void HudMegamixTrackInfo::ShowStars(const char* side, std::uint32_t value) {
    const std::string stars = FormatString("mm_star_usr/star_%s_usr/star_%s_", side, side);
    if (QZ2D::CMovieClip* ones = m_hudLayer->GetMovieClip(stars + "0_usr"))
        ones->SetBitmapInfo(m_digits[value % 10]);
    if (QZ2D::CMovieClip* tens = m_hudLayer->GetMovieClip(stars + "00_usr")) {
        // Just the last two digits are shown: 137 gives 3 and 7. The dimming goes by the whole
        // value, so the tens digit is dim for 7 but full for 107.
        tens->SetBitmapInfo(m_digits[value / 10 % 10]);
        tens->SetColor(value < 10 ? kDimDigit : 1.0f, 1.0f, 1.0f, 1.0f);
    }
    PlayClipFrom(*m_hudLayer, "mm_star_usr", "addstar");
    const std::string added = FormatString("mm_star_usr/addstar_%s_usr", side[0] == 'l' ? "left" : "right");
    m_hudLayer->SetClipVisible(added, true);
    if (const QZ2D::CMovieClip* root = m_hudLayer->GetMovieClip("mm_star_usr"))
        m_hudLayer->SetClipFrame(added, root->GetLabelFrame("addstar"), true);
}

bool HudMegamixTrackInfo::ApplyStars(std::int64_t since, bool myChanged, bool rivalChanged, bool special) {
    // Strictly more than the delay: at exactly 1000 ms it still returns false, and Update asks
    // again on its next run.
    if (zel_time_tick_msec() - since <= kStarDelayMs)
        return false;
    // Both marks are cleared first, so a side whose points did not change does not keep the mark
    // of an earlier turn.
    m_hudLayer->SetClipVisible("mm_star_usr/addstar_left_usr", false);
    m_hudLayer->SetClipVisible("mm_star_usr/addstar_right_usr", false);
    if (myChanged)
        ShowStars("l", m_myPoints);
    if (rivalChanged)
        ShowStars("r", m_rivalPoints);
    m_sideLayer->SetFrameLabel("add_in", false, true);
    // Both counters are called whether or not their points changed, because this call also
    // releases them for the next turn; they pick the quiet animation by themselves.
    m_leftCounter->ShowAdded(m_myPoints);
    m_rightCounter->ShowAdded(m_rivalPoints);
    if (special)
        CtrlSound::Play(Sound::Bank::ZudaRozud, kSpecialSound);
    return true;
}

void HudMegamixTrackInfo::SetTitle(MegamixMusicKey key) {
    const std::optional<std::string> title = TitleText(key);
    // For an unknown music both the title and the level stay those of the previous piece.
    if (!title)
        return;
    m_titleText.SetText(*title);
    ShowMegamixLevel(*m_hudLayer, "hud_track_usr/level_usr/level_usr", m_levelText, key);
}

void HudMegamixTrackInfo::PrepareGlyphs(std::span<const MegamixMusicKey> cards) {
    FontSet& font = FontEx::GetDefaultFont();
    for (const MegamixMusicKey key : cards) {
        if (const std::optional<std::string> title = TitleText(key))
            font.PrepareGlyphs(*title);
    }
    // A turn number is one of these styles followed by digits, so the ten figures in each style
    // cover every turn from 0 up.
    for (const char* style : {kTurnStyle, kSideTurnStyle})
        font.PrepareGlyphs(std::string(style).append(kFigures));
}

}  // namespace Game::Hud
