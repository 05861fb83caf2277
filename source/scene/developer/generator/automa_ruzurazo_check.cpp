/*
 * Tries combinations of three listed musics in the generator and writes the failing ones to a
 * file. One recursive walk serves twice: first it counts the combinations on the page's side, then
 * a pool job repeats it and generates, with atomics carrying progress and the abort request. The
 * combination in hand is shared under a lock. The steps go from Ready to Checking to End and back,
 * and an open file marks a check that StopCheck still has to end.
 */
#include <algorithm>
#include <span>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "scene/developer/generator/automa_ruzurazo_test.h"
#include "scene/developer/generator/automa_ruzurazo_texts.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

using IOUtility::Switch;

constexpr const char* kCheckFile = "automationNG.csv";
constexpr std::size_t kCombinationSize = 3;
constexpr int kFirstGrade = 0;

}  // namespace

void AutomaRuzurazoTest::WriteCheckLine(std::string_view line) {
    zel_fs_write(m_checkFile, std::as_bytes(std::span(line.data(), line.size())));
}

void AutomaRuzurazoTest::EnumerateCombinations(std::size_t start, std::vector<ChartRef>& combination,
                                               std::atomic<int>& counter, bool countOnly) {
    // The flag is read on entry and after a pop, so an abort takes effect once the generation in
    // hand has returned.
    if (m_checkAbort)
        return;
    for (std::size_t i = start; i < m_listedMusicIds.size(); ++i) {
        const int id = m_listedMusicIds[i];
        const MusicInfoEntry* music = FindMusic(id);
        if (!music || GetChartLimitedType(*music, kFirstGrade) == gamedata::LimitedType::Unavailable)
            continue;
        {
            // Only the walk changes the vector while it runs, so its own reads need no lock; the
            // lock is for the page's copy.
            const std::scoped_lock lock(m_combinationLock);
            combination.push_back({id, kFirstGrade});
        }
        // Going on from i + 1 keeps the musics in list order without repeats: four available
        // musics A, B, C and D give ABC, ABD, ACD and BCD. With A alone selected, BCD is dropped
        // and the count is 3.
        if (combination.size() < kCombinationSize) {
            EnumerateCombinations(i + 1, combination, counter, countOnly);
        } else if (m_selectedCharts.empty() ||
                   std::ranges::any_of(combination, [&](const ChartRef& chart) { return IsSelected(chart.musicId); })) {
            // The counter rises before the generation, so the progress shown includes the
            // combination in hand.
            ++counter;
            if (!countOnly) {
                const std::scoped_lock lock(m_generateLock);
                if (!GenerateFrom(MakeGenerateParam(combination)))
                    WriteCheckLine(FormatString("%03d,%03d,%03d\n", combination[0].musicId, combination[1].musicId,
                                                combination[2].musicId));
            }
        }
        {
            const std::scoped_lock lock(m_combinationLock);
            combination.pop_back();
        }
        if (m_checkAbort)
            return;
    }
}

// An open file is the condition for doing anything, so Term and the destructor may both call this.
// The job writes to the same file and has to be over before the last line and the close.
void AutomaRuzurazoTest::StopCheck() {
    if (!m_checkFile)
        return;
    m_checkAbort = true;
    if (m_checkJob)
        m_checkJob->Wait();
    m_checkJob.reset();
    WriteCheckLine("check end.\n");
    zel_fs_close(m_checkFile);
    m_checkFile = {};
}

void AutomaRuzurazoTest::StateFuncNgCheck() {
    if (m_runner.IsFirstFrameOfState())
        zel_log_info("developer", "NG check: ready");
    if (m_runner.IsFirstFrameOfState())
        m_gradeCursor = m_musicCursor = m_topRow = 0;
    std::string text = "[sz:32]Zudorizidi Ruzurazo / NG Combi Check.[/sz]\n\n";
    switch (m_runner.GetStep<CheckStep>()) {
        case CheckStep::Ready:
            text +=
                "[sz:20] Ready.\n\n  [[BT-A]: Back to main menu.\n  [[VOL-R]: Music.\n  [[VOL-L]: Notegrade.\n"
                "  [[BT-D]: Add/Remove.\n  [[START]: Check Start.\n\n";
            if (IOUtility::IsTriggered(Switch::BtA)) {
                m_gradeCursor = m_musicCursor = -1;
                m_selectedCharts.clear();
                // With the selection empty, StateFuncGenerate generates nothing and goes on to the
                // main menu.
                m_runner.ChangeState(&AutomaRuzurazoTest::StateFuncGenerate);
                return;
            }
            UpdateMusicList(true);
            if (IOUtility::IsTriggered(Switch::Start)) {
                m_checkFile = zel_fs_open(kCheckFile, ZelOpen::WriteThrough);
                if (!m_checkFile) {
                    zel_log_warning("developer", "%s cannot be written", kCheckFile);
                    break;
                }
                WriteCheckLine("check start.\n");
                m_checkTotal = 0;
                m_checkProgress = 0;
                // StopCheck leaves the flag set, and a set flag would make both walks return at
                // once with nothing counted.
                m_checkAbort = false;
                m_checkCombination.clear();
                std::vector<ChartRef> counting;
                // The count uses a vector of its own and finishes before the job is posted, so the
                // total stands still during the check.
                EnumerateCombinations(0, counting, m_checkTotal, true);
                if (!m_checkPool)
                    m_checkPool = std::make_unique<ZelX::Threading::ZelBackgroundWorkerThreadPool>();
                m_checkJob =
                    m_checkPool->Post([this] { EnumerateCombinations(0, m_checkCombination, m_checkProgress, false); });
                m_runner.ChangeStep(CheckStep::Checking);
            }
            break;
        case CheckStep::Checking: {
            // The cursors still move, but the selection must not change here, as the job reads it
            // without a lock.
            UpdateMusicList(false);
            text += FormatString("[sz:20] now checking.\n  [[BT-A]: abort.\n \nPROGRESS : %d/%d\n \n",
                                 m_checkProgress.load(), m_checkTotal.load());
            std::vector<ChartRef> shown;
            {
                const std::scoped_lock lock(m_combinationLock);
                shown = m_checkCombination;
            }
            for (const ChartRef& chart : shown) {
                const MusicInfoEntry* music = FindMusic(chart.musicId);
                text += FormatString("%d\n%s\n", chart.musicId, music ? music->display_title.c_str() : "");
            }
            if (IOUtility::IsTriggered(Switch::BtA))
                m_checkAbort = true;
            // A completed and an aborted job both end up here; the abort only makes the job finish
            // sooner.
            if (m_checkJob && m_checkJob->IsDone())
                m_runner.ChangeStep(CheckStep::End);
            break;
        }
        case CheckStep::End:
            zel_log_info("developer", "NG check: %d of %d combinations checked", m_checkProgress.load(),
                         m_checkTotal.load());
            StopCheck();
            m_runner.ChangeStep(CheckStep::Ready);
            break;
    }
    developer::DrawPageText(AutomaTexts::kX, AutomaTexts::kY, text.c_str(), developer::kWhite, 0);
}

}  // namespace DustmereTest
