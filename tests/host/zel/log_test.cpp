/*
 * Checks what a log file holds after its storage refused lines, once through a size limit on the
 * process's files and once through the host layer's own switch for a full storage. Each test
 * points the log at a file in a temporary folder, logs before, during and after the shortage, then
 * gives the log an empty path and reads the file back line by line.
 */
#include "host/zel/log.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "host/zel/fs.h"
#include "tests/support/sandbox.h"

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

/// While it exists, the files that this process writes cannot grow past this size, as on a storage that is full.
class FullStorage {
public:
    // Going past the limit raises SIGXFSZ, whose default action ends the process; ignored, it lets
    // the write fail with an error instead. The handler is therefore changed before the limit.
    explicit FullStorage(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit full = m_limit;
        // Only the soft limit goes down. The hard one stays, so the destructor can raise the soft
        // one again without privileges.
        full.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullStorage() {
        // The limit goes back first, so no write can meet it with the default action restored.
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }
    FullStorage(const FullStorage&) = delete;
    FullStorage& operator=(const FullStorage&) = delete;

private:
    rlimit m_limit{};
    void (*m_handler)(int);
};

TEST(LogFile, CountsTheLinesThatItsStorageCouldNotTakeAfterEndingOneThatWasCut) {
    constexpr rlim_t kPartOfALine = 10;
    const test::TemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "game.log";
    ASSERT_TRUE(zel::SetLogFile(path));
    zel_log_info("test", "before");
    {
        // Ten bytes are less than the line needs, so the first line is cut and the second finds no
        // room at all.
        const FullStorage full(std::filesystem::file_size(path) + kPartOfALine);
        zel_log_info("test", "cut short");
        zel_log_info("test", "lost");
    }
    zel_log_info("test", "after");
    // Now the storage is full at the end of a line.
    {
        const FullStorage full(std::filesystem::file_size(path));
        zel_log_info("test", "lost whole");
    }
    zel_log_info("test", "last");
    zel_log_info("test", "end");
    zel::SetLogFile({});

    const std::vector<std::string> lines = ReadLines(path);
    // In order: before, the cut remainder, the note for two lines, after, the note for one, last,
    // end.
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_THAT(lines[0], EndsWith("I:test: before"));
    EXPECT_THAT(lines[1], Not(HasSubstr("cut short")));
    EXPECT_THAT(lines[2],
                EndsWith("W:log: 2 lines could not be written to this file; its storage was full or failing"));
    EXPECT_THAT(lines[3], EndsWith("I:test: after"));
    EXPECT_THAT(lines[4], EndsWith("W:log: 1 line could not be written to this file; its storage was full or failing"));
    EXPECT_THAT(lines[5], EndsWith("I:test: last"));
    EXPECT_THAT(lines[6], EndsWith("I:test: end"));
}

TEST(LogFile, LosesAndCountsTheLinesWhileTheHostStorageIsFull) {
    const test::TemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "game.log";
    ASSERT_TRUE(zel::SetLogFile(path));
    zel_log_info("test", "before");
    zel::FillHostStorage(true);
    zel_log_info("test", "lost");
    zel_log_info("test", "lost too");
    zel::FillHostStorage(false);
    zel_log_info("test", "after");
    zel::SetLogFile({});

    const std::vector<std::string> lines = ReadLines(path);
    // No cut remainder here, so the note follows the first line directly.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_THAT(lines[0], EndsWith("I:test: before"));
    EXPECT_THAT(lines[1],
                EndsWith("W:log: 2 lines could not be written to this file; its storage was full or failing"));
    EXPECT_THAT(lines[2], EndsWith("I:test: after"));
}

}  // namespace
