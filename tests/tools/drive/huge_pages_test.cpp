#include "tools/drive/huge_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/launcher/options.h"
#include "tests/support/shell.h"

namespace {

bool Asks(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return drive::AsksForHugePages(argv.data());
}

}  // namespace

TEST(HugePages, OnlyARunWithoutDrawingAsksForThem) {
    EXPECT_TRUE(Asks({"quillmarrow-drive", "--no-draw", "a.scenario"}));
    EXPECT_TRUE(Asks({"quillmarrow-drive", "--no-shots", "--report", "r.json", "--no-draw", "a.scenario"}));
    EXPECT_FALSE(Asks({"quillmarrow-drive", "--no-shots", "a.scenario"}));
    EXPECT_FALSE(Asks({"quillmarrow-drive", "--real-clock", "a.scenario"}));
    EXPECT_FALSE(Asks({"--no-draw"}));
}

// A run without drawing starts itself over once at most: started over, or started with the allocator's tunable named
// either way, it goes on with what it was asked, here its help.
TEST(HugePages, ARunStartsItselfOverOnceAtMost) {
    constexpr int kSecondsAtMost = 30;
    const std::string driver = test::Quoted(launcher::Options::ProgramFolder() / "quillmarrow-drive");
    for (const std::string tunables :
         {"", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1", "GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}) {
        const test::ShellResult result =
            test::RunShell("env -u GLIBC_TUNABLES " + tunables + " timeout " + std::to_string(kSecondsAtMost) + " " +
                           driver + " --no-draw --help");
        EXPECT_EQ(result.exitCode, 0) << tunables << ": " << result.output.substr(0, 200);
    }
}
