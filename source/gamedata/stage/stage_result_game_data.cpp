/*
 * Keeps the stages of the credit, writes the unsaved ones into a save request and decides whether
 * another stage may follow. AddStage comes first, then WriteSaveRequest, then MarkSent once the
 * service has taken the request. The last two both ask IsInSaveRequest, so a stage added or a play
 * id changed between them would make the marked stages differ from those written. The extra track
 * builds on HasNextStage, which weighs the mode's stage count, the guarantee, the player's own
 * clear and the partners of the same shop.
 */
#include "gamedata/stage/stage_result_game_data.h"

#include <algorithm>

#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/service_link.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/stage/track_save_record.h"
#include "host/zel/log.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

/// A partner count past the entries is taken as two partners.
constexpr int kPartnersOfAnOverlongCount = 2;

/// Players of one shop go on together: it is enough that one of them may.
bool DoesLocalPartnerGoOn(const StageRecord& stage) {
    const auto cleared = [](const PartnerEntry& partner) { return partner.clearType >= gamedata::ClearType::Complete; };
    const bool anyCleared = std::ranges::any_of(stage.GetPartners(), cleared);
    return std::ranges::any_of(stage.GetPartners(), [&](const PartnerEntry& partner) {
        // Also skips entries that still hold kNoMemberId, which is 5 and so above kMaxPartners.
        if (partner.memberId > gamedata::kMaxPartners || !partner.local)
            return false;
        // A clear by any partner, even an online one, counts for each local partner here.
        // Otherwise the partner's own gauge and bonus must reach the line, as 64 + 6 does.
        const bool saved =
            anyCleared || partner.gaugePercent + partner.display.saveBonus >= gamedata::kClearGaugePercent;
        return partner.display.stageGuaranteed || cleared(partner) ||
               (partner.display.gaugeType == gamedata::GaugeType::Normal && saved);
    });
}

bool OffersExtraTrack(gamedata::GameMode mode) {
    // Rules out the modes from PremiumTime to SingleBattle by their order, both ends included, so
    // a mode placed between them loses the extra track.
    return mode != gamedata::GameMode::SkillAnalyzer &&
           (mode < gamedata::GameMode::PremiumTime || mode > gamedata::GameMode::SingleBattle);
}

}  // namespace

bool CStageResultGameData::IsInSaveRequest(const StageRecord& stage) const {
    // Compares addresses, so the argument must be the element of m_stages itself; a copy would
    // never match the last stage.
    return CurrentPlayId() != 0 ? !stage.saved : &stage == &m_stages.back();
}

bool CStageResultGameData::WriteSaveRequest(platform::PropertyNode request) const {
    std::vector<TrackSaveRecord> tracks;
    for (const StageRecord& stage : m_stages) {
        if (IsInSaveRequest(stage))
            tracks.push_back(BuildTrackSaveRecord(stage));
    }
    if (gamedata::IServiceLink* service = gamedata::GetServiceLink(); service && tracks.size() > 1) {
        service->EnqueueLogRequest(
            "debug", FormatString("try to save multi data. play_id=%d, data_num=%d", static_cast<int>(CurrentPlayId()),
                                  static_cast<int>(tracks.size())));
    }
    for (const TrackSaveRecord& track : tracks) {
        zel_log_misc("StageResults", "track %u of play %u: %s", unsigned{track.trackNumber}, track.playId,
                     track.etc.c_str());
        gamedata::WriteTrackNode(request, track);
    }
    // Also true when no stage was due and nothing was written.
    return true;
}

void CStageResultGameData::AddStage(const StageRecord& stage) {
    // The count is corrected in the stored copy, not in the caller's record: 4 becomes 2, -1
    // becomes 0 and 3 stays.
    StageRecord& added = m_stages.emplace_back(stage);
    added.partnerCount =
        added.partnerCount > gamedata::kMaxPartners ? kPartnersOfAnOverlongCount : std::max(added.partnerCount, 0);
}

// Without a play id an earlier stage that was not saved is not sent again, so it stays unsaved.
void CStageResultGameData::MarkSent() {
    // The old flag has to be kept, because with a play id IsInSaveRequest is false for a stage
    // that is already saved.
    for (StageRecord& stage : m_stages)
        stage.saved = stage.saved || IsInSaveRequest(stage);
}

bool CStageResultGameData::HasUnsavedStage() const {
    return std::ranges::any_of(m_stages, [](const StageRecord& stage) { return !stage.saved; });
}

const StageRecord* CStageResultGameData::GetStage(int index) const {
    // On an empty credit GetLastStage asks for index -1 and gets null through this check.
    return index >= 0 && index < GetStageCount() ? &m_stages[index] : nullptr;
}

bool CStageResultGameData::HasNextStage() const {
    const CreditState& credit = gamedata::GetCreditState();
    // Premium time goes by the clock alone: neither the number of stages nor a crash ends it here.
    if (credit.gameMode == gamedata::GameMode::PremiumTime)
        return GetSharedCountdown().HasTimeLeft();
    if (m_stages.empty())
        return true;

    const StageRecord& last = m_stages.back();
    const int count = GetStageCount();
    const int modeCount = GetModeStageCount(credit.gameMode);
    // The first stage's gauge decides for the whole credit: a course is limited to three stages,
    // whatever the mode's own count is.
    const int limit = gamedata::IsCourseGauge(m_stages.front().display.gaugeType) ? kCourseStageCount : modeCount;
    if (last.endsCredit || count >= limit)
        return false;

    // The index is that of the coming stage, while gauge, music and chart are those of the last
    // one. As a count at the limit has returned already, lastStage can be true only in a course
    // whose mode has a smaller count than the course.
    const gamedata::StageTerms terms{.gameMode = credit.gameMode,
                                     .startType = credit.startType,
                                     .gaugeType = last.display.gaugeType,
                                     .lastStage = count == modeCount,
                                     .stageIndex = count,
                                     // The last stage's own crash is counted already.
                                     .failedTrackCount = static_cast<int>(credit.failedTrackCount) - 1,
                                     .musicId = last.musicId,
                                     .chart = last.difficulty};
    if (IsStageGuaranteed(terms))
        return true;
    if (last.clearType >= gamedata::ClearType::Complete || IsStageSaved(last))
        return true;
    // In a course a partner's clear does not carry the player on through this path.
    return !gamedata::IsCourseGauge(last.display.gaugeType) && DoesLocalPartnerGoOn(last);
}

bool CStageResultGameData::CanGrantExtraTrack() const {
    if (!gamedata::IsNormalOperation() || CurrentStartType() == gamedata::StartType::Light ||
        !OffersExtraTrack(CurrentGameMode()) || HasNextStage())
        return false;
    // back() needs a stage. HasNextStage is true for an empty credit outside premium time, and
    // OffersExtraTrack has turned premium time down, so both checks must stay ahead of this line.
    return !m_stages.back().endsCredit && gamedata::GetPlayerInfo().extrackEnergy >= PlayerInfo::kFullExtraTrackEnergy;
}

bool CStageResultGameData::IsCourseContinuing() const {
    const StageRecord* last = GetLastStage();
    // Needs a real clear: a stage that HasNextStage lets pass by guarantee or bonus does not
    // continue the course here.
    return last && gamedata::IsCourseGauge(last->display.gaugeType) && GetStageCount() < kCourseStageCount &&
           last->clearType >= gamedata::ClearType::Complete;
}

bool CStageResultGameData::AnyStageMarked() const {
    return std::ranges::any_of(m_stages, &StageRecord::generatedTrack);
}

namespace gamedata {

CStageResultGameData& GetStageResults() {
    return GameData<CStageResultGameData>();
}

}  // namespace gamedata
