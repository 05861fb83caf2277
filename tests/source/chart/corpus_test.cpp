#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/source/chart/fuzz/chart_fuzzer.h"
#include "tests/support/sandbox.h"

namespace {

// A new case is a new file. Its name begins with "good_" when the text is to parse.
TEST(ChartCorpus, EveryFileIsReadToTheEnd) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(test::CheckoutFolder() / "tests/source/chart/fuzz/corpus")) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(file), {});
        EXPECT_EQ(ExerciseChart(text), entry.path().filename().string().starts_with("good_")) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
