/*
 * Checks how textures take texels and give them back, by drawing them onto the fixture's target
 * and comparing the pixels with expected ones. A write to a static texture waits as a patch in its
 * storage until the device takes it, while one to a dynamic texture lands in rows that a lock can
 * show, so several tests run the same steps for both usages. Tests that look at waiting patches
 * put a HeldPreloads in place before their first write, and draw afterwards. What is set through
 * State() stays bound until it is replaced, so a later draw in the same test samples the texture
 * last put in stage 0.
 */
#include <cstring>
#include <thread>
#include <vector>

#include "host/gfx/storage.h"
#include "tests/support/drawing.h"
#include "tests/support/holding_preload_queue.h"

namespace gfx {
namespace {

using test::IsNearColor;
using Textures = test::DrawingTest;

/// The device's loader takes a static texture's patches as soon as a write offers it the texture, whenever its thread
/// comes to it: these hold what is offered, so that the patches stay for a test to look at.
class HeldPreloads {
public:
    HeldPreloads() { SetPreloadQueue(&m_queue); }
    // The body of a destructor runs before the members are destroyed, so the queue is taken out of
    // use while m_queue still exists. Declared before a test's textures, the object also outlives
    // them.
    ~HeldPreloads() { SetPreloadQueue(nullptr); }
    // A copy would install nothing of its own, yet would clear the installed queue when it was
    // destroyed.
    HeldPreloads(const HeldPreloads&) = delete;
    HeldPreloads& operator=(const HeldPreloads&) = delete;

private:
    test::HoldingPreloadQueue m_queue;
};

TEST_F(Textures, EachFormatSamplesAsItsColour) {
    // Bytes are in memory order, lowest first: 0x21, 0x43 is the word 0x4321, whose nibbles widen
    // to 0x44332211. A4L4 keeps alpha in the high nibble, so 0x3C gives alpha 0x33 and grey 0xCC.
    // The Dxt cases hand over a whole block for a texture of one texel. Their indices are all zero
    // and pick the first endpoint: 0x001F is blue, 0xF800 is red, and 0x55 is the first alpha.
    const struct {
        Format format;
        std::vector<std::uint8_t> bytes;
        Color expected;
    } cases[] = {
        {Format::A8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
        {Format::X8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0xFF302010},
        {Format::A8, {0x7B}, 0x7B000000},
        {Format::A4L4, {0x3C}, 0x33CCCCCC},
        {Format::A4R4G4B4, {0x21, 0x43}, 0x44332211},
        {Format::R5G6B5, {0x00, 0xF8}, 0xFFFF0000},
        {Format::A1R5G5B5, {0xE0, 0x03}, 0x0000FF00},
        {Format::Dxt1, {0x1F, 0, 0, 0, 0, 0, 0, 0}, 0xFF0000FF},
        {Format::Dxt5, {0x55, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0, 0, 0, 0, 0, 0}, 0x55FF0000},
    };
    for (const auto& c : cases) {
        for (const Usage usage : {Usage::Static, Usage::Dynamic}) {
            const TexturePtr texture = Texture::Create({1, 1, c.format, usage});
            // The texture is drawn once before it has any texels, so that the write has to reach
            // one the device has already used. The second draw covers the same pixels, and its
            // result is what counts.
            State().textures[0] = texture;
            DrawRect(kWhole);
            ASSERT_TRUE(texture->Write(texture->Bounds(), std::as_bytes(std::span(c.bytes))));
            DrawRect(kWhole);
            EXPECT_EQ(Pixel(), c.expected) << "case " << &c - cases;
        }
    }
}

TEST_F(Textures, OneMadeOnAnotherThreadWhileThisOneWaitsDraws) {
    const Image pattern = test::PatternImage(kSize, kSize);
    TexturePtr texture;
    // The join comes before the first use, so the two threads never touch the texture at once.
    // What is tested is that a texture need not be made on the thread that draws it.
    std::thread([&] { texture = Texture::FromImage(pattern); }).join();
    State().textures[0] = texture;
    DrawRect(kWhole);
    EXPECT_EQ(Picture(), pattern);
}

TEST_F(Textures, AWriteReachesOnlyItsRectangleAndOnlyLaterDraws) {
    for (const Usage usage : {Usage::Static, Usage::Dynamic}) {
        const TexturePtr texture = Texture::Create({4, 4, Format::A8R8G8B8, usage});
        // Two rows of two texels, with a stride of three: 99 is the filler between them and must
        // not show up anywhere. The last row needs no filler, so five colours are enough.
        const Color rows[] = {1, 2, 99, 3, 4};
        State().textures[0] = texture;
        DrawRect({0, 0, 4, 4});
        ASSERT_TRUE(texture->Write({1, 2, 3, 4}, std::as_bytes(std::span(rows)), 3 * sizeof(Color)));
        DrawRect({4, 0, 8, 4});

        // Everything else stays zero, including the left square, which was drawn before the write.
        // The texel at (1, 2) shows at (5, 2), as the second square begins at x = 4.
        Image expected(kSize, kSize);
        expected.At(5, 2) = 1;
        expected.At(6, 2) = 2;
        expected.At(5, 3) = 3;
        expected.At(6, 3) = 4;
        EXPECT_EQ(Picture(), expected);
    }
}

TEST_F(Textures, PackedRowsHandedOverAreKeptAsTheyAreAndDrawAsCopiedOnes) {
    const HeldPreloads held;
    for (const Usage usage : {Usage::Static, Usage::Dynamic}) {
        const TexturePtr texture = Texture::Create({4, 4, Format::A8R8G8B8, usage});
        const Color colors[] = {1, 2, 3, 4};
        const auto bytes = std::as_bytes(std::span(colors));
        std::vector<std::uint8_t> rows(sizeof colors);
        std::memcpy(rows.data(), colors, sizeof colors);
        // The address is noted before the vector is moved from. Finding it again in the patch
        // proves that the storage itself changed hands, as a copy would lie elsewhere.
        const std::uint8_t* given = rows.data();
        State().textures[0] = texture;
        ASSERT_TRUE(texture->Write({1, 2, 3, 4}, std::move(rows)));
        // This rectangle does not cover the first one, so the earlier patch stays at the front of
        // the list. The four bytes read as the colour 5.
        ASSERT_TRUE(texture->Write({0, 0, 1, 1}, std::vector<std::uint8_t>{5, 0, 0, 0}));
        if (usage == Usage::Static) {
            EXPECT_EQ(texture->GetStorage().patches.front().bytes.data(), given);
        } else {
            // Row and the index into it count from the level's corner, not from the locked
            // rectangle's, so this is the texel at (1, 2), the first one written.
            EXPECT_EQ(texture->Lock({1, 2, 2, 3}).Row<Color>(2)[1], colors[0]) << "a dynamic texture's rows hold it";
        }
        DrawRect({4, 0, 8, 4});

        Image expected(kSize, kSize);
        expected.At(4, 0) = 5;
        expected.At(5, 2) = 1;
        expected.At(6, 2) = 2;
        expected.At(5, 3) = 3;
        expected.At(6, 3) = 4;
        EXPECT_EQ(Picture(), expected);
        // Four texels need 16 bytes, so 15 are too few. The next call has the right count, but its
        // rectangle reaches past the edge at 4.
        EXPECT_FALSE(texture->Write({0, 0, 2, 2}, std::vector<std::uint8_t>(bytes.size() - 1)));
        EXPECT_FALSE(texture->Write({3, 3, 5, 5}, std::vector<std::uint8_t>(bytes.size())));
    }
}

// A texture that is written again and again before it is drawn keeps one patch for each place, and each level's own.
TEST_F(Textures, APatchReplacesOnlyThePatchesOfItsOwnLevelThatItCovers) {
    const HeldPreloads held;
    const TexturePtr texture = Texture::Create({4, 4, Format::A8R8G8B8, Usage::Static, 2});
    // ASSERT_TRUE leaves only the lambda, so after a refused write the test goes on, though it is
    // marked as failed.
    const auto write = [&](const Rect& rect, int level) {
        ASSERT_TRUE(texture->Write(
            rect, std::vector<std::uint8_t>(static_cast<std::size_t>(rect.Width() * rect.Height()) * sizeof(Color)),
            level));
    };
    write({0, 0, 2, 2}, 1);
    write({0, 0, 1, 1}, 0);
    write({2, 2, 4, 4}, 0);
    // This covers the patch at {0, 0, 1, 1} and drops it. The one at {2, 2, 4, 4} lies below it,
    // and the one at {0, 0, 2, 2} belongs to level 1, so both stay, in the order they were
    // written.
    write({0, 0, 4, 2}, 0);
    std::vector<std::pair<int, Rect>> patches;
    for (const auto& patch : texture->GetStorage().patches)
        patches.emplace_back(patch.level, patch.rect);
    EXPECT_EQ(patches, (std::vector<std::pair<int, Rect>>{{1, {0, 0, 2, 2}}, {0, {2, 2, 4, 4}}, {0, {0, 0, 4, 2}}}));
}

// A movie's or a camera's frames, each a whole level copied in before the device has taken the last: the new rows go
// into the room of the waiting ones, and draw as written; a write of part of the level keeps its own.
TEST_F(Textures, AWholeLevelWrittenAgainBeforeItIsDrawnTakesTheRoomOfTheWaitingOne) {
    const HeldPreloads held;
    const TexturePtr texture = Texture::Create({4, 4, Format::A8R8G8B8, Usage::Static});
    const Image first(4, 4, 1), second(4, 4, 2);
    ASSERT_TRUE(texture->Write(texture->Bounds(), std::as_bytes(std::span(first.pixels))));
    const std::uint8_t* room = texture->GetStorage().patches.back().bytes.data();
    ASSERT_TRUE(texture->Write(texture->Bounds(), std::as_bytes(std::span(second.pixels))));
    ASSERT_EQ(texture->GetStorage().patches.size(), 1u);
    EXPECT_EQ(texture->GetStorage().patches.back().bytes.data(), room);
    const Color corner[] = {3};
    ASSERT_TRUE(texture->Write({0, 0, 1, 1}, std::as_bytes(std::span(corner))));
    // The whole level's patch is still waiting and owns that address, so the corner must have
    // storage of its own. Being later in the list, it is also drawn over the level's texels.
    EXPECT_NE(texture->GetStorage().patches.back().bytes.data(), room);

    State().textures[0] = texture;
    DrawRect({4, 0, 8, 4});
    Image expected(kSize, kSize);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            expected.At(x, y) = 2;
    expected.At(4, 0) = 3;
    EXPECT_EQ(Picture(), expected);
}

// A camera's texture, written whole in every frame: the room made ahead takes the first frame's rows, the device keeps
// the room of each frame that it sends for the next, and the frames draw as written, opaque; a write of part of the
// level takes none of it, and a texture that asks for nothing keeps no room.
TEST_F(Textures, OneThatKeepsRoomForWholeWritesTakesTheSameRoomForEachFrame) {
    const HeldPreloads held;
    const TexturePtr texture = Texture::Create({4, 4, Format::X8R8G8B8, Usage::Static});
    texture->KeepRoomForWholeWrites();
    // This buffer is followed by its address through the test: from levelRoom into the waiting
    // patch, and back into levelRoom once the frame has been drawn.
    const std::uint8_t* room = texture->GetStorage().levelRoom.data();
    ASSERT_NE(room, nullptr);
    State().textures[0] = texture;
    // The top bytes, 0x00 and 0x80, differ on purpose: the format has no alpha, so the pixels must
    // read 0xFF102030 and 0xFF405060.
    for (const Color value : {0x00102030u, 0x80405060u}) {
        const Image frame(4, 4, value);
        ASSERT_TRUE(texture->Write(texture->Bounds(), std::as_bytes(std::span(frame.pixels))));
        EXPECT_EQ(texture->GetStorage().patches.back().bytes.data(), room);
        DrawRect({0, 0, 4, 4});
        EXPECT_EQ(Pixel(1, 1), value | 0xFF000000) << std::hex << value;
        EXPECT_EQ(texture->GetStorage().levelRoom.data(), room);
    }
    const Color corner[] = {0x00FFFFFF};
    ASSERT_TRUE(texture->Write({0, 0, 1, 1}, std::as_bytes(std::span(corner))));
    EXPECT_NE(texture->GetStorage().patches.back().bytes.data(), room);
    DrawRect({0, 0, 4, 4});
    EXPECT_EQ(texture->GetStorage().levelRoom.data(), room);

    const TexturePtr plain = Texture::Create({4, 4, Format::X8R8G8B8, Usage::Static});
    const Image frame(4, 4, 0x00102030);
    ASSERT_TRUE(plain->Write(plain->Bounds(), std::as_bytes(std::span(frame.pixels))));
    State().textures[0] = plain;
    DrawRect({0, 0, 4, 4});
    EXPECT_EQ(Pixel(1, 1), 0xFF102030);
    EXPECT_EQ(plain->GetStorage().levelRoom.capacity(), 0u);
}

// Read back into a picture that differs from it in either side, or that has its size but not as many pixels, a surface
// gives a picture of its own size; no surface gives nothing.
TEST_F(Textures, ASurfaceReadBackIntoAPictureOfAnotherSizeGivesOneOfItsOwn) {
    DrawRect(kWhole, 0x40FFFFFF);
    const Image expected = m_device->ReadBack(m_target);
    // One size has the wrong height, one the wrong width, and one more pixels than needed, so
    // comparing just one side or checking for enough room would not do.
    for (const auto& [width, height] : {std::pair{kSize, 1}, {1, kSize}, {kSize, 2 * kSize}}) {
        Image into(width, height);
        m_device->ReadBack(m_target, into);
        EXPECT_EQ(into, expected) << width << "x" << height;
    }
    // The sides still say kSize by kSize but a single row of pixels is left, so the sides alone
    // cannot tell whether the picture has room.
    Image shortened(kSize, kSize);
    shortened.pixels.resize(kSize);
    m_device->ReadBack(m_target, shortened);
    EXPECT_EQ(shortened, expected);
    // A picture whose pixels were moved out keeps its sides: the driver would write them through no storage at all.
    Image emptied(kSize, kSize);
    // The named vector is what takes the storage, as std::move by itself is only a cast. Move
    // construction leaves the source vector empty.
    const std::vector<Color> taken = std::move(emptied.pixels);
    m_device->ReadBack(m_target, emptied);
    EXPECT_EQ(emptied, expected);
    // One of its size is read into where it lies, as the card composer reads each page, without new storage.
    const Color* const storage = emptied.pixels.data();
    m_device->ReadBack(m_target, emptied);
    EXPECT_EQ(emptied.pixels.data(), storage);
    Image into(kSize, kSize);
    m_device->ReadBack(Surface{}, into);
    EXPECT_TRUE(into.IsEmpty());
}

// What a texture's storage takes is no longer left of the budget: four bytes a texel.
TEST_F(Textures, TheBudgetLeftShrinksByATexturesStorage) {
    constexpr int kWidth = 8, kHeight = 4;
    // Read before the texture is made, so that what the fixture already holds cancels out of the
    // difference, which must be exactly 8 * 4 * 4 = 128 bytes.
    const std::uint64_t before = m_device->AvailableTextureMemory();
    State().textures[0] = Texture::FromImage(test::PatternImage(kWidth, kHeight));
    DrawRect(kWhole);
    EXPECT_EQ(before - m_device->AvailableTextureMemory(), std::uint64_t{kWidth * kHeight * 4});
}

TEST_F(Textures, ALockKeepsWhatWasThere) {
    const TexturePtr texture = Texture::Create({2, 2, Format::A8R8G8B8, Usage::Dynamic});
    texture->Lock().Row<Color>(0)[1] = kWhite;
    // The picture is thrown away. The read makes the device use the texels of the first lock, so
    // the second lock has to keep them afterwards.
    m_device->ReadBack(texture);
    texture->Lock({0, 1, 1, 2}).Row<Color>(1)[0] = kBlack;
    EXPECT_EQ(m_device->ReadBack(texture).pixels, (std::vector<Color>{0, kWhite, kBlack, 0}));
    // A render target cannot be locked, and the refusal shows as a lock that tests false.
    EXPECT_FALSE(m_target->Lock());
}

TEST_F(Textures, WhatCannotBeIsRefused) {
    EXPECT_FALSE(Texture::Create({0, 4}));
    EXPECT_FALSE(Texture::Create({4, kMaxTextureSize + 1}));
    EXPECT_FALSE(Texture::Create({4, 4, Format::Unknown}));
    EXPECT_FALSE(Texture::CreateRenderTarget(4, 4, Format::A8));

    const TexturePtr texture = Texture::Create({4, 4});
    // Exactly the 4 * 4 * 4 bytes of the whole level, so the first two writes can be refused only
    // for where they lie, and the third only for its missing byte.
    const std::vector<std::byte> bytes(64);
    EXPECT_FALSE(texture->Write({1, 0, 5, 4}, bytes));
    EXPECT_FALSE(texture->Write({-1, 0, 3, 4}, bytes));
    EXPECT_FALSE(texture->Write({0, 0, 4, 4}, std::span(bytes).first(63)));
    EXPECT_FALSE(texture->Write({0, 0, 1, 1}, bytes, 0, 1));
    // The rectangle has the size of a block and lies inside the texture, but it starts at x = 2,
    // and Dxt1 can be written only in whole blocks of 4 by 4.
    EXPECT_FALSE(Texture::Create({8, 8, Format::Dxt1})->Write({2, 0, 6, 4}, bytes));
    EXPECT_FALSE(m_device->SetRenderTarget(0, texture));
    EXPECT_FALSE(m_device->StretchRect(texture, Rect{0, 0, 5, 4}, m_target, std::nullopt, Filter::Point));
    EXPECT_FALSE(m_device->ColorFill(m_target, Rect{0, 0, kSize + 1, 1}, kWhite));
}

TEST_F(Textures, CopiesAndFillsIgnoreTheState) {
    State().scissor = {true, {0, 0, 1, 1}};
    State().colorWriteMask = kWriteNone;
    // Nothing comes of this draw, but it puts the scissor and the write mask in use before the
    // fill and the copy have to get past them.
    DrawRect(kWhole);
    const Image pattern = test::PatternImage(4, 4);
    EXPECT_TRUE(m_device->ColorFill(m_target, Rect{0, 8, 2, 9}, 0x11223344));
    EXPECT_TRUE(m_device->StretchRect(Texture::FromImage(pattern), Rect{1, 2, 3, 4}, m_target, Rect{4, 0, 8, 4},
                                      Filter::Point));
    // Had the fill or the copy left the write mask open, this draw would paint the pixel at (0,
    // 0), which lies inside the scissor rectangle.
    DrawRect(kWhole);
    EXPECT_EQ(Pixel(0, 0), kTransparent);
    EXPECT_EQ(Pixel(1, 8), 0x11223344u);
    EXPECT_EQ(Pixel(2, 8), kTransparent);
    // Two by two texels are stretched over four by four pixels, so each covers two each way: x = 5
    // falls in the first column, 1, and x = 6 in the second, 2.
    EXPECT_EQ(Pixel(5, 1), pattern.At(1, 2));
    EXPECT_EQ(Pixel(6, 2), pattern.At(2, 3));
}

TEST_F(Textures, KnowWhereTheyAreOpaqueFromWhatWasWritten) {
    constexpr int kSide = 40;  // two whole cells and a part one across
    const auto isOpaque = [](const TexturePtr& texture, const Rect& rect) {
        return texture->IsOpaqueWithin(std::span(&rect, 1));
    };
    for (const Usage usage : {Usage::Static, Usage::Dynamic}) {
        const TexturePtr texture = Texture::Create({kSide, kSide, Format::A8R8G8B8, usage});
        EXPECT_FALSE(isOpaque(texture, {0, 0, 1, 1})) << "a new texture holds zeros";
        const Image opaque(kSide, kSide, kWhite);
        ASSERT_TRUE(texture->Write(texture->Bounds(), std::as_bytes(std::span(opaque.pixels))));
        EXPECT_TRUE(isOpaque(texture, texture->Bounds()));

        // Opacity is kept in cells of two sizes, 2 and 16 texels across. This texel at (20, 20)
        // spoils the small cell of texels 20 and 21 and the large one from 16 to 32, and no
        // others.
        const Color seeThrough[] = {0x80FFFFFF};
        ASSERT_TRUE(texture->Write({20, 20, 21, 21}, std::as_bytes(std::span(seeThrough))));
        EXPECT_FALSE(isOpaque(texture, {21, 21, 22, 22})) << "the small cell of a translucent texel";
        EXPECT_FALSE(isOpaque(texture, {16, 16, 32, 32})) << "the large cell that holds it";
        EXPECT_TRUE(isOpaque(texture, {17, 17, 20, 20})) << "the small cells beside it";
        EXPECT_TRUE(isOpaque(texture, {0, 0, 16, 40}));
        EXPECT_TRUE(isOpaque(texture, {32, 32, 40, 40})) << "the part cell at the edge";

        const Color patch[] = {kWhite};
        // Every texel is opaque again now, but the answer may err only towards false: a write that
        // covers part of a cell says nothing about the rest of it.
        ASSERT_TRUE(texture->Write({20, 20, 21, 21}, std::as_bytes(std::span(patch))));
        EXPECT_FALSE(isOpaque(texture, {20, 20, 21, 21})) << "a part of a cell cannot make it opaque";
        // The stride is that of the picture the texels come from, 40 colours, although just two of
        // each row are taken.
        ASSERT_TRUE(texture->Write({20, 20, 22, 22}, std::as_bytes(std::span(opaque.pixels)), kSide * sizeof(Color)));
        EXPECT_TRUE(isOpaque(texture, {20, 20, 21, 21})) << "a write of the whole cell does";
        EXPECT_TRUE(isOpaque(texture, {16, 16, 32, 32})) << "and so the large cell is known again";
    }

    // A swatch of one colour in an atlas, five texels across, at any place: its middle three texels, which a picture
    // drawn from its middle samples, are known opaque.
    for (int offset = 0; offset < 2; ++offset) {
        // At offset 0 the swatch spans texels 9 to 13 and at offset 1 texels 10 to 14. Either way
        // the small cells 10 to 11 and 12 to 13 lie wholly inside, and they hold the middle three
        // texels. The second check begins one texel left of the swatch and must fail.
        const TexturePtr atlas = Texture::Create({kSide, kSide, Format::A8R8G8B8, Usage::Static});
        Image swatch(kSide, kSide, kTransparent);
        for (int y = 9 + offset; y < 14 + offset; ++y)
            for (int x = 9 + offset; x < 14 + offset; ++x)
                swatch.At(x, y) = kWhite;
        ASSERT_TRUE(atlas->Write(atlas->Bounds(), std::as_bytes(std::span(swatch.pixels))));
        EXPECT_TRUE(isOpaque(atlas, {10 + offset, 10 + offset, 13 + offset, 13 + offset})) << offset;
        EXPECT_FALSE(isOpaque(atlas, {8 + offset, 10 + offset, 13 + offset, 13 + offset})) << offset;
    }

    const TexturePtr locked = Texture::Create({kSide, kSide, Format::A8R8G8B8, Usage::Dynamic});
    const Image opaque(kSide, kSide, kWhite);
    ASSERT_TRUE(locked->Write(locked->Bounds(), std::as_bytes(std::span(opaque.pixels))));
    // Nothing is written through this lock. Taking it is enough to forget the cell it touches,
    // while the large cell beside it stays known.
    locked->Lock({0, 0, 1, 1});
    EXPECT_FALSE(isOpaque(locked, {0, 0, 1, 1})) << "what a lock writes is not known";
    EXPECT_TRUE(isOpaque(locked, {16, 0, 32, 16}));

    const TexturePtr copiedInto = Texture::FromImage(opaque);
    EXPECT_TRUE(isOpaque(copiedInto, copiedInto->Bounds()));
    ASSERT_TRUE(m_device->StretchRect(m_target, std::nullopt, copiedInto, Rect{0, 0, kSize, kSize}, Filter::Point));
    EXPECT_FALSE(isOpaque(copiedInto, {30, 30, 31, 31})) << "the device's writes are not known";

    EXPECT_TRUE(isOpaque(Texture::Create({4, 4, Format::X8R8G8B8}), {0, 0, 4, 4})) << "no alpha";
    EXPECT_FALSE(isOpaque(Texture::FromImage(opaque, true), {0, 0, 1, 1})) << "lower levels are not followed";
    EXPECT_FALSE(isOpaque(Texture::CreateRenderTarget(4, 4), {0, 0, 1, 1}));
    const TexturePtr glyphs = Texture::Create({.width = kSide, .height = kSide, .drawnBlended = true});
    ASSERT_TRUE(glyphs->Write(glyphs->Bounds(), std::as_bytes(std::span(opaque.pixels))));
    EXPECT_FALSE(isOpaque(glyphs, {0, 0, 16, 16})) << "one drawn only blended is not followed";
}

TEST_F(Textures, MipLevelsAreMadeByCopyOrByThemselves) {
    // Rows are eight texels long, so every second texel makes upright stripes, and any 2 by 2
    // block of the first level averages to the middle grey.
    Image stripes(8, 8, kBlack);
    for (std::size_t i = 0; i < stripes.pixels.size(); i += 2)
        stripes.pixels[i] = kWhite;
    State().samplers[0].mipFilter = Filter::Point;

    const TexturePtr automatic = Texture::FromImage(stripes, true);
    EXPECT_EQ(automatic->LevelCount(), 4);
    State().textures[0] = automatic;
    // Eight texels shrunk to two pixels call for the third level, which is 2 by 2. Grey shows that
    // it was made from the stripes, as a point sample of the first level would be black or white.
    DrawRect({0, 0, 2, 2});
    EXPECT_TRUE(IsNearColor(Pixel(), 0xFF808080));

    const TexturePtr manual = Texture::CreateRenderTarget(8, 8, Format::A8R8G8B8, 2);
    m_device->StretchRect(automatic, std::nullopt, manual, std::nullopt, Filter::Point);
    // At exactly half size a linear sample falls between four texels and averages them, which
    // turns the stripes into grey. The copy before it is of equal size and keeps them as they are.
    m_device->StretchRect(manual, std::nullopt, {manual, 1}, std::nullopt, Filter::Linear);
    State().textures[0] = manual;
    DrawRect({4, 0, 6, 2});
    EXPECT_TRUE(IsNearColor(Pixel(4, 0), 0xFF808080));

    // The second level is still grey from the copy, so reading white back shows that GenerateMips
    // made it anew from the filled first level.
    m_device->ColorFill(manual, std::nullopt, kWhite);
    m_device->GenerateMips(manual);
    EXPECT_EQ(m_device->ReadBack({manual, 1}), Image(4, 4, kWhite));
}

}  // namespace
}  // namespace gfx
