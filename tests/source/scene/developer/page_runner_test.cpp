/*
 * Checks that the page runner starts each page's advance work on the background worker when it
 * attaches. A table of three pages, of which the middle one has no such work, feeds the runner,
 * and global counters record the calls. The fixture starts a caller sequence, and the test changes
 * its child to the runner, waits for the worker and reads the counters and the log.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>

#include "platform/worker_pool.h"
#include "scene/developer/test_page_runner_scene.h"
#include "tests/source/framework/stage.h"
#include "tests/support/layer_stage.h"

namespace {

// Atomic because the worker increments the counters while the test thread reads them.
std::array<std::atomic<int>, 3> g_prepared;

// The row is a template argument so that each table entry gets a plain function with its own
// counter.
template <int Row>
void Prepare() {
    ++g_prepared[Row];
}

constexpr DustmereTest::TestEntry kPages[] = {
    {DustmereTest::MakePage<DustmereTest::ITest>, "first", Prepare<0>},
    {DustmereTest::MakePage<DustmereTest::ITest>, "second"},
    {DustmereTest::MakePage<DustmereTest::ITest>, "last", Prepare<2>},
};

constexpr int kCaller = 2;
constexpr int kRunner = 30;

class PageRunner : public test::LayerStage, public test::ProcessStage {
protected:
    void SetUp() override {
        LayerStage::SetUp();
        Register<test::ProbeSequence>({kCaller});
        m_rows.push_back({test::Id(kRunner), 4, "NAME", []() -> std::unique_ptr<CProcess> {
                              return std::make_unique<developer::CTestPageRunnerScene>("pages", kPages);
                          }});
        ASSERT_TRUE(Start() && m_dispatcher->CreateProcess(framework::SceneId::MainFlow));
        RunFrames();
    }
    void TearDown() override {
        // The dispatcher and its scenes go first, before the worker pool they may use is released.
        m_dispatcher.reset();
        platform::ReleaseBackgroundWorkerPool();
        LayerStage::TearDown();
    }
};

}  // namespace

// Each page that names work done ahead has it started on the background worker once, the first and the last too.
TEST_F(PageRunner, StartsEachPagesWorkAheadOnceAsItAttaches) {
    for (std::atomic<int>& count : g_prepared)
        count = 0;
    ASSERT_TRUE(Sequence(kCaller).ChangeChild(test::Id(kRunner)));
    RunFrames(2);
    // Without this wait the counters could be read before the worker has run the jobs.
    GetBackgroundWorkerPool().WaitUntilIdle();
    EXPECT_EQ(g_prepared[0], 1);
    EXPECT_EQ(g_prepared[1], 0);
    EXPECT_EQ(g_prepared[2], 1);
    // The log counts pages from zero, so page 2 is the last one.
    EXPECT_TRUE(ProcessStage::m_log.Contains("prepares page 2 ahead"));
    EXPECT_FALSE(ProcessStage::m_log.Contains("prepares page 1 ahead"));
}
