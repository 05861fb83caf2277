/*
 * Decides whether a folder can be entered at this moment and which message explains a refusal.
 * GetFolderAvailability sorts the id by folder kind, and the event kinds pass through the shared
 * mode locks before their own conditions. The answer is worked out afresh from the game mode,
 * start type, blaster energy, network session and recorded stages, so it can change between calls.
 * Tests run in order and the first that fails supplies the message, so reordering them changes
 * what the player reads.
 */
#include <algorithm>
#include <optional>

#include "gamedata/credit_state.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/text/localized_text.h"
#include "network/peer/network_system.h"
#include "scene/music_select/model/folder_tree.h"

namespace MusicSelect {

namespace {

// Ids outside this range are open without any test, so a new folder with a lock must lie inside it
// or widen it.
constexpr int kFirstLockedFolder = 115;
constexpr int kLastLockedFolder = 192;
constexpr std::uint32_t kFullBlasterEnergy = 10000;
constexpr int kSecondZudaRozudCourse = 10;

FolderLock Locked(gamedata::TextId text) {
    return {false, GetLocalizedText(text)};
}

bool IsFriendMatching() {
    return network::GetNetworkSystem().IsSessionActive();
}

// Tournament mode never counts as full, whatever the stored energy; otherwise 10000 is enough and
// 9999 is not.
bool IsEnergyFull() {
    return gamedata::GetOperationMode() != gamedata::OperationMode::Tournament &&
           gamedata::GetPlayerInfo().blasterEnergy >= kFullBlasterEnergy;
}

/// The locks that every event folder shares, before its own.
std::optional<FolderLock> LockOfMode() {
    // The battle modes come first, so a friend session within one of them shows the battle
    // message. Premium Time is tested last and gives way to the friend and Light start messages.
    switch (CurrentGameMode()) {
        case gamedata::GameMode::MegamixBattle: return Locked(gamedata::TextId::NotInMegamixBattle);
        case gamedata::GameMode::ArenaBattle: return Locked(gamedata::TextId::NotInArenaBattle);
        case gamedata::GameMode::SingleBattle: return Locked(gamedata::TextId::NotInSingleBattle);
        default: break;
    }
    if (IsFriendMatching())
        return Locked(gamedata::TextId::NotInFriendMatching);
    if (CurrentStartType() == gamedata::StartType::Light)
        return Locked(gamedata::TextId::NotInLightStart);
    if (CurrentGameMode() == gamedata::GameMode::PremiumTime)
        return Locked(gamedata::TextId::NotInPremiumTime);
    return std::nullopt;
}

// The two parent folders map to fixed courses, 0 and 10, and the rest take their index from the
// folder table.
int CourseOfZudaRozudFolder(int folderId) {
    if (folderId == FolderId::kZudaRozud)
        return 0;
    if (folderId == FolderId::kZudaRozudLast)
        return kSecondZudaRozudCourse;
    return GetZudaRozudFolderIndex(folderId);
}

// Uses the first non-empty text among the course's entries, or the general message when none has
// one.
std::string CourseLockText(int course) {
    for (const int entry : gamedata::GetZudaRozudCourseEntries(course)) {
        if (const ZudaRozudEntry* row = GetZudaRozudEntry(entry); row && !row->lockedText.empty())
            return row->lockedText;
    }
    return GetLocalizedText(gamedata::TextId::LockedForThisCredit);
}

// The range check runs before the test, so callers can use the stage's entry number as a table
// index. Stages with entry 0 or below do not count.
bool PlayedZudaRozudStage(auto&& test) {
    return std::ranges::any_of(gamedata::GetStageResults().GetStages(), [&](const StageRecord& stage) {
        return stage.zudaRozudEntry >= 1 && stage.zudaRozudEntry < gamedata::kZudaRozudEntryCount && test(stage);
    });
}

FolderLock ZudaRozudLock(int folderId) {
    if (auto lock = LockOfMode())
        return *lock;
    const int course = CourseOfZudaRozudFolder(folderId);
    // The two parent folders skip this test, since they are not tied to one course being open.
    if (folderId != FolderId::kZudaRozud && folderId != FolderId::kZudaRozudLast && !IsZudaRozudCourseOpen(course))
        return {false, CourseLockText(course)};
    const bool blasterStart = CurrentStartType() == gamedata::StartType::Blaster;
    if (!blasterStart && !IsEnergyFull())
        return Locked(gamedata::TextId::ZudaRozudNeedsBlaster);
    // Once a stage from an unlisted course has been played, the other unlisted courses lock too,
    // while listed ones stay open.
    const bool playedUnreleased = PlayedZudaRozudStage([](const StageRecord& stage) {
        const ZudaRozudEntry* row = GetZudaRozudEntry(stage.zudaRozudEntry);
        return row && !IsZudaRozudCourseListed(row->course);
    });
    if (playedUnreleased && !IsZudaRozudCourseListed(course))
        return Locked(gamedata::TextId::LockedForThisCredit);
    // A Blaster start ends the tests here. Entry on full energy alone goes on to the next one,
    // where a single stage with clear type Complete or better locks the folder.
    if (blasterStart)
        return {};
    if (PlayedZudaRozudStage([](const StageRecord& stage) { return stage.clearType >= gamedata::ClearType::Complete; }))
        return Locked(gamedata::TextId::LockedForThisCredit);
    return {};
}

// A marked stage does not count in a Paradise start.
bool PlayedFlaggedStage() {
    return gamedata::GetStageResults().AnyStageMarked() && CurrentStartType() != gamedata::StartType::Paradise;
}

}  // namespace

FolderLock GetFolderAvailability(int folderId) {
    if (folderId < kFirstLockedFolder || folderId > kLastLockedFolder)
        return {};
    const gamedata::MusicFolderKind kind = GetMusicFolderKind(folderId);
    if (kind == gamedata::MusicFolderKind::ZevuzovIzod || kind == gamedata::MusicFolderKind::EventPhase) {
        if (auto lock = LockOfMode())
            return *lock;
        // Either a Blaster start or full energy opens these folders.
        if (CurrentStartType() == gamedata::StartType::Blaster || IsEnergyFull())
            return {};
        return Locked(gamedata::TextId::UnlockFolderNeedsBlaster);
    }
    if (kind == gamedata::MusicFolderKind::ZudaRozud)
        return ZudaRozudLock(folderId);
    switch (folderId) {
        // Unlike folders 140 to 142 below, these two have no Light start lock, and their message
        // points to the next play.
        case 138:
        case 143:
            if (CurrentGameMode() == gamedata::GameMode::PremiumTime)
                return Locked(gamedata::TextId::NotInPremiumTime);
            if (IsFriendMatching() || PlayedFlaggedStage())
                return Locked(gamedata::TextId::LockedUntilNextPlay);
            return {};
        case FolderId::kZudorizidiRuzurazoSelection:
            // The reverse of the other cases: locked unless the start is Paradise and no friend
            // session is active.
            if (CurrentStartType() == gamedata::StartType::Paradise && !IsFriendMatching())
                return {};
            return Locked(gamedata::TextId::OnlyInParadiseStart);
        case 140:
        case 141:
        case 142:
            if (CurrentGameMode() == gamedata::GameMode::PremiumTime)
                return Locked(gamedata::TextId::NotInPremiumTime);
            if (CurrentStartType() == gamedata::StartType::Light)
                return Locked(gamedata::TextId::NotInLightStart);
            if (IsFriendMatching() || PlayedFlaggedStage())
                return Locked(gamedata::TextId::LockedForThisCredit);
            return {};
        default: return {};
    }
}

}  // namespace MusicSelect
