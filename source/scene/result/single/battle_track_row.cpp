/*
 * Fills clips of a layer owned by the caller with the contents of a battle result: a row for a
 * finished track and a panel for a player. Both classes take the layer and a clip path at
 * construction, do their setup once in `Setup` or `Build`, and then need `Update` and `Draw` for
 * their texts. They keep a plain pointer to the layer, so it has to outlive their use of it. With
 * a null layer the setup does nothing, and the later calls skip the texts that were not made.
 */
#include "scene/result/single/battle_track_row.h"

#include <algorithm>
#include <utility>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/rules/level_display.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"

namespace scene {

namespace {

constexpr int kPanelPackage = 368;
constexpr int kLevelPlatePackage = 179;
/// The row's texts lie one step below the player panels' names.
constexpr QZ2D::Priority kRowTextPriority = 38;
constexpr QZ2D::Priority kNameTextPriority = 39;
// Stored levels run from 0 to 19 and are shown as 1 to 20. The constant itself lies just outside
// that range and so doubles as "no level".
constexpr int kLevelsShown = 20;
constexpr int kScoreDigits = 8;
constexpr int kExScoreDigits = 5;
/// Leading zeros are drawn faintly.
constexpr float kLeadingZeroAlpha = 0.1f;
constexpr const char* kComputerCrewIcon = "psd_crew_cpu";

/// "score_0_usr" for the ones, one more zero for each place above.
std::string NameText(const BattlePlayerPanel::Player& player) {
    // The name is escaped so that characters in it are not read as markup. `LayOutName` and
    // `Build` both use this function, so the text laid out ahead is the same one the panel shows.
    return "[f:11][sz:64][c:FFFFFF]" + platform::EscapeMarkup(player.name);
}

// Place 0 gives "score_0_usr" and place 2 gives "score_000_usr". The side is printed with an
// explicit length because a `string_view` need not end in a null character.
std::string DigitClip(std::string_view side, int place) {
    return FormatString("%.*s/score_%s_usr", static_cast<int>(side.size()), side.data(),
                        std::string(static_cast<std::size_t>(place) + 1, '0').c_str());
}

}  // namespace

BattleTrackRow::BattleTrackRow(QZ2D::CLayerBase* layer, std::string path, const Play& play)
    : m_layer(layer), m_path(std::move(path)), m_play(play) {}

// Points outside 1 to 4 take the nearest symbol, so 0 shows "point_1" and 7 shows "point_4".
const char* BattleTrackRow::PointSymbol(int points) {
    constexpr const char* kSymbols[] = {"point_1", "point_2", "point_3", "point_4"};
    return kSymbols[std::clamp(points, 1, 4) - 1];
}

// Without a music entry only the formatting prefix is left, which gives an empty title.
std::string BattleTrackRow::TitleText(const MusicInfoEntry* music, int chart) {
    return "[f:12][sz:22][c:FFFFFF]" + (music ? GetChartTitle(*music, chart, true) : std::string());
}

std::unique_ptr<CULKazariFontMcOff> BattleTrackRow::MakeText(std::string_view child, std::uint32_t align,
                                                             float y) const {
    auto text = std::make_unique<CULKazariFontMcOff>();
    text->SetupOnClip(m_layer, m_path + std::string(child), kRowTextPriority);
    text->SetAlign(align);
    text->SetOffset(0, y);
    text->SetFitWidth(true);
    return text;
}

// The order matters for clips that come from a symbol: the symbol is set first, then the texts,
// textures and digits inside it are addressed.
void BattleTrackRow::Setup(bool exScore) {
    if (!m_layer)
        return;
    const MusicInfoEntry* music = FindMusic(m_play.musicId);
    const int chart = m_play.chart;
    const bool chartSlot = chart >= 0 && chart < gamedata::kChartCount;
    GraphicUtility::SetClipSymbol(m_layer, m_path + "/track_level_usr", kLevelPlatePackage, "level_small");
    // An unknown music or a chart out of range gets the value just past the last level, which the
    // range check below prints as 00. A stored 17 prints as 18.
    const int stored = music && chartSlot ? music->level[static_cast<std::size_t>(chart)] : kLevelsShown;
    m_texts[kLevel] = MakeText("/track_level_usr/num_usr", TextAlign::kCentered, -3);
    m_texts[kLevel]->SetTextF("[f:11][sz:24]%02d", stored >= 0 && stored < kLevelsShown ? stored + 1 : 0);
    if (music)
        m_layer->SetClipTexture(m_path + "/track_level_usr/level_usr",
                                GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, chart)));
    m_texts[kTitle] = MakeText("/track_title_usr", TextAlign::kLeft, -4);
    m_texts[kTitle]->SetText(TitleText(music, chart));

    const char* symbol = exScore ? "score_ex" : "score_normal";
    for (const char* side : {"/score_left_usr", "/score_right_usr"})
        GraphicUtility::SetClipSymbol(m_layer, m_path + side, kPanelPackage, symbol);
    // Silver needs a strictly lower score, so a tie shows both sides in gold.
    ShowScore("/score_left_usr", m_play.leftScore, m_play.leftScore < m_play.rightScore, exScore);
    ShowScore("/score_right_usr", m_play.rightScore, m_play.rightScore < m_play.leftScore, exScore);
    if (exScore) {
        const int maxEx = music && chartSlot ? music->max_exscore[static_cast<std::size_t>(chart)] : 0;
        m_texts[kLeftMax] = MakeText("/score_left_usr/num_max_usr/num_usr", TextAlign::kCentered, -4);
        // Shows the distance to the chart's maximum: 4200 against 5000 prints -800. Without a
        // usable maximum, 0 is subtracted and the score itself appears.
        m_texts[kLeftMax]->SetTextF("[f:11][sz:26][c:e8865f]%d", m_play.leftScore - std::max(maxEx, 0));
        m_texts[kRightMax] = MakeText("/score_right_usr/num_max_usr/num_usr", TextAlign::kCentered, -4);
        m_texts[kRightMax]->SetTextF("[f:11][sz:26][c:e8865f]%d", m_play.rightScore - std::max(maxEx, 0));
    }
    for (const char* side : {"/point_left_usr", "/point_right_usr"})
        GraphicUtility::SetClipSymbol(m_layer, m_path + side, kPanelPackage, PointSymbol(m_play.points));
    // On a tie both conditions hold and both sides show the point symbol.
    m_layer->SetClipVisible(m_path + "/point_left_usr", m_play.leftScore >= m_play.rightScore);
    m_layer->SetClipVisible(m_path + "/point_right_usr", m_play.rightScore >= m_play.leftScore);
}

// Uses `m_layer` unchecked; `Setup`, its caller, has already returned when there is no layer.
void BattleTrackRow::ShowScore(std::string_view side, std::int32_t score, bool silver, bool exScore) const {
    const int digits = exScore ? kExScoreDigits : kScoreDigits;
    // Builds ten to the power of the digit count, so that a score too large for the clips shows as
    // all nines: 5 digits cap at 99999. A negative score shows as 0.
    int limit = 1;
    for (int place = 0; place < digits; ++place)
        limit *= 10;
    int value = std::clamp(score, 0, limit - 1);
    const int shown = value;
    const char* format = silver ? "num_score_silver_%d" : "num_score_gold_%d";
    // Starts at 1 so that a score of 0 still has one solid digit.
    int significant = 1;
    for (int rest = shown / 10; rest > 0; rest /= 10)
        ++significant;
    // Runs from the ones upwards. For 1234 in five digits, places 0 to 3 are solid and place 4 is
    // a faint zero.
    for (int place = 0; place < digits; ++place, value /= 10) {
        const std::string clip = DigitClip(std::string(m_path) + std::string(side), place);
        m_layer->SetClipVisible(clip, true);
        m_layer->SetClipTexture(clip, FormatString(format, value % 10));
        if (QZ2D::CMovieClip* digit = m_layer->GetMovieClip(clip))
            digit->SetColor(place < significant ? 1.0f : kLeadingZeroAlpha, 1, 1, 1);
    }
}

void BattleTrackRow::Update() {
    for (auto& text : m_texts) {
        if (text)
            text->Update();
    }
}

void BattleTrackRow::Draw() {
    for (auto& text : m_texts) {
        if (text)
            text->Draw();
    }
}

BattlePlayerPanel::BattlePlayerPanel(QZ2D::CLayerBase* layer, std::string path, Player player)
    : m_layer(layer), m_path(std::move(path)), m_player(std::move(player)) {}

// Must make the same choice between named and numbered icon as `Build`, or the icon read ahead is
// not the one the panel asks for.
void BattlePlayerPanel::ReadCrewIconAhead(const Player& player) {
    if (player.computer)
        ReadCrewIconAheadByName(kComputerCrewIcon);
    else
        ::ReadCrewIconAhead(player.crewId, player.crewVariant);
}

void BattlePlayerPanel::LayOutName(const Player& player) {
    FontEx::GetDefaultFont().LayoutText(NameText(player));
}

void BattlePlayerPanel::Build() {
    if (!m_layer)
        return;
    m_name = std::make_unique<CULKazariFontMcOff>();
    m_name->SetupOnClip(m_layer, m_path + "/name_usr", kNameTextPriority);
    m_name->SetAlign(TextAlign::kCentered);
    m_name->SetOffset(0, -10);
    m_name->SetFitWidth(true);
    m_name->SetText(NameText(m_player));

    m_crewIcon = m_player.computer ? LoadCrewIconTextureByName(kComputerCrewIcon)
                                   : LoadCrewIconTexture(m_player.crewId, m_player.crewVariant);
    // A missing icon hides the clip instead of leaving its placeholder picture on screen.
    if (m_crewIcon)
        m_layer->SetTextureOfClips(m_path + "/crew_usr", m_crewIcon->GetBitmapInfo());
    else
        m_layer->SetClipVisible(m_path + "/crew_usr", false);

    m_card.emplace(m_layer, m_path + "/apica_usr", true, false);
    m_card->UpdateTitle(m_player.titleBits);
    // An id without a draw setting is ignored, and the card keeps the id the view was constructed
    // with.
    if (FindAppealCardDrawSetting(m_player.appealCardId))
        m_card->appealCardId = m_player.appealCardId;
    m_kelvance.Create(m_layer, m_path + "/force_usr", kRowTextPriority, CKelvanceComponent::Style::Single,
                      m_player.kelvance);
}

void BattlePlayerPanel::Update() {
    if (m_name)
        m_name->Update();
    m_kelvance.Update();
    if (m_card)
        m_card->Update();
}

void BattlePlayerPanel::Draw() {
    if (m_name)
        m_name->Draw();
    m_kelvance.Draw();
}

}  // namespace scene
