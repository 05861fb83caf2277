/*
 * Plays one whole battle and reports its samples as benchmark counters. StartBattle requests the
 * scene and runs the app until the battle's clock is going, all before timing starts. MegamixPlay
 * then steps the app frame by frame and compares the chart and the sequence after a frame with
 * what it saw before, which is how it notices a hand-over or a new piece. Summarise reduces the
 * frame times to percentiles at the end.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/scene_start.h"
#include "game/world/megamix/megamix_battle_world.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/turn_sequence.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/rules/game_music_data.h"
#include "host/zel/time.h"
#include "scene/game/alternative_game_scene.h"
#include "tests/support/game_run.h"

// A guest's megamix battle against the computer: the main thread's processor time of every frame, apart for the
// frames in which the generator's worker is busy, and for every piece the time from the hand-over, where the choice
// is taken, until the piece is in the chart, which must come before the piece in play ends (four measures and a
// second later), with the margin left. On the real clock the worker runs beside the frames as on a cabinet; on the
// stepped clock the threads take turns, which shows the main thread's own work without the others'.

namespace {

using namespace Game;

constexpr std::uint32_t kBattleLevel = 1;
constexpr std::uint32_t kSeed = 1259;
constexpr int kComputerSlot = 1;
const std::vector<MusicPick> kOwnDeck{{87, 1}, {90, 1}, {272, 1}, {305, 1}, {431, 1}};
const std::vector<MusicPick> kRivalDeck{{566, 1}, {733, 1}, {1025, 1}, {1099, 1}, {1402, 1}};

// Returns null while the battle scene is absent or holds no world of this type, so callers must
// test the result.
const MegamixBattleWorld* FindWorld() {
    const auto* scene = framework::FindProcess<AlternativeGameScene>(framework::SceneId::MegamixBattle);
    return scene ? dynamic_cast<const MegamixBattleWorld*>(scene->GetWorld()) : nullptr;
}

void StartBattle(CApp& app) {
    app::RequestSceneStart(framework::SceneId::MegamixBattle, [] {
        gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
        CBattleProgressData& battle = *GetBattleProgressData();
        battle.requestedKind = ArenaMatchingMode::MegamixLocal;
        // The slots given here, 0 and kComputerSlot, are the ones the two decks are listed under
        // below.
        battle.Start(0, kBattleLevel, {0, kComputerSlot}, kSeed);
        battle.GetMegamixProgress()->SetCandidates(0, {{0, kOwnDeck}, {kComputerSlot, kRivalDeck}}, std::nullopt);
        return framework::SceneValue::Of(*battle.GetMegamixProgress()->GetGameMusicData());
    });
    // The condition also does work: a pending scene start is carried out here, between frames. A
    // world alone is not enough, since the sequence has to exist and the clock has to run before
    // play can be measured.
    test::RunUntil(app, [] {
        if (app::IsSceneStartPending())
            app::UnwindForSceneStart();
        const MegamixBattleWorld* world = FindWorld();
        return world && world->GetSequence() && !world->GetParts().gameClock->IsStopped();
    });
}

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

// Takes a copy because it sorts. With 150 samples the median is index 75 and p99 is index 148, as
// 148.5 is cut down; the minimum keeps the index inside the list. No samples give zeros.
Percentiles Summarise(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::ranges::sort(samples);
    const auto at = [&](double share) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(share * samples.size()))];
    };
    return {at(0.5), at(0.99), samples.back()};
}

/// What one piece took: from the frame that crossed the hand-over to the frame that appended it.
struct PieceTiming {
    // The wait is real time even on the stepped clock, while the margin is in the game clock's
    // seconds and turns negative if the piece came after the end.
    double waitSeconds = 0;
    double marginSeconds = 0;
};

void MegamixPlay(benchmark::State& state, bool realClock) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.options.cabinet = display::Cabinet::Wlk;
    game.realClock = realClock;
    std::vector<double> allFrames;
    std::vector<double> busyFrames;
    std::vector<PieceTiming> pieces;
    std::size_t mostCandidates = 0;
    // Starts at the full count so that any smaller one replaces it; it is also what gets reported
    // if no count was seen.
    std::size_t fewestCandidates = MegamixBattleCompositeSequence::kCandidateCount;
    game.Run([&](CApp& app) {
        StartBattle(app);
        for (auto _ : state) {
            const MegamixBattleWorld* world = FindWorld();
            using Clock = std::chrono::steady_clock;
            std::optional<Clock::time_point> crossedAt;
            std::uint32_t lastSeen = world->GetChart().GetLastSegmentIndex();
            std::uint32_t candidatesOf = 0;
            const std::uint32_t end = world->GetSequence()->GetTurns().GetEndSegment();
            while ((world = FindWorld()) != nullptr && !world->IsFinished()) {
                const MegamixBattleCompositeSequence& sequence = *world->GetSequence();
                // Read before the frame runs, so a frame counts as busy if the conductor was not
                // ready when it began, even if it became ready during it.
                const bool busy = !sequence.GetConductor().IsReady();
                const zel::Duration start = zel::ThreadCpuTime();
                app.RunFrame();
                const double seconds = std::chrono::duration<double>(zel::ThreadCpuTime() - start).count();
                allFrames.push_back(seconds);
                if (busy)
                    busyFrames.push_back(seconds);

                const MegamixBattleFumen& chart = world->GetChart();
                const std::uint32_t last = chart.GetLastSegmentIndex();
                const MegamixSegment* playing = chart.FindSegment(last);
                const float time = world->GetParts().gameClock->GetTime();
                // The last piece in the chart is the one whose hand-over is awaited. The end
                // segment is left out because nothing follows it, and only the first frame past
                // the hand-over sets the time.
                if (!crossedAt && last < end && playing && time > playing->handOver)
                    crossedAt = Clock::now();
                // A new last segment means a piece was appended; the margin is what remains of the
                // one that was last until now. If no hand-over was noted for it, no timing is
                // stored. Clearing crossedAt arms the check for the next piece.
                if (last != lastSeen) {
                    const MegamixSegment* before = chart.FindSegment(lastSeen);
                    if (crossedAt && before)
                        pieces.push_back({std::chrono::duration<double>(Clock::now() - *crossedAt).count(),
                                          static_cast<double>(before->end - time)});
                    crossedAt.reset();
                    lastSeen = last;
                }
                // Counted once per last segment. A count of 0 leaves candidatesOf unchanged, so
                // the next frame tries again.
                if (const std::size_t count = sequence.GetCandidateCount(); count && candidatesOf != last) {
                    candidatesOf = last;
                    mostCandidates = std::max(mostCandidates, count);
                    fewestCandidates = std::min(fewestCandidates, count);
                }
            }
        }
    });
    const Percentiles all = Summarise(allFrames);
    const Percentiles busy = Summarise(busyFrames);
    state.counters["frames"] = static_cast<double>(allFrames.size());
    state.counters["p50_ms"] = all.p50 * 1e3;
    state.counters["p99_ms"] = all.p99 * 1e3;
    state.counters["max_ms"] = all.max * 1e3;
    state.counters["busy_frames"] = static_cast<double>(busyFrames.size());
    state.counters["busy_p99_ms"] = busy.p99 * 1e3;
    state.counters["busy_max_ms"] = busy.max * 1e3;
    state.counters["pieces"] = static_cast<double>(pieces.size());
    // With no pieces both searches return the end and the counters show 0, so a margin of 0 means
    // something only beside the piece count.
    const auto longest = std::ranges::max_element(pieces, {}, &PieceTiming::waitSeconds);
    const auto closest = std::ranges::min_element(pieces, {}, &PieceTiming::marginSeconds);
    state.counters["piece_wait_max_s"] = longest == pieces.end() ? 0 : longest->waitSeconds;
    state.counters["piece_margin_min_s"] = closest == pieces.end() ? 0 : closest->marginSeconds;
    state.counters["candidates_min"] = static_cast<double>(fewestCandidates);
    state.counters["candidates_max"] = static_cast<double>(mostCandidates);
}

}  // namespace

// The battle is started once, ahead of the timed loop, so a single iteration plays all of it.
BENCHMARK_CAPTURE(MegamixPlay, real_clock, true)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(MegamixPlay, stepped_clock, false)->Unit(benchmark::kSecond)->Iterations(1);
