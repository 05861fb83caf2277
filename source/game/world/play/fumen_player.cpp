/*
 * Runs one chart per update: it publishes the position, settles premium challenges and requests to
 * give up, then lets the objects judge notes through a callback that feeds the scorer and both
 * gauges. Events for chain, gauge and score follow from comparing the record before and after.
 * Load must come first, since the scorer and gauges are built from the chart's notes and an update
 * without a scorer does nothing. A track completed without a miss starts a celebration, which
 * holds back the finished state until its stamp is done.
 */
#include "game/world/play/fumen_player.h"

#include <cmath>

#include "assets/sound/sound_control.h"
#include "game/core/events/play_events.h"
#include "game/core/events/pools.h"
#include "game/core/events/tutorial_event.h"
#include "game/core/scoring/groove_gauge.h"
#include "game/core/scoring/note_scorer.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "game/world/options/premium_time.h"
#include "game/world/options/target_score.h"
#include "gamedata/switches/event_params.h"
#include "platform/math/random.h"
#include "qz2d/layers/layer.h"
#include "sound/ctrl_sound.h"

namespace Game {
namespace {

// The limit is inclusive and applies only to a gauge that dies at zero.
constexpr float kWarningGauge = 30.0f;
constexpr int kNoMissJingle = 3;
constexpr int kAllCriticalJingle = 4;
constexpr int kAllSCriticalChime = 12;
constexpr int kCompletionVoiceDelayMs = 500;

bool ChimeAtFirstMark(QZ2D::CLayer* layer) {
    // A missing layer counts as not having reached the mark, so the chime waits and false is
    // returned.
    if (!layer || !layer->IsPastLabel("s1"))
        return false;
    CtrlSound::Play(Sound::Bank::ZudaRozud, kAllSCriticalChime);
    return true;
}

}  // namespace

void QueueCompletionVoice(CompletionLine line, int take, int delayMs) {
    // The take is added to the line's number, so NoMiss uses 1 or 2 and AllCritical 3 or 4. The
    // gaps in the enum leave room for the second takes.
    CtrlSound::GetInstance().GetVoicePlayer().Play(assets::VoiceCategory::vo001_09_comp, static_cast<int>(line) + take,
                                                   {delayMs, std::nullopt});
}

void FrameJudgement::Add(const JudgeResult& result) {
    // A held critical counts as exactly on time, whatever offset it carries.
    const float candidate = result.type == JudgeType::CriticalHold ? 0.0f : result.offset;
    // Size decides, not sign: -0.03 replaces 0.02. On a tie the earlier judgement stays.
    if (!IsJudged(type) || std::abs(offset) < std::abs(candidate))
        *this = {result.type, candidate};
}

void GameFumenPlayer::Load(GameObjectSet objects) {
    m_links.objects->Load(std::move(objects));
    const NoteList& notes = GetObjects().GetNotes();
    m_scorer = std::make_shared<NoteScorer>(notes);
    m_gauge = std::make_shared<GrooveGauge>(m_desc.gauge, m_desc.gaugeStart, notes);
    m_backupGauge = m_desc.backupGauge ? std::make_shared<GrooveGauge>(GaugeKindLevel{}, std::nullopt, notes) : nullptr;
}

void GameFumenPlayer::Rewind() {
    // Read once, so that the score and both gauges go back to the same moment.
    const float time = m_links.judgeClock->GetTime();
    m_links.objects->Resync();
    if (m_scorer)
        m_scorer->Rewind(time);
    for (const auto& gauge : {m_gauge, m_backupGauge}) {
        if (gauge)
            gauge->Rewind(time);
    }
    m_forcedToEnd = false;
}

bool GameFumenPlayer::IsFinished() const {
    // Judging the last object is not enough while a completion stamp is still running.
    return !m_scorer || (GetObjects().IsFinished() && m_resultReady);
}

void GameFumenPlayer::Update() {
    if (!m_scorer)
        return;
    // This has to be a copy: the scorer's record changes during the update, and the events below
    // depend on the difference.
    const ScoreRecord before = m_scorer->GetLatest();
    const bool wasAllJudged = GetObjects().IsAllJudged();
    const float time = m_links.clock->GetTime();
    const float fraction = GetChartFraction(time, GetObjects().GetEndTime());
    m_links.events->PushEvent(Event::PlayPosition{fraction, time});

    const bool givenUp =
        !m_links.clock->IsStopped() && m_desc.mayForceEnd && !wasAllJudged && m_links.forcedEnd->IsRequested();
    // The premium check stands first so that it runs, and may commit a pending option, even in an
    // update where the player gives up.
    if (!TakePremiumOption(wasAllJudged) || givenUp) {
        CrashGauges();
        m_forcedToEnd = true;
    }

    m_judgement = {};
    // Failure is tested again after each judgement, so one that kills the gauge asks the object
    // player to stop at once.
    m_links.objects->Update(!IsFailed(), [this](const INote& note, const JudgeResult& result, float judgeTime) {
        OnNoteJudged(note, result, judgeTime);
        return GameObjectPlayer::CallbackResult{.stop = IsFailed()};
    });
    // Progress freezes at the point of failure; the cap covers a clock that runs past the end.
    if (!IsFailed())
        m_progress = std::min(fraction, 1.0f);

    const ScoreRecord& now = m_scorer->GetLatest();
    // A judgement that leaves the chain unchanged still has to be shown, hence the second
    // condition.
    if (now.chain != before.chain || IsJudged(m_judgement.type)) {
        m_links.events->PushEvent(
            Event::ChainChanged{m_judgement.type, m_judgement.offset, now.chain, now.maxChain, now.noMiss});
    }
    ReportGauge();
    if (now.score != before.score || now.lostExScore != before.lostExScore)
        m_links.events->PushEvent(Event::ScoreChanged{now.score, now.maxPossibleScore, now.exScore, now.lostExScore});
    // The flag taken before judging limits this to the update in which the last note was judged.
    if (!wasAllJudged && GetObjects().IsAllJudged() && !IsFailed() && IsNoMissSoFar())
        Celebrate();
}

/// False when the player has chosen a challenge that is lost already, which ends the track.
bool GameFumenPlayer::TakePremiumOption(bool allJudged) {
    PremiumTimeOptionUpdater& premium = *m_links.premium;
    if (premium.GetPendingOption() == premium.GetCommittedOption())
        return true;
    // A change ends the track only if it goes from a challenge still possible to one already lost,
    // such as None to UltimateChain after a miss.
    const bool losesTrack = IsPremiumConditionAchievable(premium.GetCommittedOption()) &&
                            !IsPremiumConditionAchievable(premium.GetPendingOption());
    // With every note judged, a losing choice stays pending instead of crashing a track that is
    // already complete.
    if (losesTrack && allJudged)
        return true;
    premium.CommitOption();
    return !losesTrack;
}

bool GameFumenPlayer::IsPremiumConditionAchievable(PremiumOption option) const {
    switch (option) {
        case PremiumOption::None: return true;
        case PremiumOption::UltimateChain: return IsNoMissSoFar();
        case PremiumOption::Perfect: return IsAllCriticalSoFar();
        // Without a target the comparison uses 0. Otherwise the challenge is lost once the target
        // exceeds the highest score still possible.
        default: return m_links.target->GetTargetScore().value_or(0) <= m_scorer->GetMaxPossibleScore();
    }
}

void GameFumenPlayer::CrashGauges() {
    m_gauge->Crash();
    if (m_backupGauge)
        m_backupGauge->Crash();
}

void GameFumenPlayer::OnNoteJudged(const INote& note, const JudgeResult& result, float time) {
    const JudgePoint& point = note.GetJudgePoints()[result.pointIndex];
    // The scorer must take the judgement first, because the premium check below reads the updated
    // record.
    m_scorer->AddJudgement(point, result.type, time);
    for (GrooveGauge* gauge : {m_gauge.get(), m_backupGauge.get()}) {
        // Both gauges are fed side by side, so the backup already reflects the whole play if it
        // takes over. A dead gauge receives nothing more.
        if (gauge && !gauge->IsDead())
            gauge->ApplyJudgement(point, result, time);
    }
    if (!IsPremiumConditionAchievable(m_links.premium->GetCommittedOption()))
        CrashGauges();
    m_judgement.Add(result);
    if (m_links.tutorialEvents)
        m_links.tutorialEvents->PushEvent({0.0f, Event::TutorialJudgement{result.kind, result.type}});
}

void GameFumenPlayer::ReportGauge() const {
    const GrooveGauge& gauge = *GetGaugeInEffect();
    const float value = gauge.GetLatest().value;
    m_links.events->PushEvent(Event::GaugeState{.onBackupGauge = IsOnBackupGauge(),
                                                .value = value,
                                                .cleared = gauge.IsCleared(),
                                                .warning = gauge.GetParams().diesAtZero && value <= kWarningGauge});
}

void GameFumenPlayer::Celebrate() {
    using Type = Event::ResultStamp::Type;
    const bool allCritical = IsAllCriticalSoFar();
    Event::ResultStamp stamp{.type = allCritical ? Type::AllCritical : Type::NoMiss, .finished = &m_resultReady};
    // Only the stamp is upgraded and given its chime; the jingle and voice below still depend on
    // allCritical alone.
    if (IsAllSCriticalSoFar() && m_desc.exScoreDisplay && IsEventEnabled(EventSwitchId::S_PUC_EFFECT_ENABLE)) {
        stamp.type = Type::AllSCritical;
        stamp.poll = ChimeAtFirstMark;
    }
    // Cleared before the push, so that a stamp's completion cannot be overwritten. The stamp
    // points at this member, which ties it to the player's lifetime.
    m_resultReady = false;
    CtrlSound::Play(Sound::Bank::Completion, allCritical ? kAllCriticalJingle : kNoMissJingle);
    QueueCompletionVoice(allCritical ? CompletionLine::AllCritical : CompletionLine::NoMiss, RandomChance(0.5f) ? 0 : 1,
                         kCompletionVoiceDelayMs);
    m_links.events->PushEvent(stamp);
}

}  // namespace Game
