/*
 * Turns a freshly loaded profile into one that can be played with. SettleLoadedProfile takes over
 * the loaded parameters, settles which crew is selected and then starts loading that crew's voices
 * and model, so the choice has to be made before the load. ApplyProfileDefaults sets the card
 * flags, resets what must not carry over, fills in first-play, event and season values, and
 * refreshes the records derived from them. The functions keep no state of their own: they read
 * CCardEntryWork and write to the shared player info, settings and parameters.
 */
#include "scene/card_entry/auth/profile_settle.h"

#include <algorithm>

#include "assets/sound/sound_control.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "gamedata/registry.h"
#include "gamedata/rules/appeal_cards.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/rules/titles.h"
#include "gamedata/switches/event_params.h"
#include "io/card.h"
#include "live2d/crew/async_crew_component.h"
#include "network/service/library_calls.h"
#include "scene/card_entry/common/menu_music.h"
#include "scene/card_entry/common/play_start.h"
#include "scene/card_entry/my_room/crew_select.h"
#include "scene/card_entry/work/card_entry_work.h"

namespace {

constexpr int kAprilEventCrew = 118;
constexpr std::uint32_t kCardEntrySceneNumber = 21;
constexpr std::uint32_t kNewPlayerBlocks = 10000;
constexpr int kLowestLaneSpeed = 100;
constexpr int kHighestLaneSpeed = 1000;
constexpr std::int32_t kDefaultFavouriteTrackLimit = 5;
constexpr int kFirstPremiumChallenge = 1;
constexpr int kLastPremiumChallenge = 3;

// The first inquiry value must be 1 and the second 0. With any other pair IsNewProfile reports a
// new profile, even if the profile's own result is neither New nor Inheritable.
bool IsBoundAndCurrent(const CCardEntryWork& work) {
    return work.inquiryResult[0] == 1 && work.inquiryResult[1] == 0;
}

void GiveNewPlayerBlocks(PlayerInfo& info) {
    info.gamecoinBlock += kNewPlayerBlocks;
}

/// A player who has not played yet starts from the game's own choices.
void ApplyFirstPlayDefaults() {
    PlayerInfo& info = gamedata::GetPlayerInfo();
    // The blocks go to the live info and, when it exists, to the loaded copy as well. Both grow by
    // the same 10000, so the difference between them stays what it was before.
    GiveNewPlayerBlocks(info);
    if (auto* record = gamedata::FindGameData<CPlayerInfoGameData>())
        GiveNewPlayerBlocks(record->loaded);
    PlayerSettings& settings = gamedata::GetPlayerSettings();
    settings.lastMusicId = GetDefaultMusicId();
    info.appealId = gamedata::kDefaultAppealCardId;
    settings.arsOption = 1;
    settings.sortType = PlayerSettings::kFirstSortSaveId;
    settings.narrowDown = PlayerSettings::kFirstFolderSaveId;
    // A speed of 0 is left alone. Any other value is pulled into 100 to 1000: 50 becomes 100, 1200
    // becomes 1000 and 450 stays.
    if (const int speed = GetPlayOptionHiSpeed(); speed != 0)
        SetPlayOptionHiSpeed(std::clamp(speed, kLowestLaneSpeed, kHighestLaneSpeed));
    SetPlayOffsetA(0);
    SetPlayOffsetB(0);
    gamedata::SetPlayerParam(gamedata::Param::InfoPanelOpen, 0);
    gamedata::SetPlayerParam(gamedata::Param::RetiredOption47, 0);
    SetSelectedCrewId(gamedata::kDefaultCrew);
    for (int i = 0; i < gamedata::Param::SupportCrew.count; ++i)
        gamedata::SetPlayerParam(gamedata::Param::SupportCrew[i], 0);
}

/// A member who comes back in a new arena season starts it from the rank that the rating gives.
void StartArenaSeason() {
    // The last condition makes this run once per season: the season is stored below, so a later
    // login in the same season returns early and keeps the points and rates won since.
    const auto* arena = gamedata::FindGameData<CArenaInfoGameData>();
    Arena::CArenaPlayerData& player = Arena::GetArenaPlayerData();
    if (!arena || !arena->isOpen || !gamedata::GetPlayerInfo().hasCard || player.GetLastPlaySeason() == arena->season)
        return;
    // The rating total gives the rank and the rank gives its starting points, both looked up for
    // the season that is open now, not for the one played last.
    const std::uint32_t rank = Arena::GetRankIdByKelvance(arena->season, gamedata::GetPlayerInfo().kelvanceTotal);
    player.SetLastPlaySeason(arena->season);
    player.SetRankPoint(Arena::GetRankStartPoint(arena->season, rank));
    player.SetUltimateRate(0);
    player.SetMegamixRate(0);
    gamedata::SetPlayerParam(gamedata::Param::WinStreak, 0);
}

/// A player who lets the starred crews take turns gets one of them for this play, in a costume that is theirs.
void ShuffleCrew() {
    // The range check comes first, so IsCrewSelectable is not asked about an id outside the crew
    // table. A pick that fails either test falls back to the default crew.
    const gamedata::CrewKey pick = PickRandomFavouriteCrew();
    const int crew =
        pick.crewId < gamedata::kCrewIdCount && IsCrewSelectable(pick.crewId) ? pick.crewId : gamedata::kDefaultCrew;
    // The costume is looked up for the crew that was settled on, which may be the default one and
    // not the pick. If that crew has no such costume, or the player does not own it, costume 0 is
    // stored.
    const CrewData* costume = GetCrewData(crew, pick.costume);
    const bool owned = costume && GetCrewOwnedState(*costume) > 0;
    SetSelectedCrewId(crew);
    if (auto* items = gamedata::FindGameData<CPlayerItemGameData>())
        items->SetItem(gamedata::ItemType::CrewCostume, static_cast<std::uint32_t>(crew),
                       static_cast<std::uint32_t>(owned ? pick.costume : 0));
}

/// What the rules derive from the player's records once all of them have arrived.
void RefreshLoginRecords() {
    ApplyMusicUnlockItems();
    ApplyExtendTitleParts();
    ApplyAppealCardOverrides();
    MarkCompletedZudaRozudCourses();
}

}  // namespace

namespace scene {

void SettleLoadedProfile() {
    // This has to come first: the crew and the options read below are player parameters, and
    // without it they would still hold the values from before the load.
    if (auto* params = gamedata::FindGameData<CPlayerParamGameData>())
        params->TakeOverLoadedParams();
    if (!IsEventEnabled(EventSwitchId::FAVORITE_CREW_ENABLE))
        SetPlayerOptionParam(gamedata::Param::CrewShuffle, 1);
    else if (IsCrewShuffleActive())
        ShuffleCrew();
    CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
    if (!IsSystemVoiceOn())
        voices.MuteBanks();
    // Read after ShuffleCrew, which may just have changed the selection. Read earlier, the voices
    // and the model would belong to the previous crew.
    const int crew = GetSelectedCrewId();
    voices.LoadAsync(crew, GetCrewCharacterNumber(crew));
    GetSharedCrewComponent()->SetCrew(static_cast<std::uint32_t>(crew), kCardEntrySceneNumber);
    RestartMenuMusic();
}

bool IsNewProfile(const CCardEntryWork& work) {
    const gamedata::ProfileResult result = gamedata::GetPlayerInfo().result;
    return result == gamedata::ProfileResult::New || result == gamedata::ProfileResult::Inheritable ||
           !IsBoundAndCurrent(work);
}

// The order matters. The play options are initialised before the first-play defaults adjust them,
// and those defaults select the default crew, so the April event has to come later or its crew
// would be overwritten.
void ApplyProfileDefaults(const CCardEntryWork& work) {
    InitPlayOptions();
    PlayerInfo& info = gamedata::GetPlayerInfo();
    info.cardNumber = IOUtility::GetCardNumber();
    info.hasCard = work.cardConfirmed;
    // A card has one kind, so at most one of the two flags below can be true. Both can be false,
    // for instance when the card is neither confirmed nor unregistered.
    const UlmCardKind kind = network::GetInsertedCardKind();
    info.isNewCard = work.unregisteredCard && kind == UlmCardKind::Proximity;
    info.isRegisteredCard = work.cardConfirmed && kind == UlmCardKind::Vicinity;
    UpdatePlayerStatistics();
    // Challenges 1 to 3 do not carry over into this play, and the target score is cleared along
    // with them. With any other value both parameters stay as loaded.
    if (const int challenge = gamedata::GetPlayerParam(gamedata::Param::PremiumChallenge);
        challenge >= kFirstPremiumChallenge && challenge <= kLastPremiumChallenge) {
        gamedata::SetPlayerParam(gamedata::Param::PremiumChallenge, 0);
        gamedata::SetPlayerParam(gamedata::Param::TargetScore, 0);
    }
    if (info.IsFirstPlay())
        ApplyFirstPlayDefaults();
    // A limit of 0 counts as not set and becomes 5; a limit that the profile already has is kept.
    if (gamedata::GetPlayerParam(gamedata::Param::FavouriteTrackLimit) == 0)
        gamedata::SetPlayerParam(gamedata::Param::FavouriteTrackLimit, kDefaultFavouriteTrackLimit);
    // A remembered crew of 0 means that none has been put aside yet. The current crew is stored
    // before crew 118 replaces it, so that card-out can give it back; a nonzero value leaves the
    // player's selection alone.
    if (IsEventEnabled(EventSwitchId::APRIL_MIRELLE) &&
        gamedata::GetPlayerParam(gamedata::Param::CrewBeforeAprilEvent) == 0) {
        gamedata::SetPlayerParam(gamedata::Param::CrewBeforeAprilEvent, GetSelectedCrewId());
        SetSelectedCrewId(kAprilEventCrew);
    }
    RefreshLoginRecords();
    if (IsEventEnabled(EventSwitchId::KELVANCE_ENABLE))
        UpdateBestKelvance();
    if (IsEventEnabled(EventSwitchId::PLAYER_RADAR_ENABLE))
        PlayerRadarUtility::UpdatePlayerRadar();
    StartArenaSeason();
    RebuildSkillLevelPanelStyles();
}

}  // namespace scene
