/*
 * Builds and runs the player panels of the matching view, the player's own and the rival's. Both
 * work on the same MatchingPanelParts, which a Look sets up with the symbol, clip names, text
 * styles and offsets that differ between them. Optional clips start hidden, setters fill and show
 * them, and Update and Draw then pass each frame on to the parts. The rival's panel adds a crew
 * icon, a chart level and a timeline that plays in and out: SetRivalState starts it, and Update
 * winds it back after the exit.
 */
#include "game/view/hud/matching_panels.h"

#include "assets/pictures/loose_pictures.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/text/markup.h"
#include "qz2d/text/font_ex.h"

namespace Game::Hud {
namespace {

constexpr std::string_view kRatingClip = "kelvance_usr";
constexpr std::string_view kSkillClip = "skill_usr";
// Shared by the appeal titles of both panels and by the rival's location.
constexpr qz2d::Marquee kCardTicker{.speed = 1, .pause = 120, .gap = 50};

// The own location stands still, aligned to the left and the middle, whereas the rival's is given
// the ticker.
constexpr MatchingPanelParts::Look kOwnLook{.symbol = "matching_mine",
                                            .nameClip = "player_name_usr",
                                            .namePrefix = "[f:11][sz:40][c:FFFFFF]",
                                            .nameOffset = {0, -3},
                                            .cardClip = "apica_usr",
                                            .locationPrefix = "[f:12][sz:16]",
                                            .titleOffset = {0, -3},
                                            .locationAlign = TextAlign::kLeft | TextAlign::kMiddle,
                                            .locationTicker = false};
constexpr MatchingPanelParts::Look kRivalLook{.symbol = "matching_rival",
                                              .nameClip = "rival_name_usr",
                                              .namePrefix = "[f:11][sz:32][c:FFFFFF]",
                                              .nameOffset = {0, -9},
                                              .cardClip = "appeal_card_usr",
                                              .locationPrefix = "[sz:16]",
                                              .titleOffset = {0, -4},
                                              .locationAlign = 0,
                                              .locationTicker = true};

// Texts and stamps take the first priority and the balloon's layer the second, so the two values
// that the caller passes decide how they stack.
PanelBalloons::Placement MatchingBalloons(const std::string& path, QZ2D::Priority first, QZ2D::Priority second) {
    return {.placeholder = path,
            .textPriority = first,
            .layerPriority = second,
            .stampPriority = first,
            .hidePlaceholder = true,
            .messageSet = 0};
}

/// The panel's clip shows its layout before any part looks for its clips.
PanelRoot ShowPanelLayout(SharedLayer owner, std::string path, std::string_view symbol) {
    PanelRoot root(std::move(owner), std::move(path));
    // Without the package or the clip the panel keeps the layout it has. The root is returned all
    // the same, so later look-ups may find no clip.
    if (QZ2D::CFileData* package = GraphicUtility::RequirePackage(kPanelPackage); package && root.Root())
        root.Root()->SetSymbolFromFileData(*package, symbol);
    return root;
}

}  // namespace

// The name and the card ask root for their paths, so root has to be initialised before them; the
// order of the member declarations decides that, not the order of this list. The owner is handed
// to ShowPanelLayout as a copy because the later initialisers still need it.
MatchingPanelParts::MatchingPanelParts(SharedLayer owner, std::string path, const std::string& balloonPath,
                                       QZ2D::Priority first, QZ2D::Priority second, const Look& look, bool rival)
    : root(ShowPanelLayout(owner, std::move(path), look.symbol)),
      name(MakeKazariFontWithRouletteAnim(owner.get(), root.Path(look.nameClip), second)),
      card(owner.get(), root.Path(look.cardClip), true, false),
      balloons(owner, MatchingBalloons(balloonPath, first, second)),
      m_first(first),
      m_locationPrefix(look.locationPrefix),
      m_cardClip(look.cardClip) {
    // These wait for their data before they are shown. The first name is wrapped because a braced
    // list in a range-based for needs one element type, and a bare literal beside string views
    // would not compile.
    for (std::string_view clip : {std::string_view("location_name_usr"), look.cardClip, kRatingClip, kSkillClip})
        root.Show(clip, false);
    // Only the rival's panel has setters for a crew icon, so only there is the clip hidden to wait
    // for one.
    if (rival)
        root.Show("player_crew_usr", false);
    name->SetPrefix(look.namePrefix);
    name->SetOffset(look.nameOffset.x, look.nameOffset.y);
    // The title gets its ticker in both panels, unlike the location below, where the look decides.
    titleText.SetupOnClip(&root.Layer(), root.Path("appeal_syougou_usr"), second, {}, vem::kWhite, false, kCardTicker);
    titleText.SetFont(AkaNameFontUtility::GetFont());
    titleText.SetAlign(0);
    titleText.SetOffset(look.titleOffset.x, look.titleOffset.y);
    BindPanelText(locationText, root, "location_name_usr", second, {}, look.locationAlign);
    if (look.locationTicker)
        locationText.SetMarquee(kCardTicker);
    // The badge sits at the second priority on a rival's panel and at the first on the player's
    // own.
    arenaRank.Create(&root.Layer(), root.Path("arena_rank_usr"), rival ? second : first, false, true);
}

// An unknown id is ignored: the card and the visibility of its clip stay as they were.
void MatchingPanelParts::SetAppealCard(std::uint16_t cardId) {
    const auto* cards = gamedata::FindGameData<CAppealCardInfoGameData>();
    if (cards && cards->FindCard(cardId)) {
        card.appealCardId = cardId;
        root.Show(m_cardClip, true);
    }
}

void MatchingPanelParts::SetRank(const std::array<std::int32_t, 4>& values) {
    RebuildSkill(m_skill, root, kSkillClip, true, values);
}

// The rating takes the first priority, while the name and the texts of the panel take the second.
void MatchingPanelParts::SetKelvance(std::uint32_t value) {
    RebuildKelvance(m_rating, root, kRatingClip, m_first, value);
}

// The location is escaped so that its brackets show as text. The prefix is joined on afterwards,
// since its tags have to work.
void MatchingPanelParts::SetLocation(std::string_view location) {
    root.Show("location_name_usr", true);
    locationText.SetText(std::string(m_locationPrefix) + platform::EscapeMarkup(location));
}

void MatchingPanelParts::SetAppealTitle(std::string_view title) {
    titleText.SetText("[f:12][c:FFFFFFFF][sz:18]" + std::string(title));
}

// Rank 0 stands for no rank. That is kept in a flag because UpdateParts works out the badge's
// visibility anew on each call, so a value set directly on the badge would not last.
void MatchingPanelParts::SetArenaRank(std::uint32_t rank) {
    arenaRank.SetRank(static_cast<int>(rank));
    m_hasArenaRank = rank != 0;
}

// The rating and the skill exist only once their setters have built them. The badge also needs its
// clip, which is looked up again each time, so it goes away while the panel's timeline has none.
void MatchingPanelParts::UpdateParts(bool arenaShown) {
    balloons.Update();
    if (m_rating)
        m_rating->Update();
    if (m_skill)
        m_skill->Update();
    card.Update();
    HoldRatingClip(root, kRatingClip);
    // A player without an arena rank shows no empty badge.
    arenaRank.visible = arenaShown && m_hasArenaRank && root.Child("arena_rank_usr");
    arenaRank.Update();
}

// Called last by the Draw of both panels, after their texts.
void MatchingPanelParts::DrawBalloonAndRating() {
    balloons.Draw();
    if (m_rating)
        m_rating->Draw();
}

HudMyPlayerDataInMatching::HudMyPlayerDataInMatching(SharedLayer owner, std::string path,
                                                     const std::string& balloonPath, QZ2D::Priority first,
                                                     QZ2D::Priority second)
    : MatchingPanel(std::move(owner), std::move(path), balloonPath, first, second, kOwnLook, false) {}

void HudMyPlayerDataInMatching::Update() {
    m_parts.name->Update();
    m_parts.titleText.Update();
    m_parts.locationText.Update();
    // The own badge is shown only while the panel's owner is shown; the rival's panel passes true
    // instead.
    m_parts.UpdateParts(m_parts.root.Owner()->IsShown());
}

void HudMyPlayerDataInMatching::Draw() {
    m_parts.name->Draw();
    m_parts.titleText.Draw();
    m_parts.locationText.Draw();
    m_parts.DrawBalloonAndRating();
}

// The base class is constructed before m_level, so the rival layout is already on the clip when
// the level looks for "level_usr".
HudRivalDataInMatching::HudRivalDataInMatching(SharedLayer owner, std::string path, const std::string& balloonPath,
                                               QZ2D::Priority first, QZ2D::Priority second)
    : MatchingPanel(std::move(owner), std::move(path), balloonPath, first, second, kRivalLook, true),
      m_level(m_parts.root.Layer(), m_parts.root.Path("level_usr"), second) {}

void HudRivalDataInMatching::SetCrew(std::uint32_t crewId, std::uint32_t variant) {
    ShowCrewIcon(m_parts.root, m_crewIcon, LoadCrewIconTexture(static_cast<int>(crewId), static_cast<int>(variant)),
                 {"player_crew_usr"});
}

void HudRivalDataInMatching::SetCrewByName(std::string_view iconName) {
    ShowCrewIcon(m_parts.root, m_crewIcon, LoadCrewIconTextureByName(iconName), {"player_crew_usr"});
}

void HudRivalDataInMatching::SetChartLevel(std::uint32_t difficultyType, std::uint32_t level) {
    m_level.Set({static_cast<std::int32_t>(difficultyType), static_cast<std::int32_t>(level)});
}

// A missing clip counts as not playing.
bool HudRivalDataInMatching::IsPlaying() const {
    const QZ2D::CMovieClip* root = m_parts.root.Root();
    return root && root->IsPlaying();
}

void HudRivalDataInMatching::SetPlaying(bool playing) {
    if (QZ2D::CMovieClip* root = m_parts.root.Root()) {
        if (playing)
            root->Play(true);
        else
            root->Stop();
    }
}

// States above Out are ignored. Out plays the exit and marks the panel as leaving; any lower state
// plays the entrance and clears the mark, so a rival who enters during an exit is not wound back
// by Update.
void HudRivalDataInMatching::SetRivalState(std::uint32_t state) {
    QZ2D::CMovieClip* root = m_parts.root.Root();
    if (!root || state > static_cast<std::uint32_t>(State::Out))
        return;
    const bool leaving = state == static_cast<std::uint32_t>(State::Out);
    root->SetFrameLabel(leaving ? "rival_out" : "rival_in", true, true);
    m_leaving = leaving;
}

// The exit lies behind "rival_loop" on the timeline, so while it plays the clip is past that
// label. Once a leaving clip is no longer past it, the timeline has wrapped round, and the exit is
// over.
void HudRivalDataInMatching::Update() {
    QZ2D::CMovieClip* root = m_parts.root.Root();
    // The exit has run through to the start of the timeline.
    if (m_leaving && root && !root->IsPastLabel("rival_loop")) {
        // Parks the clip on its first frame; without the pause it would play on from the start.
        // Clearing the mark makes this happen once for each exit.
        root->SetFrame(0, true, false);
        root->Pause(true);
        m_leaving = false;
    }
    m_parts.name->Update();
    m_parts.locationText.Update();
    m_parts.titleText.Update();
    m_level.text.Update();
    m_parts.UpdateParts(true);
}

void HudRivalDataInMatching::Draw() {
    m_parts.name->Draw();
    m_parts.locationText.Draw();
    m_parts.titleText.Draw();
    m_level.text.Draw();
    m_parts.DrawBalloonAndRating();
}

// Uses the prefix of the own look itself, so the glyphs made ahead keep the font and size that the
// own name is drawn with, even when the look changes. The rival's name has a different size and is
// not covered.
void PrepareOwnNameGlyphs() {
    KazariFontWithRouletteAnim::PrepareGlyphs(kOwnLook.namePrefix);
}

}  // namespace Game::Hud
