/*
 * Checks strings, weights and fades that the HUD computes from plain inputs, together with the
 * spin of the roulette text. The roulette tests share a fixture whose clock is a field: a test
 * sets the time, updates the text and reads what it shows at that instant, with no real waiting.
 * One of them also draws frames, to watch the font set's texture. The others call functions or
 * update a view once and compare the results.
 */
#include <gtest/gtest.h>

#include "game/view/hud/hud_common.h"
#include "game/view/hud/matching_crew.h"
#include "game/view/hud/roulette_text.h"
#include "game/view/hud/speed_ready.h"
#include "game/view/hud/tutorial_description.h"
#include "host/gfx/texture.h"
#include "qz2d/text/font_ex.h"
#include "tests/support/text_stage.h"

namespace Game {
namespace {

class RouletteText : public test::TextStage {
protected:
    std::int64_t now = 0;
    // The lambda reads the field at the time of the call, so a new value of now takes effect at
    // the next Update. The field stands before the text so that it is initialised first.
    KazariFontWithRouletteAnim text{nullptr, {}, 100, [this] { return now; }};

    std::string ShownAt(std::int64_t ms) {
        now = ms;
        text.Update();
        return text.GetShownText();
    }
};

TEST_F(RouletteText, LowerCaseShowsBlanksAndTheFinalLettersWaitForTheStart) {
    text.SetPrefix("[sz:32]");
    text.SetText("ab");
    EXPECT_EQ(ShownAt(0), "[sz:32]  ");
    text.SetText("A1!");
    EXPECT_EQ(ShownAt(10), "[sz:32]A1!");
}

TEST_F(RouletteText, CharactersStart80MsApartAndRestOnTheirLetterAfter900Ms) {
    text.SetText("A1!");
    text.StartRoulette(false);
    EXPECT_EQ(ShownAt(0), "A1!");  // the first spins from its own letter
    EXPECT_EQ(ShownAt(20), "B1!");
    EXPECT_EQ(ShownAt(80), "E1!");  // the second starts on its own letter too
    EXPECT_EQ(ShownAt(160), "I5!");
    EXPECT_TRUE(text.IsRunning());
    // A step takes 20 ms: the first has made 12 (A to M), the second 160 / 20 = 8 (1 to 9), the
    // third 80 / 20 = 4. IsRunning turns false while the letters still spin, so it does not tell
    // that they rest.
    EXPECT_EQ(ShownAt(240), "M9&");
    EXPECT_FALSE(text.IsRunning());
    EXPECT_EQ(ShownAt(900), "AX2");  // the first has stopped; 41 and 37 steps for the others
    EXPECT_EQ(ShownAt(1300), "A1!");
}

TEST_F(RouletteText, ZWrapsThroughTheDigitsAndTheBlank) {
    text.SetText("Z");
    text.StartRoulette(false);
    EXPECT_EQ(ShownAt(0), "Z");
    EXPECT_EQ(ShownAt(20), "0");
    EXPECT_EQ(ShownAt(40), "1");
    // Step 19 from Z is the blank, step 20 is A and 25 more lead back to Z: the ring has 45
    // characters, which is why a spin of 45 steps ends on its own letter.
    EXPECT_EQ(ShownAt(19 * 20), " ");
    EXPECT_EQ(ShownAt(20 * 20), "A");
    EXPECT_EQ(ShownAt(45 * 20), "Z");
}

TEST_F(RouletteText, ARepeatStartsAgainFiveSecondsAfterTheLastCharacterStarted) {
    text.SetText("ABC");
    text.StartRoulette(true);
    ShownAt(0);
    ShownAt(240);
    EXPECT_FALSE(text.IsRunning());
    ShownAt(5240);
    EXPECT_FALSE(text.IsRunning());
    // Three characters at 80 ms each are through at 240, and the repeat needs more than 5000 ms on
    // top: 5240 is still too early.
    ShownAt(5241);
    EXPECT_TRUE(text.IsRunning());
}

TEST_F(RouletteText, ANameComesToRestAtEitherFrameRateAndStaysUntilTheRepeat) {
    constexpr std::int64_t kRestMs = 4 * 80 + 45 * 20 + 20;  // the fifth starts last and spins 45 steps
    for (const std::int64_t frameUs : {16'667, 8'333}) {
        KazariFontWithRouletteAnim name{nullptr, {}, 100, [&] { return now; }};
        name.SetText("GUEST");
        now = 0;
        name.StartRoulette(true);
        std::string atRest;
        // Ends before a repeat could begin, at 5 x 80 + 5000 = 5400 ms, so a changed text after
        // the rest is an error.
        for (std::int64_t us = 0; us < 5'300'000; us += frameUs) {
            now = us / 1000;
            name.Update();
            if (now >= kRestMs && name.GetShownText() != "GUEST")
                atRest += name.GetShownText() + " ";
        }
        EXPECT_EQ(atRest, "") << frameUs;
    }
}

// Each character spins through the whole alphabet, so the roulette lays all of it out as it starts: the font set's
// texture is written in the frame that starts it, and never in the frames of its spin, where each write would wait
// for the frame before to be rasterised.
TEST_F(RouletteText, ItsSpinWritesNoGlyphIntoTheFontSetsTextureAfterItsStart) {
    FontSet& font = FontEx::GetStaticFontSet();
    text.SetPrefix("[f:11][sz:37]");  // a size that no other text of the suite lays out
    text.SetText("GUEST");
    now = 0;
    text.StartRoulette(false);
    text.Update();
    text.Draw();
    Frame();
    const gfx::TexturePtr texture = font.GetChipTexture();
    ASSERT_TRUE(texture);
    const int laidOut = font.GetCachedCount();
    const std::uint64_t writes = texture->WriteCount();
    // The fifth letter rests at 4 x 80 + 900 = 1220 ms. IsRunning alone would end the loop before
    // that, hence the 1400.
    for (now = 16; text.IsRunning() || now < 1400; now += 16) {
        text.Update();
        text.Draw();
        Frame();
    }
    EXPECT_EQ(text.GetShownText(), "[f:11][sz:37]GUEST");
    EXPECT_EQ(font.GetCachedCount(), laidOut);
    EXPECT_EQ(font.GetChipTexture(), texture);
    EXPECT_EQ(texture->WriteCount(), writes);
}

// Message and weight are looked up separately: NearEarly gives a different message on a Chip than
// on a Long, yet weighs 0 on both, and ErrorLate weighs 2 on a Chip but 1 on a KnobTick.
TEST(TutorialReactions, EachJudgementHasItsBalloonAndItsWeight) {
    using K = JudgePointKind;
    using J = JudgeType;
    const struct {
        K kind;
        J type;
        std::string_view message;
        int weight;
    } cases[] = {
        {K::Chip, J::CriticalHold, "velka_mes_good", 2},
        {K::Chip, J::SCriticalEarly, "velka_mes_good", 4},
        {K::Chip, J::Miss, "velka_mes_miss", 2},
        {K::Chip, J::NearLate, "velka_mes_slow", 0},
        {K::Chip, J::NearEarly, "velka_mes_fast", 0},
        {K::Chip, J::ErrorLate, "velka_mes_slow", 2},
        {K::Long, J::NearEarly, "velka_mes_good", 0},
        {K::LongRatio, J::Miss, "velka_mes_push", 2},
        {K::KnobTick, J::ErrorLate, "velka_mes_vol", 1},
        {K::SlamLeft, J::CriticalHold, "velka_mes_good", 2},
        {K::None, J::Miss, "", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hud::SelectTutorialMessage(c.kind, c.type), c.message) << int(c.kind) << " " << int(c.type);
        EXPECT_EQ(Hud::GetTutorialReactionWeight(c.kind, c.type), c.weight) << int(c.kind) << " " << int(c.type);
    }
}

TEST(HudTexts, OffsetsReadInQuarterStepsOrMilliseconds) {
    EXPECT_EQ(Hud::FormatTimingOffset(6, false), "+1");
    // 6 / 4 is 1.5 and loses its fraction toward zero on both sides; rounding down would give -2
    // here.
    EXPECT_EQ(Hud::FormatTimingOffset(-6, false), "-1");
    EXPECT_EQ(Hud::FormatTimingOffset(6, true), "+6ms");
    EXPECT_EQ(Hud::FormatTimingOffset(12, true), "+12ms");
}

class SpeedReady : public test::TextStage {};

TEST_F(SpeedReady, TheWaitShowsTheScrollSpeedBesideTheMultiplier) {
    // The first tempo differs from the main one, so the two speeds differ.
    auto hiSpeed = std::make_shared<HiSpeedParams>(
        HiSpeedParams{.multiplier = 2.5f, .speed = 300, .scrollSpeed = 375, .adjustMode = HiSpeedAdjustMode::Speed});
    Hud::HudSpeedReady ready(hiSpeed, nullptr, {.bpm = 150});
    ready.Update();
    // The figure is scrollSpeed 375 over 100, not speed 300. The whole string is compared, so the
    // order of the tags counts too.
    EXPECT_EQ(ready.texts[Hud::HudSpeedReady::Speed].GetText(), "[f:11][c:00FF00][sz:32][ol:4][olc:202020]3.75");
    EXPECT_EQ(ready.texts[Hud::HudSpeedReady::Multiplier].GetText(), "[f:11][sz:32][ol:4][olc:202020][c:FFFFFF]2.5");
}

TEST(HudTexts, AWidthLimitNeedsAClipWithAScale) {
    EXPECT_EQ(Hud::GetTextWidthLimit(nullptr), 420);
}

TEST(MatchingCrew, TheFigureFadesInFromHalfASecondToASecondAndAHalf) {
    EXPECT_EQ(Hud::GetCrewFadeIn(0), 0.0f);
    EXPECT_EQ(Hud::GetCrewFadeIn(500), 0.0f);
    // The rise is linear, (1000 - 500) / 1000 = 0.5, and is held at 0 before it and at 1 from its
    // end.
    EXPECT_FLOAT_EQ(Hud::GetCrewFadeIn(1000), 0.5f);
    EXPECT_EQ(Hud::GetCrewFadeIn(1500), 1.0f);
    EXPECT_EQ(Hud::GetCrewFadeOut(400), 1.0f);
    EXPECT_EQ(Hud::GetCrewFadeOut(1600), 0.0f);
}

}  // namespace
}  // namespace Game
