/*
 * Renders a small layer and reads single pixels to check the binders that put pictures, numbers,
 * sprites, compositions and gauges on its named clips. The fixture loads one package and creates
 * the "screen" layer, which the tests hand to a binder together with a clip name. Settings reach
 * the picture when the binder is updated or drawn, so a test sets up, changes, updates and then
 * renders. In the slot, green is the clip's own picture, and white or red is one put in its place.
 */
#include <array>
#include <string>

#include "qz2d/binders/ul_composition.h"
#include "qz2d/binders/ul_control.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/binders/ul_sprite.h"
#include "qz2d/layers/name_characters.h"
#include "qz2d/packages/package_catalogue.h"
#include "tests/support/layer_stage.h"

using test::IsNearColor;
using test::Named;

namespace {

constexpr gfx::Color kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr int kPackage = 3;
// Least significant first, as the number takes its clips; on the screen they stand the other way
// round, at x 2, 1 and 0.
constexpr std::array kDigitClips{"ones", "tens", "hundreds"};

/// A layer with a 4 x 4 "slot" at (8, 8) and a row of digit clips, in which the digit d is a dot of red 20 (d + 1).
class Binders : public test::LayerStage {
protected:
    void SetUp() override {
        LayerStage::SetUp();
        test::TestPackage package;
        package.AddImage("white", gfx::Image(4, 4, gfx::kWhite));
        package.AddImage("name_a", gfx::Image(1, 1, kRed));
        package.AddImage("moji_sp", gfx::Image(1, 1, kGreen));
        for (gfx::Color digit = 0; digit < 10; ++digit)
            package.AddImage("n" + std::to_string(digit), gfx::Image(1, 1, gfx::kBlack | 20 * (digit + 1) << 16));
        const auto dot = package.AddImage("dot", gfx::Image(1, 1, gfx::kBlack));
        const auto green = package.AddImage("green", gfx::Image(4, 4, kGreen));
        const auto bar =
            package.AddSymbol({.name = "bar", .width = 4, .height = 4, .frameCount = 101, .placements = {green}});
        package.AddSymbol({.name = "badge", .width = 4, .height = 4, .placements = {Named("face", green)}});
        package.AddSymbol(
            {.name = "screen",
             .width = kSize,
             .height = kSize,
             .placements = {Named("hundreds", dot, 0, 0), Named("tens", dot, 1, 0), Named("ones", dot, 2, 0),
                            Named("extra", dot, 3, 0), Named("slot", bar, 8, 8)}});
        m_layer = QZ2D::CreateLayer(Load(package), "screen", 100);
        GetIfsResourceNameMap().Set(kPackage, "test.ifs");
    }

    /// The digits on the screen; a blank for a hidden one.
    std::string Read(CULNumberTexture& number, int count = 3) {
        number.Update();
        number.Draw();
        const gfx::Image screen = Render();
        std::string text;
        // Red over 20 is the index into the string: black gives 0, the blank, and the digit 7,
        // with red 160, gives 8, which holds '7'.
        for (int x = 0; x < count; ++x)
            text += " 0123456789"[(screen.At(x, 0) >> 16 & 0xFF) / 20];
        return text;
    }

    QZ2D::CMovieClip& Slot() { return *m_layer->GetMovieClip("slot"); }

    QZ2D::CLayerBase* m_layer = nullptr;
};

TEST_F(Binders, ATextureReachesItsClipOnceTheLayerShows) {
    CULTexture texture;
    texture.Init(m_layer, "slot", "white", QZ2D::Anchor::Center);
    texture.alphaPercent = 50;
    texture.SetColor(1, 0, 0);
    m_layer->SetVisible(false);
    texture.Update();
    m_layer->SetVisible(true);
    EXPECT_EQ(Render().At(9, 9), kGreen);

    // Centred on x 8, the picture covers x 6 to 9, so the pixel at 6 tells it from one laid from
    // the corner. Half of full red over black is 0x80. Setting the name it already has reports no
    // change.
    texture.Update();
    EXPECT_TRUE(IsNearColor(Render().At(6, 9), 0xFF800000));
    EXPECT_EQ(Slot().GetPivot(), (QZ2D::Point{2, 0}));
    EXPECT_FALSE(texture.SetTextureName("white"));

    texture.SetVisible(false);
    texture.Update();
    EXPECT_EQ(Render().At(9, 9), gfx::kBlack);
}

TEST_F(Binders, ATintDoesNotKeepTheFadeOfItsLayer) {
    CULTexture texture;
    texture.Init(m_layer, "slot", "white");
    texture.SetColor(1, 0, 0);
    // The fade starts at 0 and ends at 1; a tint that had taken in an earlier fade would end
    // darker than full red.
    for (const float alpha : {0.0f, 0.5f, 1.0f}) {
        m_layer->SetColorMul(alpha, 1, 1, 1);
        texture.Update();
    }
    EXPECT_EQ(Render().At(9, 9), kRed);
}

TEST_F(Binders, APictureThatIsNotLoadedYetIsTriedAgain) {
    CULTexture texture;
    texture.Init(m_layer, "slot", "late");
    texture.Update();
    test::TestPackage late;
    late.AddImage("late", gfx::Image(4, 4, kRed));
    Load(late, "late.ifs");
    Advance();
    texture.Update();
    EXPECT_EQ(Render().At(9, 9), kRed);
}

TEST_F(Binders, ASpriteLiesOverItsClipForOneFrame) {
    CULSprite sprite;
    sprite.Setup(m_layer, "slot", 50, "white", 0, 2, 8);
    sprite.offset = {-5, 0};
    sprite.Update();
    // The slot's middle (10, 10) moved by -5 gives x 1 to 8 and y 9 to 10 for the 8 by 2 sprite.
    // Black at (10, 10) shows that the slot's own green is hidden.
    const gfx::Image screen = Render();
    // Twice as wide and half as high, around (5, 10).
    EXPECT_EQ(screen.At(1, 9), gfx::kWhite);
    EXPECT_EQ(screen.At(8, 10), gfx::kWhite);
    EXPECT_EQ(screen.At(5, 8), gfx::kBlack);
    EXPECT_EQ(screen.At(10, 10), gfx::kBlack);
    Advance();
    EXPECT_EQ(Render().At(5, 10), gfx::kBlack);

    ASSERT_TRUE(sprite.SetSymbol(kPackage, "bar"));
    for (const bool shown : {true, false, true}) {
        m_layer->SetVisible(shown);
        sprite.Update();
        EXPECT_EQ(Render().At(5, 10), shown ? kGreen : gfx::kBlack);
    }
}

TEST_F(Binders, ANumberShowsItsDigits) {
    // Values beyond three digits are held to the nearest end: 5000 shows 999 and -3 shows 0.
    // Without zero fill, leading zeros are blank, but the last digit stays, and 105 keeps its
    // inner zero.
    const struct {
        bool zeroFill;
        int value;
        const char* shown;
    } cases[] = {{true, 7, "007"},     {false, 7, "  7"},   {false, 0, "  0"},
                 {false, 5000, "999"}, {false, 105, "105"}, {true, -3, "000"}};
    for (const auto& c : cases) {
        CULNumberTexture number;
        ASSERT_TRUE(number.Init(m_layer, 3, c.zeroFill, false, kDigitClips, "n%d"));
        number.SetNumber(c.value);
        EXPECT_EQ(Read(number), c.shown);
    }

    CULNumberTexture number;
    ASSERT_TRUE(number.InitFromRecord({m_layer, 3, true, kDigitClips, "n%d", "extra"}));
    EXPECT_EQ(Read(number, 4), "0000") << "it rests on 0 until it gets a number";
    EXPECT_FALSE(number.Init(m_layer, 10, true, false, kDigitClips, "n%d"));
    // The extra clip takes the last digit of the magnitude: -13 gives 3. The zeros take the
    // picture of 8, hence 8883.
    number.extraValue = -13;
    number.zeroTextureName = "n8";
    number.Rebuild();
    EXPECT_EQ(Read(number, 4), "8883");

    // Leading zeros take both styles: 5 is drawn at 0.8, the zero before it at 0.8 times 0.5,
    // which is 0.4.
    number.SetNumber(5);
    number.SetStyleA(80, 1, 1, 1);
    number.SetStyleB(50, 1, 1, 1);
    number.Draw();
    EXPECT_FLOAT_EQ(m_layer->GetMovieClip("ones")->GetScreenAlpha(), 0.8f);
    EXPECT_FLOAT_EQ(m_layer->GetMovieClip("tens")->GetScreenAlpha(), 0.4f);
}

TEST_F(Binders, ANumberRollsInAboutTheGivenFrames) {
    for (const int target : {30, 600}) {
        CULNumberTexture number;
        number.Init(m_layer, 3, true, false, kDigitClips, "n%d");
        number.SetNumber(target, 60);
        // Whole-number division, held at the target: 30 over 60 frames gives 0 in frame 1, 1 in
        // frame 2 and 30 from frame 60 on. Read updates the number once, so one pass is one frame.
        for (int frame = 1; frame <= 62; ++frame)
            ASSERT_EQ(std::stoi(Read(number)), std::min(target * frame / 60, target)) << frame;
    }
}

TEST_F(Binders, ACompositionFollowsItsPlaceholder) {
    CULComposition composition;
    EXPECT_FALSE(composition.AddPart("face"));
    composition.Create(m_layer, "slot", kPackage, "badge", 50);
    CULTexture* face = composition.AddPart("face", "white");
    composition.offset = {-8, 0};
    composition.Update();
    composition.UpdateParts();
    EXPECT_EQ(Render().At(1, 9), gfx::kWhite);
    EXPECT_EQ(Render().At(9, 9), gfx::kBlack);

    // Parts differ by clip and texture name together. With "white" these make six, the most it
    // takes; a seventh is refused, while a known pair gives back the same part.
    for (const char* name : {"1", "2", "3", "4", "5"})
        EXPECT_TRUE(composition.AddPart("face", name));
    EXPECT_FALSE(composition.AddPart("face", "6"));
    EXPECT_EQ(composition.AddPart("face", "white"), face);

    composition.opacityFactor = 0;
    composition.Update();
    const QZ2D::CLayerBase* layer = composition.GetLayer();
    EXPECT_FALSE(layer->IsShown());
    composition.Release();
    EXPECT_FALSE(layer->IsCreated());
}

TEST_F(Binders, AGaugeShowsTheFrameOfItsValue) {
    // The frame is (value - minimum) / (maximum - minimum) in hundredths, held to 0 to 100. A
    // range may run down: (50 - 100) / (-100 - 100) is 0.25, frame 25. The empty range, 7 to 7,
    // gives 0.
    const struct {
        int minimum, maximum, value;
        unsigned frame;
    } cases[] = {{0, 200, 50, 25}, {0, 200, 250, 100}, {0, 200, -5, 0}, {7, 7, 50, 0}, {100, -100, 50, 25}};
    for (const auto& c : cases) {
        CULGaugeComposition gauge;
        gauge.CreateGauge(m_layer, "slot", {kPackage, "bar", 50}, {100, c.maximum, c.value, c.value, 1, c.minimum});
        gauge.Update();
        Advance(3);
        EXPECT_EQ(gauge.GetLayer()->RootClip().GetCurrentFrame(), c.frame) << c.value;
    }
}

TEST_F(Binders, AControlWaitsForItsLayerAndActsOnce) {
    CULControl control;
    m_layer->Stop(false);
    control.Init(m_layer, "slot", "", 40, true, true);
    control.Update();
    EXPECT_EQ(Slot().GetCurrentFrame(), 0u);
    m_layer->Play(true);
    // With the layer playing, this update sends the slot to frame 40, and two steps bring it to
    // 42. Had the next update acted again, the slot would be back at 40.
    control.Update();
    Advance(2);
    control.Update();
    EXPECT_EQ(Slot().GetCurrentFrame(), 42u);
}

TEST_F(Binders, ANameIsPaddedWithBlanks) {
    constexpr std::array kClips{"hundreds", "tens", "ones", "4", "5", "6", "7", "8"};
    // The 'A' shows name_a; the 'a' and the place past the end show the blank moji_sp. Clips that
    // the layer lacks, "4" to "8", are passed over.
    SetNameCharacters(m_layer, kClips, "Aa", vem::kWhite);
    const gfx::Image screen = Render();
    EXPECT_EQ((std::array{screen.At(0, 0), screen.At(1, 0), screen.At(2, 0)}), (std::array{kRed, kGreen, kGreen}));
}

}  // namespace
