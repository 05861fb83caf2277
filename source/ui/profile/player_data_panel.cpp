/*
 * Builds and fills the player's data panel: one layer with texts, and components for the rating,
 * arena rank, skill, appeal card and radar on its clips. Create must succeed first, as it makes
 * the layer and the parts bound to it. SetData then reads the player's current data and passes it
 * to those parts, and Update and Draw run them each frame. Calls that override part of the panel,
 * such as HideCurrencyTexts and SetSkillPlate, belong after SetData, which would otherwise write
 * over them.
 */
#include "ui/profile/player_data_panel.h"

#include <array>

#include "assets/pictures/loose_pictures.h"
#include "framework/test_mode.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/music/cabinet_hiscore_rank.h"
#include "gamedata/player/player_display_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/rules/titles.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/translations.h"
#include "host/orb3/status.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/arena_rank_icon.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/radar_chart.h"
#include "ui/profile/skill_panel.h"

namespace {

constexpr int kPlayDataPackage = 168;
constexpr const char* kPanelSymbol = "play_data";
constexpr const char* kRadarClip = "player_rader_usr";
constexpr QZ2D::Priority kLayerOffset = 2;
constexpr std::uint32_t kCreateAtOnce = 1;

// Create uses one index for this table and for m_texts, so a new text needs its row at the same
// position as its enumerator.
struct TextPlace {
    const char* clip;
    std::uint32_t align;
    float offsetY;
};

/// In the order of PlayerDataPanel's texts.
constexpr TextPlace kTextPlaces[] = {
    {"name_usr", TextAlign::kCentered, -7.0f},     {"sub_name_usr", TextAlign::kCentered, -2.0f},
    {"location_usr", TextAlign::kCentered, -3.0f}, {"pcb_usr/num_usr", TextAlign::kRight, -1.0f},
    {"ap_usr/num_usr", TextAlign::kRight, -1.0f},  {"blpass_time_usr", TextAlign::kLeft, -1.0f},
};

// Club ids run from 1 to 8 and serve directly as indices into the logo table.
constexpr int kLastClub = 8;
/// Index 0 is the league's own banner.
constexpr std::array<std::string_view, kLastClub + 1> kClubLogos = {
    "logo_league",  "logo_club_01", "logo_club_02", "logo_club_03", "logo_club_04",
    "logo_club_05", "logo_club_06", "logo_club_07", "logo_club_08",
};

// The skillType for which SetSkill takes the level from the skill's name instead of from
// skillLevel.
constexpr int kSkillByName = 1;
// Counted in bytes and applied to the region alone, before the shop name and the rank mark are
// added.
constexpr std::size_t kLocationLimit = 127;

// Does nothing without a layer, so callers can pass GetLayer() unchecked.
void SetClipVisible(QZ2D::CLayerBase* layer, std::string_view clip, bool visible) {
    if (layer)
        layer->SetClipVisible(clip, visible);
}

}  // namespace

namespace ui {

// Ids 0 and 9 both give nothing; the banner at index 0 cannot be reached through here.
std::optional<std::string_view> GetClubLogoTexture(std::uint32_t clubId) {
    if (clubId < 1 || clubId > kLastClub)
        return std::nullopt;
    return kClubLogos[clubId];
}

}  // namespace ui

PlayerDataPanel::PlayerDataPanel() = default;
PlayerDataPanel::~PlayerDataPanel() {
    Release();
}

// On failure no text or component has been made, and SetData stays without effect because it looks
// for the layer first. On success every part exists except perhaps the radar, which is why SetData
// tests only m_radar before using it.
bool PlayerDataPanel::Create(QZ2D::Priority priority) {
    const CLayerSet::Row rows[] = {{kPlayDataPackage, kPanelSymbol, kLayerOffset, kCreateAtOnce, true}};
    m_priority = priority;
    if (!m_layers.Create(rows, priority))
        return false;
    QZ2D::CLayerBase* layer = GetLayer();
    for (int i = 0; i < kTextCount; ++i) {
        auto text = std::make_unique<CULKazariFont>();
        text->SetupOnClip(layer, kTextPlaces[i].clip, priority + 1);
        text->SetAlign(kTextPlaces[i].align);
        text->SetOffset(0, kTextPlaces[i].offsetY);
        m_texts[i] = std::move(text);
    }
    // The title has a font of its own; the other texts keep the one they were set up with.
    m_texts[kSubName]->SetFont(AkaNameFontUtility::GetFont());
    const PlayerInfo& info = gamedata::GetPlayerInfo();
    m_kelvance = std::make_shared<CKelvanceComponent>();
    // Starts at the player's present total, so a later SetData with the same total finds no change
    // and plays no effect.
    m_kelvance->Create(layer, "force_usr", priority + 1, CKelvanceComponent::Style::Medium,
                       static_cast<int>(info.kelvanceTotal));
    m_arenaRank = std::make_shared<CArenaRankIconComponent>();
    m_arenaRank->Create(layer, "arena_rank_usr", priority + 1, true, false);
    m_skill = std::make_shared<CSkillPanelComponent>();
    m_skill->Create(layer, "skill_usr", false);
    m_appealCard = std::make_unique<AppealCardView>(layer, "card_usr", true, false);
    // With the radar switched off its clip is hidden as well, so that the panel shows no empty
    // chart. From then on a null m_radar stands for switched off.
    if (IsEventEnabled(EventSwitchId::PLAYER_RADAR_ENABLE))
        m_radar = std::make_shared<EffectVisualizer>(EffectVisualizer::Type::Player, layer, kRadarClip);
    else
        SetClipVisible(layer, kRadarClip, false);
    return true;
}

// Offers the radar's hexagon texture without needing a panel: it builds a stopped layer from the
// same package and symbol that Create uses, and holds it only for the length of this call.
void PlayerDataPanel::OfferRadarTexture() {
    if (!IsEventEnabled(EventSwitchId::PLAYER_RADAR_ENABLE))
        return;
    const QZ2D::CFileData* package = FindIfsFileData(kPlayDataPackage);
    const QZ2D::LayerPtr layer(
        package ? GraphicUtility::CreateLayer(package, kPanelSymbol, 0, GraphicUtility::kCreateStopped, false)
                : nullptr);
    EffectVisualizer::OfferHexagonTexture(EffectVisualizer::Type::Player, layer.get(), kRadarClip);
}

// The components and texts go before m_layers, because they are bound to clips of its layer.
void PlayerDataPanel::Release() {
    // Released explicitly as well as reset: the component is shared, so another holder may keep it
    // alive, and it must not keep the panel's layer with it.
    if (m_kelvance)
        m_kelvance->Release();
    m_kelvance.reset();
    m_arenaRank.reset();
    m_skill.reset();
    m_appealCard.reset();
    m_radar.reset();
    for (auto& text : m_texts)
        text.reset();
    m_layers.Release();
}

// Each part is tested, so a call before Create or after Release does nothing.
void PlayerDataPanel::Update() {
    for (auto& text : m_texts)
        if (text)
            text->Update();
    if (m_kelvance)
        m_kelvance->Update();
    if (m_arenaRank)
        m_arenaRank->Update();
    if (m_skill)
        m_skill->Update();
    if (m_appealCard)
        m_appealCard->Update();
    if (m_radar)
        m_radar->Update();
}

void PlayerDataPanel::Draw() {
    for (auto& text : m_texts)
        if (text)
            text->Draw();
    if (m_kelvance)
        m_kelvance->Draw();
    if (m_radar)
        m_radar->Draw();
}

// Null before Create and after Release. SetPass writes the same text, so a caller's own wording
// lasts until the next SetData.
CULKazariFont* PlayerDataPanel::GetPassTimeText() {
    return m_texts[kPassTime].get();
}

// Call it after SetData, since SetArenaPoints may show the ap_usr clip again. The texts are hidden
// along with their clips because they are drawn separately, by Draw.
void PlayerDataPanel::HideCurrencyTexts() {
    for (const Text text : {kBlocks, kArenaPoints}) {
        if (m_texts[text])
            m_texts[text]->SetVisible(false);
    }
    for (const char* clip : {"pcb_usr", "ap_usr"})
        SetClipVisible(GetLayer(), clip, false);
}

// Replaces what SetSkill worked out from the player's data, until the next SetData.
void PlayerDataPanel::SetSkillPlate(const CSkillPanelComponent::Params& params) {
    if (m_skill)
        m_skill->SetParams(params);
}

void PlayerDataPanel::SetData(std::int64_t blockCount, std::int64_t arenaPoints) {
    if (!GetLayer())
        return;
    const PlayerInfo& info = gamedata::GetPlayerInfo();
    const auto* catalogue = gamedata::FindGameData<CAppealCardInfoGameData>();
    // A card that the catalogue does not know, or a missing catalogue, falls back to the default
    // card, so the view is given no unknown id from the player's data.
    m_appealCard->appealCardId =
        catalogue && catalogue->FindCard(info.appealId) ? info.appealId : gamedata::kDefaultAppealCardId;
    m_appealCard->UpdateTitle(GetCreatorItemMask());
    SetTitle();
    // Names may contain the brackets that open a markup tag; escaping makes them show as typed.
    // The fixed GUEST needs none.
    const std::string name = info.name.empty() ? std::string("GUEST") : platform::EscapeMarkup(info.name);
    m_texts[kName]->SetTextF("%s[sz:42]%s", "[f:11]", name.c_str());
    SetLocation();
    m_kelvance->SetValue(static_cast<int>(info.kelvanceTotal), m_priority + 1);
    m_kelvance->Refresh();
    m_arenaRank->SetRank(static_cast<int>(Arena::GetArenaPlayerData().GetRankId()));
    if (m_radar)
        m_radar->SetValues(PlayerRadarUtility::GetPlayerRadar());
    SetSkill();
    SetCrew();
    SetArenaPoints(arenaPoints);
    // The cast matches the %lld of the format, whichever type std::int64_t is on the platform.
    m_texts[kBlocks]->SetTextF("%s[sz:18]%lld PCB", "[f:12]", static_cast<long long>(blockCount));
    SetPass();
    SetProLeague();
}

void PlayerDataPanel::SetTitle() {
    const std::string title = BuildTitle(GetPlayerTitleParts());
    CULKazariFont& text = *m_texts[kSubName];
    // An empty title hides the text and leaves its old words in place, so the visibility has to be
    // set on every call.
    text.SetVisible(!title.empty());
    if (!title.empty())
        text.SetTextF("%s%s", "[f:12][c:FFFFFFFF][sz:18]", title.c_str());
}

// Joins region, shop name and, for a high rank, a mark, in the form "region shop : mark". A
// missing region or missing settings leave their part empty, but the space between them stays.
void PlayerDataPanel::SetLocation() {
    std::string region = zel_orb3_get_status(Orb3Text::Item, "location/regionjname").value_or("");
    if (region.size() > kLocationLimit)
        region.resize(kLocationLimit);
    const auto* settings = gamedata::FindGameData<CCabinetSettingGameData>();
    std::string location =
        region + " " + (settings ? platform::EscapeMarkup(settings->network.shopName) : std::string());
    const PlayerInfo& info = gamedata::GetPlayerInfo();
    constexpr int kLastMarkedRank = 9;
    // The mark needs a card as well as a rank from 1 to 9, so a guest gets none even if the name
    // is found in the ranking, and rank 10 adds nothing.
    if (const int rank = GetCabinetHiscoreRank(info.name); info.hasCard && rank >= 1 && rank <= kLastMarkedRank)
        location += std::string(" : ") + GetCabinetHiscoreRankMark(rank);
    m_texts[kLocation]->SetTextF("%s[sz:18]%s", "[f:12]", location.c_str());
}

void PlayerDataPanel::SetSkill() {
    const PlayerInfo& info = gamedata::GetPlayerInfo();
    auto level = static_cast<std::uint32_t>(info.skillLevel);
    // Must come before the medal is looked up, since the course value is asked for with the level
    // settled here.
    if (info.skillType == kSkillByName)
        level = FindSkillLevelText(GetSkillLevelPanelStyles(), static_cast<std::uint32_t>(info.skillNameId)).baseId;
    const gamedata::SkillLevelState medal =
        GetSkillAnalyzerCourseValue(static_cast<int>(level), info.skillType, gamedata::SkillRecordKind::Current);
    // The order of the values is that of Params: level, name id, type, medal.
    m_skill->SetParams({level, static_cast<std::uint32_t>(info.skillNameId), static_cast<std::uint32_t>(info.skillType),
                        static_cast<std::uint32_t>(medal)});
}

void PlayerDataPanel::SetCrew() {
    const int crewId = GetSelectedCrewId();
    // Held in a member so that the texture outlives this call, as the layer is given its bitmap
    // info.
    m_crewIcon = LoadCrewIconTexture(crewId, GetCrewCharacterNumber(crewId));
    if (m_crewIcon)
        GetLayer()->SetTextureOfClips("crew_usr", m_crewIcon->GetBitmapInfo());
}

void PlayerDataPanel::SetArenaPoints(std::int64_t arenaPoints) {
    const auto* arena = gamedata::FindGameData<CArenaInfoGameData>();
    // Shown while the arena or its shop is open, and then only to a player with a card or in test
    // mode. Without arena data it is hidden.
    const bool shown = arena && (arena->isOpen || arena->isShop) &&
                       (gamedata::GetPlayerInfo().hasCard || framework::GetTestModeState().active);
    SetClipVisible(GetLayer(), "ap_usr", shown);
    // While hidden the text is not rewritten and keeps its last amount.
    if (shown)
        m_texts[kArenaPoints]->SetTextF("%s[sz:18]%lld AP", "[f:12]", static_cast<long long>(arenaPoints));
}

void PlayerDataPanel::SetPass() {
    const PlayerInfo& info = gamedata::GetPlayerInfo();
    QZ2D::CLayerBase* layer = GetLayer();
    // All four clips are cleared first. The loop below brings back three of them for a pass
    // holder, and blpass_huta_usr stays hidden either way.
    for (const char* clip : {"blpass_usr", "blpass_bg_usr", "blpass_time_usr", "blpass_huta_usr"})
        SetClipVisible(layer, clip, false);
    for (const char* clip : {"blpass_usr", "blpass_bg_usr", "blpass_time_usr"})
        SetClipVisible(layer, clip, info.blasterPassEnable);
    if (!info.blasterPassEnable)
        return;
    const ZelDate limit = zel_time_to_date_utc(info.blasterPassLimit);
    // The translated sentence serves as the format, so each translation has to keep exactly one %s
    // for the date. The year counts from 1900 and the month from 0, hence the additions: month 0
    // prints as 01.
    const std::string date = FormatString(gamedata::TranslateText("%sまで有効"_sjis).data(),
                                          FormatString("%4d/%02d/%02d %02d : %02d", limit.year + 1900, limit.month + 1,
                                                       limit.day, limit.hour, limit.minute)
                                              .c_str());
    m_texts[kPassTime]->SetTextF("[f:12][sz:14]%s", date.c_str());
}

// A professional team takes precedence over a supported one, for the banner and the logo alike:
// with proTeamId 3 and supportTeamId 5 the panel shows banner_player_pro and logo_club_03. With
// both at 0 the two clips are hidden.
void PlayerDataPanel::SetProLeague() {
    const gamedata::PlayerDisplayData player = GetMyPlayerDisplayData();
    QZ2D::CLayerBase* layer = GetLayer();
    const bool shown = player.proTeamId != 0 || player.supportTeamId != 0;
    SetClipVisible(layer, "title_usr", shown);
    SetClipVisible(layer, "logo_usr", shown);
    if (!shown)
        return;
    layer->SetClipTexture("title_usr", player.proTeamId != 0 ? "banner_player_pro" : "banner_supporter");
    const std::uint32_t club = player.proTeamId != 0 ? player.proTeamId : player.supportTeamId;
    // A club id above 8 has no logo, so only the logo is hidden and the banner stays.
    if (const std::optional<std::string_view> logo = ui::GetClubLogoTexture(club))
        layer->SetClipTexture("logo_usr", *logo);
    else
        SetClipVisible(layer, "logo_usr", false);
}
