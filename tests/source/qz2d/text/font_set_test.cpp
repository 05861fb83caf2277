#include <gmock/gmock.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <numbers>
#include <set>
#include <thread>

#include "host/gfx/capture.h"
#include "host/gfx/storage.h"
#include "host/gfx/texture.h"
#include "host/glyph/face_table.h"
#include "host/glyph/font.h"
#include "host/vem/vem.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "platform/text/code_page.h"
#include "platform/worker_pool.h"
#include "qz2d/text/chip_texture.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/picture_glyphs.h"
#include "tests/support/text_stage.h"

namespace {

using QZ2D::Anchor;

class FontSets : public test::TextStage {
protected:
    /// A set whose "#" is a solid block of 10 x 16, one pixel below the top of its line.
    FontSet& Blocks(int textureSize = 256) {
        m_set.Create(256, textureSize, textureSize);
        m_set.SetFont(0, FontFace::kBody);
        EXPECT_TRUE(m_set.RegisterExChip(0, 16, '#', 10, 16, 10, std::vector<std::uint8_t>(160, 255)));
        return m_set;
    }

    FontSet m_set{64};
};

TEST_F(FontSets, RasterisesEachGlyphOnceByItsRealSizeAndWeight) {
    FontSet& set = Blocks();
    for (const char* text : {"[sz:2]a", "[sz:130]a", "[b:1]a", "[b:17]a", "[b:99999]a"}) {
        EXPECT_TRUE(set.LayoutText(text).newGlyphs) << text;
        const int usage = set.GetTextureUsagePercent();
        EXPECT_FALSE(set.LayoutText(text).newGlyphs) << text;
        EXPECT_EQ(set.GetTextureUsagePercent(), usage);
    }
    EXPECT_EQ(set.Measure("[sz:130]a"), set.Measure("[f:5]a"));
    set.SetFont(3, FontFace::kBold);
    EXPECT_EQ(set.GetCachedCount() + set.GetTextureUsagePercent(), 0);
}

TEST_F(FontSets, DrawsTheCoreOfARasterisedGlyphWhole) {
    // A stroke's inside, fully covered, is as white as the text; only its edges are shaded.
    FontSet& set = Blocks();
    set.DrawText(20, 20, 0, "[sz:64]l");
    const gfx::Image frame = Frame();
    EXPECT_TRUE(std::ranges::any_of(frame.pixels, [](gfx::Color pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }));
}

TEST_F(FontSets, AFullTextureWarnsOnceAndDrawsBlanks) {
    FontSet& set = Blocks(32);
    for (int i = 0; i < 2; ++i)
        set.DrawText(10, 10, 0, "[sz:60]W");
    EXPECT_TRUE(Ink(Frame()).IsEmpty());
    EXPECT_EQ(m_log.Count("テクスチャ容量不足"), 1);
    set.Release();
    set.DrawText(10, 10, 0, "a");
    EXPECT_EQ(set.LayoutText("a").records, 0);
}

TEST_F(FontSets, TextsWithoutAnyFontThatCanBeReadWarnOnceForEachSizeAndDrawBlanks) {
    m_sandbox.Put("/data/graphics/font/faces.xml", "<fonts><default file='0000'/><fallb");
    m_set.Create(256, 256, 256);
    m_set.SetFont(0, FontFace::kBody);
    // Glyphs prepared ahead from no font are none, and warn no more than the draws do.
    std::thread([&] { m_set.PrepareGlyphs("[sz:20]abc[sz:24]abc"); }).join();
    for (int frame = 0; frame < 3; ++frame) {
        m_set.DrawText(10, 10, 0, "[sz:20]abc");
        m_set.DrawText(10, 40, 0, "[sz:24]abc");
        EXPECT_TRUE(Ink(Frame()).IsEmpty());
    }
    EXPECT_EQ(m_log.Count("LoadMetrics failed"), 2);
    EXPECT_EQ(m_log.Count("文字がロードされてない"), 1);
}

TEST_F(FontSets, AnchorsScalesTurnsAndClips) {
    const std::pair<qz2d::TextOptions, gfx::Rect> cases[] = {
        {{}, {100, 51, 120, 67}},
        {{.hAlign = Anchor::End, .vAlign = Anchor::End}, {80, 35, 100, 51}},
        {{.hAlign = Anchor::Center, .vAlign = Anchor::Center}, {90, 43, 110, 59}},
        {{.clip = {105, 0, 5, 60}}, {105, 51, 110, 60}},
    };
    FontSet& set = Blocks();
    for (const auto& [options, ink] : cases) {
        set.DrawText(100, 50, 0, "##", options);
        EXPECT_EQ(Ink(Frame()), ink);
    }
    set.DrawText(100, 50, 0, "##", {Anchor::Center, Anchor::Center, 2, 1, std::numbers::pi_v<float> / 2});
    const gfx::Rect turned = Ink(Frame());
    EXPECT_NEAR(turned.Height(), 40, 2);
    EXPECT_NEAR(turned.top + turned.bottom, 100, 3);
    EXPECT_NEAR(turned.left + turned.right, 200, 3);
}

TEST_F(FontSets, ShadesFromTopToBottomAndShowsPicturesInEveryPass) {
    FontSet& set = Blocks();
    set.DrawText(0, 0, 0, "[c:f00,00f]#[c:f00,f00,0f0,00f]#[c:fff][ol:3][olc:f00]#", {.colorOffset = {0, 0.2f, 0, 0}});
    const gfx::Image image = Frame();
    EXPECT_TRUE(test::IsNearColor(image.At(5, 1), 0xFFF73308, 2));
    EXPECT_TRUE(test::IsNearColor(image.At(5, 16), 0xFF0833F7, 2));
    EXPECT_TRUE(test::IsNearColor(image.At(15, 8), 0xFF10FF00, 2));
    EXPECT_TRUE(test::IsNearColor(image.At(15, 9), 0xFF1033EF, 2));
    EXPECT_EQ(Ink(image), (gfx::Rect{0, 1, 30, 17}));
}

TEST_F(FontSets, ATextDrawnAgainIsLaidOutAnewWhenItsGlyphsChange) {
    const auto drawAaaa = [this](FontSet& set) {
        set.DrawText(0, 0, 0, "aaaa");
        return Ink(Frame());
    };
    FontSet& set = Blocks();
    const gfx::Rect body = drawAaaa(set);
    EXPECT_EQ(drawAaaa(set), body);

    FontSet wide(64);
    wide.Create(256, 256, 256);
    wide.SetFont(0, FontFace::kWide);
    const gfx::Rect expected = drawAaaa(wide);
    wide.Release();
    ASSERT_NE(expected, body);
    set.SetFont(0, FontFace::kWide);
    EXPECT_EQ(drawAaaa(set), expected);

    // Glyphs that go between the queueing and the drawing are not drawn from what they were.
    set.DrawText(0, 0, 0, "aaaa");
    set.ResetGlyphs();
    EXPECT_TRUE(Ink(Frame()).IsEmpty());
    EXPECT_EQ(drawAaaa(set), expected);
}

TEST_F(FontSets, TheTextureGrowsByPowersOfTwoAsItsShelvesFillAndDrawsWhatItHeldAsBefore) {
    FontSet& set = Blocks();
    const auto drawBlock = [&] {
        set.DrawText(20, 20, 0, "#");
        return Frame();
    };
    const gfx::Image block = drawBlock();
    ASSERT_FALSE(Ink(block).IsEmpty());
    EXPECT_EQ(set.GetChipTexture()->Height(), 64);
    // Turned and scaled, the block's edges are filtered with its clear border, which the taller texture keeps too.
    const auto drawTurnedBlock = [&] {
        set.DrawText(60, 60, 0, "#", {Anchor::Center, Anchor::Center, 1.5f, 1.5f, 0.3f});
        return Frame();
    };
    const gfx::Image turned = drawTurnedBlock();

    // Squares of 30 with their borders lie eight to a shelf of 256, seven beside the block: two shelves fill 64 rows.
    const std::vector<std::uint8_t> square(30 * 30, 255);
    for (int code = 'A'; code < 'A' + 15; ++code)
        ASSERT_TRUE(set.RegisterExChip(0, 30, code, 30, 30, 30, square));
    EXPECT_EQ(set.GetChipTexture()->Height(), 64);
    EXPECT_EQ(set.GetTextureUsagePercent(), 64 * 10000 / 256);
    EXPECT_EQ(drawBlock(), block);

    // The block is queued as it was laid out last, and the one glyph of a new shelf doubles the texture before it is
    // drawn.
    set.DrawText(20, 20, 0, "#");
    EXPECT_TRUE(set.LayoutText("[sz:24]a").newGlyphs);
    EXPECT_EQ(set.GetChipTexture()->Height(), 128);
    EXPECT_EQ(Frame(), block);
    EXPECT_EQ(drawTurnedBlock(), turned);
    // Each square one pixel below the top of its line, as every picture.
    for (const char* text : {"[sz:30]A", "[sz:30]O"}) {
        set.DrawText(20, 20, 0, text);
        EXPECT_EQ(Ink(Frame()), (gfx::Rect{20, 21, 50, 51})) << text;
    }
}

TEST_F(FontSets, KeepsEachRowOfAGlyphAndRefusesOneWiderThanItsTexture) {
    // A bar of 10 x 8 over 8 clear rows, its rows 12 bytes apart: only the bar is drawn, one pixel below the line's
    // top.
    FontSet& set = Blocks();
    std::vector<std::uint8_t> bar(12 * 16, 0);
    for (int y = 0; y < 8; ++y)
        std::fill_n(bar.begin() + y * 12, 10, 255);
    ASSERT_TRUE(set.RegisterExChip(0, 16, '=', 10, 16, 12, bar));
    set.DrawText(20, 20, 0, "=");
    EXPECT_EQ(Ink(Frame()), (gfx::Rect{20, 21, 30, 29}));
    EXPECT_FALSE(set.RegisterExChip(0, 16, '~', 256, 16, 256, std::vector<std::uint8_t>(256 * 16, 255)));
    // A picture's bytes reach its last row's last pixel, however far apart its rows lie; one pixel is a picture too.
    EXPECT_FALSE(set.RegisterExChip(0, 16, '_', 10, 16, 12, std::vector<std::uint8_t>(12 * 15 + 9, 255)));
    EXPECT_TRUE(set.RegisterExChip(0, 16, '.', 1, 1, 1, std::vector<std::uint8_t>(1, 255)));
}

TEST_F(FontSets, GlyphsThatOutgrowTheTextureTwiceMakeItOnceWhenItIsNextDrawn) {
    FontSet& set = Blocks();
    set.DrawText(20, 20, 0, "#");
    const gfx::Image block = Frame();
    const gfx::TexturePtr first = set.GetChipTexture();
    ASSERT_EQ(first->Height(), 64);
    const std::uint64_t bytes = gfx::TextureBytesInUse();
    const std::uint64_t writes = first->WriteCount();

    // Squares of 30 with their borders lie eight to a shelf of 256: five shelves need 256 rows.
    const std::vector<std::uint8_t> square(30 * 30, 255);
    for (int code = 'A'; code < 'A' + 39; ++code)
        ASSERT_TRUE(set.RegisterExChip(0, 30, code, 30, 30, 30, square));
    EXPECT_EQ(gfx::TextureBytesInUse(), bytes);
    EXPECT_EQ(first->WriteCount(), writes);

    set.DrawText(20, 20, 0, "#");
    set.DrawText(100, 20, 0, "[sz:30]f");
    const gfx::Image both = Frame();
    const gfx::TexturePtr taller = set.GetChipTexture();
    EXPECT_EQ(taller->Height(), 256);
    EXPECT_EQ(taller->WriteCount(), 1);
    EXPECT_EQ(Ink(both), (gfx::Rect{20, 21, 130, 51}));
    set.DrawText(20, 20, 0, "#");
    EXPECT_EQ(Frame(), block);
    EXPECT_EQ(taller->WriteCount(), 1);
}

TEST(ChipTextures, AChipThatMakesTheTextureTallerMovesNoneOfTheChipsBefore) {
    // Squares of 30 with their borders lie eight to a shelf of 256: 40 of them fill five shelves, 160 rows.
    qz2d::ChipTexture chips(256, 1024);
    const std::vector<std::uint8_t> square(30 * 30, 255);
    std::int64_t allocations = -1;
    std::thread([&] {
        constexpr std::string_view kName = "chip texture test";
        zel::TallyAllocationsAs(kName);
        const std::int64_t before = zel::CountedAllocations(kName);
        for (int chip = 0; chip < 40; ++chip)
            ASSERT_TRUE(chips.Add(30, 30, 30, square));
        allocations = zel::CountedAllocations(kName) - before;
    }).join();
    EXPECT_EQ(chips.Height(), 256);
    EXPECT_EQ(allocations, 0);
    const gfx::TexturePtr& texture = chips.Fetch();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Height(), 256);
}

// Squares of 30 with their borders lie two to a shelf of 64: four fill the texture's 64 rows to its last, and the next
// would pass it and has no room.
TEST(ChipTextures, ChipsFillTheTextureToItsLastRowAndOneMoreHasNoRoom) {
    qz2d::ChipTexture chips(64, 64);
    const std::vector<std::uint8_t> square(30 * 30, 255);
    for (int chip = 0; chip < 4; ++chip) {
        const std::optional<gfx::Rect> added = chips.Add(30, 30, 30, square);
        ASSERT_TRUE(added) << chip;
        EXPECT_LE(added->bottom, 63) << chip;
    }
    EXPECT_FALSE(chips.Add(30, 30, 30, square));
    EXPECT_FALSE(chips.Add(1, 1, 1, square)) << "the last shelf is full across";
}

// Rows reserved make the texture that tall, in a power of two, before a chip reaches them; a reserve of fewer rows than
// it holds leaves it as tall.
TEST(ChipTextures, AReserveOfRowsOnlyEverMakesTheTextureTaller) {
    qz2d::ChipTexture chips(64, 512);
    for (const auto& [rows, height] : {std::pair{100, 128}, {10, 128}, {300, 512}, {128, 512}}) {
        chips.ReserveRows(rows);
        EXPECT_EQ(chips.Height(), height) << rows;
    }
    const std::vector<std::uint8_t> square(30 * 30, 255);
    ASSERT_TRUE(chips.Add(30, 30, 30, square));
    const gfx::TexturePtr& texture = chips.Fetch();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Height(), 512);
}

// A chip added beside one sent before is sent on its own, with its own texels and a border of clear white.
TEST(ChipTextures, AChipAddedAfterAFetchIsSentWithItsOwnTexels) {
    qz2d::ChipTexture chips(64, 64);
    const std::vector<std::uint8_t> first(8 * 8, 100), second(8 * 8, 200);
    ASSERT_TRUE(chips.Add(8, 8, 8, first));
    ASSERT_TRUE(chips.Fetch());
    const std::optional<gfx::Rect> added = chips.Add(8, 8, 8, second);
    ASSERT_TRUE(added);
    ASSERT_GT(added->left, 8);
    const gfx::TexturePtr& texture = chips.Fetch();
    ASSERT_TRUE(texture);
    const auto& patch = texture->GetStorage().patches.back();
    ASSERT_TRUE(patch.rect.Contains(*added));
    const auto texel = [&](int x, int y) {
        gfx::Color color;
        std::memcpy(&color, patch.bytes.data() + ((y - patch.rect.top) * patch.rect.Width() + x - patch.rect.left) * 4,
                    sizeof color);
        return color;
    };
    EXPECT_EQ(texel(added->left + 4, added->top + 4), 0xC8FFFFFFu);
    EXPECT_EQ(texel(added->left - 1, added->top + 4), 0x00FFFFFFu);
}

// A chip added to a texture in use is written into it where the texture is prepared, on the thread of a load that
// laid it out: the fetch after gives the same texture and has nothing left to write.
TEST(ChipTextures, AChipAddedToATextureInUseIsWrittenWhereTheTextureIsPrepared) {
    qz2d::ChipTexture chips(64, 64);
    const std::vector<std::uint8_t> first(8 * 8, 100), second(8 * 8, 200);
    ASSERT_TRUE(chips.Add(8, 8, 8, first));
    const gfx::TexturePtr texture = chips.Fetch();
    ASSERT_TRUE(texture);
    const std::optional<gfx::Rect> added = chips.Add(8, 8, 8, second);
    ASSERT_TRUE(added);
    const std::uint64_t writes = texture->WriteCount();
    std::thread([&] { EXPECT_TRUE(chips.Prepare()); }).join();
    EXPECT_EQ(texture->WriteCount(), writes + 1);
    EXPECT_TRUE(texture->GetStorage().patches.back().rect.Contains(*added));
    EXPECT_EQ(chips.Fetch(), texture);
    EXPECT_EQ(texture->WriteCount(), writes + 1) << "nothing is left for the fetch";
}

// A texture made ahead on another thread, a step at a time while chips keep coming, is the one that the next fetch
// gives, with every chip: the texels of a texture made whole in that fetch, the rows made ahead not written again.
// Shelves that outgrow it meanwhile start it again at the taller height, which that fetch finishes.
TEST_F(FontSets, ATextureMadeAheadAStepAtATimeIsTheNextFetchsWithEveryChipAddedMeanwhile) {
    // Squares of 30 with their borders lie 64 to a shelf of 2048; five shelves are 160 rows, in a texture of 256.
    constexpr int kWidth = 2048;
    const auto square = [](int chip) { return std::vector<std::uint8_t>(30 * 30, static_cast<std::uint8_t>(chip)); };
    const auto add = [&](qz2d::ChipTexture& chips, int from, int to) {
        for (int chip = from; chip < to; ++chip)
            ASSERT_TRUE(chips.Add(30, 30, 30, square(chip)));
    };
    for (const bool outgrown : {false, true}) {
        SCOPED_TRACE(outgrown ? "outgrown" : "made ahead");
        qz2d::ChipTexture ahead(kWidth, 1024), whole(kWidth, 1024);
        add(ahead, 1, 321);
        add(whole, 1, 321);
        std::vector<bool> steps;
        std::uint64_t bytesMadeAhead = 0;
        std::thread([&] {
            const std::uint64_t before = gfx::TextureBytesInUse();
            steps.push_back(ahead.Prepare());
            bytesMadeAhead = gfx::TextureBytesInUse() - before;
            // One chip beside the last shelf, and more on new shelves where the texture is outgrown.
            add(ahead, 321, outgrown ? 700 : 322);
            steps.push_back(ahead.Prepare());
            steps.push_back(ahead.Prepare());
        }).join();
        add(whole, 321, outgrown ? 700 : 322);
        EXPECT_EQ(bytesMadeAhead, std::uint64_t{kWidth} * 256 * 4);
        EXPECT_EQ(steps, (std::vector<bool>{false, false, !outgrown}));
        add(ahead, 700, 701);
        add(whole, 700, 701);
        const gfx::TexturePtr& fetched = ahead.Fetch();
        ASSERT_TRUE(fetched);
        EXPECT_EQ(fetched->Height(), outgrown ? 512 : 256);
        // The rows made ahead, then the chips added since in one write.
        EXPECT_EQ(fetched->WriteCount(), 2);
        EXPECT_EQ(m_device->ReadBack(fetched).pixels, m_device->ReadBack(whole.Fetch()).pixels);
    }
}

// A texture already fetched is made ahead again once its chips outgrow it, as a set drawn on an earlier screen is
// when a load lays out more: the next fetch takes it and writes nothing more. One that holds every chip is left as it
// is.
TEST_F(FontSets, ATextureFetchedAndThenOutgrownIsMadeAheadAgainAndAWholeOneIsLeftAlone) {
    constexpr int kWidth = 2048;
    constexpr auto kMostLoaderHold = std::chrono::seconds(5);
    qz2d::ChipTexture chips(kWidth, 1024);
    const auto add = [&](int from, int to) {
        for (int chip = from; chip < to; ++chip)
            ASSERT_TRUE(chips.Add(30, 30, 30, std::vector<std::uint8_t>(30 * 30, static_cast<std::uint8_t>(chip))));
    };
    // The device's loader may still hold the texture that was replaced, for as long as it takes to make it.
    const auto prepare = [&](const std::weak_ptr<const gfx::Texture>& replaced) {
        const std::uint64_t before = gfx::TextureBytesInUse();
        std::thread([&] {
            while (!chips.Prepare()) {
            }
        }).join();
        for (const auto until = std::chrono::steady_clock::now() + kMostLoaderHold;
             !replaced.expired() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return gfx::TextureBytesInUse() - before;
    };
    add(1, 321);
    ASSERT_TRUE(chips.Fetch());
    EXPECT_EQ(chips.Fetch()->Height(), 256);
    const std::weak_ptr<const gfx::Texture> shorter = chips.Fetch();
    EXPECT_EQ(prepare({}), 0u) << "every chip is in the texture";
    add(321, 700);
    EXPECT_EQ(prepare(shorter), std::uint64_t{kWidth} * (512 - 256) * 4)
        << "the taller texture, less the one it replaces";
    const gfx::TexturePtr& fetched = chips.Fetch();
    EXPECT_EQ(fetched->Height(), 512);
    EXPECT_EQ(fetched->WriteCount(), 1);
}

// A texture made ahead twice as tall as the one in use, as a page that will draw large glyphs asks: the texture in use
// goes on getting the chips added meanwhile, and the fetch after the chips that outgrow it takes the taller one and
// makes none, with the same texels as a texture made whole. One that no fetch took gives its storage back.
TEST_F(FontSets, ATallerTextureMadeAheadIsTakenByTheFetchThatOutgrowsTheShorterOne) {
    constexpr int kWidth = 2048;
    const auto add = [](qz2d::ChipTexture& chips, int from, int to) {
        for (int chip = from; chip < to; ++chip)
            ASSERT_TRUE(chips.Add(30, 30, 30, std::vector<std::uint8_t>(30 * 30, static_cast<std::uint8_t>(chip))));
    };
    qz2d::ChipTexture ahead(kWidth, 1024), whole(kWidth, 1024);
    // Five shelves of 64 squares: 160 rows, in a texture of 256.
    add(ahead, 1, 321);
    add(whole, 1, 321);
    const gfx::TexturePtr shorter = ahead.Fetch();
    ASSERT_EQ(shorter->Height(), 256);
    ASSERT_EQ(ahead.TallerRows(), 512);
    const std::uint64_t before = gfx::TextureBytesInUse();
    std::thread([&] {
        while (!ahead.PrepareTaller(512)) {
        }
    }).join();
    EXPECT_EQ(gfx::TextureBytesInUse() - before, std::uint64_t{kWidth} * 512 * 4);

    // A chip that the shorter texture still holds goes to it.
    add(ahead, 321, 322);
    add(whole, 321, 322);
    EXPECT_EQ(ahead.Fetch(), shorter);
    EXPECT_EQ(m_device->ReadBack(shorter).pixels, m_device->ReadBack(whole.Fetch()).pixels);

    // Ten shelves outgrow it.
    add(ahead, 322, 600);
    add(whole, 322, 600);
    const std::uint64_t beforeFetch = gfx::TextureBytesInUse();
    const gfx::TexturePtr taller = ahead.Fetch();
    ASSERT_TRUE(taller);
    EXPECT_EQ(taller->Height(), 512);
    EXPECT_LE(gfx::TextureBytesInUse(), beforeFetch) << "no texture made in the fetch";
    // The rows made ahead, then the chips added since in one write.
    EXPECT_EQ(taller->WriteCount(), 2);
    EXPECT_EQ(m_device->ReadBack(taller).pixels, m_device->ReadBack(whole.Fetch()).pixels);
    EXPECT_EQ(ahead.TallerRows(), 1024);
    EXPECT_TRUE(ahead.PrepareTaller(512)) << "as tall already";

    qz2d::ChipTexture untaken(kWidth, 1024);
    add(untaken, 1, 10);
    ASSERT_TRUE(untaken.Fetch());
    const std::uint64_t held = gfx::TextureBytesInUse();
    while (!untaken.PrepareTaller(untaken.TallerRows())) {
    }
    EXPECT_GT(gfx::TextureBytesInUse(), held);
    untaken.DropTaller();
    // The texture loader holds a texture while it defines it, so that one dropped meanwhile goes as the loader is done.
    while (gfx::IsPreloading())
        std::this_thread::yield();
    EXPECT_EQ(gfx::TextureBytesInUse(), held);
}

// A taller texture only begun when the chips outgrow the shorter one: the fetch fills the rest of it and takes it.
TEST_F(FontSets, ATallerTextureBegunAheadIsFilledByTheFetchThatOutgrowsTheShorterOne) {
    constexpr int kWidth = 2048;
    const auto add = [](qz2d::ChipTexture& chips, int from, int to) {
        for (int chip = from; chip < to; ++chip)
            ASSERT_TRUE(chips.Add(30, 30, 30, std::vector<std::uint8_t>(30 * 30, static_cast<std::uint8_t>(chip))));
    };
    qz2d::ChipTexture ahead(kWidth, 1024), whole(kWidth, 1024);
    add(ahead, 1, 321);
    add(whole, 1, 321);
    ASSERT_EQ(ahead.Fetch()->Height(), 256);
    ASSERT_FALSE(ahead.PrepareTaller(512)) << "a step of it";
    add(ahead, 321, 600);
    add(whole, 321, 600);
    const gfx::TexturePtr taller = ahead.Fetch();
    ASSERT_TRUE(taller);
    EXPECT_EQ(taller->Height(), 512);
    EXPECT_EQ(m_device->ReadBack(taller).pixels, m_device->ReadBack(whole.Fetch()).pixels);
}

// A set's taller texture made ahead while the screens are not drawn, as a page that shows the set's texture itself asks
// for it: the fetch after the glyphs that outgrow the shorter texture takes it and writes only the chips added since.
TEST_F(FontSets, ATallerTextureMadeAheadWithoutDrawingIsTakenByTheFetchThatOutgrowsTheShorterOne) {
    constexpr std::string_view kFirst = "[sz:20]quill";
    constexpr std::string_view kLarger = "[sz:60]abcdefghijklm";
    FontSet plain(64);
    plain.Create(256, 256, 256);
    plain.SetFont(0, FontFace::kBody);
    m_set.Create(256, 256, 256);
    m_set.SetFont(0, FontFace::kBody);
    for (FontSet* set : {&plain, &m_set})
        set->LayoutText(kFirst);
    gfx::SetScreenDrawing(false);
    std::thread([&] { m_set.PrepareTallerTexture(); }).join();
    for (FontSet* set : {&plain, &m_set})
        set->LayoutText(kLarger);
    const gfx::TexturePtr taller = m_set.GetChipTexture();
    gfx::SetScreenDrawing(true);
    ASSERT_TRUE(taller);
    EXPECT_EQ(taller->Height(), 128);
    EXPECT_EQ(taller->WriteCount(), 2) << "the rows made ahead, then the chips added since";
    EXPECT_EQ(m_device->ReadBack(taller).pixels, m_device->ReadBack(plain.GetChipTexture()).pixels);
}

// A set whose texture has rows reserved makes it that tall at its first fetch, and the glyphs that fill those rows make
// no other; each is drawn, turned and scaled too, as by a set whose texture grew with its shelves.
TEST_F(FontSets, ATextureWithRowsReservedIsMadeThatTallOnceAndDrawsAsOneThatGrew) {
    constexpr std::string_view kFirst = "[sz:20]quill";
    constexpr std::string_view kLarger = "[sz:60]abcdefghijklm";
    FontSet plain(64);
    for (FontSet* set : {&plain, &m_set}) {
        set->Create(256, 256, 256);
        set->SetFont(0, FontFace::kBody);
    }
    m_set.ReserveTextureRows(100);
    const auto draw = [this](FontSet& set, std::string_view text) {
        set.DrawText(10, 10, 0, text);
        set.DrawText(200, 60, 0, text, {Anchor::Center, Anchor::Center, 1.5f, 1.5f, 0.3f});
        return Frame();
    };
    EXPECT_EQ(draw(m_set, kFirst), draw(plain, kFirst));
    const gfx::TexturePtr reserved = m_set.GetChipTexture();
    ASSERT_TRUE(reserved);
    EXPECT_EQ(reserved->Height(), 128);
    EXPECT_EQ(plain.GetChipTexture()->Height(), 64);

    EXPECT_EQ(draw(m_set, kLarger), draw(plain, kLarger));
    EXPECT_EQ(plain.GetChipTexture()->Height(), 128);
    EXPECT_EQ(m_set.GetChipTexture(), reserved);
    EXPECT_EQ(draw(m_set, kFirst), draw(plain, kFirst));
}

// A load thread that lays a set's texts out makes its texture too, while the screens are drawn, so that the frame that
// draws them writes nothing more; while they are not drawn, it leaves the texture to wait for a draw.
TEST_F(FontSets, ALoadThreadMakesTheTextureOfTheGlyphsItLaidOutForTheFrameThatDrawsThem) {
    constexpr std::string_view kText = "[sz:30]quill[sz:20]marrow";
    FontSet plain(64);
    plain.Create(256, 256, 256);
    plain.SetFont(0, FontFace::kBody);
    plain.DrawText(10, 10, 0, kText);
    const gfx::Image expected = Frame();
    ASSERT_FALSE(Ink(expected).IsEmpty());

    m_set.Create(256, 256, 256);
    m_set.SetFont(0, FontFace::kBody);
    std::uint64_t unseen = 0, drawn = 0;
    std::thread([&] {
        m_set.LayoutText(kText);
        const std::uint64_t before = gfx::TextureBytesInUse();
        gfx::SetScreenDrawing(false);
        m_set.PrepareTexture();
        unseen = gfx::TextureBytesInUse() - before;
        gfx::SetScreenDrawing(true);
        m_set.PrepareTexture();
        drawn = gfx::TextureBytesInUse() - before;
    }).join();
    EXPECT_EQ(unseen, 0);
    EXPECT_GT(drawn, 0);
    m_set.DrawText(10, 10, 0, kText);
    EXPECT_EQ(Frame().pixels, expected.pixels);
    EXPECT_EQ(m_set.GetChipTexture()->WriteCount(), 1);
}

TEST_F(FontSets, GlyphsRasterisedAheadOnAnotherThreadAreGivenTheirChipsByTheLayoutThatMeetsThem) {
    constexpr std::string_view kDrawn = "[ol:2]bad[ol:0]dab";
    const auto draw = [&](FontSet& set) {
        set.DrawText(10, 10, 0, kDrawn);
        return Frame();
    };
    FontSet plain(64);
    plain.Create(256, 256, 256);
    plain.SetFont(0, FontFace::kBody);
    const gfx::Image expected = draw(plain);
    const gfx::TexturePtr expectedChips = plain.GetChipTexture();
    ASSERT_FALSE(Ink(expected).IsEmpty());

    m_set.Create(256, 256, 256);
    m_set.SetFont(0, FontFace::kBody);
    // Other glyphs, and some of the same in another order, the outlined ones among them.
    std::thread([&] { m_set.PrepareGlyphs("[ol:2]dx[ol:0]ba"); }).join();
    EXPECT_EQ(m_set.GetCachedCount(), 0);
    EXPECT_EQ(draw(m_set).pixels, expected.pixels);
    EXPECT_EQ(m_set.GetCachedCount(), plain.GetCachedCount());
    EXPECT_EQ(m_device->ReadBack(m_set.GetChipTexture()).pixels, m_device->ReadBack(expectedChips).pixels);
}

// A glyph is rasterised ahead once, and not at all where it has its chip already or is a picture; and each glyph of a
// text rasterised ahead is one that its first draw does not rasterise again.
TEST_F(FontSets, GlyphsArePreparedOnceEachAndSpareTheirFirstDrawItsRasterising) {
    constexpr std::string_view kText = "[ol:2]quill[ol:0]marrow";
    constexpr std::int64_t kGlyphs = 5 + 5 + 6;
    int run = 0;
    const auto allocations = [&](const auto& work) {
        std::int64_t counted = -1;
        std::thread([&] {
            const std::string name = "prepared glyphs " + std::to_string(++run);
            zel::TallyAllocationsAs(name);
            const std::int64_t before = zel::CountedAllocations(name);
            work();
            counted = zel::CountedAllocations(name) - before;
        }).join();
        return counted;
    };
    FontSet& set = Blocks();
    const std::int64_t nothing = allocations([&] { set.PrepareGlyphs("##"); });
    const std::int64_t first = allocations([&] { set.PrepareGlyphs(kText); });
    EXPECT_GE(first - nothing, kGlyphs);
    EXPECT_EQ(allocations([&] { set.PrepareGlyphs(kText); }), nothing) << "prepared already";
    const std::int64_t drawnPrepared = allocations([&] { set.LayoutText(kText); });
    EXPECT_EQ(allocations([&] { set.PrepareGlyphs(kText); }), nothing) << "each has its chip";

    FontSet plain(64);
    plain.Create(256, 256, 256);
    plain.SetFont(0, FontFace::kBody);
    EXPECT_GE(allocations([&] { plain.LayoutText(kText); }) - drawnPrepared, kGlyphs);
}

TEST_F(FontSets, ASetWhoseLayoutsWerePreparedCachesItsFirstLayoutWithoutAllocating) {
    for (const bool prepared : {false, true}) {
        FontSet& set = Blocks();
        if (prepared)
            set.PrepareLayouts();
        std::int64_t allocations = -1;
        std::thread([&] {
            constexpr std::string_view kName = "layout cache test";
            zel::TallyAllocationsAs(kName);
            // A text is cached as it is drawn a second time.
            set.DrawText(0, 0, 0, "##");
            set.EndFrame();
            const std::int64_t before = zel::CountedAllocations(kName);
            set.DrawText(0, 0, 0, "##");
            allocations = zel::CountedAllocations(kName) - before;
            set.EndFrame();
        }).join();
        if (prepared)
            EXPECT_EQ(allocations, 0);
        else
            EXPECT_GT(allocations, 0);
    }
}

TEST_F(FontSets, ATextThatNoOneSeesIsNotDrawnButWarnsOfTheGlyphsThatWentAsADrawDoes) {
    constexpr char kGone[] = "文字がロードされてない";
    FontSet& set = Blocks();
    // Returns the frame's draw calls. A target that is read back is no longer unseen.
    const auto frame = [&](bool seen, bool glyphsGo) {
        set.DrawText(0, 0, 0, "aaaa");
        if (glyphsGo)
            set.ResetGlyphs();
        qz2d::GetRenderStats().Clear();
        if (seen) {
            Frame();
        } else {
            m_device->Clear({gfx::kBlack, 1.0f, 0});
            vem_render(vem::RenderScope::Group, QZ2D::kMainScreenGroup);
            Advance();
        }
        return qz2d::GetRenderStats().Current().drawCalls;
    };
    EXPECT_EQ(frame(true, false), 1u);
    EXPECT_EQ(frame(true, true), 0u);
    // Once for the glyphs that went, not for each of them.
    EXPECT_EQ(m_log.Count(kGone), 1);
    Resize(400, 120);
    m_target->MarkUnseen();
    EXPECT_EQ(frame(false, false), 0u);
    EXPECT_EQ(frame(false, true), 0u);
    EXPECT_EQ(m_log.Count(kGone), 2);
}

TEST_F(FontSets, ATextThatNoLongerFitsTheFramesRecordsIsCutAtEveryFrame) {
    m_set.Create(3, 256, 256);
    m_set.SetFont(0, FontFace::kBody);
    gfx::Rect inks[2];
    for (gfx::Rect& ink : inks) {
        m_set.DrawText(0, 0, 0, "ab");
        m_set.DrawText(200, 0, 0, "ab");
        ink = Ink(Frame());
    }
    EXPECT_EQ(inks[0], inks[1]);
    EXPECT_GT(inks[0].right, 200);
    EXPECT_EQ(m_log.Count("result run out!"), 2);
}

TEST_F(FontSets, BatchesByClipAndColourAndLastsOneFrame) {
    FontSet& set = Blocks();
    set.DrawText(0, 0, 5, "ab");
    set.DrawText(0, 30, 5, "[c:f00]cd");
    set.DrawText(0, 60, 5, "ef", {.clip = {0, 0, 100, 100}});
    set.DrawText(0, 90, 201, "gh");
    EXPECT_LT(Ink(Frame()).bottom, 90);
    EXPECT_EQ(qz2d::GetRenderStats().Current().drawCalls, 2u);
    EXPECT_TRUE(Ink(Frame()).IsEmpty());
}

TEST_F(FontSets, DrawsOverTheLayersOfItsPriorityOnItsOwnScreen) {
    Show({test::Fill({0, 0, 40, 40}, 0xFF0000FF)}, {}, 100);
    FontSet& set = Blocks();
    set.DrawText(0, 0, 100, "#");
    set.DrawText(20, 0, 101, "#");
    const gfx::Image image = Frame();
    EXPECT_TRUE(test::IsNearColor(image.At(5, 5), gfx::kWhite, 2));
    EXPECT_EQ(image.At(25, 5), 0xFF0000FF);

    FontSet& sub = FontEx::GetStaticFontSet(FontEx::Screen::Sub);
    sub.DrawText(100, 50, 0, "a");
    EXPECT_EQ(Ink(Frame()).right, 40);
    sub.DrawText(200, 50, 0, "a");
    EXPECT_GE(Ink(Frame(gfx::kBlack, QZ2D::kSubScreenGroup)).left, 200);
}

TEST_F(FontSets, PrintsCentredAndSurvivesEmptyAndLongTexts) {
    FontEx::Print(100, 50, "%s", "HOH");
    FontEx::Print(300, 50, "%s", "[sz:20]");
    const gfx::Rect ink = Ink(Frame());
    EXPECT_NEAR(ink.left + ink.right, 200, 2);
    EXPECT_NEAR(ink.top + ink.bottom, 100, 3);
    FontEx::Print(0, 0, "%4096s", "");
    EXPECT_TRUE(m_log.Contains("文字数オーバー"));
}

TEST_F(FontSets, ALoadThreadPreloadsOnceWhileFramesAreDrawn) {
    const std::string titles[] = {"Lantern Tide"};
    std::jthread loader([&] { MusicFontUtility::PreloadAllCharacters(titles, titles); });
    for (int i = 0; i < 10; ++i) {
        MusicFontUtility::GetFont().DrawText(0, 0, 0, "Paper Comet");
        EXPECT_FALSE(Ink(Frame()).IsEmpty());
    }
    loader.join();
    MusicFontUtility::PreloadAllCharacters(titles, titles);
    EXPECT_EQ(m_log.Count("TextureUsage = "), 1);
    EXPECT_FALSE(MusicFontUtility::GetFont().LayoutText("[f:10][ol:6][olc:0][sz:65]Tide").newGlyphs);
}

/// Whether the thread sleeps in the kernel, as it does on a lock that another holds.
bool IsAsleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.size() > nameEnd + 2 && line[nameEnd + 2] == 'S';
}

// A loading thread held inside a layout, under the set's lock, by the face's file locked here: a frame that queued
// nothing ends without it, and the set draws as before once it is let go.
TEST_F(FontSets, AFrameThatQueuedNothingEndsWithoutWaitingForALoadThreadInsideALayout) {
    FontSet& set = Blocks();
    const auto table = glyph::FaceTable::Get();
    ASSERT_TRUE(table);
    std::set<glyph::FontFilePtr> files;
    for (const glyph::FaceSource* source : {&table->standard, &table->fixedPitch, &table->fallback})
        files.insert(glyph::InstallFont(source->path));
    for (const auto& [name, source] : table->faces)
        files.insert(glyph::InstallFont(source.path));
    files.erase(nullptr);
    std::vector<glyph::FontFileLock> locks;
    for (const glyph::FontFilePtr& file : files)
        locks.push_back(glyph::LockFont(*file));

    std::atomic<pid_t> loaderThread = 0;
    std::jthread loader([&] {
        loaderThread = static_cast<pid_t>(syscall(SYS_gettid));
        set.LayoutText("Lantern");
    });
    while (loaderThread == 0 || !IsAsleep(loaderThread))
        std::this_thread::yield();
    auto ended = std::async(std::launch::async, [&] { set.EndFrame(); });
    constexpr auto kLongerThanAnyFrame = std::chrono::seconds(10);
    const bool endedWhileHeld = ended.wait_for(kLongerThanAnyFrame) == std::future_status::ready;
    locks.clear();
    loader.join();
    ended.wait();
    EXPECT_TRUE(endedWhileHeld);

    set.DrawText(0, 0, 0, "#");
    EXPECT_EQ(Ink(Frame()), (gfx::Rect{0, 1, 10, 17}));
    EXPECT_TRUE(Ink(Frame()).IsEmpty());
}

TEST_F(FontSets, APreloadOnTheBackgroundWorkerIsDoneBeforeTheSetIsHandedOut) {
    MusicFontUtility::StartPreloadingAllCharacters({"Lantern Tide"}, {"Lantern Tide"});
    EXPECT_FALSE(MusicFontUtility::GetFont().LayoutText("[f:10][ol:6][olc:0][sz:65]Tide").newGlyphs);
    EXPECT_TRUE(MusicFontUtility::IsPreloaded());
    EXPECT_EQ(m_log.Count("TextureUsage = "), 1);
    platform::ReleaseBackgroundWorkerPool();
}

// The last holder of a shared set lets go of it in a frame: from then on nothing draws from it, not even what was
// queued, and its memory is given back once, on the background worker, not in that frame.
TEST_F(FontSets, ASharedSetsLastHolderLeavesItsMemoryToTheBackgroundWorker) {
    qz2d::SharedFontSet shared({.glyphs = 64, .chipTexture = {256, 256}, .face = FontFace::kBody});
    std::shared_ptr<FontSet> font = shared.Get();
    font->AttachDrawCallbacks(QZ2D::kMainScreenGroup);
    ASSERT_TRUE(font->RegisterExChip(0, 16, '#', 10, 16, 10, std::vector<std::uint8_t>(160, 255)));
    font->DrawText(0, 0, 0, "#");
    // Not drawn yet: the device then keeps the texture that it drew last.
    const std::weak_ptr<gfx::Texture> texture = font->GetChipTexture();
    ASSERT_FALSE(texture.expired());

    std::promise<void> gate;
    GetBackgroundWorkerPool().Post([opened = gate.get_future().share()] { opened.wait(); });
    const std::weak_ptr<FontSet> held = font;
    font.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_TRUE(Ink(Frame()).IsEmpty());
    EXPECT_FALSE(texture.expired());

    gate.set_value();
    GetBackgroundWorkerPool().WaitUntilIdle();
    EXPECT_TRUE(texture.expired());
    EXPECT_NE(shared.Get(), nullptr);
    GetBackgroundWorkerPool().WaitUntilIdle();
    platform::ReleaseBackgroundWorkerPool();
}

// A set of a screen's own draws the Korean that the region's texts bring behind the Korean face's tag.
TEST_F(FontSets, AnOwnSetDrawsKoreanBehindItsTag) {
    const std::unique_ptr<FontSet> set = FontEx::CreateOwnFontSet(64, 256, FontFace::kStandard);
    const std::string korean = ConvertCodePage("안녕하세요!", platform::CodePage::Utf8, platform::CodePage::Korean);
    set->LayoutText("[sz:20][f:14]" + korean);
    EXPECT_EQ(m_log.Count("unknown character"), 0);
}

TEST_F(FontSets, HasFortyFivePicturesInFourSizes) {
    ASSERT_EQ(qz2d::GetPictureGlyphs().size(), 180u);
    for (const qz2d::PictureGlyph& picture : qz2d::GetPictureGlyphs())
        EXPECT_GT(std::ranges::max(picture.coverage), 64) << picture.code;
    FontEx::GetDefaultFont().LayoutText("abc");
    FontEx::ReloadPictureGlyphs();
    EXPECT_TRUE(FontEx::GetDefaultFont().LayoutText("abc").newGlyphs);
    EXPECT_EQ(FontEx::GetDefaultFont().Measure("[f:12][sz:36]\xEA\x9B").Width(), 32);

    const std::uint8_t packed[] = {0x00, 3, 0x7F, 0xFF, 2, 0xFF, 0, 0xFF, 9};
    EXPECT_THAT(qz2d::UnpackCoverage(packed, 7), ::testing::ElementsAre(0, 0, 0, 0x7F, 255, 255, 255));
}

}  // namespace
