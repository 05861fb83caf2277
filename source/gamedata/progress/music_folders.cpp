/*
 * Decides what a folder id of music select stands for and whether that folder is open now. An id
 * is first turned into a kind through a table of ranges, and the kind then picks the condition: an
 * event switch, the game mode, the rivals, the service's data or the player's card. The event
 * folder has its own path, open as long as one available music has a visible bonus. Nothing is
 * cached, so each call reflects the present state.
 */
#include "gamedata/progress/music_folders.h"

#include <algorithm>

#include "gamedata/credit_state.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/progress/event_bonuses.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "gamedata/registry.h"
#include "gamedata/rules/unlock_conditions.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"

namespace {

using Kind = gamedata::MusicFolderKind;

/// Each kind runs up to the next row's id.
constexpr struct {
    // Rows must stay in ascending order, because the last row that starts at or below an id wins.
    // A kind may return in several rows, and a None row ends the range before it.
    int firstId;
    Kind kind;
} kKinds[] = {
    {0, Kind::All},
    {1, Kind::Genre},
    {10, Kind::TitleRow},
    {20, Kind::Level},
    {40, Kind::ClearMark},
    {46, Kind::Grade},
    {57, Kind::Version},
    {63, Kind::Contest},
    {100, Kind::KelvanceTarget},
    {101, Kind::Special101},
    {102, Kind::Special102},
    {103, Kind::Favourite},
    {104, Kind::Event},
    {105, Kind::CloudLink},
    {110, Kind::Rival},
    {114, Kind::Special114},
    {115, Kind::ZevuzovIzod},
    {116, Kind::EventPhase},
    {126, Kind::ZudaRozud},
    {138, Kind::GeneratedTrack},
    {144, Kind::None},
    {145, Kind::ExtraTrack},
    {146, Kind::ReleaseYear},
    {157, Kind::MixSlot},
    {158, Kind::Contest},
    {159, Kind::ReleaseYear},
    {160, Kind::Beginner},
    {161, Kind::PlayerRadar},
    {168, Kind::Contest},
    {169, Kind::SkillLevel},
    {182, Kind::Contest},
    {183, Kind::ReleaseYear},
    {184, Kind::Contest},
    {185, Kind::EffectRadar},
    {192, Kind::ZudaRozud},
    {193, Kind::SkillAverage},
    {194, Kind::Almost},
    {200, Kind::RivalEx},
    {204, Kind::SkillAverageEx},
    {205, Kind::Weekly},
    {206, Kind::None},
};

constexpr int kLastPhase = 9;

/// Among the generated-track folders: those that take mix ids, and the one of received tracks.
constexpr int kFirstMixIdFolder = 140;
// Has to lie at or above kFirstMixIdFolder, or its own condition in IsMusicFolderOpen would never
// be reached.
constexpr int kReceivedTracksFolder = 143;

// The run's first folder, place 0, needs at least one rival, and place n needs n of them: with two
// rivals, places 0 to 2 are open and place 3 is closed.
bool HasRivalFor(int placeInRun) {
    return gamedata::GameData<CRivalGameData>().GetRivalCount() >= std::max(placeInRun, 1);
}

// IsMusicFolderOpen asks this only once the player is known to have a card. Kinds without a case
// here, such as ClearMark and Grade, need nothing beyond the card.
bool IsOpenToCardPlayers(int id, Kind kind) {
    using enum EventSwitchId;
    switch (kind) {
        case Kind::KelvanceTarget: return IsEventEnabled(KELVANCE_ENABLE);
        case Kind::ZevuzovIzod: return IsEventEnabled(BLASTER_ABLE);
        case Kind::PlayerRadar: return IsEventEnabled(PLAYER_RADAR_ENABLE);
        case Kind::SkillLevel: return IsEventEnabled(SKILL_ANALYZER_ABLE);
        case Kind::SkillAverage: return IsEventEnabled(SKILLLEVEL_AVERAGE_SCORE_DISP_ENABLE);
        case Kind::SkillAverageEx: return IsExScoreRuleActive() && IsEventEnabled(SKILLLEVEL_AVERAGE_SCORE_DISP_ENABLE);
        case Kind::EventPhase:
            // The id kEventPhases itself stands for the current stage; the ids after it name a
            // stage by their distance, so kEventPhases + 3 asks for stage 3.
            return HasPanelEventStage(id == FolderId::kEventPhases ? GetPanelEventStage()
                                                                   : id - FolderId::kEventPhases);
        case Kind::ZudaRozud:
            // Tested before the index is worked out, because this id means the last course
            // wherever it lies. The plain kZudaRozud id follows the last open course instead.
            if (id == FolderId::kZudaRozudLast)
                return IsZudaRozudCourseListed(gamedata::kZudaRozudCourseCount - 1);
            return IsZudaRozudCourseListed(id == FolderId::kZudaRozud ? GetLastOpenZudaRozudCourse()
                                                                      : GetZudaRozudFolderIndex(id));
        default: return true;
    }
}

}  // namespace

// Id 45 passes the row of 40 but not that of 46, so it is a ClearMark. A negative id matches no
// row and gives None, as does anything from 206 up.
gamedata::MusicFolderKind GetMusicFolderKind(int folderId) {
    Kind kind = Kind::None;
    for (const auto& row : kKinds)
        kind = row.firstId <= folderId ? row.kind : kind;
    return kind;
}

bool IsMusicFolderOpen(int id) {
    switch (const Kind kind = GetMusicFolderKind(id)) {
        case Kind::Event: return IsEventMusicFolderOpen();
        case Kind::CloudLink: return IsCloudLinkUsable() && (id != FolderId::kCloudExScore || IsExScoreRuleActive());
        // The rival's place is the distance from the start of its run, so the ids of a run must
        // stay consecutive.
        case Kind::Rival: return HasRivalFor(id - FolderId::kRivals);
        case Kind::RivalEx: return IsExScoreRuleActive() && HasRivalFor(id - FolderId::kRivalsEx);
        case Kind::ExtraTrack: return GetStageType(gamedata::GetRecordedStageCount()) == gamedata::StageType::Extra;
        case Kind::MixSlot: return CurrentGameMode() == gamedata::GameMode::MegamixBattle;
        case Kind::Beginner: return IsEventEnabled(EventSwitchId::BEGINNER_MUSIC_FOLDER);
        case Kind::Weekly: return !gamedata::GameData<CCommonGameData>().weeklyMusics.empty();
        case Kind::GeneratedTrack:
            // Of these folders, 138 and 139 are open without conditions. Ids 140 to 143 need the
            // mix id switch, and 143 also at least one received track.
            return id < kFirstMixIdFolder ||
                   (IsEventEnabled(EventSwitchId::MIXID_INPUT_ENABLE) &&
                    (id != kReceivedTracksFolder || gamedata::GameData<CAutomationTrackGameData>().HasAnyTrack()));
        case Kind::ClearMark:
        case Kind::Grade:
        case Kind::EffectRadar:
        case Kind::Almost:
        case Kind::KelvanceTarget:
        case Kind::ZevuzovIzod:
        case Kind::EventPhase:
        case Kind::ZudaRozud:
        case Kind::PlayerRadar:
        case Kind::SkillLevel:
        case Kind::SkillAverage:
        // Guests stop at the card test, whatever the event switches say.
        case Kind::SkillAverageEx: return gamedata::GetPlayerInfo().hasCard && IsOpenToCardPlayers(id, kind);
        default: return true;
    }
}

int GetZudaRozudFolderIndex(int folderId) {
    // The course ids begin one after kZudaRozud: kZudaRozud + 1 gives index 0, and kZudaRozud
    // itself gives kNoZudaRozudCourse.
    const bool isCourse =
        folderId > FolderId::kZudaRozud && folderId <= FolderId::kZudaRozud + gamedata::kZudaRozudCourseCount;
    return isCourse ? folderId - FolderId::kZudaRozud - 1 : gamedata::kNoZudaRozudCourse;
}

bool IsEventMusic(int musicId) {
    // One visible bonus is enough. A music without any bonus is no event music either, since
    // all_of is true for an empty list.
    return !std::ranges::all_of(gamedata::GetSpecialMusicBonusEntries(musicId), &gamedata::EventBonus::hidden) &&
           IsMusicAvailable(FindMusic(musicId));
}

bool IsEventMusicFolderOpen() {
    // Stops at the first match, but while no event runs it builds the bonus list of every music,
    // so a call is not cheap.
    return std::ranges::any_of(gamedata::GameData<CMusicInfoGameData>().GetMusics(), IsEventMusic, &MusicInfoEntry::id);
}

std::string GetEventMusicFolderText() {
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeEvent)) {
        // The scan of all musics stands last, so that it runs only for an entry that has a text to
        // show. The first such entry wins; with the folder closed, the localized default is used.
        if (entry.param_num_1 == gamedata::kSpecialMusicEvent && !entry.param_str_5.empty() && IsEventMusicFolderOpen())
            return entry.param_str_5;
    }
    return GetLocalizedText(gamedata::TextId::EventFolder);
}

bool IsPhaseFullyUnlocked(int phase) {
    // Phase 0 has nothing to unlock and counts as done; other phases outside 1 to 9 do not.
    if (phase < 1 || phase > kLastPhase)
        return phase == 0;
    int songs = 0;
    for (const UnlockFolderEntry& entry : gamedata::GetUnlockFolderTable()) {
        if (entry.folderId != FolderId::kEventPhases + phase)
            continue;
        // A row whose chart is not a real slot is judged by its exhaust chart. A single locked row
        // settles the answer for the phase.
        if (GetChartUnlockState(entry.musicId,
                                gamedata::IsChartSlot(entry.chart) ? entry.chart : gamedata::kChartExhaust) !=
            gamedata::UnlockState::Unlocked)
            return false;
        ++songs;
    }
    // A phase without rows in the table is not complete, though nothing in it is locked.
    return songs > 0;
}
