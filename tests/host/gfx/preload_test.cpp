/*
 * Checks that textures and depth surfaces made ahead by the loader's thread draw the same as those
 * the device's thread makes, and that the two threads keep out of each other's way. An object's
 * preload state goes from None to Queued when it is offered, to Ready when the loader has made it,
 * and to Taken once the device's thread has it, after which offers are refused. Tests that need
 * the loader wait for Ready before they draw, as a draw would otherwise take the object first.
 * Tests that need the loader kept out put a holding queue or no queue in its place, or hold the
 * storage's mutex or the driver's turn.
 */
#include <chrono>
#include <thread>
#include <vector>

#include "host/gfx/capture.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/storage.h"
#include "tests/support/drawing.h"
#include "tests/support/holding_preload_queue.h"

namespace gfx {
namespace {

using Preloads = test::DrawingTest;

// Bounds each wait on another thread, so that a loader that stops fails a test instead of hanging
// it.
constexpr auto kLoaderTimeLimit = std::chrono::seconds(10);

// Reads the state without taking the storage's mutex, so it can be polled while another thread
// holds that mutex.
template <class Object>
Preload StateOf(const std::shared_ptr<Object>& object) {
    return object->GetStorage().preload.load();
}

/// Whether the loader made the texture's or surface's object before the time ran out.
template <class Object>
bool AwaitLoader(const std::shared_ptr<Object>& object) {
    const auto end = std::chrono::steady_clock::now() + kLoaderTimeLimit;
    // Only Ready ends the wait early. An object that the device has already taken would run out
    // the whole limit and give false, so call this before drawing with it.
    while (StateOf(object) != Preload::Ready && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return StateOf(object) == Preload::Ready;
}

/// How many pixels of the target are not transparent.
int CountCovered(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            count += image.At(x, y) != kTransparent;
    }
    return count;
}

using HoldingQueue = test::HoldingPreloadQueue;

TEST_F(Preloads, ATexturePreparedOnAnyThreadIsMadeByTheLoaderAndDrawsWithWhatWasWrittenAfterwards) {
    const Image pattern = test::PatternImage(kSize, kSize);
    TexturePtr texture;
    // Joined at once, so the texture pointer is set before this thread reads it and the two never
    // touch it together.
    std::thread([&] {
        texture = Texture::FromImage(pattern);
        m_device->PrepareTexture(texture);
    }).join();
    ASSERT_TRUE(AwaitLoader(texture));
    State().textures[0] = texture;
    DrawRect(kWhole);
    EXPECT_EQ(Picture(), pattern);
    EXPECT_EQ(StateOf(texture), Preload::Taken);
    // Taken is final: the device has its object, so there is nothing left for the loader to make.
    EXPECT_FALSE(OfferForPreload(texture));

    const TexturePtr rewritten = Texture::FromImage(pattern);
    // Creating a texture from an image already offers it, as the mipmap tests below rely on, so an
    // offer must also succeed for one that is queued or made.
    ASSERT_TRUE(OfferForPreload(rewritten));
    ASSERT_TRUE(AwaitLoader(rewritten));
    const Color later = 0xFF123456;
    // The rectangle's right and bottom are exclusive, so {2, 3, 3, 4} is the single texel (2, 3).
    // It is written after the loader made the object, so the draw shows it only if the later write
    // is sent on as well.
    ASSERT_TRUE(rewritten->Write({2, 3, 3, 4}, std::as_bytes(std::span(&later, 1))));
    State().textures[0] = rewritten;
    DrawRect(kWhole);
    Image expected = pattern;
    expected.At(2, 3) = later;
    EXPECT_EQ(Picture(), expected);
}

TEST_F(Preloads, OneDrawnBeforeTheLoaderCameToItIsMadeByTheDevicesThreadAndNeverOfferedAgain) {
    HoldingQueue queue;
    SetPreloadQueue(&queue);
    const Image pattern = test::PatternImage(kSize, kSize);
    const TexturePtr texture = Texture::FromImage(pattern);
    m_device->PrepareTexture(texture);
    // Still Queued here, which proves that the draw below meets an object nobody has made.
    ASSERT_EQ(StateOf(texture), Preload::Queued);
    State().textures[0] = texture;
    DrawRect(kWhole);
    EXPECT_EQ(Picture(), pattern);
    EXPECT_EQ(StateOf(texture), Preload::Taken);
    EXPECT_FALSE(OfferForPreload(texture));
    // The device was given a pointer to a local, so it is withdrawn before the queue goes out of
    // scope.
    SetPreloadQueue(nullptr);
    // One entry for the whole test: being created, prepared, drawn and offered again did not queue
    // the texture twice.
    EXPECT_EQ(queue.held.size(), 1u);
}

TEST_F(Preloads, AStaticTextureIsOfferedAtItsFirstWriteWhileTheScreensAreDrawnUnlessItIsFilledOverTime) {
    HoldingQueue queue;
    SetPreloadQueue(&queue);
    const Color white = kWhite;
    // Writes the one texel of a new texture and gives the state that this first write left it in.
    const auto written = [&](TextureDesc desc) {
        const TexturePtr texture = Texture::Create(desc);
        EXPECT_TRUE(texture->Write({0, 0, 1, 1}, std::as_bytes(std::span(&white, 1))));
        return StateOf(texture);
    };
    EXPECT_EQ(written({.width = 1, .height = 1}), Preload::Queued);
    EXPECT_EQ(written({.width = 1, .height = 1, .filledOverTime = true}), Preload::None);
    EXPECT_EQ(written({.width = 1, .height = 1, .usage = Usage::Dynamic}), Preload::None);
    SetScreenDrawing(false);
    EXPECT_EQ(written({.width = 1, .height = 1}), Preload::None);
    SetScreenDrawing(true);
    SetPreloadQueue(nullptr);
    // Of the four textures written, only the first reached the queue.
    EXPECT_EQ(queue.held.size(), 1u);
}

// Three bytes to a row is no multiple of four, which is OpenGL's default row alignment. Read with
// that default, the second row would start at byte 4 (0x50) instead of byte 3 (0x40).
TEST_F(Preloads, RowsOfAnOddNumberOfBytesReadWhereTheyLieWhicheverThreadMadeTheTexture) {
    constexpr Rect kBounds = {0, 0, 3, 2};
    const std::uint8_t alphas[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    // The whole picture is compared, so the pixels outside the small rectangle must also stay as
    // the clear left them.
    Image expected(kSize, kSize);
    for (int y = 0; y < kBounds.bottom; ++y) {
        for (int x = 0; x < kBounds.right; ++x)
            expected.At(x, y) = static_cast<Color>(alphas[y * kBounds.right + x]) << 24;
    }
    // The loader's pass has to come first: each pass ends by setting the queue to null, which
    // leaves no loader for the passes after it.
    for (const bool byTheLoader : {true, false}) {
        HoldingQueue queue;
        if (!byTheLoader)
            SetPreloadQueue(&queue);
        const TexturePtr texture = Texture::Create({kBounds.right, kBounds.bottom, Format::A8});
        ASSERT_TRUE(texture->Write(kBounds, std::as_bytes(std::span(alphas))));
        if (byTheLoader) {
            ASSERT_TRUE(AwaitLoader(texture));
        }
        // Wipes the pass before, whose identical picture would otherwise hide a draw that did
        // nothing.
        m_device->Clear({kTransparent, 1.0f, 0});
        State().textures[0] = texture;
        DrawRect(kBounds);
        EXPECT_EQ(Picture(), expected) << (byTheLoader ? "by the loader" : "by the device's thread");
        SetPreloadQueue(nullptr);
    }
}

TEST_F(Preloads, TheLoaderMakesTheLowerLevelsOfATextureThatFollowsItsTopAsTheDevicesThreadWould) {
    const Image pattern = test::PatternImage(kSize, kSize);
    // Indexed by byTheLoader: false is 0, true is 1.
    Image quarter[2];
    for (const bool byTheLoader : {true, false}) {
        HoldingQueue queue;
        if (!byTheLoader)
            SetPreloadQueue(&queue);
        const TexturePtr texture = Texture::FromImage(pattern, /*mipmaps=*/true);
        if (byTheLoader) {
            ASSERT_TRUE(AwaitLoader(texture));
            // Ready alone could mean just the top level, so this checks that the loader made the
            // lower ones too and left none for the draw.
            EXPECT_FALSE(texture->GetStorage().mipsAreStale);
        }
        m_device->Clear({kTransparent, 1.0f, 0});
        State().textures[0] = texture;
        // With point filtering between levels as well, a draw at a quarter of the size reads one
        // level alone, the second below the top, with no blending in from its neighbours.
        State().samplers[0] = {Filter::Point, Filter::Point, Filter::Point, Address::Clamp, Address::Clamp};
        DrawRect({0, 0, kSize / 4, kSize / 4});
        quarter[byTheLoader] = Picture();
        SetPreloadQueue(nullptr);
    }
    EXPECT_EQ(quarter[true], quarter[false]);
    // Equal pictures could also come from both passes reading the top level. Pixel (1, 1) of the
    // quarter stands for texels 4 to 7 each way, so it must differ from the single texel (4, 4).
    EXPECT_NE(quarter[true].At(1, 1), pattern.At(4, 4));
}

// A picture white on its left and black on its right keeps its halves down to two pixels across, and its last level is
// their mean: drawn at each level's size, each shows, whoever made them.
TEST_F(Preloads, EveryLowerLevelIsMadeAndEachIsDrawnAtItsOwnSizeWhoeverMakesThem) {
    Image halves(kSize, kSize, kBlack);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize / 2; ++x)
            halves.At(x, y) = kWhite;
    }
    enum class Maker { Loader, DevicesThread, RenderTarget };
    // Loader first, as the null queue at the end of each pass leaves none for the other two.
    for (const Maker maker : {Maker::Loader, Maker::DevicesThread, Maker::RenderTarget}) {
        HoldingQueue queue;
        if (maker != Maker::Loader)
            SetPreloadQueue(&queue);
        TexturePtr texture;
        if (maker == Maker::RenderTarget) {
            texture = Texture::CreateRenderTarget(kSize, kSize, Format::A8R8G8B8, 0);
            // Builds the same halves by fills on the device, so the lower levels have to come from
            // what was drawn and not from an image in memory.
            m_device->ColorFill(texture, std::nullopt, kBlack);
            m_device->ColorFill(texture, Rect{0, 0, kSize / 2, kSize}, kWhite);
            m_device->GenerateMips(texture);
        } else {
            texture = Texture::FromImage(halves, /*mipmaps=*/true);
        }
        if (maker == Maker::Loader) {
            ASSERT_TRUE(AwaitLoader(texture));
        }
        State().textures[0] = texture;
        State().samplers[0] = {Filter::Point, Filter::Point, Filter::Point, Address::Clamp, Address::Clamp};
        // Each halving moves the draw one level down: a side of 8 would go 8, 4, 2, 1. At 2 the
        // near pixel is still all white and the far one all black.
        for (int side = kSize; side >= 1; side /= 2) {
            // Without this the larger rectangle of the step before would still surround the
            // smaller one.
            m_device->Clear({kTransparent, 1.0f, 0});
            DrawRect({0, 0, side, side});
            const Image picture = Picture();
            if (side == 1) {
                // The mean of 0 and 255 is 127.5, which may round either way, so the colour is
                // only compared nearly.
                EXPECT_TRUE(test::IsNearColor(picture.At(0, 0), 0xFF808080)) << static_cast<int>(maker);
            } else {
                EXPECT_EQ(picture.At(0, 0), kWhite) << static_cast<int>(maker) << " at " << side;
                EXPECT_EQ(picture.At(side - 1, side - 1), kBlack) << static_cast<int>(maker) << " at " << side;
            }
        }
        SetPreloadQueue(nullptr);
    }
}

TEST_F(Preloads, TheLoaderIsBusyFromATexturesOfferUntilItHasMadeIt) {
    EXPECT_FALSE(IsPreloading());
    // Unwritten, so that no offer of its own as it is written can reach the loader first.
    const TexturePtr texture = Texture::Create({kSize, kSize});
    {
        // The loader makes the texture under its storage's mutex: held here, it has not begun.
        const std::scoped_lock held(texture->GetStorage().mutex);
        ASSERT_TRUE(OfferForPreload(texture));
        EXPECT_TRUE(IsPreloading());
    }
    ASSERT_TRUE(AwaitLoader(texture));
    const auto end = std::chrono::steady_clock::now() + kLoaderTimeLimit;
    // Ready can show before the loader stops counting as busy, so its idleness is waited for
    // separately.
    while (IsPreloading() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(IsPreloading());

    // One that went before the loader came to it keeps the loader busy only until it passes it by.
    constexpr int kSide = 4;
    const TexturePtr first = Texture::Create({kSide, kSide});
    {
        const std::scoped_lock held(first->GetStorage().mutex);
        ASSERT_TRUE(OfferForPreload(first));
        EXPECT_TRUE(IsPreloading()) << "busy again with each texture offered";
        // The only pointer the test has to this texture ends with the statement, while the loader
        // is still held up on the first one, so it is gone by the time its turn comes.
        ASSERT_TRUE(OfferForPreload(Texture::FromImage(test::PatternImage(kSize, kSize))));
    }
    ASSERT_TRUE(AwaitLoader(first));
    // Reuses the earlier deadline with a second limit added, as part of the first may already be
    // spent.
    while (IsPreloading() && std::chrono::steady_clock::now() < end + kLoaderTimeLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(IsPreloading());

    HoldingQueue queue;
    SetPreloadQueue(&queue);
    EXPECT_FALSE(IsPreloading()) << "a queue that does not tell is never busy";
    SetPreloadQueue(nullptr);
    EXPECT_FALSE(IsPreloading()) << "nor is a device without a loader";
}

/// Whether the loader's thread had started and made everything offered to it before the time ran out.
bool AwaitLoaderIdle() {
    constexpr int kSide = 4;
    const TexturePtr first = Texture::Create({kSide, kSide});
    // A texture of its own is sent through, since a loader whose thread has not started yet could
    // look idle. Where there is no loader the offer is refused and this gives false without
    // waiting.
    if (!OfferForPreload(first) || !AwaitLoader(first))
        return false;
    const auto end = std::chrono::steady_clock::now() + kLoaderTimeLimit;
    while (IsPreloading() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !IsPreloading();
}

/// Whether, before the time ran out, as many threads waited for a turn in the driver.
bool AwaitWaiting(int threads) {
    const auto end = std::chrono::steady_clock::now() + kLoaderTimeLimit;
    while (gl::DriverTurn::Waiting() < threads && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // More waiters than asked for end the loop but fail here, so a stray thread is noticed.
    // Callers hold the turn meanwhile, so that those waiting cannot get in and drop out of the
    // count.
    return gl::DriverTurn::Waiting() == threads;
}

// The software driver's heap is corrupted when the loader's thread and the device's are in it at once.
TEST_F(Preloads, TheLoaderCallsTheDriverOnlyWhileTheDevicesThreadIsOutOfIt) {
    // Unwritten, so that it is offered here alone.
    const TexturePtr texture = Texture::Create({kSize, kSize});
    // With earlier work finished, the one waiter counted below can only be the loader come for
    // this texture.
    ASSERT_TRUE(AwaitLoaderIdle());
    {
        // Let go at the end of the block, before the last wait: the loader could never finish
        // while this thread kept the turn.
        const gl::DriverTurn inTheDriver;
        ASSERT_TRUE(OfferForPreload(texture));
        EXPECT_TRUE(AwaitWaiting(1)) << "the loader waits for its turn";
        EXPECT_NE(StateOf(texture), Preload::Ready);
    }
    EXPECT_TRUE(AwaitLoader(texture));
}

TEST_F(Preloads, AThreadThatGivesWayTakesItsTurnInTheDriverAfterOneThatWaitedLonger) {
    ASSERT_TRUE(AwaitLoaderIdle());
    // Needs no lock of its own: each thread adds its letter while it has the turn, and this one
    // reads only after both joins.
    std::vector<char> turns;
    // Both threads are declared outside the block that holds the turn. Inside it, after the turn,
    // they would be joined before the turn was released, and each would wait for the other without
    // end.
    std::jthread first;
    std::jthread givingWay;
    {
        const gl::DriverTurn inTheDriver;
        givingWay = std::jthread([&] {
            // Applies to the calling thread, so it is called in the thread itself and before it
            // asks for its turn.
            gl::DriverTurn::GiveWayOnThisThread();
            const gl::DriverTurn turn;
            turns.push_back('L');
        });
        // Makes sure that the thread giving way is waiting before the other starts. Served in
        // order of arrival the result would be L, D, so D, L can only come from giving way.
        EXPECT_TRUE(AwaitWaiting(1));
        first = std::jthread([&] {
            const gl::DriverTurn turn;
            turns.push_back('D');
        });
        EXPECT_TRUE(AwaitWaiting(2));
    }
    first.join();
    givingWay.join();
    EXPECT_EQ(turns, (std::vector<char>{'D', 'L'}));
}

// The loader gives a surface its storage and clears it, so that the device's first clear to the same values has
// nothing left to do, and a mask drawn into it then masks as in a surface that the device made.
TEST_F(Preloads, ADepthAndStencilSurfaceMadeByTheLoaderIsClearedAndMasksAsOneTheDeviceMade) {
    // Kept so that the device gets its own surface back at the end of the test.
    const DepthStencilPtr usual = m_device->GetDepthStencil();
    const DepthStencilPtr surface = DepthStencil::Create(kSize, kSize);
    {
        // Held, the loader has not begun it.
        const std::scoped_lock held(surface->GetStorage().mutex);
        // Offered from another thread, as an offer need not come from the device's. A failed
        // assertion here leaves only the lambda, not the test.
        std::thread([&] { ASSERT_TRUE(OfferForPreload(surface)); }).join();
        EXPECT_TRUE(IsPreloading());
    }
    ASSERT_TRUE(AwaitLoader(surface));
    const auto end = std::chrono::steady_clock::now() + kLoaderTimeLimit;
    while (IsPreloading() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(IsPreloading()) << "busy only until it has made the surface";
    const TexturePtr after = Texture::Create({kSize, kSize});
    {
        const std::scoped_lock held(after->GetStorage().mutex);
        ASSERT_TRUE(OfferForPreload(after));
        EXPECT_TRUE(IsPreloading()) << "busy again with a texture offered after it";
    }
    ASSERT_TRUE(AwaitLoader(after));
    // These record what the loader's clear left in the whole surface, and are what a later clear
    // can be compared with.
    EXPECT_EQ(surface->GetStorage().uniformDepth, 1.0f);
    EXPECT_EQ(surface->GetStorage().uniformStencil, 0);

    m_device->SetDepthStencil(surface);
    // Names a colour only, so depth and stencil stay as the loader left them and the draw below
    // tests the loader's own clear.
    m_device->Clear({.color = kTransparent});
    // Nearer than the cleared depth, and through a stencil of zeros: every pixel.
    State().depth = {.enabled = true, .function = Compare::Less};
    State().stencil = {.enabled = true, .function = Compare::Equal, .reference = 0};
    DrawRect(kWhole);
    EXPECT_EQ(CountCovered(Picture()), kSize * kSize);
    EXPECT_EQ(StateOf(surface), Preload::Taken);
    EXPECT_FALSE(OfferForPreload(surface));

    State().depth = {};
    // With colour writes and the depth test off, this draw changes only the stencil: ones in a
    // rectangle of 2 by 2 pixels.
    State().colorWriteMask = kWriteNone;
    State().stencil = {.enabled = true, .reference = 1, .pass = StencilOp::Replace};
    DrawRect({1, 2, 3, 4});
    // Clears the colour but keeps the mask, so the count below is of pixels let through by the
    // stencil: (3 - 1) * (4 - 2) = 4.
    m_device->Clear({.color = kTransparent});
    State().colorWriteMask = kWriteAll;
    State().stencil = {.enabled = true, .function = Compare::Equal, .reference = 1};
    DrawRect(kWhole);
    EXPECT_EQ(CountCovered(Picture()), 4);
    m_device->SetDepthStencil(usual);
}

TEST_F(Preloads, WithoutALoaderTheDevicesThreadMakesAPreparedTextureAtOnce) {
    // Taken away before the texture is created, since its first write would otherwise offer it to
    // the loader.
    SetPreloadQueue(nullptr);
    const TexturePtr texture = Texture::FromImage(test::PatternImage(kSize, kSize));
    EXPECT_FALSE(OfferForPreload(texture));
    m_device->PrepareTexture(texture);
    // Taken without any draw: preparing it made the object here and then, and it was never queued.
    EXPECT_EQ(StateOf(texture), Preload::Taken);
}

}  // namespace
}  // namespace gfx
