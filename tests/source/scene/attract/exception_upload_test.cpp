#include "scene/attract/exception_upload.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "host/zel/fs.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "tests/support/sandbox.h"

namespace {

class Sender : public platform::IDebugDumpSender {
public:
    bool Send(std::string_view text) override {
        sent.emplace_back(text);
        return true;
    }
    Status GetStatus() const override { return status; }

    std::vector<std::string> sent;
    Status status = Status::Done;
};

// A crash report goes as one line: a report of the 5120 bytes that the service takes goes whole, a longer one of any
// size as "data size over.", and the report is deleted once it has arrived, with no copy kept outside the aging mode.
TEST(ExceptionUpload, SendsAReportThatTheServiceTakesWholeAndNamesALongerOne) {
    const struct {
        std::string content;
        std::uintmax_t size;
        std::string sent;
    } cases[] = {
        {"", 0, "no data."},
        {"libquill;x10\r\nx0r\n", 0, "libquill;x10,x0r,"},
        {std::string(5120, 'r'), 0, std::string(5120, 'r')},
        {std::string(5121, 'r'), 0, "data size over."},
        {"libquill;x10\n", test::kLargerThanMemory, "data size over."},
    };
    for (const auto& c : cases) {
        const test::Sandbox sandbox;
        const test::LogCapture log;
        sandbox.Put(platform::kCrashReportFile, c.content);
        if (c.size)
            std::filesystem::resize_file(sandbox.HostPath(platform::kCrashReportFile), c.size);
        Sender sender;
        scene::ExceptionReportUpload upload;
        // Sent, then answered.
        EXPECT_FALSE(upload.Step(sender));
        EXPECT_TRUE(upload.Step(sender));
        EXPECT_EQ(sender.sent, std::vector<std::string>{c.sent}) << c.content.size();
        EXPECT_EQ(zel_fs_readdir("debug/dump"), std::vector<std::string>{}) << c.content.size();
        EXPECT_FALSE(log.Contains("cannot be read")) << c.content.size();
    }
}

// A report that does not arrive is sent three times and then left where it is; without a report nothing is sent.
TEST(ExceptionUpload, TriesThreeTimesAndKeepsAReportThatDoesNotArrive) {
    const test::Sandbox sandbox;
    sandbox.Put(platform::kCrashReportFile, "libquill;x10\n");
    Sender sender;
    sender.status = Sender::Status::Failed;
    scene::ExceptionReportUpload upload;
    for (int step = 0; step < 8; ++step)
        upload.Step(sender);
    EXPECT_EQ(sender.sent.size(), 3u);
    EXPECT_TRUE(zel_fs_stat(platform::kCrashReportFile));

    zel_fs_remove(platform::kCrashReportFile);
    scene::ExceptionReportUpload none;
    EXPECT_TRUE(none.Step(sender));
    EXPECT_EQ(sender.sent.size(), 3u);
}

}  // namespace
