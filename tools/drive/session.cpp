/*
 * Runs a scenario's steps in place of the game's loop. The constructor binds each line to its
 * step, Drive runs the steps in order, and these call back into the session for frames, which all
 * come down to TryRunFrame: it runs one frame of the game and reports its figures. A StepFailure
 * ends in Attempt, which sets the flag that keeps later steps from running. Attached scenes and
 * log lines come in through callbacks and wait until a step takes them.
 */
#include "tools/drive/session.h"

#include <sched.h>

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/scene_start.h"
#include "framework/sequence.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/gfx/capture.h"
#include "host/zel/allocation_tally.h"
#include "platform/frame_pacer.h"
#include "platform/text/format.h"
#include "qz2d/render/render_stats.h"
#include "tools/drive/failure_guard.h"
#include "tools/drive/run_queue.h"

namespace drive {

// The planned steps keep references to the scenario's lines, so the scenario must outlive the
// session. The log listener is the last member: it starts after the lock, the lines and the report
// it writes to exist, and goes before them.
Session::Session(const Scenario& scenario, DrawOptions drawOptions, FailureGuard& guard)
    : m_drawOptions(std::move(drawOptions)),
      m_guard(guard),
      m_logListener([this](const zel::LogLine& line) { OnLog(line); }) {
    // A line that does not bind leaves the loop running, so one run prints every bad line.
    for (const ScenarioLine& line : scenario.steps)
        Attempt(line, [&] { m_steps.push_back({line, BindStep(line)}); });
    {
        // The listener is live by now and another thread may be logging, so the flag changes under
        // the lock that OnLog reads it under.
        const std::scoped_lock lock(m_logMutex);
        m_keepsLog = std::ranges::any_of(m_steps, [](const PlannedStep& step) { return step.bound.step->readsLog; });
    }
    m_guard.Enter("start-up");
}

void Session::Drive(CApp& app) {
    const zel::AllocationsCountedAs steps(m_stepsTally);
    m_app = &app;
    for (const PlannedStep& step : m_steps) {
        if (!m_failed)
            Attempt(step.line, [&] { step.bound.step->run(*this, step.bound.arguments); });
    }
    // Drops the work that steps left behind while the game's object is still there, not later with
    // the session.
    m_beforeEachFrame.clear();
    m_guard.Enter("shutdown");
}

void Session::Attempt(const ScenarioLine& line, const std::function<void()>& work) {
    m_guard.Enter(line);
    try {
        // Only a StepFailure stops here; other exceptions go on to the caller.
        work();
    } catch (const StepFailure& failure) {
        m_guard.Print(failure.what());
        m_failed = true;
    }
}

bool Session::TryRunFrame() {
    // Runs in the order of the names, before the first reading, so its cost stays out of the
    // frame's figures. Such work must not take itself away while it runs, as the loop stands on
    // its entry.
    for (const auto& [name, work] : m_beforeEachFrame)
        work();
    // The main thread's count covers the game's frame alone; the other threads' run from one frame's end to the next.
    const std::int64_t mainBefore = zel::CountedAllocations(zel::kMainThreadName);
    const CFramePacer& pacer = GetDisplayRefreshRate();
    const bool drawnForStep = m_drawOptions.noDraw && gfx::IsScreenDrawing();
    const int processorAtStart = sched_getcpu();
    // The queue readings enclose the processor and wall readings on both sides, so the file reads
    // they make are not counted as the frame's time.
    const zel::Duration queuedStart = TimeQueued();
    const zel::ThreadUsage usageStart = zel::CurrentThreadUsage();
    const zel::Duration from = zel::WallTime();
    // Moves the start back by the pacer's total wait, so that the waits inside the frame cancel
    // out. A frame from 100 to 116 ms, in which that total grows from 40 to 50 ms, gives 116 - 50
    // - (100 - 40) = 6 ms of work.
    const zel::Duration wallStart = from - pacer.TimeWaited();
    {
        const zel::AllocationsCountedAs game(m_gameTally);
        // Once the game has ended it is not run again; the frame that ended it adds nothing to the
        // report.
        m_gameEnded = m_gameEnded || !m_app->RunFrame();
    }
    if (m_gameEnded)
        return false;
    const CRenderStats::Record drawn = qz2d::GetRenderStats().Previous();
    const zel::ThreadUsage usage = zel::CurrentThreadUsage() - usageStart;
    const zel::Duration to = zel::WallTime();
    const zel::Duration queued = TimeQueued() - queuedStart;
    const FrameFigures figures = {.cpu = usage.cpu,
                                  .wall = to - pacer.TimeWaited() - wallStart,
                                  .usage = usage,
                                  .drawCalls = drawn.drawCalls,
                                  .pixels = drawn.area,
                                  .drawnForStep = drawnForStep,
                                  .sceneAttached = m_sceneAttachedInFrame,
                                  .from = from,
                                  .to = to,
                                  .queued = queued,
                                  .processors = {processorAtStart, sched_getcpu()}};
    const std::int64_t mainAfter = zel::CountedAllocations(zel::kMainThreadName);
    const FrameAllocations counts = app::CountFrameThreadAllocations();
    FrameAllocations frame{};
    // The counts are running totals: 120 after the last frame and 125 now make 5 for this one. The
    // loop fills the main thread's entry too, which the narrower count then replaces.
    for (std::size_t thread = 0; thread < kFrameThreadCount; ++thread)
        frame[thread] = counts[thread] - m_allocationsAfterLastFrame[thread];
    frame[static_cast<std::size_t>(FrameThread::Main)] = mainAfter - mainBefore;
    m_allocationsAfterLastFrame = counts;
    m_lastFrameAllocations = frame;
    m_report.countsAllocations = zel::AreAllocationsCounted();
    m_report.AddFrame(GetProcessName(CurrentSequenceId()), figures, frame);
    // Cleared only after the figures have taken it, so an attach between two frames belongs to the
    // later one.
    m_sceneAttachedInFrame = false;
    RecordNewStages();
    m_guard.NoteProgress();
    return true;
}

namespace {

/// A megamix battle's stage also gives the card of each piece, as music x 100 + key, and, for each player slot with
/// any score or points, the slot's score and battle points of each turn and its sums of both over the turns.
void AddMegamixFields(StageFields& fields) {
    constexpr int kCardScale = 100;
    const std::shared_ptr<MegamixProgress> megamix = GetBattleProgressData()->GetMegamixProgress();
    if (!megamix)
        return;
    const std::span<const TurnRecord> turns = megamix->GetTurnRecords();
    // Music 1234 with chart 3 is written as 123403. Turns are numbered from 1, slots from 0.
    for (std::size_t turn = 0; turn < turns.size(); ++turn)
        fields[FormatString("turn_%02zu_card", turn + 1)] =
            turns[turn].card.musicId * kCardScale + turns[turn].card.chart;
    // The sums come first, because they decide whether the slot gets any fields. Scores of 900000
    // and 950000 in two turns give a megamix_score of 1850000.
    for (std::size_t slot = 0; slot < gamedata::kBattleSlotCount; ++slot) {
        std::int64_t points = 0;
        std::int64_t score = 0;
        for (const TurnRecord& turn : turns) {
            points += turn.players[slot].battlePoints;
            score += turn.players[slot].score;
        }
        if (points == 0 && score == 0)
            continue;
        for (std::size_t turn = 0; turn < turns.size(); ++turn) {
            const TurnRecord::Player& player = turns[turn].players[slot];
            fields[FormatString("turn_%02zu_score_%zu", turn + 1, slot)] = player.score;
            fields[FormatString("turn_%02zu_points_%zu", turn + 1, slot)] = player.battlePoints;
        }
        fields[FormatString("megamix_points_%zu", slot)] = points;
        fields[FormatString("megamix_score_%zu", slot)] = score;
    }
}

/// Each other player of the stage by member id, so that the cabinets of one match compare alike.
void AddPartnerFields(const StageRecord& stage, StageFields& fields) {
    for (const PartnerEntry& partner : stage.GetPartners()) {
        // Entries without an id would all fall on the same keys.
        if (partner.memberId == gamedata::kNoMemberId)
            continue;
        fields[FormatString("member_%u_score", partner.memberId)] = static_cast<int>(partner.score);
        fields[FormatString("member_%u_ex_score", partner.memberId)] = static_cast<int>(partner.exScore);
        fields[FormatString("member_%u_clear_type", partner.memberId)] = static_cast<int>(partner.clearType);
    }
}

}  // namespace

/// The game forgets its stages with each credit; the report keeps them all.
void Session::RecordNewStages() {
    constexpr float kPercent = 100;
    constexpr double kMicroseconds = 1000;
    const auto* results = gamedata::FindGameData<CStageResultGameData>();
    const int count = results ? results->GetStageCount() : 0;
    // Starts at the count seen last and stores the new one: from 2 to 3, only index 2 is recorded.
    // When a new credit brings the count back to 0 nothing is recorded, but the mark falls with
    // it, so that credit's first stage is not missed.
    for (int index = std::exchange(m_stagesInCredit, count); index < count; ++index) {
        const StageRecord& stage = *results->GetStage(index);
        // Fractions become whole numbers: a gauge of 0.5 is 50, a distance of 1.25 ms is 1250.
        m_report.stages.push_back({{"music", stage.musicId},
                                   {"chart", stage.difficulty},
                                   {"level", GetShownStageLevel(stage, stage.difficulty)},
                                   {"score", stage.score},
                                   {"ex_score", stage.exScore},
                                   {"max_chain", stage.maxChain},
                                   {"errors", stage.errorCount},
                                   {"music_resyncs", stage.musicResyncCount},
                                   {"music_distance_us", std::lround(stage.largestMusicDistanceMs * kMicroseconds)},
                                   {"clear_type", static_cast<int>(stage.clearType)},
                                   {"s_critical", stage.sCriticalMode ? 1 : 0},
                                   {"gauge", std::lround(stage.gauge * kPercent)},
                                   {"partners", stage.partnerCount},
                                   {"local_partners", CountLocalMembers(stage)},
                                   {"partner_score", stage.GetPartners().empty() ? 0 : stage.partners[0].score}});
        AddPartnerFields(stage, m_report.stages.back());
        if (gamedata::GetCreditState().gameMode == gamedata::GameMode::MegamixBattle)
            AddMegamixFields(m_report.stages.back());
    }
}

void Session::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!TryRunFrame())
            throw StepFailure("the game has ended");
    }
}

void Session::RunFor(std::chrono::milliseconds time) {
    // At 60 frames a second, 500 ms are 30 frames; 10 ms come to less than one and are raised to
    // 1.
    const auto frames = time * GetDisplayRefreshRate().FramesPerSecond() / std::chrono::seconds(1);
    RunFramesOrTheirTime(std::max(static_cast<int>(frames), 1));
}

void Session::RunFramesOrTheirTime(int count) {
    // A count of zero or less must leave here, since the loop below runs a frame before it looks
    // at the clock.
    if (zel::IsClockStepped() || count <= 0) {
        RunFrames(count);
        return;
    }
    // Sixty frames at 60 a second end after about a second, even if a slow cabinet has shown only
    // 20 by then.
    const zel::Duration end = zel::Now() + count * GetDisplayRefreshRate().Period();
    do {
        RunFrames(1);
    } while (zel::Now() < end);
}

void Session::RunUntil(const std::function<bool()>& done) {
    // A condition that already holds costs no frame, and it is asked once more after the last
    // frame allowed.
    for (int frames = 0; !done(); ++frames) {
        if (frames == kWaitLimitFrames)
            throw StepFailure("not within " + std::to_string(frames) + " frames; the last scene to attach was " +
                              GetProcessName(CurrentSequenceId()));
        RunFrames(1);
    }
}

void Session::SetBeforeEachFrame(const std::string& name, std::function<void()> work) {
    if (work)
        m_beforeEachFrame[name] = std::move(work);
    else
        m_beforeEachFrame.erase(name);
}

void Session::StartScene(framework::SceneId id, std::function<framework::SceneValue()> prepare) {
    app::RequestSceneStart(id, std::move(prepare));
    // Asked before each frame, so the unwinding is repeated until the request has been taken up.
    RunUntil([] {
        if (app::IsSceneStartPending())
            app::UnwindForSceneStart();
        return !app::IsSceneStartPending();
    });
    // An earlier attach of the same scene would end the wait at once. The new one is only looked
    // at, not removed, so a later TakeAttach can still find it.
    m_freshAttaches.erase(id);
    RunUntil([&] { return m_freshAttaches.contains(id); });
}

void Session::OnSequenceAttach(framework::SceneId id) {
    m_freshAttaches.insert(id);
    m_sceneAttachedInFrame = true;
    m_report.scenes.push_back(GetProcessName(id));
}

bool Session::TakeAttach(framework::SceneId id) {
    // The erase comes first: an attach is used up even if its scene is gone and the answer is
    // false.
    return m_freshAttaches.erase(id) != 0 && (framework::FindProcess(id) || CurrentSequenceId() == id);
}

void Session::OnLog(const zel::LogLine& line) {
    std::string text = std::string(line.category) + ": " + std::string(line.text);
    const std::scoped_lock lock(m_logMutex);
    // The warning is a copy and has to be made before the text is moved into the kept lines.
    if (line.level >= zel::LogLevel::Warning)
        m_report.warnings.push_back(text);
    if (m_keepsLog)
        m_logLines.push_back(std::move(text));
}

bool Session::TakeLog(std::string_view text) {
    const std::scoped_lock lock(m_logMutex);
    const auto found =
        std::ranges::find_if(m_logLines, [text](const std::string& line) { return line.find(text) != line.npos; });
    if (found == m_logLines.end())
        return false;
    // Drops the found line and all before it: after finding "c" in a, b, c, d only d is left, so
    // steps must ask in the order of logging. A search that fails drops nothing and can be
    // repeated each frame.
    m_logLines.erase(m_logLines.begin(), found + 1);
    return true;
}

}  // namespace drive
