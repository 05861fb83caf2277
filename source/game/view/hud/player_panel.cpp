/*
 * Runs the two player panels of the main stage, the player's own and a rival's, over one shared
 * set of parts. StageMainPanelParts holds what both have in common and takes their differences
 * from a Look. The setters store values or rebuild a part at once, while Update advances root,
 * texts and parts, and Draw follows the same order. The rival's panel also rolls a gauge and a
 * score toward their targets, and hides its arena badge along with itself.
 */
#include "game/view/hud/player_panel.h"

#include <algorithm>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"

namespace Game::Hud {
namespace {

constexpr int kScorePlaces = 8;
constexpr int kRivalScoreStep = 573;
constexpr int kRivalGaugeStep = 10;
// The rival's gauge has its own length, 320 frames for 0 to 100 %, unlike the player's gauge.
constexpr int kLastRivalGaugeFrame = 320;
constexpr std::string_view kRatingClip = "kelvance_usr";
constexpr std::string_view kNameStyle = "[f:11][sz:28]";

// The values are the symbol for a panel with its own layer, the offset of the name, the panel's
// particular crew clip, and whether it is a rival's.
constexpr StageMainPanelParts::Look kOwnLook{"stagemain_mine", {0, -5}, "mine_crew_usr/player_crew_usr", false};
constexpr StageMainPanelParts::Look kRivalLook{"stagemain_rival", {0, -3}, "player_crew_usr", true};

// All three priorities are the same; a rival's balloons use the second symbols and a vertical
// offset of 140 instead of -100.
PanelBalloons::Placement BalloonsFor(const std::string& path, QZ2D::Priority first, bool rival) {
    return {.placeholder = path,
            .textPriority = first,
            .layerPriority = first,
            .stampPriority = first,
            .useSecondSymbol = rival,
            .messageSet = 1,
            .offset = {0, rival ? 140 : -100}};
}

}  // namespace

// 0, 3 and any value above 5 get the effective gauge. The rival panel's constructor relies on this
// when it passes 0 before a type is known.
const char* GetRivalGaugeSymbol(std::uint32_t type) {
    switch (type) {
        case 1: return "gauge_permissive_rival";
        case 2: return "gauge_excessive_rival";
        case 4: return "gauge_hexadic_rival";
        case 5: return "gauge_god_rival";
        default: return "gauge_effective_rival";
    }
}

std::string FormatRivalScore(std::int32_t score) {
    return FormatZeroPadded(score, kScorePlaces, "[f:11][sz:32][c:FFFFFF]");
}

// root has to exist before m_card, which takes its layer and path from it. The balloons instead
// get the owner and the full path, so they stay on the owner's layer even when the panel has one
// of its own. An empty symbol is what tells PanelRoot to make no layer.
StageMainPanelParts::StageMainPanelParts(SharedLayer owner, std::string path, QZ2D::Priority first,
                                         QZ2D::Priority second, bool ownLayer, const Look& look)
    : root(owner, path, ownLayer ? look.symbol : std::string_view{}, second),
      m_look(look),
      m_first(first),
      m_second(second),
      m_card(&root.Layer(), root.Path("apica_usr"), true, true),
      m_balloons(owner, BalloonsFor(path, first, look.rival)) {
    // These clips stay hidden until there is something to show; the setters for card, rank,
    // rating, crew and place make them visible again.
    for (std::string_view clip : {"ranking_usr", "apica_usr", "rank_usr", "kelvance_usr", "crew_usr"})
        root.Show(clip, false);
    root.Show(look.crewClip, false);
    BindPanelText(nameText, root, "playername_usr", second, look.nameOffset, TextAlign::kLeft);
    const QZ2D::Priority arenaPriority = look.rival ? first : second;
    m_arenaRank.Create(&root.Layer(), root.Path("arena_rank_usr"), arenaPriority, false, false);
}

void StageMainPanelParts::SetName(std::string_view name) {
    // The name is escaped so that brackets in it show as text and are not read as style tags, as
    // those of kNameStyle are.
    nameText.SetText(std::string(kNameStyle) + platform::EscapeMarkup(name));
    nameText.SetOffset(m_look.nameOffset.x, m_look.nameOffset.y);
}

void StageMainPanelParts::SetAppealCard(std::uint16_t cardId) {
    const auto* cards = gamedata::FindGameData<CAppealCardInfoGameData>();
    // Both a missing catalogue and an unknown id leave the earlier card in place, or the clip
    // hidden if there was none.
    if (cards && cards->FindCard(cardId)) {
        m_card.appealCardId = cardId;
        root.Show("apica_usr", true);
    }
}

void StageMainPanelParts::SetRank(const std::array<std::int32_t, 4>& values) {
    RebuildSkill(m_skill, root, "rank_usr", false, values);
}

void StageMainPanelParts::SetKelvance(std::uint32_t value) {
    RebuildKelvance(m_rating, root, kRatingClip, m_first, value);
}

void StageMainPanelParts::SetCrew(qz2d::VemTexturePtr icon) {
    // The icon goes on two clips, the one named by the look and "crew_usr". A null icon changes
    // neither.
    ShowCrewIcon(root, m_crewIcon, std::move(icon), {m_look.crewClip, "crew_usr"});
}

// The caller says through arenaShown whether the badge may appear at all: the player's own panel
// passes true, a rival's passes its root clip's visibility.
void StageMainPanelParts::UpdateParts(bool arenaShown) {
    m_balloons.Update();
    if (m_rating)
        m_rating->Update();
    if (m_skill)
        m_skill->Update();
    m_card.Update();
    // Repeated on every update, which puts the clip back on frame 0 each time.
    HoldRatingClip(root, kRatingClip);
    // A player without an arena rank shows no empty badge.
    m_arenaRank.visible = arenaShown && m_hasArenaRank && root.Child("arena_rank_usr");
    m_arenaRank.Update();
}

void StageMainPanelParts::DrawParts() {
    m_balloons.Draw();
    if (m_rating)
        m_rating->Draw();
}

HudMyPlayerDataInStageMain::HudMyPlayerDataInStageMain(SharedLayer owner, std::string path, QZ2D::Priority first,
                                                       QZ2D::Priority second, bool ownLayer)
    : m_parts(std::move(owner), std::move(path), first, second, ownLayer, kOwnLook) {
    BindPanelText(m_differenceText, m_parts.root, "score_diff_usr", second, {0, -5}, TextAlign::kLeft);
    // Hidden until SetScore brings a difference.
    m_differenceText.SetVisible(false);
}

void HudMyPlayerDataInStageMain::SetCrew(std::uint32_t crewId, std::uint32_t variant) {
    m_parts.SetCrew(LoadCrewIconTexture(static_cast<int>(crewId), static_cast<int>(variant)));
}

void HudMyPlayerDataInStageMain::SetCrewByName(std::string_view iconName) {
    m_parts.SetCrew(LoadCrewIconTextureByName(iconName));
}

void HudMyPlayerDataInStageMain::SetScore(std::optional<std::int32_t> difference) {
    m_differenceText.SetVisible(difference.has_value());
    if (!difference)
        return;
    const int value = *difference;
    // The plus sign is part of the style because %d prints none, while a minus comes from the
    // number itself: 1200 shows as "+1200", -300 as "-300" and 0 as a white "0".
    const char* style = value > 0 ? "[c:6699FF][olc:6699FF]+" : value == 0 ? "[c:FFFFFF]" : "[c:FF6666][olc:FF6699]";
    m_differenceText.SetTextF("[f:11][sz:32]%s%d", style, value);
}

void HudMyPlayerDataInStageMain::Update() {
    m_parts.root.Update();
    m_parts.nameText.Update();
    m_differenceText.Update();
    m_parts.UpdateParts(true);
}

void HudMyPlayerDataInStageMain::Draw() {
    m_parts.root.Draw();
    m_parts.nameText.Draw();
    m_differenceText.Draw();
    m_parts.DrawParts();
}

HudRivalDataInStageMain::HudRivalDataInStageMain(SharedLayer owner, std::string path, QZ2D::Priority first,
                                                 QZ2D::Priority second, bool ownLayer)
    : m_parts(std::move(owner), std::move(path), first, second, ownLayer, kRivalLook),
      m_level(m_parts.root.Layer(), m_parts.root.Path("level_usr"), second) {
    BindPanelText(m_scoreText, m_parts.root, "score_usr", second, {0, -6}, TextAlign::kLeft);
    GraphicUtility::SetClipSymbol(&m_parts.root.Layer(), m_parts.root.Path("gauge_rival_usr"), kGaugePackage,
                                  GetRivalGaugeSymbol(0));
}

void HudRivalDataInStageMain::SetName(std::string_view name) {
    m_parts.SetName(name);
}

void HudRivalDataInStageMain::SetCrew(std::uint32_t crewId, std::uint32_t variant) {
    m_parts.SetCrew(LoadCrewIconTexture(static_cast<int>(crewId), static_cast<int>(variant)));
}

void HudRivalDataInStageMain::SetCrewByName(std::string_view iconName) {
    m_parts.SetCrew(LoadCrewIconTextureByName(iconName));
}

void HudRivalDataInStageMain::SetGaugeType(std::uint32_t type) {
    GraphicUtility::SetClipSymbol(&m_parts.root.Layer(), m_parts.root.Path("gauge_rival_usr"), kGaugePackage,
                                  GetRivalGaugeSymbol(type));
    // The target is kept, so the new gauge fills again from empty to the value last set.
    m_gauge.shown = 0;
}

void HudRivalDataInStageMain::SetGauge(float percent) {
    // Clamped before scaling, so the target stays within 0 to 10000. Digits past the hundredths
    // are cut: 73.456 becomes 7345.
    m_gauge.target = static_cast<std::int32_t>(std::clamp(percent, 0.0f, 100.0f) * 100);
}

void HudRivalDataInStageMain::SetChartLevel(std::uint32_t difficultyType, std::uint32_t level) {
    m_level.Set({static_cast<std::int32_t>(difficultyType), static_cast<std::int32_t>(level)});
}

// With a layer of its own, the panel has both a root clip and a composition with a separate
// visible flag, and the two are kept in step. Update later reads the clip's state for the arena
// badge.
void HudRivalDataInStageMain::SetVisible(bool visible) {
    if (QZ2D::CMovieClip* root = m_parts.root.Root())
        root->SetVisible(visible);
    if (CULComposition* own = m_parts.root.Composition())
        own->visible = visible;
}

void HudRivalDataInStageMain::Animate() {
    m_gauge.Roll(kRivalGaugeStep);
    if (QZ2D::CMovieClip* gauge = m_parts.root.Child("gauge_rival_usr"))
        gauge->SetFrame(static_cast<std::uint32_t>(std::clamp(m_gauge.shown * 4 / 125, 0, kLastRivalGaugeFrame)), true,
                        false);
    // The text is formatted again only when Roll returns true.
    if (m_score.Roll(kRivalScoreStep))
        m_scoreText.SetText(FormatRivalScore(m_score.shown));
}

void HudRivalDataInStageMain::Update() {
    Animate();
    m_parts.root.Update();
    m_parts.nameText.Update();
    m_scoreText.Update();
    m_level.text.Update();
    // After the root's own update, the clip is put back on "hud_loop" every time, which holds it
    // there. A clip without the label, or with it on frame 0, is left to play.
    if (QZ2D::CMovieClip* root = m_parts.root.Root();
        root && root->HasLabel("hud_loop") && root->GetLabelFrame("hud_loop") != 0)
        root->SetFrameLabel("hud_loop", true, false);
    // Looked up again because the pointer above lives only within its if statement. A missing root
    // counts as hidden, so the badge goes too.
    QZ2D::CMovieClip* root = m_parts.root.Root();
    m_parts.UpdateParts(root && root->IsVisible());
}

void HudRivalDataInStageMain::Draw() {
    m_parts.root.Draw();
    m_parts.nameText.Draw();
    m_scoreText.Draw();
    m_level.text.Draw();
    m_parts.DrawParts();
}

}  // namespace Game::Hud
