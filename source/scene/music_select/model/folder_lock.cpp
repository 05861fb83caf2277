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

constexpr int kFirstLockedFolder = 115;
constexpr int kLastLockedFolder = 192;
constexpr std::uint32_t kFullBlasterEnergy = 10000;
constexpr int kSecondZudaRozudCourse = 10;

FolderLock Locked(TextId text) {
    return {false, GetLocalizedText(text)};
}

bool IsFriendMatching() {
    return network::GetNetworkSystem().IsSessionActive();
}

bool IsEnergyFull() {
    return GetOperationMode() != OperationMode::Tournament && GetPlayerInfo().blasterEnergy >= kFullBlasterEnergy;
}

/// The locks that every event folder shares, before its own.
std::optional<FolderLock> LockOfMode() {
    switch (CurrentGameMode()) {
        case GameMode::MegamixBattle: return Locked(TextId::NotInMegamixBattle);
        case GameMode::ArenaBattle: return Locked(TextId::NotInArenaBattle);
        case GameMode::SingleBattle: return Locked(TextId::NotInSingleBattle);
        default: break;
    }
    if (IsFriendMatching())
        return Locked(TextId::NotInFriendMatching);
    if (CurrentStartType() == StartType::Light)
        return Locked(TextId::NotInLightStart);
    if (CurrentGameMode() == GameMode::PremiumTime)
        return Locked(TextId::NotInPremiumTime);
    return std::nullopt;
}

int CourseOfZudaRozudFolder(int folderId) {
    if (folderId == FolderId::kZudaRozud)
        return 0;
    if (folderId == FolderId::kZudaRozudLast)
        return kSecondZudaRozudCourse;
    return GetZudaRozudFolderIndex(folderId);
}

std::string CourseLockText(int course) {
    for (const int entry : GetZudaRozudCourseEntries(course)) {
        if (const ZudaRozudEntry* row = GetZudaRozudEntry(entry); row && !row->lockedText.empty())
            return row->lockedText;
    }
    return GetLocalizedText(TextId::LockedForThisCredit);
}

bool PlayedZudaRozudStage(auto&& test) {
    return std::ranges::any_of(GetStageResults().GetStages(), [&](const StageRecord& stage) {
        return stage.zudaRozudEntry >= 1 && stage.zudaRozudEntry < kZudaRozudEntryCount && test(stage);
    });
}

FolderLock ZudaRozudLock(int folderId) {
    if (auto lock = LockOfMode())
        return *lock;
    const int course = CourseOfZudaRozudFolder(folderId);
    if (folderId != FolderId::kZudaRozud && folderId != FolderId::kZudaRozudLast && !IsZudaRozudCourseOpen(course))
        return {false, CourseLockText(course)};
    const bool blasterStart = CurrentStartType() == StartType::Blaster;
    if (!blasterStart && !IsEnergyFull())
        return Locked(TextId::ZudaRozudNeedsBlaster);
    const bool playedUnreleased = PlayedZudaRozudStage([](const StageRecord& stage) {
        const ZudaRozudEntry* row = GetZudaRozudEntry(stage.zudaRozudEntry);
        return row && !IsZudaRozudCourseListed(row->course);
    });
    if (playedUnreleased && !IsZudaRozudCourseListed(course))
        return Locked(TextId::LockedForThisCredit);
    if (blasterStart)
        return {};
    if (PlayedZudaRozudStage([](const StageRecord& stage) { return stage.clearType >= ClearType::Complete; }))
        return Locked(TextId::LockedForThisCredit);
    return {};
}

bool PlayedFlaggedStage() {
    return GetStageResults().AnyStageMarked() && CurrentStartType() != StartType::Paradise;
}

}  // namespace

FolderLock GetFolderAvailability(int folderId) {
    if (folderId < kFirstLockedFolder || folderId > kLastLockedFolder)
        return {};
    const MusicFolderKind kind = GetMusicFolderKind(folderId);
    if (kind == MusicFolderKind::ZevuzovIzod || kind == MusicFolderKind::EventPhase) {
        if (auto lock = LockOfMode())
            return *lock;
        if (CurrentStartType() == StartType::Blaster || IsEnergyFull())
            return {};
        return Locked(TextId::UnlockFolderNeedsBlaster);
    }
    if (kind == MusicFolderKind::ZudaRozud)
        return ZudaRozudLock(folderId);
    switch (folderId) {
        case 138:
        case 143:
            if (CurrentGameMode() == GameMode::PremiumTime)
                return Locked(TextId::NotInPremiumTime);
            if (IsFriendMatching() || PlayedFlaggedStage())
                return Locked(TextId::LockedUntilNextPlay);
            return {};
        case FolderId::kZudorizidiRuzurazoSelection:
            if (CurrentStartType() == StartType::Paradise && !IsFriendMatching())
                return {};
            return Locked(TextId::OnlyInParadiseStart);
        case 140:
        case 141:
        case 142:
            if (CurrentGameMode() == GameMode::PremiumTime)
                return Locked(TextId::NotInPremiumTime);
            if (CurrentStartType() == StartType::Light)
                return Locked(TextId::NotInLightStart);
            if (IsFriendMatching() || PlayedFlaggedStage())
                return Locked(TextId::LockedForThisCredit);
            return {};
        default: return {};
    }
}

}  // namespace MusicSelect
