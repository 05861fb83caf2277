/*
 * Fills the clips of one league panel with a player's data and keeps them moving. The constructor
 * swaps in the layout of the side, hides the clips whose data may not come and binds the texts;
 * setters then show those clips as the data arrives. A score only sets a target, which Update lets
 * the shown number roll towards, while Draw adds the texts, the rating and the balloons. The
 * player's title and the team's plate share the clip "title_usr", so the later of the two setters
 * decides what it shows.
 */
#include "game/view/hud/league_panel.h"

#include <array>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "ui/profile/player_titles.h"

namespace Game::Hud {
namespace {

constexpr int kExPlaces = 5;
constexpr int kExStep = 573;
constexpr std::string_view kRatingClip = "force_usr";

/// Entry 0 names the league itself.
constexpr std::array<std::string_view, 9> kLeagueLogos = {"league_logo_00", "league_logo_01", "league_logo_02",
                                                          "league_logo_03", "league_logo_04", "league_logo_05",
                                                          "league_logo_06", "league_logo_07", "league_logo_08"};

// Indexed by the value of LeaguePanelSide, so the two have to keep the same order.
constexpr std::array<std::string_view, 4> kSideSymbols = {"stagemain_single_left", "stagemain_single_right",
                                                          "stagemain_tag_left", "stagemain_tag_right"};

// Values past the end are held to the last symbol: a side of 7 gives index 3, the layout of
// TagRight.
std::size_t SideIndex(LeaguePanelSide side) {
    return std::min<std::size_t>(static_cast<std::size_t>(side), kSideSymbols.size() - 1);
}

// Only the single left panel takes the inverted balloon frames. The x offset is 92 or 148 for the
// single panels and 0 for both tag panels.
PanelBalloons::Placement LeagueBalloons(LeaguePanelSide side, const std::string& path, QZ2D::Priority priority) {
    const bool singleLeft = side == LeaguePanelSide::SingleLeft;
    const int x = singleLeft ? 92 : side == LeaguePanelSide::SingleRight ? 148 : 0;
    return {.placeholder = path,
            .textPriority = priority,
            .layerPriority = priority,
            .stampPriority = priority,
            .useSecondSymbol = true,
            .messageSecondSymbol = singleLeft ? "message_frame_r_invert" : "message_frame_r",
            .stampSecondSymbol = singleLeft ? "message_frame_r_stamp_invert" : "message_frame_r_stamp",
            .offset = {x, 140}};
}

/// The panel's clip, with the layout of its side swapped in first, so that what is built on its clips finds them.
PanelRoot LoadPanel(SharedLayer layer, const std::string& path, LeaguePanelSide side, bool loadLayout) {
    if (loadLayout)
        GraphicUtility::SetClipSymbol(layer.get(), path, kPanelPackage, kSideSymbols[SideIndex(side)]);
    return PanelRoot(std::move(layer), path);
}

std::int64_t NowMs() {
    return zel::Now() / std::chrono::milliseconds(1);
}

}  // namespace

// Entry 0 is never given out for a team: 1 gives league_logo_01 and 8 gives league_logo_08, while
// 0, 9 and negative numbers give an empty view, which ShowTeamLogo takes as no team.
std::string_view GetLeagueLogoName(std::int32_t teamNumber) {
    return teamNumber >= 1 && teamNumber < static_cast<std::int32_t>(kLeagueLogos.size())
               ? kLeagueLogos[static_cast<std::size_t>(teamNumber)]
               : std::string_view{};
}

// m_root is declared before the card and the balloons, so LoadPanel has swapped the layout by the
// time they look for their clips. It takes its own copy of the layer, because the later
// initialisers still use the parameter.
HudPlayerDataInXRG::HudPlayerDataInXRG(LeaguePanelSide side, SharedLayer layer, std::string path,
                                       QZ2D::Priority priority, bool loadLayout)
    : m_root(LoadPanel(layer, path, side, loadLayout)),
      m_priority(priority),
      m_card(layer.get(), path + "/apica_usr", true, true),
      m_balloons(layer, LeagueBalloons(side, path, priority)) {
    // Hidden until a setter has something to show, so a panel without a card or a title has no
    // empty clip.
    for (std::string_view clip : {"ranking_usr", "logo_usr", "apica_usr", "force_usr", "crew_usr", "title_usr"})
        m_root.Show(clip, false);
    BindPanelText(m_nameText, m_root, "name_usr", priority, {});
    BindPanelText(m_exText, m_root, "num_ex_usr", priority, {0, -6});
}

// The plain name is kept for SetTitle, so the name has to be set first; a later SetName leaves the
// title as it was. The shown text is escaped so that brackets in a name are not read as tags.
void HudPlayerDataInXRG::SetName(std::string_view name) {
    m_name = name;
    m_nameText.SetText("[f:11][sz:44][c:FFFFFF][ol:5][olc:333333]" + platform::EscapeMarkup(name));
}

// An id that the catalogue does not know changes nothing: the clip stays hidden or keeps the
// earlier card.
void HudPlayerDataInXRG::SetAppealCard(std::uint16_t cardId) {
    const auto* cards = gamedata::FindGameData<CAppealCardInfoGameData>();
    if (cards && cards->FindCard(cardId)) {
        m_card.appealCardId = cardId;
        m_root.Show("apica_usr", true);
    }
}

void HudPlayerDataInXRG::SetKelvance(std::uint32_t value) {
    m_root.Show(kRatingClip, true);
    // The component is built anew for each value, and the old one is destroyed first, so that two
    // never share the clip.
    m_rating.reset();
    m_rating.emplace();
    m_rating->Create(&m_root.Layer(), m_root.Path(kRatingClip), m_priority, CKelvanceComponent::Style::Single,
                     static_cast<int>(value));
}

void HudPlayerDataInXRG::SetCrew(std::uint32_t crewId, std::uint32_t variant) {
    ShowCrewIcon(m_root, m_crewIcon, LoadCrewIconTexture(static_cast<int>(crewId), static_cast<int>(variant)),
                 {"player_crew_usr", "crew_usr"});
}

void HudPlayerDataInXRG::SetCrewByName(std::string_view iconName) {
    ShowCrewIcon(m_root, m_crewIcon, LoadCrewIconTextureByName(iconName), {"player_crew_usr", "crew_usr"});
}

// Without a place the clip shows the label of place 1. The zero in the label is fixed, so place 3
// gives ranking_no_03.
void HudPlayerDataInXRG::SetRanking(std::optional<std::int32_t> place) {
    if (QZ2D::CMovieClip* ranking = m_root.Child("ranking_usr")) {
        ranking->SetVisible(true);
        ranking->SetFrameLabel(FixedFormatString("ranking_no_0%d", place.value_or(1)), false, false);
    }
}

void HudPlayerDataInXRG::SetTitle(std::uint32_t mask) {
    ShowPlayerTitle(m_root, m_card, mask, m_name);
}

void HudPlayerDataInXRG::SetLogoVisible(std::int32_t teamNumber, bool supporter) {
    ShowTeamLogo(m_root, teamNumber, supporter);
}

// The card takes the mask even when there is no main title or the layout lacks the clip; in both
// cases "title_usr" keeps what it had.
void ShowPlayerTitle(const PanelRoot& root, AppealCardView& card, std::uint32_t mask, const std::string& name) {
    card.UpdateTitle(mask);
    const PlayerTitleKind kind = ui::DecodePlayerTitles(mask).main;
    QZ2D::CMovieClip* title = root.Child("title_usr");
    if (kind == PlayerTitleKind::None || !title)
        return;
    SetPlayerTitleTexture(*title, kind, name);
    title->SetVisible(true);
}

// A number without a logo leaves "title_usr" alone, while a valid one also replaces whatever
// ShowPlayerTitle put there.
void ShowTeamLogo(const PanelRoot& root, std::int32_t teamNumber, bool supporter) {
    const std::string_view logo = GetLeagueLogoName(teamNumber);
    QZ2D::CMovieClip* logoClip = root.Child("logo_usr");
    if (logo.empty()) {
        if (logoClip)
            logoClip->SetVisible(false);
        return;
    }
    if (logoClip) {
        logoClip->SetTextureByName(logo);
        logoClip->SetVisible(true);
    }
    if (QZ2D::CMovieClip* title = root.Child("title_usr")) {
        SetProTitleTexture(title, supporter);
        title->SetVisible(true);
    }
}

void HudPlayerDataInXRG::SetVisible(bool visible) {
    if (QZ2D::CMovieClip* root = m_root.Root())
        root->SetVisible(visible);
}

// The first call has no earlier time and counts 0 seconds, which keeps the time before the first
// Update out of the roll. After that, a gap of 16 ms counts as 0.016 seconds. The text is rebuilt
// only when Roll returns true.
void HudPlayerDataInXRG::CountUp() {
    const std::int64_t now = NowMs();
    const float seconds = static_cast<float>(now - m_lastUpdateMs.value_or(now)) * 0.001f;
    m_lastUpdateMs = now;
    if (m_ex.Roll(kExStep, seconds))
        m_exText.SetText(FormatZeroPadded(m_ex.shown, kExPlaces, "[f:11][sz:26]", "[c:7F774B]", "[c:FEEE96]"));
}

void HudPlayerDataInXRG::Update() {
    // Runs before the texts update, so that a new score is already set when m_exText has its turn
    // in the same frame.
    CountUp();
    m_nameText.Update();
    m_exText.Update();
    if (m_rating)
        m_rating->Update();
    m_card.Update();
    m_balloons.Update();
    // Set again on each update, which holds the clip at this label; a layout without the label is
    // left alone.
    if (QZ2D::CMovieClip* root = m_root.Root(); root && root->HasLabel("hud_loop"))
        root->SetFrameLabel("hud_loop", false, false);
    HoldRatingClip(m_root, kRatingClip);
}

void HudPlayerDataInXRG::Draw() {
    m_nameText.Draw();
    m_exText.Draw();
    if (m_rating)
        m_rating->Draw();
    m_balloons.Draw();
}

}  // namespace Game::Hud
