/*
 * Checks drawing that goes into textures instead of the screen: targets and masks that take a
 * range of layer priorities off the screen, a buffer that packs layers and sprites into one atlas,
 * and a drawer that puts the atlas's cells on the screen as quads. A typical test shows layers,
 * renders a frame, then reads back the screen or the texture. Textures and surfaces prepared ahead
 * wait in a store that the targets share, and the preload queue and the drawing switch are global
 * too, so tests that set them put them back.
 */
#include <algorithm>
#include <thread>
#include <vector>

#include "host/gfx/capture.h"
#include "host/gfx/storage.h"
#include "qz2d/capture/buffered_quad_drawer.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/render/render_stats.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/layer_stage.h"

using test::Fill;
using test::IsNearColor;

namespace {

constexpr gfx::Color kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr int kPackage = 3;

using Capture = test::LayerStage;

TEST_F(Capture, TakesExactlyItsRangeOffTheScreen) {
    for (const int priority : {0, 50, 199}) {
        // The range runs from priority up to, but not including, priority + 1, so the neighbours
        // on both sides must stay on the screen. Priority 0 has no neighbour below it.
        const QZ2D::LayerPtr behind(Show({Fill({0, 0, 4, 16}, kRed)}, {}, priority + 1));
        const QZ2D::LayerPtr inside(Show({Fill({4, 0, 8, 16}, kGreen)}, {}, priority));
        const QZ2D::LayerPtr before(priority ? Show({Fill({8, 0, 16, 16}, kBlue)}, {}, priority - 1) : nullptr);
        // Cuts the blue layer to x 8 to 11, so blue at x 10 and black at x 14 show that the
        // capture left clipping as it was.
        if (before)
            before->SetClipRect(8, 0, 4, 16);
        CPriorityRangeRenderTarget target;
        ASSERT_TRUE(target.CreateMipmappedColor(32, 32, priority, priority + 1, gfx::kTransparent));

        const gfx::Image screen = Render();
        EXPECT_EQ(screen.At(2, 2), kRed);
        EXPECT_EQ(screen.At(6, 2), gfx::kBlack);
        EXPECT_EQ(screen.At(10, 2), before ? kBlue : gfx::kBlack);
        EXPECT_EQ(screen.At(14, 2), gfx::kBlack) << "clip rectangles still cut after a capture";
        const gfx::Image captured = m_device->ReadBack(target.GetTexture());
        EXPECT_EQ(captured.At(2, 2), gfx::kTransparent);
        EXPECT_EQ(captured.At(6, 2), kGreen);
        EXPECT_EQ(captured.At(10, 2), gfx::kTransparent);
        // Level 2 halves the size twice, 32 to 8. Its texel (1, 1) stands for x and y 4 to 7,
        // which lies wholly within the green.
        const gfx::Image quarter = m_device->ReadBack({target.GetTexture(), 2});
        EXPECT_EQ(quarter.width, 8);
        EXPECT_EQ(quarter.At(1, 1), kGreen);

        target.Enabled() = false;
        EXPECT_EQ(Render().At(6, 2), kGreen);
    }
}

TEST_F(Capture, ATargetTakesATextureThatWasPreparedForItsSizeAndLevelsOnce) {
    constexpr int kSide = 32, kLevels = CPriorityRangeRenderTarget::kDefaultMipLevels;
    // Handed to a loader that has not come to them yet, which tells the prepared textures apart.
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    CPriorityRangeRenderTarget::PrepareTexture(kSide, kSide, kLevels);
    CPriorityRangeRenderTarget::PrepareTexture(kSide / 2, kSide / 2, 1);
    const std::vector<gfx::TexturePtr> prepared = queue.held;
    ASSERT_EQ(prepared.size(), 2u);
    const auto isPrepared = [&](const CPriorityRangeRenderTarget& target) {
        return std::ranges::find(prepared, target.GetTexture()) != prepared.end();
    };

    CPriorityRangeRenderTarget otherLevels, plain, taking, second, dropped;
    // Same size as a prepared texture but with more levels, so it must not take that one; the next
    // target, with one level, does.
    ASSERT_TRUE(otherLevels.CreateMipmappedColor(kSide / 2, kSide / 2, 0, 1, gfx::kTransparent));
    EXPECT_FALSE(isPrepared(otherLevels));
    ASSERT_TRUE(plain.Create(kSide / 2, kSide / 2, 0, 1, false, false, gfx::kTransparent));
    EXPECT_TRUE(isPrepared(plain));
    EXPECT_EQ(plain.GetTexture()->LevelCount(), 1);
    ASSERT_TRUE(taking.CreateMipmappedColor(kSide, kSide, 0, 1, gfx::kTransparent));
    EXPECT_TRUE(isPrepared(taking));
    ASSERT_TRUE(second.CreateMipmappedColor(kSide, kSide, 0, 1, gfx::kTransparent));
    EXPECT_FALSE(isPrepared(second));
    CPriorityRangeRenderTarget::PrepareTexture(kSide / 2, kSide / 2, 1);
    CPriorityRangeRenderTarget::DropPreparedTextures();
    // Holding the pointer keeps the dropped texture alive, so a new one cannot come to lie at its
    // address and pass for it.
    const gfx::TexturePtr droppedTexture = queue.held.back();
    ASSERT_TRUE(dropped.Create(kSide / 2, kSide / 2, 0, 1, false, false, gfx::kTransparent));
    EXPECT_NE(dropped.GetTexture(), droppedTexture);

    // Offered from any thread, drawn or not, a texture is taken by the next target of its size too.
    gfx::SetScreenDrawing(false);
    const std::size_t offeredBefore = queue.held.size();
    std::thread([] { CPriorityRangeRenderTarget::OfferTexture(kSide, kSide, 1); }).join();
    ASSERT_EQ(queue.held.size(), offeredBefore + 1);
    CPriorityRangeRenderTarget offeredTo;
    ASSERT_TRUE(offeredTo.Create(kSide, kSide, 0, 1, false, false, gfx::kTransparent));
    gfx::SetScreenDrawing(true);
    EXPECT_EQ(offeredTo.GetTexture(), queue.held.back());
    offeredTo.Enabled() = false;
    // The queue is a local object, so the global pointer to it must be cleared before it goes.
    gfx::SetPreloadQueue(nullptr);

    // The prepared texture captures as a new one does.
    otherLevels.Enabled() = plain.Enabled() = second.Enabled() = dropped.Enabled() = false;
    // The targets share the range 0 to 1; with the others off, the layer can go to none but the
    // one under test.
    const QZ2D::LayerPtr inside(Show({Fill({4, 0, 8, 16}, kGreen)}, {}, 0));
    Render();
    EXPECT_EQ(m_device->ReadBack(taking.GetTexture()).At(6, 2), kGreen);
}

// While the screens are drawn, a target made with a depth and stencil surface hands the surface to the device's loader,
// so that its first capture, which clears it, finds its pages made; without drawing, or without depth, none is.
TEST_F(Capture, ATargetsDepthAndStencilAreOfferedToTheLoaderOnlyWhileTheScreensAreDrawn) {
    for (const bool drawing : {true, false}) {
        test::HoldingPreloadQueue queue;
        gfx::SetPreloadQueue(&queue);
        gfx::SetScreenDrawing(drawing);
        CPriorityRangeRenderTarget colorOnly, deep;
        ASSERT_TRUE(colorOnly.CreateMipmappedColor(kSize, kSize, 0, 1, gfx::kTransparent));
        EXPECT_TRUE(queue.heldSurfaces.empty());
        ASSERT_TRUE(deep.CreateMipmapped(kSize, kSize, 0, 1, true, gfx::kTransparent));
        EXPECT_EQ(queue.heldSurfaces.size(), drawing ? 1u : 0u) << drawing;
        // Both settings are global: the queue dies at the end of this pass, and the drawing switch
        // would carry over into the next test.
        gfx::SetPreloadQueue(nullptr);
        gfx::SetScreenDrawing(true);

        // Offered to a loader that never came to it, the surface still takes the capture's depth test.
        colorOnly.Enabled() = false;
        const QZ2D::LayerPtr inside(Show({Fill({4, 0, 8, 16}, kGreen)}, {}, 0));
        Render();
        EXPECT_EQ(m_device->ReadBack(deep.GetTexture()).At(6, 2), kGreen) << drawing;
    }
}

// A mipmapped target that keeps its lower levels apart makes them in its atlas, which it offers to the loader while the
// screens are drawn, and leaves its own lower levels; a target of one level, or one that keeps them in place, has none.
TEST_F(Capture, ATargetKeepingItsLevelsApartMakesThemInItsAtlas) {
    for (const bool drawing : {true, false}) {
        test::HoldingPreloadQueue queue;
        gfx::SetPreloadQueue(&queue);
        gfx::SetScreenDrawing(drawing);
        CPriorityRangeRenderTarget apart, single, inPlace;
        // Set before the targets are made, since making them decides whether there is an atlas. A
        // single level has no lower ones to put there.
        apart.SetLevelsApart(true);
        single.SetLevelsApart(true);
        ASSERT_TRUE(apart.CreateMipmappedColor(kSize, kSize, 0, 1, gfx::kTransparent));
        ASSERT_TRUE(single.Create(kSize, kSize, 0, 1, false, false, gfx::kTransparent));
        ASSERT_TRUE(inPlace.CreateMipmappedColor(kSize, kSize, 0, 1, gfx::kTransparent));
        const gfx::LevelAtlas& atlas = apart.GetLevelAtlas();
        ASSERT_TRUE(atlas);
        EXPECT_FALSE(single.GetLevelAtlas());
        EXPECT_FALSE(inPlace.GetLevelAtlas());
        EXPECT_EQ(std::ranges::count(queue.held, atlas.texture), drawing ? 1 : 0) << drawing;
        gfx::SetPreloadQueue(nullptr);
        gfx::SetScreenDrawing(true);

        single.Enabled() = inPlace.Enabled() = false;
        const QZ2D::LayerPtr inside(Show({Fill({4, 0, 8, 16}, kGreen)}, {}, 0));
        Render();
        // Texel 1 of level 2 stands for x 4 to 7, the green part, and is counted from where that
        // level begins in the atlas.
        EXPECT_EQ(m_device->ReadBack(atlas.texture).At(atlas.places[2].left + 1, 1), kGreen) << drawing;
        EXPECT_NE(m_device->ReadBack({apart.GetTexture(), 2}).At(1, 1), kGreen) << drawing;
    }
}

// A surface offered ahead is taken by the next target with depth of its width and height, which does not offer it to
// the loader again; a target without depth takes none, nor one of the same width or height alone.
TEST_F(Capture, ATargetWithDepthTakesASurfaceOfferedForItsSizeOnce) {
    constexpr int kSide = 32;
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    gfx::SetScreenDrawing(false);
    CPriorityRangeRenderTarget::OfferDepthStencil(kSide, kSide);
    EXPECT_TRUE(queue.heldSurfaces.empty()) << "none is offered while the screens are not drawn";
    gfx::SetScreenDrawing(true);
    // The first two share one side each with the targets below, so a match on width or height
    // alone would take one of them.
    CPriorityRangeRenderTarget::OfferDepthStencil(kSide, kSide / 2);
    CPriorityRangeRenderTarget::OfferDepthStencil(kSide / 2, kSide);
    CPriorityRangeRenderTarget::OfferDepthStencil(kSide, kSide);
    ASSERT_EQ(queue.heldSurfaces.size(), 3u);
    const std::vector<gfx::DepthStencilPtr> offered = queue.heldSurfaces;

    CPriorityRangeRenderTarget colorOnly, deep, second;
    ASSERT_TRUE(colorOnly.CreateMipmappedColor(kSide, kSide, 0, 1, gfx::kTransparent));
    ASSERT_TRUE(deep.CreateMipmapped(kSide, kSide, 0, 1, true, gfx::kTransparent));
    EXPECT_EQ(queue.heldSurfaces.size(), 3u) << "the surface taken is not offered again";
    ASSERT_TRUE(second.CreateMipmapped(kSide, kSide, 0, 1, true, gfx::kTransparent));
    EXPECT_EQ(queue.heldSurfaces.size(), 4u) << "the next target makes a surface of its own and offers it";
    // Empties the shared store, so that its references do not count below. This vector and the
    // queue then hold two, and any further one belongs to the target that took the surface.
    CPriorityRangeRenderTarget::DropPreparedTextures();
    gfx::SetPreloadQueue(nullptr);
    // Held beyond this test and the queue only by the target that took it.
    EXPECT_EQ(offered[0].use_count(), 2);
    EXPECT_EQ(offered[1].use_count(), 2);
    EXPECT_GT(offered[2].use_count(), 2);
}

TEST_F(Capture, AMaskShowsItsRangeOnlyInsideItsTriangles) {
    Show({Fill(kWhole, kGreen)}, {}, 50);
    CPriorityRangeMask mask;
    ASSERT_TRUE(mask.CreateMask(kSize, kSize, 50, 51));
    // The triangle holds the points with x + y below 16: (4, 4) is inside, (12, 12) is not.
    mask.AddTriangle({0, 0}, {16, 0}, {0, 16});
    const gfx::Image screen = Render(kBlue);
    EXPECT_EQ(screen.At(4, 4), kGreen);
    EXPECT_EQ(screen.At(12, 12), kBlue);
    // With no triangles the mask shows nothing of its range, yet still keeps it off the screen, so
    // the blue ground is left.
    mask.ClearTriangles();
    EXPECT_EQ(Render(kBlue).At(4, 4), kBlue);
}

class Atlas : public test::LayerStage {
protected:
    void SetUp() override {
        LayerStage::SetUp();
        test::TestPackage package;
        package.AddImage("red", gfx::Image(8, 4, kRed));
        // It spills over its declared size, and must not reach the next cell.
        package.AddSymbol({.name = "note",
                           .width = 10,
                           .height = 10,
                           .frameCount = 40,
                           .placements = {Fill({0, 0, 30, 30}, kGreen)}});
        Load(package);
        GetIfsResourceNameMap().Set(kPackage, "test.ifs");
        ASSERT_TRUE(m_buffer.emplace().CreateBufferForPriority(32, 24, 20));
    }
    void TearDown() override {
        // The buffer has to go while the stage still stands; left to the members' destruction it
        // would outlive LayerStage::TearDown.
        m_buffer.reset();
        LayerStage::TearDown();
    }

    /// The top left texel of the level that has one for four by four of level 0.
    gfx::Color QuarterCorner() const { return m_device->ReadBack({m_buffer->GetTexture(), 2}).At(0, 0); }

    std::optional<CVemRenderBuffer> m_buffer;
};

TEST_F(Atlas, PacksInColumnsUntilItIsFull) {
    // One texel is left between cells. The note takes 10 by 10 at (0, 0), and the red picture, 8
    // by 4 at scale 2, takes 16 by 8 below it at y 11.
    const auto first = m_buffer->CreateLayer(kPackage, "note", 1, 1, 1);
    const auto sprite = m_buffer->GetOrCreateSprite(kPackage, "red", 2, 2);
    // At half scale the note is 5 by 5, and margins of 2 on the left and 1 on the right make the
    // cell 8 by 5. Under the red cell, which ends at 19, it would reach 20 + 5 = 25, past the
    // height of 24, so it opens a column at x 16 + 1 = 17.
    const auto second = m_buffer->CreateLayer(kPackage, "note", 3, 0.5f, 0.5f, 0, 2, 0, 1, 0);
    ASSERT_TRUE(first && sprite && second);
    using Area = CVemRenderBuffer::Area;
    // An Area is left, top, width and height in fractions of the texture. Left and top lie half a
    // texel in, at the first texel's centre.
    EXPECT_EQ(first->uvRect, (Area{0.5f / 32, 0.5f / 24, 10.0f / 32, 10.0f / 24}));
    EXPECT_EQ(sprite->uvRect, (Area{0.5f / 32, 11.5f / 24, 16.0f / 32, 8.0f / 24}));
    EXPECT_EQ(second->uvRect, (Area{17.5f / 32, 0.5f / 24, 8.0f / 32, 5.0f / 24}));
    EXPECT_EQ(second->localRect, (Area{-4.5f, -2.5f, 8, 5}));
    EXPECT_EQ(m_buffer->GetOrCreateLayer(kPackage, "note", 0, 1), second);

    EXPECT_EQ(Render().At(2, 2), gfx::kBlack);
    const gfx::Image atlas = m_device->ReadBack(m_buffer->GetTexture());
    EXPECT_EQ(atlas.At(9, 9), kGreen);
    // Beside the note but still in its column, where its spilling fill would show if the cell did
    // not cut it.
    EXPECT_EQ(atlas.At(13, 5), gfx::kTransparent);
    EXPECT_EQ(atlas.At(14, 17), kRed);
    EXPECT_EQ(atlas.At(20, 2), kGreen);

    // 20 by 20 does not fit below the second cell, 6 + 20 = 26 of 24, nor in a new column, 26 + 20
    // = 46 of 32. Making the buffer again empties it.
    EXPECT_FALSE(m_buffer->CreateLayer(kPackage, "note", 4, 2, 2));
    EXPECT_TRUE(m_log.Contains("No room for note"));
    ASSERT_TRUE(m_buffer->CreateBufferForPriority(32, 24, 20));
    EXPECT_TRUE(m_buffer->CreateLayer(kPackage, "note", 4, 2, 2));
}

TEST_F(Atlas, APhaseChoosesTheFrame) {
    const auto item = m_buffer->CreateLayer(kPackage, "note", 0, 1, 1, 0.25f);
    // The item's own phase is added and whole runs drop out: 0.25 + 1.5 leaves 0.75 of 40 frames,
    // frame 30; 0.25 - 0.5 is -0.25, which wraps to 0.75 as well.
    for (const auto& [runs, frame] : {std::pair{0.0f, 10u}, {1.5f, 30u}, {-0.5f, 30u}}) {
        m_buffer->SetLayerPhase(runs);
        EXPECT_EQ(item->layer->RootClip().GetCurrentFrame(), frame) << runs;
    }
}

TEST_F(Atlas, KnowsWhereItsCellsHoldAnything) {
    // Until a capture has recorded boxes, any texel must be taken as possibly inked; Release goes
    // back to that.
    EXPECT_TRUE(m_buffer->GetInk().anywhere) << "before its first capture";
    const auto note = m_buffer->CreateLayer(kPackage, "note", 1, 1, 1);
    const auto sprite = m_buffer->CreateSprite(kPackage, "red", 2, 1, 1);
    ASSERT_TRUE(note && sprite);
    Render();

    const QZ2D::InkRecord& ink = m_buffer->GetInk();
    ASSERT_FALSE(ink.anywhere);
    const gfx::Image atlas = m_device->ReadBack(m_buffer->GetTexture());
    int inked = 0;
    for (int y = 0; y < atlas.height; ++y) {
        for (int x = 0; x < atlas.width; ++x) {
            // A texel counts once even where boxes overlap. Texels outside must be clear; inside,
            // a box may hold clear ones.
            const bool inBox = std::ranges::any_of(ink.boxes, [&](const gfx::Rect& box) {
                return box.Contains({x, y, x + 1, y + 1});
            });
            inked += inBox;
            EXPECT_TRUE(inBox || atlas.At(x, y) == gfx::kTransparent) << x << "," << y << " is outside the boxes";
        }
    }
    EXPECT_LT(inked, atlas.width * atlas.height / 2) << "the boxes hug the cells";

    m_buffer->Release();
    EXPECT_TRUE(m_buffer->GetInk().anywhere);
}

TEST_F(Atlas, ClearsWhatItDrewAndMakesLowerLevelsWhereAsked) {
    m_buffer->SetMipsOnDemand(true);
    const auto sprite = m_buffer->CreateSprite(kPackage, "red", 2, 1, 1);
    ASSERT_TRUE(sprite);
    Render();
    EXPECT_EQ(m_device->ReadBack(m_buffer->GetTexture()).At(2, 2), kRed);
    EXPECT_EQ(QuarterCorner(), gfx::kTransparent) << "nobody asked for the lower levels";

    // The request covers the red cell, 8 by 4 at the origin, whose first 4 by 4 texels make the
    // corner texel of level 2.
    m_buffer->NeedLowerLevels({0, 0, 8, 4});
    Render();
    EXPECT_EQ(QuarterCorner(), kRed);
    Render();
    EXPECT_EQ(QuarterCorner(), kRed) << "the lower levels stay as they were made";

    // Hidden, the sprite draws nothing, but its old cell must still be cleared, and on request the
    // levels below it as well.
    sprite->sprite->SetVisible(false);
    m_buffer->NeedLowerLevels({0, 0, 8, 4});
    Render();
    EXPECT_EQ(m_device->ReadBack(m_buffer->GetTexture()).At(2, 2), gfx::kTransparent) << "last frame's ink is cleared";
    EXPECT_EQ(QuarterCorner(), gfx::kTransparent);
}

TEST_F(Atlas, LeavesACellThatWouldBeDrawnAlikeAsItWasAndDrawsAChangedOneAfresh) {
    const auto note = m_buffer->CreateLayer(kPackage, "note", 1, 1, 1);
    const auto sprite = m_buffer->CreateSprite(kPackage, "red", 2, 1, 1);
    ASSERT_TRUE(note && sprite);
    const auto atlasAt = [&](const CVemRenderBuffer::Item& item) {
        // The half texel of uvRect falls away in the cast, leaving the cell's corner; two texels
        // further on is inside both cells.
        const auto x = static_cast<int>(item->uvRect.left * static_cast<float>(m_buffer->GetWidth()));
        const auto y = static_cast<int>(item->uvRect.top * static_cast<float>(m_buffer->GetHeight()));
        return m_device->ReadBack(m_buffer->GetTexture()).At(x + 2, y + 2);
    };
    Render();
    Render();
    EXPECT_EQ(m_buffer->GetKeptCells().KeptCount(), 2);
    EXPECT_EQ(atlasAt(note), kGreen);
    EXPECT_EQ(atlasAt(sprite), kRed);

    // Half red on a clear cell reads back as 0x80 in alpha and red; blended over the old full red
    // it would stay opaque.
    sprite->sprite->SetColorMulPercent(50, 1, 1, 1);
    Render();
    EXPECT_EQ(m_buffer->GetKeptCells().KeptCount(), 1);
    EXPECT_TRUE(IsNearColor(atlasAt(sprite), 0x80800000, 2)) << "drawn on a clear cell, not over its last picture";
    EXPECT_EQ(atlasAt(note), kGreen);
}

TEST_F(Atlas, RemakesTheLowerLevelsOfACellThatChangedWhileNobodyReadThem) {
    m_buffer->SetMipsOnDemand(true);
    const auto sprite = m_buffer->CreateSprite(kPackage, "red", 2, 1, 1);
    ASSERT_TRUE(sprite);
    const auto renderReading = [&] {
        m_buffer->NeedLowerLevels({0, 0, 8, 4});
        Render();
    };
    // After the second frame the cell is kept and its lower levels are current, the state that the
    // change has to break.
    renderReading();
    renderReading();
    EXPECT_EQ(QuarterCorner(), kRed);

    sprite->sprite->SetColorMulPercent(50, 1, 1, 1);
    Render();
    EXPECT_EQ(QuarterCorner(), kRed) << "nobody read them";
    // By now the cell is drawn in its new colour and is kept, so being kept must not pass for
    // having current lower levels.
    renderReading();
    EXPECT_EQ(m_buffer->GetKeptCells().KeptCount(), 1);
    EXPECT_TRUE(IsNearColor(QuarterCorner(), 0x80800000, 2)) << "made anew from the cell that was kept";
}

TEST_F(Atlas, UnseenItDrawsNothingAndKeepsWhatItsLastCaptureLeftForTheNext) {
    const auto note = m_buffer->CreateLayer(kPackage, "note", 1, 1, 1);
    const auto sprite = m_buffer->CreateSprite(kPackage, "red", 2, 1, 1);
    ASSERT_TRUE(note && sprite);
    const auto atlasAt = [&](const CVemRenderBuffer::Item& item) {
        const auto x = static_cast<int>(item->uvRect.left * static_cast<float>(m_buffer->GetWidth()));
        const auto y = static_cast<int>(item->uvRect.top * static_cast<float>(m_buffer->GetHeight()));
        return m_device->ReadBack(m_buffer->GetTexture()).At(x + 2, y + 2);
    };
    Render();
    Render();
    const std::vector<gfx::Rect> ink = m_buffer->GetInk().boxes;

    m_buffer->SetUnseen(true);
    // Changed while unseen, when nothing may be drawn; the difference has to be noticed at the
    // first capture after.
    sprite->sprite->SetColorMulPercent(50, 1, 1, 1);
    const std::uint32_t draws = qz2d::GetRenderStats().Current().drawCalls;
    EXPECT_EQ(Render().At(2, 2), gfx::kBlack) << "its layers reach no screen meanwhile";
    EXPECT_EQ(qz2d::GetRenderStats().Current().drawCalls, draws) << "nor are they painted";
    EXPECT_EQ(atlasAt(sprite), kRed);
    EXPECT_EQ(m_buffer->GetInk().boxes, ink);
    EXPECT_EQ(m_buffer->GetKeptCells().KeptCount(), 2);

    m_buffer->SetUnseen(false);
    Render();
    EXPECT_EQ(m_buffer->GetKeptCells().KeptCount(), 1) << "the note as the last capture left it";
    EXPECT_TRUE(IsNearColor(atlasAt(sprite), 0x80800000, 2));
    EXPECT_EQ(atlasAt(note), kGreen);
}

TEST_F(Atlas, CellsAreDrawnAsQuadsOnce) {
    const auto red = m_buffer->CreateSprite(kPackage, "red", 0, 1, 1);
    CBufferedQuadDrawer drawer(*m_buffer, 10);
    drawer.viewOffset = {2, 0};
    drawer.clipRect = {0, 0, 16, 10};
    // Moved by the view offset, the quad's centre is (8, 8). Turned by 90 degrees, the 8 by 4
    // picture covers x 6 to 9 and y 4 to 11, of which the clip keeps y below 10.
    drawer.AddTransformedQuad(*red, {1, 1, 1}, {0, 0, 90}, {6, 8, 0});
    // The offset brings it to x 13 to 15, so (14, 1) is red and (11, 3) lies in the gap between
    // the quads.
    drawer.AddQuad(*red, QZ2D::CornersOf(11, 0, 3, 3));

    const gfx::Image screen = Render();
    EXPECT_TRUE(IsNearColor(screen.At(8, 6), kRed));
    EXPECT_TRUE(IsNearColor(screen.At(14, 1), kRed, 64));
    EXPECT_EQ(screen.At(5, 8), gfx::kBlack) << "it stands upright";
    EXPECT_EQ(screen.At(8, 11), gfx::kBlack) << "it is clipped";
    EXPECT_EQ(screen.At(11, 3), gfx::kBlack) << "nothing joins the quads";
    // Quads last for one frame; they have to be added again for the next.
    EXPECT_EQ(Render().At(8, 6), gfx::kBlack);
}

}  // namespace
