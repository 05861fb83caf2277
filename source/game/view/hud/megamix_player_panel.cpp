/*
 * Drives one player's panel through a set of clips under a single root path. The constructor hides
 * the optional clips and binds the name and the score difference; the setters then fill in the
 * parts, and the rating and the skill exist only once their values have arrived. Update advances
 * the parts that are there, and Draw covers the texts, the balloons and the rating. The raw name
 * and the spent level are kept between calls, because SetTitle and SetLevel depend on what was set
 * before.
 */
#include "game/view/hud/megamix_player_panel.h"

#include <utility>

#include "assets/pictures/loose_pictures.h"
#include "game/view/hud/league_panel.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/text/markup.h"

namespace Game::Hud {
namespace {

constexpr std::string_view kNameStyle = "[f:11][sz:44][c:FFFFFF][ol:5][olc:333333]";
constexpr std::string_view kRatingClip = "kelvance_usr";
constexpr CKelvanceComponent::Style kRatingStyle = CKelvanceComponent::Style::Single;
constexpr QZ2D::PointF kDifferenceOffset{0, -5};
constexpr std::int32_t kBalloonY = 140;
constexpr std::int32_t kLeftBalloonX = 92;
constexpr std::int32_t kRightBalloonX = 148;
constexpr const char* kLevelIcons[] = {"", "icon_tw_lv1_s", "icon_tw_lv2_s", "icon_tw_lv3_s"};
constexpr std::string_view kHiddenAtStart[] = {
    "ranking_usr", "apica_usr", "rank_usr",     "kelvance_usr", "mine_crew_usr/player_crew_usr",
    "crew_usr",    "logo_usr",  "tw_level_usr", "tw_eff_usr",   "title_usr"};

// Only side 0 gets the inverted frames. The offset tells three cases apart: side 0 is moved by 92,
// side 1 by 148, and another value keeps the right-hand frames with no sideways offset.
PanelBalloons::Placement BalloonsFor(std::int32_t side, const std::string& path, QZ2D::Priority first) {
    const bool left = side == 0;
    return {.placeholder = path,
            .textPriority = first,
            .layerPriority = first,
            .stampPriority = first,
            .useSecondSymbol = true,
            .messageSecondSymbol = left ? "message_frame_r_invert" : "message_frame_r",
            .stampSecondSymbol = left ? "message_frame_r_stamp_invert" : "message_frame_r_stamp",
            .messageSet = 1,
            .offset = {left        ? kLeftBalloonX
                       : side == 1 ? kRightBalloonX
                                   : 0,
                       kBalloonY}};
}

}  // namespace

// Members are built in the order of their declaration, so m_root must stay ahead of m_card, which
// takes its layer and a path from it. The path is handed to m_root without a move, since
// BalloonsFor still needs it afterwards.
HudMegamixPlayerData::HudMegamixPlayerData(std::int32_t side, SharedLayer owner, std::string path, QZ2D::Priority first,
                                           QZ2D::Priority second)
    : m_root(owner, path),
      m_first(first),
      m_card(&m_root.Layer(), m_root.Path("apica_usr"), true, true),
      m_balloons(owner, BalloonsFor(side, path, first)) {
    for (std::string_view clip : kHiddenAtStart)
        m_root.Show(clip, false);
    BindPanelText(m_nameText, m_root, "playername_usr", second, {0, 0}, TextAlign::kCenter);
    BindPanelText(m_differenceText, m_root, "score_diff_usr", second, kDifferenceOffset, TextAlign::kLeft);
}

void HudMegamixPlayerData::Update() {
    m_nameText.Update();
    m_differenceText.Update();
    m_balloons.Update();
    if (m_rating)
        m_rating->Update();
    if (m_skill)
        m_skill->Update();
    m_card.Update();
    HoldRatingClip(m_root, kRatingClip);
}

void HudMegamixPlayerData::Draw() {
    m_nameText.Draw();
    m_differenceText.Draw();
    m_balloons.Draw();
    if (m_rating)
        m_rating->Draw();
}

void HudMegamixPlayerData::SetName(std::string_view name) {
    // Kept without style or escaping, because SetTitle passes it on; a name set later does not by
    // itself redo the title.
    m_name = name;
    m_nameText.SetText(MakeNameText(name));
}

std::string HudMegamixPlayerData::MakeNameText(std::string_view name) {
    return std::string(kNameStyle) + platform::EscapeMarkup(name);
}

void HudMegamixPlayerData::SetAppealCard(std::uint16_t cardId) {
    const auto* cards = gamedata::FindGameData<CAppealCardInfoGameData>();
    // An unknown card, or a missing catalogue, leaves the panel as it was, with an earlier card
    // still in place.
    if (!cards || !cards->FindCard(cardId))
        return;
    m_card.appealCardId = cardId;
    m_root.Show("apica_usr", true);
}

void HudMegamixPlayerData::SetRank(std::int32_t level, std::int32_t name, std::int32_t kind, std::int32_t medal) {
    m_root.Show("rank_usr", true);
    RebuildSkill(m_skill, m_root, "rank_usr", /*holdStart=*/false, {level, name, kind, medal});
}

void HudMegamixPlayerData::SetKelvance(std::uint32_t value) {
    m_root.Show(kRatingClip, true);
    RebuildKelvance(m_rating, m_root, kRatingClip, m_first, value, kRatingStyle, /*stepAtOnce=*/false);
}

void HudMegamixPlayerData::PrepareKelvanceGlyphs() {
    CKelvanceComponent::PrepareGlyphs(kRatingStyle);
}

void HudMegamixPlayerData::SetCrew(std::uint32_t crewId, std::uint32_t variant) {
    SetCrewIcon(LoadCrewIconTexture(static_cast<int>(crewId), static_cast<int>(variant)));
}

void HudMegamixPlayerData::SetCrewByName(std::string_view iconName) {
    SetCrewIcon(LoadCrewIconTextureByName(iconName));
}

void HudMegamixPlayerData::SetCrewIcon(qz2d::VemTexturePtr icon) {
    ShowCrewIcon(m_root, m_crewIcon, std::move(icon), {"mine_crew_usr/player_crew_usr", "crew_usr"});
}

void HudMegamixPlayerData::SetScore(std::optional<std::int32_t> difference) {
    m_differenceText.SetOffset(kDifferenceOffset.x, kDifferenceOffset.y);
    if (!difference) {
        m_differenceText.SetText("");
        return;
    }
    const int value = *difference;
    // Only the plus sign is written here, since %d brings the minus: 1500 gives a blue "+1500",
    // -300 a red "-300", and 0 a white "0" with no sign.
    const char* style = value > 0 ? "[c:6699FF][olc:6699FF]+" : value == 0 ? "[c:FFFFFF]" : "[c:FF6666][olc:FF6699]";
    m_differenceText.SetTextF("[f:11][sz:32]%s%d", style, value);
}

void HudMegamixPlayerData::SetTitle(std::uint32_t mask) {
    ShowPlayerTitle(m_root, m_card, mask, m_name);
}

void HudMegamixPlayerData::SetLogoVisible(std::int32_t teamNumber, bool supporter) {
    ShowTeamLogo(m_root, teamNumber, supporter);
}

void HudMegamixPlayerData::SetLevel(std::int32_t level) {
    QZ2D::CLayerBase& layer = m_root.Layer();
    const std::string mark = m_root.Path("tw_level_usr");
    const std::string effect = m_root.Path("tw_eff_usr");
    // Only a change from a level to 0 plays the way out, and the clips are not hidden for it: 2
    // then 0 takes this branch, while 0 then 0 hides them.
    if (m_level != 0 && level == 0) {
        layer.SetClipFrame(mark, layer.GetMovieClip(mark) ? layer.GetMovieClip(mark)->GetLabelFrame("out") : 0, true);
        layer.SetClipFrame(effect, layer.GetMovieClip(effect) ? layer.GetMovieClip(effect)->GetLabelFrame("out") : 0,
                           true);
    } else {
        layer.SetClipVisible(mark, level != 0);
        layer.SetClipVisible(effect, level != 0);
        // The bounds keep the index inside kLevelIcons; another level leaves the picture that was
        // there.
        if (level >= 1 && level <= 3)
            layer.SetClipTexture(mark + "/level_usr", kLevelIcons[level]);
        for (const std::string& clip : {mark, effect}) {
            if (QZ2D::CMovieClip* found = layer.GetMovieClip(clip))
                found->SetFrameLabel("in", false, true);
        }
    }
    // Stored last, as the test above needs the previous level.
    m_level = level;
}

}  // namespace Game::Hud
