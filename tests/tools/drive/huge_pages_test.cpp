#include "tools/drive/huge_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
