#include "scene/music_select/model/generator_selection.h"

#include <gmock/gmock.h>

namespace MusicSelect {
namespace {

using Marks = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST(GeneratorSelection, ThreePicksCompleteItAndAFourthReplacesTheThird) {
    GeneratorSelection selection;
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_FALSE(selection.RemoveLast());
    selection.Pick(87, 2);
    selection.Pick(272, 1);
    EXPECT_FALSE(selection.IsComplete());
    selection.Pick(1025, 4);
    EXPECT_TRUE(selection.IsComplete());
    EXPECT_EQ(selection.GetMarks(), (Marks{{87, 2}, {272, 1}, {1025, 4}}));
    // A pick on a complete selection takes the place of the third.
    selection.Pick(1099, 0);
    EXPECT_EQ(selection.GetMarks(), (Marks{{87, 2}, {272, 1}, {1099, 0}}));
    // "No" to the question takes back only the third.
    EXPECT_TRUE(selection.RemoveLast());
    EXPECT_EQ(selection.GetMarks(), (Marks{{87, 2}, {272, 1}}));
    // The mix is made with the second generators on the twelfth data base.
    EXPECT_EQ(selection.GetParam().gene.version, 2u);
    EXPECT_EQ(selection.GetParam().nyldj.version, 2u);
    EXPECT_EQ(selection.GetParam().dbVer, 12u);
}

TEST(GeneratorSelection, StartOnAPickedMusicTakesOutEveryPickOfIt) {
    GeneratorSelection selection;
    selection.Pick(87, 2);
    selection.Pick(272, 1);
    selection.Pick(87, 4);
    EXPECT_TRUE(selection.Contains(87));
    EXPECT_FALSE(selection.RemoveMusic(1025));
    EXPECT_TRUE(selection.RemoveMusic(87));
    EXPECT_FALSE(selection.Contains(87));
    EXPECT_EQ(selection.GetMarks(), (Marks{{272, 1}}));
}

}  // namespace
}  // namespace MusicSelect
