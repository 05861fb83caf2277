/*
 * Exercises the debug dump and its upload, the shutter log, the performance monitor and the trace
 * ring. The dump's fixture is also the sender for the upload: each step may call back into Send,
 * which records the text, and GetStatus, whose answer a test can change. A stepped clock makes the
 * times in the output exact.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/thread.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "platform/diagnostics/performance_monitor.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/diagnostics/trace_ring.h"
#include "platform/files.h"
#include "platform/text/strings.h"
#include "tests/support/sandbox.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

constexpr const char* kDumpFile = "debug/dump/qmrw.txt";
constexpr const char* kShutterFolder = "/dev/raw/shutter";

class DebugDump : public testing::Test, protected platform::IDebugDumpSender {
protected:
    DebugDump() {
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:A:G:A:2026010100");
        platform::DebugDumpStart();
    }
    // The other tests expect an empty context and the status 5 0 0 in their dumps, so what one
    // test sets has to be cleared here.
    ~DebugDump() override {
        DebugDumpSetContextText("");
        platform::DebugDumpSetServiceStatus(std::nullopt);
        platform::DebugDumpStop();
    }

    // Accepts every text. Whether the upload worked is told by GetStatus, so a test makes it fail
    // by changing answer alone.
    bool Send(std::string_view text) override {
        sent.emplace_back(text);
        return true;
    }
    Status GetStatus() const override { return answer; }

    // Starts the upload over and gives it four steps, which is enough for one file to be read,
    // sent and, if that worked, deleted.
    void Upload() {
        platform::DebugDumpRestartUpload();
        for (int frame = 0; frame < 4; ++frame)
            DebugDumpUploadStep(*this);
    }

    test::Sandbox sandbox;
    zel::SteppedClock clock;
    std::vector<std::string> sent;
    Status answer = Status::Done;
};

}  // namespace

TEST_F(DebugDump, ListsItsHeadingAndThenTheNewestLines) {
    for (int i = 0; i < 70; ++i)
        DebugDumpPrintf("line%d", i);
    DebugDumpPrintf("%s", std::string(300, 'x').c_str());
    // A line ends at its first line break, so only "last" is kept.
    DebugDumpPrintf("last\nunseen");
    DebugDumpSetContext("Scene%d::Draw", 2);
    platform::DebugDumpSetServiceStatus({{1, 2, 3}});
    // The 5070 ms show up as the 5.07 seconds in the heading's 12:0:5.07.
    zel_thread_sleep(5070);
    DebugDumpWrite();

    const std::string dump = zel::ReadFile(kDumpFile).value_or("");
    EXPECT_THAT(dump, StartsWith("AG2026010100,>1 15 12:0:5.07,[last]0,{Scene2::Draw}{}1 2 3,last," +
                                 std::string(255, 'x') + ",line69,"));
    // Four of the 65 pieces belong to the heading, so at most 61 of the 72 printed lines are kept.
    // Counting from the newest, the x line is second and is cut from 300 characters to 255.
    EXPECT_EQ(SplitString(dump, ",").size(), 65u);
    EXPECT_EQ(platform::DebugDumpGetPendingCount(), 1);
}

TEST_F(DebugDump, WritesNothingWhileSwitchedOff) {
    platform::DebugDumpStop();
    DebugDumpWrite();
    EXPECT_FALSE(FileExists(kDumpFile));
}

TEST_F(DebugDump, AMarkedAnomalyIsSentAndThenDeleted) {
    Upload();
    EXPECT_THAT(sent, IsEmpty());

    DebugDumpPrintf("KeepAlive3");
    // The mark is what makes the next upload write and send a dump; the unmarked one above sent
    // nothing. It adds the line delay1, while the brackets go on naming KeepAlive3, the last line
    // printed.
    DebugDumpMarkDelayed();
    platform::DebugDumpSetKeepCopy(true);
    Upload();
    platform::DebugDumpSetKeepCopy(false);
    EXPECT_THAT(sent, ElementsAre(HasSubstr(",[KeepAlive3]0,{}{}5 0 0,delay1,KeepAlive3,")));
    EXPECT_FALSE(FileExists(kDumpFile));
    // The kept copy is named by day, hour and minute: 151200 is the 15th at 12:00.
    EXPECT_TRUE(FileExists("debug/dump/qmrw151200.txt"));
}

TEST_F(DebugDump, SendsTheNewestPartOfALongFileAndNothingStale) {
    // A dump lists its newest lines first, so the newest part is the first 5120 bytes and the o's
    // are left out.
    sandbox.Put(kDumpFile, std::string(5120, 'n') + std::string(20000, 'o'));
    Upload();
    // An empty file is still sent, as an empty text. Bytes left over from the upload before would
    // show up here.
    sandbox.Put(kDumpFile, "");
    Upload();
    // Whole, this one would not fit in memory: only its start is read.
    sandbox.Put(kDumpFile, std::string(6000, 'b'));
    std::filesystem::resize_file(sandbox.HostPath(kDumpFile), test::kLargerThanMemory);
    Upload();
    EXPECT_THAT(sent, ElementsAre(std::string(5120, 'n'), "", std::string(5120, 'b')));
}

// An empty file and one past 16384 bytes are named in the next dump, by their sizes however little of them is read.
TEST_F(DebugDump, NamesAnEmptyOrOversizedFileInTheNextDump) {
    const struct {
        std::uintmax_t size;
        const char* named;
    } cases[] = {
        {0, "DebugException file no data.,"},
        {1, ""},
        {16384, ""},
        {16385, "DebugException file data size over.,"},
        {test::kLargerThanMemory, "DebugException file data size over.,"},
    };
    for (int row = 0; const auto& c : cases) {
        DebugDumpPrintf("row%d", row);
        sandbox.Put(kDumpFile, "");
        std::filesystem::resize_file(sandbox.HostPath(kDumpFile), c.size);
        // The remark on the size becomes a dump line during this upload, so it takes a second,
        // marked one to see it. The lines are added as row, remark, delay1 and listed in reverse.
        Upload();
        DebugDumpMarkDelayed();
        Upload();
        ASSERT_FALSE(sent.empty());
        EXPECT_THAT(sent.back(), HasSubstr(",delay1," + std::string(c.named) + "row" + std::to_string(row++) + ","))
            << c.size;
    }
}

TEST_F(DebugDump, KeepsTheFileAndGivesUpAfterFourFailures) {
    sandbox.Put(kDumpFile, "text");
    answer = Status::Failed;
    // Each pass restarts the upload, but the count of failures carries over, so passes five and
    // six send nothing.
    for (int pass = 0; pass < 6; ++pass)
        Upload();
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_TRUE(FileExists(kDumpFile));
}

TEST(ShutterLogDeathTest, OnlyAKilledRunLeavesALogBehind) {
    const test::Sandbox sandbox;
    const auto loadStage = [] {
        ShutterLog::OpenShutterLog("QXR", 1, 2, 3);
        // Opening while a log is open changes nothing: the heading stays that of QXR, and the pid
        // line goes below it.
        ShutterLog::OpenShutterLog("second", 0, 0, 0);
        ShutterLog::Printf("pid:%d", 7);
    };
    loadStage();
    // The log this run has open does not count as one left behind.
    EXPECT_FALSE(ShutterLog::GetShutterStackChecker().HasStackedLogs());
    ShutterLog::CloseShutterLog();
    EXPECT_FALSE(ShutterLog::Printf("dropped"));
    // Closing a log removes its file, which is why a file found later means a run that did not end
    // in order.
    EXPECT_THAT(*zel_fs_readdir(kShutterFolder), IsEmpty());

    // SIGKILL cannot be caught, so the child gets no chance to close its log and the file stays
    // for the parent to find.
    EXPECT_EXIT((loadStage(), std::raise(SIGKILL)), testing::KilledBySignal(SIGKILL), "");
    ShutterLog::ShutterStackChecker nextBoot;
    // The new boot's own log is already open here. It is not among the stacked ones, and
    // CleanFolder spares it.
    const auto open = nextBoot.CreateLog();
    EXPECT_TRUE(nextBoot.HasStackedLogs());
    EXPECT_THAT(nextBoot.OpenStackedLogs(), ElementsAre("[QXR,mode:1,start:2,stage:3]\npid:7\n"));
    nextBoot.CleanFolder();
    EXPECT_THAT(*zel_fs_readdir(kShutterFolder), ElementsAre(open->GetName()));
}

TEST(ShutterLog, CollectsABoundedAmount) {
    const test::Sandbox sandbox;
    const ShutterLog::ShutterStackChecker checker;
    // A log of 0x100000 bytes is too large to be collected, and a file without the .log ending is
    // passed over.
    sandbox.Put("/dev/raw/shutter/big.log", std::string(0x100000, 'x'));
    sandbox.Put("/dev/raw/shutter/other.txt", "x");
    EXPECT_THAT(checker.OpenStackedLogs(), IsEmpty());
    for (int i = 0; i < 105; ++i)
        sandbox.Put("/dev/raw/shutter/" + std::to_string(i) + ".log", "x");
    EXPECT_EQ(checker.OpenStackedLogs().size(), 101u);
}

TEST(PerformanceMonitor, KeepsTheFinishedFramesSectionsAndFormatsItsFigures) {
    const zel::SteppedClock clock;
    PerformanceMonitor monitor;
    monitor.AddMark({}, "Move");
    zel_thread_sleep(3);
    monitor.EndFrame();
    monitor.AddMark({}, "System");
    const auto& marks = monitor.GetPreviousMarks();
    // EndFrame closes the frame with a mark of its own, 3 ms after Move. System belongs to the
    // frame that follows and is not among these.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].name, "Move");
    EXPECT_EQ(marks[1].time - marks[0].time, std::chrono::milliseconds(3));

    const PerformanceMonitor::DrawFigures figures = {
        .fontTextureUsage = 1234, .fontCacheEntries = 5, .fontCacheCapacity = 201};
    monitor.UpdateStatusTexts(figures);
    // Nothing is formatted while the overlay is off.
    EXPECT_EQ(monitor.GetFontText(), "");
    monitor.SetOverlayEnabled(true);
    monitor.UpdateStatusTexts(figures);
    // The usage is in hundredths of a percent, so 1234 prints as 12.3. The cache holds 5 of 201
    // entries, about 2.49 percent, which rounds to 2.5.
    EXPECT_EQ(monitor.GetFontText(), "S-FontT:12.3% C: 2.5%");
}

TEST(TraceRing, KeepsTheLast32LinesOldestFirst) {
    for (int line = 0; line < 40; ++line)
        TraceRingPrintf("line %d", line);
    const std::vector<std::string> lines = platform::GetTraceRingLines();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines.front(), "line 8");
    EXPECT_EQ(lines.back(), "line 39");

    TraceRingPrintf("%s", std::string(300, 'x').c_str());
    EXPECT_EQ(platform::GetTraceRingLines().back().size(), 255u) << "a long line is cut";
}
