/*
 * Follows a set of cells in one render target through several captures and checks which draws may
 * be left out because their cell already holds the result. A capture is Begin, then BeforeDraw for
 * the draws, then End; the cells compare a draw with what they kept and ask for an area to be
 * cleared through the callback given to Begin. The Atlas fixture holds the target, the picture,
 * the state and the list of cleared areas, which a test changes between captures. The last test
 * fills an ink record to its limit and one box beyond.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "qz2d/render/ink_record.h"
#include "qz2d/render/kept_cells.h"

namespace {

constexpr int kSize = 64;
// The cells touch at x = 32 and fill the upper half of the target, which leaves the lower half for
// the cell that a test adds later.
constexpr gfx::Rect kLeftCell{0, 0, 32, 32}, kRightCell{32, 0, 64, 32};
/// Pixels to clip space, with y down, as the 2D engine draws.
constexpr std::array<float, 16> kPixelRows = {2.0f / kSize, 0, 0, -1, 0, -2.0f / kSize, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
// The tinted case changes this vertex constant and neither vertices nor texture, so the constants
// must be part of what is compared.
constexpr int kMultiplyRegister = 4;

using Quad = std::vector<gfx::TexturedVertex>;

Quad QuadAt(float left, float top, float right, float bottom) {
    // Texture coordinates are zero throughout, so two quads differ in their positions alone.
    const auto corner = [](float x, float y) { return gfx::TexturedVertex{x, y, 0, gfx::kWhite, 0, 0}; };
    return {corner(left, top),  corner(right, top),    corner(left, bottom),
            corner(right, top), corner(right, bottom), corner(left, bottom)};
}

/// Two cells side by side, and the draws of one capture after another.
struct Atlas {
    Atlas() {
        picture = gfx::Texture::FromImage(gfx::Image(4, 4, gfx::kWhite));
        state.viewport = {0, 0, kSize, kSize};
        // Draws are confined to the left cell unless a test turns the scissor off, as it must
        // before a draw can reach the right one.
        state.scissor = {true, kLeftCell};
        state.textures[0] = picture;
        cells.AddCell(kLeftCell);
        cells.AddCell(kRightCell);
    }

    bool Begin() {
        cleared.clear();
        // The callback is called later too, from draws and from End, and it holds this object's
        // address, so the Atlas must stay where it is during a capture. The list is emptied first
        // so that it tells of one capture alone.
        return cells.Begin(target, [this](const gfx::Rect& area) { cleared.push_back(area); });
    }
    /// Whether the draw is made.
    bool Draw(const Quad& quad) {
        return cells.BeforeDraw(gfx::Primitive::TriangleList, quad, kPixelRows, state, {target, 0});
    }
    /// Whether the last of them is made.
    bool Capture(std::span<const Quad> quads) {
        Begin();
        // An empty list of quads gives false, the same answer as a last draw that was left out.
        bool drawn = false;
        for (const Quad& quad : quads)
            drawn = Draw(quad);
        cells.End();
        return drawn;
    }
    bool Capture(const Quad& quad) { return Capture(std::span(&quad, 1)); }

    gfx::TexturePtr target = gfx::Texture::CreateRenderTarget(kSize, kSize);
    gfx::TexturePtr picture;
    gfx::RenderState state;
    QZ2D::KeptCells cells;
    std::vector<gfx::Rect> cleared;
};

const Quad kQuad = QuadAt(4, 4, 12, 12);

TEST(KeptCells, LeavesOutADrawThatComesAgainUnchanged) {
    Atlas atlas;
    EXPECT_FALSE(atlas.Begin()) << "new cells hold nothing yet";
    EXPECT_TRUE(atlas.Draw(kQuad));
    atlas.cells.End();

    EXPECT_TRUE(atlas.Begin());
    EXPECT_TRUE(atlas.cells.AreasToClear().empty()) << "the cell waits for its draw";
    EXPECT_FALSE(atlas.Draw(kQuad));
    atlas.cells.End();
    EXPECT_EQ(atlas.cells.KeptCount(), 1);
    // Leaving a draw out does not use up what was kept: the third capture is answered like the
    // second.
    EXPECT_FALSE(atlas.Capture(kQuad)) << "a kept cell stays kept";
    EXPECT_TRUE(atlas.cleared.empty());
}

TEST(KeptCells, ClearsACellWhoseDrawChangedBeforeItIsDrawn) {
    const struct {
        const char* change;
        std::function<void(Atlas&, Quad&)> apply;
    } cases[] = {
        {"moved", [](Atlas&, Quad& quad) { quad = QuadAt(5, 4, 13, 12); }},
        {"texels written",
         [](Atlas& atlas, Quad&) {
             const gfx::Image black(4, 4, gfx::kBlack);
             // The texture object and its size stay the same here, so comparing pointers would
             // miss the change.
             atlas.picture->Write({0, 0, 4, 4}, std::as_bytes(std::span(black.pixels)));
         }},
        {"tinted",
         [](Atlas& atlas, Quad&) {
             atlas.state.vertexConstants[kMultiplyRegister] = {0.5f, 1, 1, 1};
         }},
        {"blended otherwise", [](Atlas& atlas, Quad&) { atlas.state.blend.enabled = true; }},
        {"filtered otherwise", [](Atlas& atlas, Quad&) { atlas.state.samplers[0].magFilter = gfx::Filter::Linear; }},
        {"another picture",
         [](Atlas& atlas, Quad&) { atlas.state.textures[0] = gfx::Texture::FromImage(gfx::Image(4, 4, gfx::kWhite)); }},
    };
    // The change comes between two captures. Begin still answers true, as the difference shows
    // only when the draw arrives; the cell is then cleared before the draw is made, and End has
    // nothing left to clear.
    for (const auto& [change, apply] : cases) {
        Atlas atlas;
        atlas.Capture(kQuad);
        Quad quad = kQuad;
        apply(atlas, quad);
        ASSERT_TRUE(atlas.Begin()) << change;
        EXPECT_TRUE(atlas.Draw(quad)) << change;
        ASSERT_EQ(atlas.cleared.size(), 1u) << change;
        // The old ink from 4 to 12 must go even where the new quad, moved to 5, no longer covers
        // it, and the clearing must not spill out of the cell.
        EXPECT_TRUE(kLeftCell.Contains(atlas.cleared[0]) && atlas.cleared[0].Contains({4, 4, 12, 12})) << change;
        atlas.cells.End();
        EXPECT_EQ(atlas.cleared.size(), 1u) << change;
        EXPECT_FALSE(atlas.Capture(quad)) << change << ": kept from then on";
    }
}

TEST(KeptCells, KeepsNothingWhereOneDrawCannotTellWhatACellHolds) {
    const Quad right = QuadAt(40, 4, 48, 12);
    // From 20 to 40 it crosses the border at 32 and so touches both cells.
    const Quad across = QuadAt(20, 4, 40, 12);
    {
        Atlas atlas;
        atlas.Capture(kQuad);
        // The answer is that of the second quad. It equals the kept one, yet it comes on top of it
        // and has to be made.
        EXPECT_TRUE(atlas.Capture(std::array{kQuad, kQuad})) << "a second draw goes over what the cell kept";
        EXPECT_TRUE(atlas.Capture(kQuad)) << "a cell of two draws is drawn anew";
        EXPECT_FALSE(atlas.Capture(kQuad));
    }
    {
        Atlas atlas;
        atlas.Capture(kQuad);
        atlas.Begin();
        atlas.Draw(kQuad);
        atlas.cells.End();
        EXPECT_TRUE(atlas.cleared.empty());
        // The cell still waits for its draw when End comes, so End clears it.
        atlas.Begin();
        atlas.cells.End();
        EXPECT_EQ(atlas.cleared.size(), 1u) << "a cell that is not drawn again is cleared";
    }
    {
        Atlas atlas;
        atlas.state.scissor.enabled = false;
        atlas.Capture(std::array{kQuad, right});
        atlas.Begin();
        // Both cells were kept and wait, which is why two areas are cleared before this draw.
        EXPECT_TRUE(atlas.Draw(across));
        EXPECT_EQ(atlas.cleared.size(), 2u) << "a draw across cells clears those that wait first";
        atlas.cells.End();
        EXPECT_FALSE(atlas.Begin()) << "after a draw across cells";
        atlas.cells.End();
    }
    {
        Atlas atlas;
        atlas.Capture(kQuad);
        atlas.Begin();
        // Where such a draw lands is unknown, so the waiting cell is cleared at once and not first
        // at End.
        atlas.cells.BeforeUnplacedDraw();
        EXPECT_EQ(atlas.cleared.size(), 1u);
        atlas.cells.End();
        EXPECT_FALSE(atlas.Begin()) << "after a draw that could not be placed";
        atlas.cells.End();
    }
    {
        Atlas atlas;
        atlas.Capture(kQuad);
        atlas.cells.AddCell({0, 32, 32, 64});
        EXPECT_FALSE(atlas.Begin()) << "after a new cell";
        atlas.cells.End();
    }
    {
        Atlas atlas;
        atlas.state.depth.enabled = true;
        atlas.Capture(kQuad);
        EXPECT_TRUE(atlas.Capture(kQuad)) << "a draw that tests depth is not kept";
    }
}

TEST(InkRecord, TakesItsRoomWhenClearedAndCountsAsAnywhereWhenItIsFull) {
    QZ2D::InkRecord ink;
    ink.Restart();
    // Restart takes the full room ahead, and the capacity is compared again below to show that
    // adding draws did not allocate.
    const std::size_t room = ink.boxes.capacity();
    EXPECT_GE(room, QZ2D::InkRecord::kMostBoxes);
    gfx::RenderState state;
    state.viewport = {0, 0, kSize, kSize};
    const Quad quad = QuadAt(1, 1, 8, 8);
    for (std::size_t i = 0; i < QZ2D::InkRecord::kMostBoxes; ++i)
        ink.AddDraw(gfx::Primitive::TriangleList, quad, kPixelRows, state);
    EXPECT_FALSE(ink.anywhere);
    EXPECT_EQ(ink.boxes.size(), QZ2D::InkRecord::kMostBoxes);
    // One draw past the limit is not stored. The record gives up its boxes' precision and sets the
    // flag, which Restart takes back.
    ink.AddDraw(gfx::Primitive::TriangleList, quad, kPixelRows, state);
    EXPECT_TRUE(ink.anywhere);
    EXPECT_EQ(ink.boxes.capacity(), room);
    ink.Restart();
    EXPECT_FALSE(ink.anywhere);
    EXPECT_TRUE(ink.boxes.empty());
}

}  // namespace
