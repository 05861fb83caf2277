/*
 * Puts charts into a sandbox, as plain files and inside zipped images, and checks which of them a
 * path loads, also from two threads at once. The last test goes one step further and checks when a
 * path gives a model.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model/fumen_data.h"
#include "host/zel/thread.h"
#include "tests/source/chart/chart_text.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_package.h"

namespace {

using namespace test;

/// The format version tells the tests' files apart.
int VersionAt(const std::string& path) {
    CNylFile file;
    return file.Load(path) ? file.GetData().formatVersion : -1;
}

TEST(ChartFiles, AChartInItsImageWinsOverThePlainPath) {
    const Sandbox sandbox;
    // Chart n belongs to image n / 100 + 1, with the division cut towards zero: 1 gives 01, 250
    // gives 03 and -250 gives -1.
    sandbox.Put("/data/others/nyl_ifs/nyl_01.ifs", MakeZip({{"0001_x_3e.nyl", ChartText("", 10)}}));
    sandbox.Put("/data/others/nyl_ifs/nyl_03.ifs", MakeZip({{"a_250.nyl", ChartText("", 11)}}));
    sandbox.Put("/data/others/nyl_ifs/nyl_-1.ifs", MakeZip({{"a_-250.nyl", ChartText("", 12)}}));
    const std::string deepFolder = "/vudo/" + std::string(200, 'a') + "/" + std::string(200, 'b');
    for (const char* name : {"/0001_x_3e.nyl", "/0001_x_1n.nyl", "/a_900.nyl"})
        sandbox.Put(deepFolder + name, ChartText("", 5));

    EXPECT_EQ(VersionAt(deepFolder + "/0001_x_3e.nyl"), 10);
    EXPECT_EQ(VersionAt("/elsewhere/a_250.nyl"), 11);
    EXPECT_EQ(VersionAt("/elsewhere/a_-250.nyl"), 12);
    // Image 01 exists but lacks this chart, and chart 900 has no image at all, so both fall back
    // to the plain file.
    EXPECT_EQ(VersionAt(deepFolder + "/0001_x_1n.nyl"), 5);
    EXPECT_EQ(VersionAt(deepFolder + "/a_900.nyl"), 5);
}

TEST(ChartFiles, ThreadsDoNotTakeEachOthersImage) {
    const Sandbox sandbox;
    sandbox.Put("/data/others/nyl_ifs/nyl_01.ifs", MakeZip({{"a_0.nyl", ChartText("", 10)}}));
    sandbox.Put("/data/others/nyl_ifs/nyl_02.ifs", MakeZip({{"a_100.nyl", ChartText("", 11)}}));

    // Declared after the sandbox, so the threads are destroyed before it.
    std::vector<zel::Thread> threads;
    for (const int image : {0, 1}) {
        threads.emplace_back("loader", [image] {
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ(VersionAt("/vudo/a_" + std::to_string(image * 100) + ".nyl"), 10 + image);
        });
    }
}

TEST(ChartFiles, OnlyAReadableChartGivesAModel) {
    const Sandbox sandbox;
    sandbox.Put("/vudo/good.nyl", ChartText(Section("TRACK3", "1,1,0 0 0")));
    sandbox.Put("/vudo/empty.nyl", "");
    sandbox.Put("/vudo/no_tempo.nyl", Section("FORMAT VERSION", "12") + Section("BEAT INFO", "1,1,0 4 4"));

    const auto model = Game::LoadFumenData("/vudo/good.nyl");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetNoteCount(), 1);
    // A folder and an empty path give no model either, and a chart without a tempo is refused
    // although its sections are complete.
    for (const char* path : {"/vudo/missing.nyl", "/vudo/empty.nyl", "/vudo/no_tempo.nyl", "/vudo", ""})
        EXPECT_FALSE(Game::LoadFumenData(path)) << path;
}

}  // namespace
