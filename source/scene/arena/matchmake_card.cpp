/*
 * Fills one player's card, built from clips of a layer it shares with others. SetState chooses the
 * plate by swapping the root clip's symbol or texture, and the setters then fill the clips on that
 * plate, creating several widgets only when they are first needed. A swap can take clips away and
 * SetState hides some again, so it has to come before the setters that show them. Update and Draw
 * skip the optional widgets that do not exist yet.
 */
#include "scene/arena/matchmake_card.h"

#include <algorithm>
#include <array>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "ui/profile/player_data_panel.h"

namespace Arena {
namespace {

constexpr int kMatchMakePackage = 353;
constexpr int kMatchingPlatePackage = Game::Hud::kPanelPackage;
constexpr int kArenaPartsPackage = Game::Hud::kArenaRankPackage;
constexpr int kTeamLogoPackage = 365;

constexpr std::string_view kSearchingSymbol = "arena_sarch";
constexpr std::string_view kMatchingSymbol = "arena_matching";
constexpr std::string_view kCoverTexture = "mat_futa";
constexpr std::string_view kEffectClip = "mat_eff_usr";
constexpr std::string_view kNamePrefix = "[f:11][sz:58][c:FFFFFF]";
constexpr QZ2D::PointF kNameOffset{0, -9};
constexpr QZ2D::PointF kWinStreakOffset{0, -2};
constexpr std::uint32_t kWinStreakAlign = 5;
// A streak of 0 or 1 win hides the plate; 2 is the first that shows.
constexpr std::int32_t kFirstShownStreak = 2;
constexpr qz2d::Marquee kCardTicker{.speed = 1, .pause = 120, .gap = 50};
// The highest valid team number, which also sizes kTeamColours. Raising it needs a new colour in
// that table.
constexpr std::int32_t kLastTeam = 8;

/// The names whose artist title has a plate of its own.
constexpr std::string_view kSpecialNames[] = {"QUILL"};

// Indexed by team number. Entry 0 stands for no team and only keeps the numbering straight, since
// SetProTeam turns 0 away before it reads the table.
constexpr std::uint32_t kTeamColours[kLastTeam + 1] = {0xFFFFFFFF, 0xFF0057B5, 0xFFB8D6F5, 0xFFFDCF18, 0xFFC9C9C9,
                                                       0xFF3C0091, 0xFF700009, 0xFFD80C18, 0xFFFF1D84};

// Children of the root clip that start hidden, so a card without data shows no empty frames.
// SetState hides several of them again when the plate changes.
constexpr std::string_view kHiddenAtStart[] = {"location_name_usr", "appeal_card_usr", "kelvance_usr",
                                               "player_rader_usr",  "skill_usr",       "player_crew_usr",
                                               "title_usr",         "win_status_usr",  "logo_usr"};

Game::Hud::PanelBalloons::Placement CardBalloons(const std::string& anchor, QZ2D::Priority widget,
                                                 QZ2D::Priority text) {
    // Balloon layers and stamps share the widget priority, while the text has one of its own.
    return {.placeholder = anchor,
            .textPriority = text,
            .layerPriority = widget,
            .stampPriority = widget,
            .hidePlaceholder = true,
            .messageSet = 0};
}

float ColourByte(std::uint32_t colour, int shift) {
    // Cuts one byte out of the colour and scales it to the range 0 to 1. For 0xFF0057B5 a shift of
    // 8 gives 0x57, which is 87, or about 0.34.
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

}  // namespace

std::int32_t GetDisplayTeam(std::uint8_t proTeam, std::uint8_t supportedTeam) {
    // A number above kLastTeam counts as no team, so a bad pro team does not hide a valid
    // supported one: 5 and 3 give 5, 0 and 3 give 3, and 9 and 3 also give 3.
    const auto clamp = [](std::uint8_t team) { return team > kLastTeam ? 0 : std::int32_t{team}; };
    return clamp(proTeam) != 0 ? clamp(proTeam) : clamp(supportedTeam);
}

bool IsSupporterOnly(std::uint8_t proTeam, std::uint8_t supportedTeam) {
    // Passing 0 for the other argument tests each team alone under the same range rule. Teams 9
    // and 3 therefore make a supporter, while 5 and 3 do not.
    return GetDisplayTeam(proTeam, 0) == 0 && GetDisplayTeam(0, supportedTeam) != 0;
}

std::string_view GetTitleEffectSymbol(PlayerTitleKind kind, std::string_view playerName) {
    using enum PlayerTitleKind;
    // Names in kSpecialNames must match exactly, and they matter only for Artist and Staff. With
    // any other title such a player gets the ordinary effect of that title.
    if ((kind == Artist || kind == Staff) && std::ranges::find(kSpecialNames, playerName) != std::end(kSpecialNames))
        return "eff_qmrw_sp";
    switch (kind) {
        case Music: return "eff_floor_music";
        case Jacket: return "eff_floor_jacket";
        case Panel: return "eff_floor_panel";
        case ZedizozCard: return "eff_floor_zedizoz";
        case AppealStamp: return "eff_floor_appeal_stamp";
        case AppealCard: return "eff_floor_appeal";
        case WithMusic: return "eff_floor_with_music";
        case Artist: return "eff_qmrw_artist";
        case Staff: return "eff_qmrw_staff";
        case Champion: return "eff_ztc01";
        case Finalist: return "eff_ztc02";
        default: return "eff_default";
    }
}

// Members are initialized in the order the class declares them. m_layer and m_clips must be
// declared before m_root and m_balloons, which read the members because the parameters have been
// moved from.
ArenaMatchMakePlayerDataView::ArenaMatchMakePlayerDataView(Game::Field::SharedLayer layer, PlayerCardClips clips,
                                                           QZ2D::Priority widgetPriority, QZ2D::Priority textPriority)
    : m_layer(std::move(layer)),
      m_clips(std::move(clips)),
      m_root(m_layer, m_clips.root),
      m_widgetPriority(widgetPriority),
      m_textPriority(textPriority),
      m_balloons(m_layer, CardBalloons(m_clips.balloonAnchor, widgetPriority, textPriority)) {
    // The searching plate goes in first, so the paths bound below refer to the clips of a real
    // plate.
    SwapRootSymbol(kMatchMakePackage, kSearchingSymbol);
    // The rank change icon and the skip mark are addressed by names on the whole layer, not as
    // children of the root clip.
    m_layer->SetVisibleOfClipsNamed(m_clips.rankChangeIcon, false);
    m_layer->SetVisibleOfClipsNamed(m_clips.skip, false);
    for (std::string_view child : kHiddenAtStart)
        m_root.Show(child, false);

    m_nameText = Game::MakeKazariFontWithRouletteAnim(m_layer.get(), m_root.Path("player_name_usr"), textPriority);
    m_nameText->SetPrefix(kNamePrefix);
    m_nameText->SetOffset(kNameOffset.x, kNameOffset.y);
    m_appealTitleText.SetupOnClip(m_layer.get(), m_root.Path("appeal_syougou_usr"), textPriority, {}, vem::kWhite,
                                  false, kCardTicker);
    m_appealTitleText.SetFont(AkaNameFontUtility::GetFont());
    m_appealTitleText.SetAlign(0);
    Game::Hud::BindPanelText(m_locationText, m_root, "location_name_usr", textPriority, {}, 0);
    m_locationText.SetMarquee(kCardTicker);
    m_rankIcon.Create(m_layer.get(), m_root.Path("arena_rank_usr"), widgetPriority, false, false);
}

ArenaMatchMakePlayerDataView::~ArenaMatchMakePlayerDataView() = default;

void ArenaMatchMakePlayerDataView::SwapRootSymbol(int package, std::string_view symbol) const {
    // Without the package or the root clip the card silently keeps its present plate.
    if (QZ2D::CFileData* data = GraphicUtility::RequirePackage(package); data && m_root.Root())
        m_root.Root()->SetSymbolFromFileData(*data, symbol);
}

void ArenaMatchMakePlayerDataView::SetEffectSymbol(std::string_view symbol) const {
    // Effects come from this package even while the plate itself comes from kMatchingPlatePackage.
    QZ2D::CFileData* data = GraphicUtility::RequirePackage(kMatchMakePackage);
    if (QZ2D::CMovieClip* effect = m_root.Child(kEffectClip); effect && data)
        effect->SetSymbolFromFileData(*data, symbol);
}

void ArenaMatchMakePlayerDataView::SetState(PlayerCardState state) {
    // The appeal card, the rating and the radar stand on clips of the matching plate alone: a card that goes back to
    // searching, as when its member's host is lost, lets them go with the plate, and a later match builds them anew.
    if (state != PlayerCardState::Matching) {
        m_appealCard.reset();
        m_kelvance.reset();
        m_radar.reset();
    }
    switch (state) {
        case PlayerCardState::Searching: SwapRootSymbol(kMatchMakePackage, kSearchingSymbol); break;
        case PlayerCardState::Matching:
            SwapRootSymbol(kMatchingPlatePackage, kMatchingSymbol);
            // A neutral start for the new plate. SetTitles or SetProTeam replaces the effect once
            // the player's data is known.
            SetEffectSymbol("eff_default");
            m_root.Show("title_usr", false);
            m_root.Show("logo_usr", false);
            break;
        case PlayerCardState::Covered:
            // Covering changes only the texture; the symbol set by the previous state stays.
            if (QZ2D::CFileData* data = GraphicUtility::RequirePackage(kMatchMakePackage); data && m_root.Root())
                m_root.Root()->SetTextureFromFileData(*data, kCoverTexture);
            break;
    }
    // Done in every state, so SetKelvance and SetRadar must be called after SetState for their
    // clips to show.
    m_root.Show("kelvance_usr", false);
    m_root.Show("player_rader_usr", false);
    m_state = state;
}

void ArenaMatchMakePlayerDataView::SetRankChangeIcon(std::uint32_t direction, bool show) {
    m_layer->SetVisibleOfClipsNamed(m_clips.rankChangeIcon, show);
    // The visibility has been applied by now. A direction past Down changes nothing more, and the
    // icon keeps the symbol it had.
    if (!show || direction > static_cast<std::uint32_t>(RankChange::Down))
        return;
    if (QZ2D::CMovieClip* icon = m_layer->GetMovieClip(m_clips.rankChangeIcon)) {
        if (QZ2D::CFileData* data = GraphicUtility::RequirePackage(kMatchMakePackage))
            icon->SetSymbolFromFileData(*data, direction == 0 ? "icon_rank_up" : "icon_rank_down");
    }
}

void ArenaMatchMakePlayerDataView::SetPlayerName(std::string_view name) {
    m_nameText->SetText(name);
    // Kept because SetTitles chooses the effect and the title texture by name. The name must
    // therefore be set before the titles.
    m_playerName = name;
}

void ArenaMatchMakePlayerDataView::EnsureAppealCard() {
    // SetAppealCard and SetTitles both come through here, so either may be called first. After
    // SetState has dropped the card, the next call builds a new one.
    if (!m_appealCard)
        m_appealCard = std::make_unique<AppealCardView>(m_layer.get(), m_root.Path("appeal_card_usr"), true, false);
}

void ArenaMatchMakePlayerDataView::SetAppealCard(std::uint16_t cardId) {
    EnsureAppealCard();
    const auto* cards = gamedata::FindGameData<CAppealCardInfoGameData>();
    // An unknown card ID, or a missing card table, leaves both the previous ID and the clip's
    // visibility alone.
    if (cards && cards->FindCard(cardId)) {
        m_appealCard->appealCardId = cardId;
        m_root.Show("appeal_card_usr", true);
    }
}

void ArenaMatchMakePlayerDataView::SetSkill(const std::array<std::int32_t, 4>& values) {
    Game::Hud::RebuildSkill(m_skillPanel, m_root, "skill_usr", false, values);
}

void ArenaMatchMakePlayerDataView::SetKelvance(std::uint32_t rating) {
    Game::Hud::RebuildKelvance(m_kelvance, m_root, "kelvance_usr", m_widgetPriority, rating);
}

void ArenaMatchMakePlayerDataView::SetLocationName(std::string_view location) {
    m_root.Show("location_name_usr", true);
    // The location name is plain text. Escaping keeps brackets in it from being read as markup,
    // while the size tag in front still works.
    m_locationText.SetText("[sz:16]" + platform::EscapeMarkup(location));
}

void ArenaMatchMakePlayerDataView::SetAppealTitle(std::string_view title) {
    m_appealTitleText.SetText("[f:12][c:FFFFFFFF][sz:18]" + std::string(title));
}

void ArenaMatchMakePlayerDataView::SetWinStreak(std::int32_t wins) {
    const bool shown = wins >= kFirstShownStreak;
    m_root.Show("win_status_usr", shown);
    if (!shown)
        return;
    if (QZ2D::CFileData* data = GraphicUtility::RequirePackage(kArenaPartsPackage);
        data && m_root.Child("win_status_usr"))
        m_root.Child("win_status_usr")->SetSymbolFromFileData(*data, "win_status");
    // Made at the first streak worth showing and only after the symbol is set, because the text
    // binds to a child of that clip. Later calls change just the wording.
    if (!m_winStreakText) {
        m_winStreakText = std::make_unique<CULKazariFontMcOff>();
        Game::Hud::BindPanelText(*m_winStreakText, m_root, "win_status_usr/text_usr", m_textPriority, kWinStreakOffset,
                                 kWinStreakAlign);
    }
    m_winStreakText->SetText(gamedata::FormatLocalizedText(gamedata::TextId::WinStreak, {wins}));
}

void ArenaMatchMakePlayerDataView::SetCrew(std::uint32_t crewId, std::uint32_t variant) {
    // Shares m_crewIcon with SetCrewByName, so the card has one crew icon, whichever way it was
    // chosen.
    Game::Hud::ShowCrewIcon(m_root, m_crewIcon,
                            LoadCrewIconTexture(static_cast<int>(crewId), static_cast<int>(variant)), {"crew_usr"});
}

void ArenaMatchMakePlayerDataView::SetCrewByName(std::string_view name) {
    Game::Hud::ShowCrewIcon(m_root, m_crewIcon, LoadCrewIconTextureByName(name), {"crew_usr"});
}

void ArenaMatchMakePlayerDataView::SetArenaRank(std::uint32_t rank) {
    m_rankIcon.SetRank(static_cast<int>(rank));
}

void ArenaMatchMakePlayerDataView::SetTitles(std::uint32_t titleMask) {
    EnsureAppealCard();
    // The appeal card gets the mask even when no main title follows, so this stands before the
    // early return.
    m_appealCard->UpdateTitle(titleMask);
    const PlayerTitleKind kind = ui::DecodePlayerTitles(titleMask).main;
    if (kind == PlayerTitleKind::None) {
        m_root.Show("title_usr", false);
        return;
    }
    SetEffectSymbol(GetTitleEffectSymbol(kind, m_playerName));
    if (QZ2D::CMovieClip* title = m_root.Child("title_usr")) {
        SetPlayerTitleTexture(*title, kind, m_playerName);
        title->SetVisible(true);
    }
}

void ArenaMatchMakePlayerDataView::SetProTeam(std::int32_t team, bool supporter) {
    // Teams 1 to 8 pass. Anything else leaves the card untouched, and the check also keeps the
    // index into kTeamColours in range.
    if (team <= 0 || team > kLastTeam)
        return;
    m_root.Show("title_usr", true);
    m_root.Show("logo_usr", true);
    // SetTitles writes the same effect and title clip, so when both have something to show, the
    // later call decides what stays.
    SetEffectSymbol(supporter ? "eff_supporter" : "eff_player_pro");
    // The colour clip is a child of the effect clip, so it is looked up only after the effect
    // symbol has been set.
    if (QZ2D::CMovieClip* colour = m_root.Child(std::string(kEffectClip) + "/color_usr")) {
        const std::uint32_t argb = kTeamColours[team];
        colour->SetColor(ColourByte(argb, 24), ColourByte(argb, 16), ColourByte(argb, 8), ColourByte(argb, 0));
    }
    SetProTitleTexture(m_root.Child("title_usr"), supporter);
    const auto logo = ui::GetClubLogoTexture(static_cast<std::uint32_t>(team));
    QZ2D::CFileData* data = GraphicUtility::RequirePackage(kTeamLogoPackage);
    // The logo needs its clip, a texture name and the package. If one is missing, the title and
    // colour still stand.
    if (QZ2D::CMovieClip* clip = m_root.Child("logo_usr"); clip && logo && data)
        clip->SetTextureFromFileData(*data, *logo);
}

void ArenaMatchMakePlayerDataView::ShowMessage(std::uint32_t index) {
    m_balloons.ShowMessage(Game::Hud::GetMessageCard(m_appealCard.get()), index);
}

void ArenaMatchMakePlayerDataView::ShowStamp(Game::Hud::ChatStampKey key) {
    m_balloons.ShowStamp(key);
}

void ArenaMatchMakePlayerDataView::SetSkipVisible(bool visible) {
    m_layer->SetVisibleOfClipsNamed(m_clips.skip, visible);
}

void ArenaMatchMakePlayerDataView::SetRadar(const gamedata::RadarMap& values) {
    // With the switch off no radar is built, and its clip stays as SetState left it, hidden.
    if (!IsEventEnabled(EventSwitchId::PLAYER_RADAR_ENABLE))
        return;
    m_root.Show("player_rader_usr", true);
    m_radar = std::make_unique<EffectVisualizer>(EffectVisualizer::Type::Player, m_layer.get(),
                                                 m_root.Path("player_rader_usr"));
    m_radar->SetValues(values);
}

void ArenaMatchMakePlayerDataView::StartNameRoulette() {
    m_nameText->StartRoulette(false);
}

void ArenaMatchMakePlayerDataView::Update() {
    m_nameText->Update();
    m_locationText.Update();
    if (m_winStreakText)
        m_winStreakText->Update();
    m_appealTitleText.Update();
    m_balloons.Update();
    if (m_kelvance)
        m_kelvance->Update();
    if (m_skillPanel)
        m_skillPanel->Update();
    if (m_appealCard)
        m_appealCard->Update();
    if (m_radar)
        m_radar->Update();
    // Tested in each frame because SetState can swap in a plate without a rank clip, and the icon
    // must not show without its place.
    m_rankIcon.visible = m_root.Child("arena_rank_usr") != nullptr;
    m_rankIcon.Update();
    Game::Hud::HoldRatingClip(m_root, "kelvance_usr");
    // Applied anew in each frame, after the text's own update, so the flag has the last word on
    // visibility.
    m_locationText.SetVisible(!m_locationHidden);
}

void ArenaMatchMakePlayerDataView::Draw() {
    m_nameText->Draw();
    m_locationText.Draw();
    // The streak text, rating and radar exist only after their setters ran, and SetState may have
    // dropped the last two, so each is checked before it draws.
    if (m_winStreakText)
        m_winStreakText->Draw();
    m_appealTitleText.Draw();
    m_balloons.Draw();
    if (m_kelvance)
        m_kelvance->Draw();
    if (m_radar)
        m_radar->Draw();
}

}  // namespace Arena
