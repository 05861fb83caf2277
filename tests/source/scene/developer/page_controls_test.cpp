/*
 * Checks the small helpers behind the developer pages: the page tables, arrow-key repeat, index
 * wrapping, the viewer's package categories and clip filter, and the decorated text's motion. Most
 * are plain functions called with tables of values. The arrow-key test drives the global key table
 * frame by frame and clears it at its start and end.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "framework/key_table.h"
#include "scene/developer/engine/kazari_rotation_test.h"
#include "scene/developer/page_controls.h"
#include "scene/developer/test_page.h"
#include "scene/developer/viewer/vem_viewer_scene.h"

namespace {

TEST(DeveloperPages, TablesOfferTheirTitlesInOrder) {
    const auto data = PellinorTest::TestList();
    // The counts and positions are fixed here, so adding, removing or moving a page means changing
    // these numbers; names are compared exactly as spelled in the tables.
    ASSERT_EQ(data.size(), 5u);
    EXPECT_EQ(std::string_view(data.front().name), "Music Search Test");
    EXPECT_EQ(std::string_view(data.back().name), "Unshi Estimator Test");
    const auto engine = DustmereTest::TestList();
    ASSERT_EQ(engine.size(), 20u);
    EXPECT_EQ(std::string_view(engine[7].name), "Perticle Emitter Test");
    EXPECT_EQ(std::string_view(engine.back().name), "Result Print SERIF Test");
    for (const auto& list : {data, engine}) {
        // Each factory is called, so every listed page is also constructed and destroyed once.
        for (const DustmereTest::TestEntry& entry : list)
            EXPECT_NE(entry.factory(), nullptr) << entry.name;
    }
}

TEST(DeveloperPages, DefaultPageClosesOnItsFirstFrame) {
    DustmereTest::ITest page;
    EXPECT_TRUE(page.Update());
}

TEST(DeveloperPages, ArrowKeysStepOnTheSeventeenthHeldFrameThenEveryTwelve) {
    using developer::VirtualKey::kLeft;
    using developer::VirtualKey::kRight;
    framework::KeyTable& keys = framework::GetKeyTable();
    keys = {};
    keys.SetKey(kRight, true);
    keys.SetKey(kLeft, true);
    int steps = 0;
    int firstStep = 0;
    // The first frame of a press already reads 2, as the main loop counts.
    for (int held = 1; held <= 41; ++held) {
        keys.Update();
        if (const int step = developer::ArrowStep()) {
            EXPECT_EQ(step, 1) << "Right is tested first";
            firstStep = firstStep ? firstStep : held;
            ++steps;
        }
    }
    // The first step waits until frame 17 and the next follow 12 frames apart, at 29 and 41. The
    // loop ends on 41, so the third step falls on its last frame.
    EXPECT_EQ(firstStep, 17);
    EXPECT_EQ(steps, 3);  // 17, 29, 41

    keys = {};
    keys.SetKey(kLeft, true);
    // Sixteen frames pass without a step, and the update after the loop is the seventeenth.
    for (int held = 1; held < 17; ++held) {
        keys.Update();
        EXPECT_EQ(developer::ArrowStep(), 0);
    }
    keys.Update();
    EXPECT_EQ(developer::ArrowStep(), -1);
    keys = {};
}

TEST(DeveloperPages, WrapIndexNeverGoesNegative) {
    // Negative values count back from the end: -12 of 5 becomes -12 + 15 = 3. A count of zero
    // gives 0 instead of a division by zero.
    const struct {
        int value, count, wrapped;
    } kCases[] = {{0, 5, 0}, {5, 5, 0}, {-1, 5, 4}, {-12, 5, 3}, {7, 0, 0}, {-3, 0, 0}, {3, 1, 0}};
    for (const auto& entry : kCases)
        EXPECT_EQ(developer::WrapIndex(entry.value, entry.count), entry.wrapped) << entry.value << " " << entry.count;
}

TEST(DeveloperPages, TheViewerSortsPackagesIntoCategories) {
    EXPECT_EQ(CVemViewerScene::CategoryOf("0012.ifs"), 1);
    EXPECT_EQ(CVemViewerScene::CategoryOf("i_menu.ifs"), 2);
    for (const char* name : {"common/", "012.ifs", "0012_a.ifs", "x_i_.ifs"})
        EXPECT_EQ(CVemViewerScene::CategoryOf(name), 0) << name;
}

TEST(DeveloperPages, TheViewersClipListFilterStepsByLevelAndPhase) {
    using scene::ClipListFilter;
    ClipListFilter filter;
    EXPECT_TRUE(filter.Lists(5));
    // Five clips: levels 0 to 3, since 2^3 is the first power of two that holds five.
    for (const int level : {1, 2, 3, 0, 1}) {
        // Stepping on from level 3 returns to 0, and the phase is 0 after each level step.
        filter.StepLevel(5, false);
        EXPECT_EQ(filter.level, level);
        EXPECT_EQ(filter.phase, 0);
    }
    // Backwards from level 1 the steps go to 0 and then round to 3.
    filter.StepLevel(5, true);
    filter.StepLevel(5, true);
    EXPECT_EQ(filter.level, 3);
    // At level 3 the phase runs over the five clips, not over eight.
    for (int step = 0; step < 6; ++step)
        filter.StepPhase(5, false);
    // Six steps over five phases end on 1. A clip is listed when its index modulo 2^level equals
    // the phase: with level 3, 1 and 9 both leave 1 modulo 8, while 2 does not.
    EXPECT_EQ(filter.phase, 1);
    EXPECT_TRUE(filter.Lists(1));
    EXPECT_FALSE(filter.Lists(2));
    EXPECT_TRUE(filter.Lists(9));
    filter.StepPhase(5, true);
    filter.StepPhase(5, true);
    // Two steps back from 1 go to 0 and then round to the last of the five phases.
    EXPECT_EQ(filter.phase, 4);

    // A phase step at level 0 goes to the deepest level; with two clips that is 1, and with none nothing moves.
    ClipListFilter pair;
    pair.StepPhase(2, false);
    EXPECT_EQ(pair.level, 1);
    EXPECT_EQ(pair.phase, 0);
    EXPECT_FALSE(pair.Lists(1));
    // At level 1 of five clips the phase runs over two.
    pair.StepPhase(5, false);
    // The filter keeps no clip count, so the same one can be stepped with another count; the phase
    // goes 0, 1 and back to 0.
    pair.StepPhase(5, false);
    EXPECT_EQ(pair.phase, 0);
    ClipListFilter single;
    single.StepPhase(1, false);
    // A single clip needs no split, as 2^0 already holds it, so its deepest level is 0.
    EXPECT_EQ(single.level, 0);
    ClipListFilter none;
    none.StepPhase(0, false);
    EXPECT_EQ(none.level, 0);
    EXPECT_EQ(none.phase, 0);
    none.StepLevel(0, false);
    // Unlike a phase step, a level step moves even without clips.
    EXPECT_EQ(none.level, 1);
}

TEST(DeveloperPages, TheViewersLongClipListTellsNamesThatDifferInLessThanTwoCharacters) {
    // One replaced or added character is still close. Two are not, and a swap such as ab and ba
    // counts as two.
    EXPECT_TRUE(scene::AreNamesClose("star_01", "star_02"));
    EXPECT_TRUE(scene::AreNamesClose("star_1", "star_12"));
    EXPECT_TRUE(scene::AreNamesClose("", "a"));
    EXPECT_FALSE(scene::AreNamesClose("star_01", "star_12"));
    EXPECT_FALSE(scene::AreNamesClose("star_1", "star_123"));
    EXPECT_FALSE(scene::AreNamesClose("ab", "ba"));
}

TEST(DeveloperPages, TheDecoratedTextTurnsAndPulses) {
    using DustmereTest::KazariRotationTest;
    EXPECT_EQ(KazariRotationTest::SizePercent(0), 0);
    EXPECT_EQ(KazariRotationTest::SizePercent(25), 99);
    EXPECT_FLOAT_EQ(KazariRotationTest::RotationDegrees(60), 20.0f);
}

}  // namespace
