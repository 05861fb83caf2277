/*
 * Draws text objects that take their place, colour and size from a placeholder in a layer, and
 * checks the ink they leave on whole frames. The fixture shows one layer and binds a text to it;
 * most tests then change a setting and go through FrameOf, which updates, draws and takes the
 * frame. Blocks of known size stand for letters, so each expected edge can be worked out from the
 * box. Time passes by frames, so tests of movement depend on how many frames were taken before.
 */
#include "platform/text/sjis.h"
#include "qz2d/font/text_line.h"
#include "qz2d/layers/shared_layer.h"
#include "qz2d/text/fitted_text_box.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/text/rich_text_label.h"
#include "tests/support/text_stage.h"

namespace {

using vem::format::Channel;

// Shares a yellow box of 200 x 50 whose pivot, its middle, lies at 200,60. The box therefore runs
// from 100 to 300 across and from 35 to 85 down, and the bound "##" is 20 wide.
class TextObjects : public test::TextStage {
protected:
    /// In the default font "#" becomes a solid block of 10 x 16, one pixel below the top of its line.
    void SetUp() override {
        TextStage::SetUp();
        FontEx::GetDefaultFont().RegisterExChip(0, 16, '#', 10, 16, 10, std::vector<std::uint8_t>(160, 255));
        auto box = test::Named("text_usr", test::Fill({0, 0, 200, 50}, kYellow), 200, 60);
        box.pose[Channel::PivotX] = 100;
        box.pose[Channel::PivotY] = 25;
        m_layer = Show({box, box});
        m_text.SetupOnClip(m_layer, "text_usr", 0, "##");
    }

    // Update has to come before Draw, as it fetches the placeholder's state for this frame. Taking
    // the frame also moves the layers on, so two calls in a row show two successive frames.
    template <class Text>
    gfx::Image FrameOf(Text& text) {
        text.Update();
        text.Draw();
        return Frame();
    }

    static constexpr gfx::Color kYellow = 0xFFFFFF00;
    QZ2D::CLayerBase* m_layer = nullptr;
    CKazariFont m_text;
};

// Ink starts one pixel below the line's top. Centred, the 16-high line starts at 60 - 8 = 52 and
// its ink at 53; at the top of the box it is 35 + 1 = 36, and at the bottom 85 - 16 + 1 = 70.
TEST_F(TextObjects, StandsInForItsPlaceholder) {
    using namespace TextAlign;
    const std::pair<std::uint32_t, gfx::Rect> cases[] = {
        {kCentered, {190, 53, 210, 69}},
        {kLeft | kTop, {100, 36, 120, 52}},
        {kRight | kBottom, {280, 70, 300, 86}},
        {kFromPivotX | kFromPivotY, {200, 61, 220, 77}},
    };
    for (const auto& [align, ink] : cases) {
        m_text.SetAlign(align);
        EXPECT_EQ(Ink(FrameOf(m_text)), ink) << align;
    }
    // The point 205,70 lies inside the ink of the last alignment tried, 200 to 220 by 61 to 77.
    EXPECT_TRUE(test::IsNearColor(FrameOf(m_text).At(205, 70), kYellow, 2));
    m_text.SetTakeClipColor(false);
    m_text.SetColor({0, 1, 0, 1});
    EXPECT_TRUE(test::IsNearColor(FrameOf(m_text).At(205, 70), 0xFF00FF00, 2));
    m_layer->SetVisible(false);
    EXPECT_TRUE(Ink(FrameOf(m_text)).IsEmpty());
}

TEST_F(TextObjects, FollowsItsPlaceholderFromFrameToFrame) {
    // One placeholder on the first frame, and another of the same name further right on the second, then none.
    auto first = test::Named("text_usr", test::Fill({0, 0, 20, 20}, kYellow));
    first.pose[Channel::X] = 90;
    first.pose[Channel::Y] = 40;
    // The last frame is inclusive: the first placeholder covers frame 0 alone and the second frame
    // 1 alone. Frame 2 of the three has neither, so the Update at the end finds nothing to bind
    // to.
    first.lastFrame = 0;
    auto second = first;
    second.pose[Channel::X] = 290;
    second.firstFrame = 1;
    second.lastFrame = 1;
    test::TestPackage package;
    package.AddSymbol({.name = "moving", .width = 400, .height = 120, .frameCount = 3, .placements = {first, second}});
    m_layer->SetVisible(false);
    QZ2D::CLayerBase* layer = QZ2D::CreateLayer(Load(package, "moving.ifs"), "moving", 100);
    layer->SetVisible(true);
    CKazariFont text;
    text.SetupOnClip(layer, "text_usr", 0, "#");

    EXPECT_EQ(Ink(FrameOf(text)), (gfx::Rect{85, 33, 95, 49}));
    EXPECT_EQ(Ink(FrameOf(text)), (gfx::Rect{285, 33, 295, 49}));
    text.Update();
    EXPECT_FALSE(text.IsBound());
}

TEST_F(TextObjects, NarrowsOnlyWhatIsTooWide) {
    m_text.SetFitWidth(true);
    // Forty blocks are 400 wide and must halve to fit 200. Ten are 100 wide and are not widened,
    // and an empty text, with no width to divide by, keeps scale 1.
    for (const auto& [blocks, scale] : {std::pair{40, 0.5f}, {10, 1.0f}, {0, 1.0f}}) {
        m_text.SetText(std::string(blocks, '#'));
        FrameOf(m_text);
        EXPECT_EQ(m_text.GetScale().x, scale);
    }
    // The padding fills 1022 bytes and the character would take two more. The text ends before it,
    // with no lone first byte left over.
    m_text.SetTextF("%1022s%s", "", "あ"_sjis);
    EXPECT_EQ(m_text.GetText().size(), 1022u);
}

TEST_F(TextObjects, ARaisedTextIsSetAtTheRaisedSizeWhenAskedTo) {
    m_layer->SetVisible(false);
    // At 32 "#" is a block of 12 x 32, narrower than the one of 16 stretched twice.
    FontEx::GetDefaultFont().RegisterExChip(0, 32, '#', 12, 32, 12, std::vector<std::uint8_t>(12 * 32, 255));
    auto box = test::Named("text_usr", test::Fill({0, 0, 200, 50}, kYellow), 200, 60);
    box.pose[Channel::ScaleX] = box.pose[Channel::ScaleY] = 2;
    CKazariFont text;
    text.SetupOnClip(Show({box, box}), "text_usr", 0, "[sz:16]#");
    // The placeholder's scale of 2 stretches the 10-wide block to 20. Once sharp, the text uses
    // the block registered at 32, which is 12 wide, at its own size.
    EXPECT_EQ(Ink(FrameOf(text)).Width(), 20);
    text.SetSharpWhenRaised(true);
    EXPECT_EQ(Ink(FrameOf(text)).Width(), 12);
    EXPECT_EQ(Ink(FrameOf(text)).Height(), 32);
    // A text that gives no size of its own keeps to the stretched glyphs.
    text.SetText("#");
    EXPECT_EQ(Ink(FrameOf(text)).Width(), 20);
}

TEST_F(TextObjects, AMarqueeRestsScrollsAndRestsAgain) {
    // 300 pixels wide. Its left edge shows 50 pixels into the box at first, and again on the copy.
    m_text.SetText("[sp:0][sp:50]#[sp:240]");
    m_text.SetMarquee(qz2d::Marquee{.speed = 2, .pause = 60, .gap = 40});
    std::vector<int> left;
    for (int frame = 0; frame < 300; ++frame)
        left.push_back(Ink(FrameOf(m_text)).left);
    // After 60 frames of rest the text moves 2 a frame, so frame 70 is at 150 - 20 = 130. At 88
    // the block, at 94, is cut by the box's edge at 100, and at 100 no ink shows, which reads as
    // 0. The copy follows 300 + 40 behind: at frame 200 it is at 490 - 280 = 210, and it rests
    // from 230 to 290.
    for (const auto& [frame, x] : {std::pair{0, 150},
                                   {60, 150},
                                   {61, 148},
                                   {70, 130},
                                   {88, 100},
                                   {100, 0},
                                   {200, 210},
                                   {230, 150},
                                   {290, 150},
                                   {291, 148}})
        EXPECT_EQ(left[frame], x) << frame;
}

TEST_F(TextObjects, AMarqueeFadesAtTheEndsOfItsBoxButNotAtARestingStart) {
    // 400 pixels of solid blocks in the 200-pixel box that runs from 100 to 300.
    m_text.SetText("[sp:0]" + std::string(40, '#'));
    m_text.SetMarquee(qz2d::Marquee{.speed = 2, .pause = 60, .gap = 40, .fade = 40});
    // Yellow is full in red, so the red channel tells how far a pixel has faded.
    const auto redAt = [](const gfx::Image& frame, int x, int y) { return (frame.At(x, y) >> 16) & 0xFF; };
    const gfx::Image resting = FrameOf(m_text);
    const int y = Ink(resting).top + 8;
    EXPECT_GE(redAt(resting, 101, y), 250u);
    EXPECT_GE(redAt(resting, 200, y), 250u);
    // The fade covers the last 40 pixels up to 300, so 280 is halfway at about 128, and 298 keeps
    // 2/40, about 13.
    EXPECT_NEAR(redAt(resting, 280, y), 128, 16);
    EXPECT_LE(redAt(resting, 298, y), 20u);
    gfx::Image moving;
    for (int frame = 1; frame <= 100; ++frame)
        moving = FrameOf(m_text);
    // After 40 frames of movement the text has gone 80 to the left and still covers the whole box,
    // so the left end fades as the right one does.
    EXPECT_NEAR(redAt(moving, 120, y), 128, 16);
    EXPECT_LE(redAt(moving, 102, y), 20u);
    EXPECT_GE(redAt(moving, 200, y), 250u);
}

// Thirty blocks are 300 wide and are squeezed to the box's 200, while their height stays 16,
// centred as for an unscaled text.
TEST_F(TextObjects, AFittedBoxShrinksOneWayAndCentresTheOther) {
    FittedTextBox box;
    box.Setup(0, std::string(30, '#'), m_layer, "text_usr");
    const gfx::Rect ink = Ink(FrameOf(box));
    EXPECT_NEAR(ink.left, 100, 1);
    EXPECT_NEAR(ink.right, 300, 1);
    EXPECT_EQ(std::pair(ink.top, ink.bottom), std::pair(53, 69));
}

TEST_F(TextObjects, AClipLineTakesItsPlaceAndWidth) {
    ClipTextLine line;
    line.SetPlaceholder(m_layer, "text_usr");
    line.SetAlign(TextAlign::kRight | TextAlign::kMiddle);
    line.SetUseClipWidth(true);
    line.SetText(std::string(30, '%'));
    line.UpdateFromClip();
    line.Draw();
    EXPECT_EQ(line.GetPosition(), (QZ2D::Point{300, 60}));
    EXPECT_NEAR(Ink(Frame()).Width(), 200, 2);
    // Drawing narrowed the line through the font state that others share, so the scale has to be
    // back at 1 afterwards.
    EXPECT_EQ(FontManager::GetState().scaleX, 1);
    line.SetFullWidth(true);
    // A half-width kana and its voicing mark join into one full-width character, and the formatted
    // digit is widened too.
    line.SetTextF("%s%d", "ｶﾞあｶ"_sjis, 7);
    EXPECT_EQ(line.GetText(), "ガあカ７"_sjis);
}

TEST_F(TextObjects, TheLabelTakesTextsLiterallyAndBlinks) {
    m_layer->SetVisible(false);
    FontSet given(16);
    given.Create(16, 64, 64);
    CRichTextLabel label;
    label.Setup({}, &given);
    // Were this passed on as a format, %s and %n would read arguments that do not exist.
    label.SetText("100%s%n");
    EXPECT_EQ(label.GetTextObject()->GetText(), "100%s%n");
    EXPECT_TRUE(Ink(FrameOf(label)).IsEmpty());

    label.SetVisible(true);
    label.SetPosition(100, 50);
    label.SetBlinkTexts("#", "##");
    // The texts swap every 30 frames. Centred on 100, the single block starts at 95 and the double
    // one at 90, which shows from frame 30 to 59.
    for (int frame = 1; frame <= 60; ++frame)
        EXPECT_EQ(Ink(FrameOf(label)).left, frame >= 30 && frame < 60 ? 90 : 95) << frame;
    label.Reset();
    // The font set belongs to the caller, so resetting the label must leave it created.
    EXPECT_TRUE(given.IsCreated());
}

TEST_F(TextObjects, ASharedLayerGoesWithItsLastOwner) {
    const QZ2D::CFileData* package = QZ2D::FindFileDataByLayerHandle(m_layer->Handle());
    auto layer = CreateSharedLayer(package, "shown", 10, false, false);
    EXPECT_FALSE(layer->IsPlaying() || layer->IsShown());
    // The fixture's own layer and the shared one both count; dropping the last owner of the shared
    // one leaves 1.
    EXPECT_EQ(QZ2D::CountLayersOfFileData(*package), 2);
    layer.reset();
    EXPECT_EQ(QZ2D::CountLayersOfFileData(*package), 1);
    EXPECT_FALSE(CreateSharedLayer(package, "absent", 10));
}

}  // namespace
