#include <algorithm>
#include <span>
#include <vector>

#include "assets/text/music_glyphs.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/catalog_news.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/unlock_conditions.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "platform/config.h"
#include "platform/diagnostics/shutter_log.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "scene/music_select/list_glyphs.h"
#include "scene/music_select/load_preparation.h"
#include "scene/music_select/music_select_scene.h"
#include "ui/adventure/mission_window.h"
#include "ui/credit_packages.h"
#include "ui/options/option_select.h"
#include "ui/windows/drama_window.h"

namespace {

/// The catalogue type whose entries are not opened by the standard-start event.
constexpr int kNotOpenedCatalogType = 1;
constexpr int kCatalogTypeCount = 7;
/// The music that a tournament opens on, where its fifth chart is offered.
constexpr int kTournamentMusicId = 1329;
/// The extend entries that recommend a music to open on: id, flag, music, show limit, slot code.
constexpr int kExtendTypeRecommendation = 13;
constexpr int kRecommendationSlots = 8;
constexpr int kRecommendationMaxLevel = 19;

void OpenStandardStartCharts() {
    if (!IsEventEnabled(EventSwitchId::STANDARD_UNLOCK_ENABLE) || CurrentStartType() != gamedata::StartType::Standard)
        return;
    auto& catalogue = gamedata::GameData<CCatalogInfoGameData>();
    for (int type = 0; type < kCatalogTypeCount; ++type) {
        if (type == kNotOpenedCatalogType)
            continue;
        for (const CatalogEntry& entry : catalogue.GetEntries(type)) {
            if (entry.id == gamedata::kNoMusic || entry.state != gamedata::CatalogState::ForSale)
                continue;
            for (const CatalogItem& item : entry.items)
                RaiseChartUnlockState(item.musicId, item.chart, gamedata::UnlockState::Opened);
        }
    }
}

void OpenTournamentMusic() {
    if (gamedata::GetOperationMode() != gamedata::OperationMode::Tournament)
        return;
    const MusicInfoEntry* music = FindMusic(kTournamentMusicId);
    if (!music)
        return;
    const ChartRecord* record =
        gamedata::GameData<CMusicRecordGameData>().GetChartRecord(kTournamentMusicId, gamedata::kChartMaximum);
    const bool marked = record && record->unlockState != gamedata::UnlockState::Locked;
    if (GetChartLimitedType(*music, gamedata::kChartMaximum) == gamedata::LimitedType::Unavailable && !marked)
        return;
    gamedata::GetPlayerSettings().lastMusicId = kTournamentMusicId;
    gamedata::GetPlayerSettings().lastMusicType = gamedata::kChartMaximum;
}

/// Whether the player has played a chart of the music that is not above the highest level.
bool HasPlayedLowerChart(int musicId) {
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    const MusicInfoEntry* music = FindMusic(musicId);
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        const ChartRecord* record = records.GetChartRecord(musicId, chart);
        if (record && music && music->level[chart] <= kRecommendationMaxLevel &&
            std::max(record->playCount1, record->playCount2) != 0)
            return true;
    }
    return false;
}

/// Counts the showing; false once the limit is passed.
bool CountRecommendation(int entryId, int limit, int slotCode) {
    const int slot = slotCode % 10;
    if (slot >= kRecommendationSlots)
        return true;
    const int id = slotCode / 10 != 0 ? slotCode / 10 : entryId;
    int count = 1;
    if (gamedata::GetPlayerParam(gamedata::Param::RecommendationId[slot]) == id)
        count = gamedata::GetPlayerParam(gamedata::Param::RecommendationShowCount[slot]) + 1;
    gamedata::SetPlayerParam(gamedata::Param::RecommendationId[slot], id);
    gamedata::SetPlayerParam(gamedata::Param::RecommendationShowCount[slot], count);
    return count <= limit;
}

/// On the first track only: the music that the service recommends, as often as it says.
void ChooseRecommendedMusic() {
    if (gamedata::GetStageResults().GetStageCount() != 0)
        return;
    const std::span<const ExtendEntry> entries =
        gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeRecommendation);
    if (entries.empty())
        return;
    const ExtendEntry& newest = entries.back();
    const int musicId = newest.param_num_2;
    if ((newest.param_num_1 == 0 && !gamedata::GetPlayerInfo().hasCard) || !FindMusic(musicId))
        return;
    if (const int limit = newest.param_num_3; limit != 0) {
        if (!CountRecommendation(static_cast<int>(newest.extend_id), limit, newest.param_num_4))
            return;
    } else if (HasPlayedLowerChart(musicId)) {
        return;
    }
    gamedata::GetPlayerSettings().lastMusicId = musicId;
}

}  // namespace

namespace scene {

void PrepareMusicSelectRecords() {
    auto& catalogue = gamedata::GameData<CCatalogInfoGameData>();
    catalogue.Reset();
    catalogue.UpdateUnlocks();
    HasCatalogConditionMet(true);
    ApplyCatalogUnlockConditions(true, gamedata::kNoMusic);
    OpenStandardStartCharts();
    OpenTournamentMusic();
    ChooseRecommendedMusic();
    gamedata::GameData<CBlasterInfoGameData>().SettleEntries();
    gamedata::GameData<CRivalGameData>().BuildComparison();

    auto& records = gamedata::GameData<CMusicRecordGameData>();
    if (CurrentStartType() == gamedata::StartType::Light)
        records.SetRulesSkillLevel(CurrentGameMode() == gamedata::GameMode::PremiumTime
                                       ? CMusicRecordGameData::kNoSkillLevel
                                       : GetPlayerSkillLevel(gamedata::GetPlayerInfo()));
    // A battle's matching settled the levels that its charts may have.
    records.ApplyLevelRange(gamedata::IsBattleMode(CurrentGameMode()) ? std::optional(gamedata::GetBattleLevelRange())
                                                                      : std::nullopt);
}

}  // namespace scene

void CMusicSelectScene::LoadMain() {
    ShutterLog::Printf("<CMusicSelectScene LoadMain>");
    scene::PrepareMusicSelectRecords();
    m_intro = MusicSelect::TakeZudaRozudIntro(network::GetNetworkSystem().IsSessionActive());
    if (m_intro.IsShown()) {
        zel_log_info("MusicSelect", "opens with the introduction of Zuda Rozud course %d%s", m_intro.course,
                     m_intro.newCourse ? " and its story" : "");
        std::vector<int> others(std::begin(MusicSelect::kZudaRozudIntroPackages),
                                std::end(MusicSelect::kZudaRozudIntroPackages));
        std::erase(others, m_intro.GetPackage());
        GraphicUtility::ReleaseIfsList(others);
        GraphicUtility::LoadIfs(m_intro.GetPackage());
        GraphicUtility::LoadIfs(MusicSelect::kZudaRozudIntroTextPackage);
    }
    assets::PreloadMusicGlyphs();
    MusicSelectComponent::PrepareListGlyphs();
    // The lane preview's packages first, so that the main thread makes the preview while the rest load.
    LoadScenePackage(ui::kMusicSelectLanePreviewPackage);
    for (const int package : ui::GetMusicSelectPackages()) {
        LoadScenePackage(package);
        ShutterLog::Printf("pid:%d", package);
        if (package == MusicSelectComponent::kLanePreviewFramePackage)
            m_lanePreviewLoaded = true;
    }
    // Read here for the drama window, which the main thread makes as the load ends: it then finds them held.
    GraphicUtility::LoadIfsList(CDramaWindowComponent::GetPackages());
    // And for the adventure's mission window likewise, whose character would read its packages as it is made.
    if (PawletAdventure::IsAvailable() && PawletAdventure::PawAdvMissionForMusicSelect::IsWanted())
        PawletAdventure::PawAdvMissionForMusicSelect::LoadPackages();
    COptionSelect::CreateTextureCache();
    m_preparedStatistics = MusicSelect::ComputeShownFolderStatistics();
    // For the loading screen of the stage that is chosen here, which draws the music's texts first, and the touch
    // screen's pages, whose first texts are here.
    MusicFontUtility::PrepareTexture();
    if (IsAppModeWLK())
        FontEx::GetStaticFontSet(FontEx::Screen::Sub).PrepareTexture();
    ShutterLog::Printf("<CMusicSelectScene LoadMain Fin>");
}

void CMusicSelectScene::LoadScenePackage(int package) {
    if (GraphicUtility::LoadIfs(package))
        return;
    zel_log_warning("MusicSelect", "package %s could not be loaded", GetIfsResourceName(package));
    m_packagesMissing = true;
}

void CMusicSelectScene::ResetStageLockValues() {
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    records.SetRulesSkillLevel(CMusicRecordGameData::kNoSkillLevel);
    records.SetLevelRange(std::nullopt);
}
