/*
 * Tests how a configuration string becomes a GameOverPresentation, and how one presentation is
 * drawn from the service's entries. Entry builds an entry with a weight, a condition, three
 * speeches and a configuration. The choice passes over entries that cannot be drawn and falls back
 * to the built-in presentation when none is left. The random engines have fixed seeds, so each run
 * draws the same sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/service/extend_game_data.h"
#include "platform/math/random.h"
#include "scene/card_entry/game_over/game_over_presentation.h"

using namespace scene;

namespace {

// The three fixed texts are the characters' speeches: "two" turns up as characters[1].speech in
// the tests below.
ExtendEntry Entry(int weight, int condition, std::string config) {
    ExtendEntry entry;
    entry.param_num_4 = weight;
    entry.param_num_5 = condition;
    entry.param_str_2 = "one";
    entry.param_str_3 = "two";
    entry.param_str_4 = "three";
    entry.param_str_5 = std::move(config);
    return entry;
}

// Words before the first known key are skipped. A character reads as layer/animation@option, and
// the parts after the layer may be missing: "f" gives a layer and an empty animation.
TEST(GameOverPresentation, ReadsTheServicesConfiguration) {
    GameOverPresentation presentation;
    ParseGameOverConfig("junk characters: a/b@c d/e f thank: - info_win: win2 base: pkg@sym", presentation);
    EXPECT_EQ(presentation.characters[0].layerSymbol, "a");
    EXPECT_EQ(presentation.characters[0].animation, "b");
    EXPECT_EQ(presentation.characters[0].option, "c");
    EXPECT_EQ(presentation.characters[1].animation, "e");
    EXPECT_EQ(presentation.characters[2].layerSymbol, "f");
    EXPECT_EQ(presentation.characters[2].animation, "");
    EXPECT_TRUE(IsLayerOff(presentation.thankSymbol));
    EXPECT_EQ(presentation.infoWindowSymbol, "win2");
    // A base written as package@symbol fills extraBase, while baseSymbol stays empty.
    ASSERT_TRUE(presentation.extraBase);
    EXPECT_EQ(presentation.extraBase->first, "pkg");
    EXPECT_EQ(presentation.baseSymbol, "");
}

TEST(GameOverPresentation, RefusesNamesThatLeaveTheGraphicsAndOverlongTokens) {
    GameOverPresentation presentation;
    // One character over the limit is the shortest length that must be refused.
    const std::string tooLong(GameOverPresentation::kMaxNameLength + 1, 'x');
    // After their first slash the three characters carry a parent step, an absolute path and an
    // overlong name; each loses its animation.
    ParseGameOverConfig("characters: a/../x b//etc/y c/" + tooLong + " base: ..\\p@s thank: " + tooLong, presentation);
    for (const auto& character : presentation.characters)
        EXPECT_EQ(character.animation, "") << character.layerSymbol;
    EXPECT_FALSE(presentation.extraBase);
    // A refused token leaves the default symbol in place.
    EXPECT_EQ(presentation.thankSymbol, "thank");
    EXPECT_FALSE(IsSafeGraphicsName("/abs"));
    EXPECT_TRUE(IsSafeGraphicsName("game_over_2"));
}

TEST(GameOverPresentation, DrawsByWeightAndFallsBackToItsOwn) {
    platform::RandomEngine random(7);
    // Neither a zero nor a negative weight can be drawn, so the list counts as empty.
    const std::vector<ExtendEntry> none = {Entry(0, 0, "thank: t0"), Entry(-5, 0, "thank: t1")};
    EXPECT_EQ(ChooseGameOverPresentation(none, {}, random).thankSymbol, "thank");

    // A weight that would overflow 32 bits, and a negative one, must not break the range.
    const std::vector<ExtendEntry> entries = {Entry(-1000, 0, "thank: never"), Entry(2147483647, 0, "thank: a"),
                                              Entry(2147483647, 0, "thank: b"), Entry(5, 1, "thank: guest")};
    int seen[2] = {};
    for (int i = 0; i < 200; ++i) {
        const GameOverPresentation chosen = ChooseGameOverPresentation(entries, {false, false}, random);
        // The guest entry has a usable weight, but its condition 1 is not met by {false, false}.
        ASSERT_TRUE(chosen.thankSymbol == "a" || chosen.thankSymbol == "b") << chosen.thankSymbol;
        // The comparison is the index: 0 counts "a", 1 counts "b".
        ++seen[chosen.thankSymbol == "b"];
        EXPECT_EQ(chosen.characters[1].speech, "two");
    }
    // Equal weights give about 100 draws each out of 200; 50 leaves ample room for chance.
    EXPECT_GT(seen[0], 50);
    EXPECT_GT(seen[1], 50);

    // Condition 1 hangs on the first flag: {false, true} falls back, {true, true} draws the entry.
    const std::vector<ExtendEntry> conditional = {Entry(5, 1, "thank: member")};
    EXPECT_EQ(ChooseGameOverPresentation(conditional, {false, true}, random).thankSymbol, "thank");
    EXPECT_EQ(ChooseGameOverPresentation(conditional, {true, true}, random).thankSymbol, "member");
}

// Stamp sheets share the entries' type; their cells are no configuration, and their texts are no speech.
TEST(GameOverPresentation, PassesOverEntriesThatAreNoPresentation) {
    platform::RandomEngine random(7);
    // Weight and condition would both allow this entry, so only its configuration can rule it out.
    const std::vector<ExtendEntry> stamps = {Entry(12, 1, "1:b:100 2:b:100 3:a:4001")};
    EXPECT_EQ(ChooseGameOverPresentation(stamps, {true, true}, random).characters[1].speech,
              MakeBuiltInPresentation().characters[1].speech);

    // A blank configuration is a presentation of speech alone, on the default symbols.
    for (const char* blank : {"", " \t "}) {
        // The stamp sheet outweighs the speech entry 12 to 3; once it is passed over, a single
        // candidate remains and the draw is certain.
        const std::vector<ExtendEntry> speech = {stamps[0], Entry(3, 0, blank)};
        const GameOverPresentation chosen = ChooseGameOverPresentation(speech, {true, true}, random);
        EXPECT_EQ(chosen.characters[1].speech, "two") << '"' << blank << '"';
        EXPECT_EQ(chosen.thankSymbol, "thank");
        EXPECT_EQ(chosen.characters[2].layerSymbol, "chara03");
    }

    // One known key is enough to make a configuration, even after a junk word.
    const std::vector<ExtendEntry> mixed = {Entry(12, 1, "1:b:100"), Entry(1, 1, "junk info_win: win2")};
    EXPECT_EQ(ChooseGameOverPresentation(mixed, {true, true}, random).infoWindowSymbol, "win2");
}

}  // namespace
