/*
 * Checks quads, surface copies and texture files by reading the pixels back from a test device.
 * The read-ahead tests share one device: they empty a file once it has been read, so a texture
 * that can still be created must come from memory, and a null one shows that the picture was not
 * kept and the file was tried again.
 */
#include "platform/graphics/render_targets.h"
#include "platform/graphics/texture_file.h"
#include "platform/worker_pool.h"
#include "tests/support/drawing.h"
#include "tests/support/sandbox.h"

namespace {

using namespace PlayVideo::Direct3DUtils;
using RenderTargets = test::DrawingTest;
using TextureFile = test::DrawingTest;

TEST_F(RenderTargets, AScreenQuadMapsAFullScreenOneToOneAndTheKeeperRestores) {
    const gfx::Image pattern = test::PatternImage(1080, 1920);
    const gfx::TexturePtr target = CreateRenderTargetTexture(1080, 1920);
    // A new target reads back as a blank image.
    EXPECT_TRUE(m_device->ReadBack(target) == gfx::Image(1080, 1920));
    {
        // The keeper puts the former target back when the block ends, so the second quad lands in
        // the fixture's own picture.
        const auto keeper = PushRenderTarget(*m_device, target);
        // Linear filtering blends neighbouring texels when a quad is off by part of a pixel, so
        // the exact match below shows that each texel falls on its own pixel.
        State().samplers[0] = {.minFilter = gfx::Filter::Anisotropic, .magFilter = gfx::Filter::Linear};
        DrawScreenQuad(*m_device, gfx::Texture::FromImage(pattern), 0, 1080, 1920);
    }
    EXPECT_TRUE(m_device->ReadBack(target) == pattern);
    EXPECT_FALSE(State().textures[0]);

    // With no texture the quad is filled with the colour. It starts at x 3 and is 2 wide and 1
    // high, which covers pixels 3 and 4 of the top row, and the alpha of 0x80 is stored without
    // blending.
    DrawScreenQuad(*m_device, nullptr, 3, 2, 1, 0x80112233);
    gfx::Image expected(kSize, kSize);
    expected.At(3, 0) = expected.At(4, 0) = 0x80112233;
    EXPECT_EQ(Picture(), expected);
}

TEST_F(RenderTargets, StretchingNeedsBothSurfaces) {
    const gfx::Surface white = GetTextureSurface(gfx::Texture::FromImage(gfx::Image(2, 2, gfx::kWhite)));
    // GetTextureSurface accepts a null texture, and the missing surface is reported by the
    // stretch.
    EXPECT_EQ(StretchSurface(*m_device, GetTextureSurface(nullptr), m_target), StretchResult::NoSurface);
    EXPECT_EQ(StretchSurface(*m_device, white, nullptr), StretchResult::NoSurface);
    EXPECT_EQ(StretchSurface(*m_device, white, m_target), StretchResult::Ok);
    EXPECT_EQ(Picture(), gfx::Image(kSize, kSize, gfx::kWhite));
}

TEST_F(TextureFile, KeepsThePicturesSizeAndGivesNullForAnythingElse) {
    const test::Sandbox sandbox;
    const gfx::Image pattern = test::PatternImage(300, 200);
    const std::vector<std::uint8_t> png = gfx::EncodePng(pattern);
    sandbox.Put("/data/picture.png", std::string(png.begin(), png.end()));
    sandbox.Put("/data/empty.png", "");
    sandbox.Put("/data/text.png", "no picture");

    const gfx::TexturePtr texture = CreateTextureFromFile("/data/picture.png");
    ASSERT_TRUE(texture);
    // There is one level, so no mipmaps are made, and 300 by 200 is not rounded up to powers of
    // two.
    EXPECT_EQ(texture->LevelCount(), 1);
    EXPECT_TRUE(m_device->ReadBack(texture) == pattern);
    for (const char* path : {"/data/empty.png", "/data/text.png", "/data/absent.png"})
        EXPECT_FALSE(CreateTextureFromFile(path)) << path;
}

TEST_F(TextureFile, APictureReadAheadIsTakenOnceAndADroppedOneIsReadAgain) {
    const test::Sandbox sandbox;
    const gfx::Image pattern = test::PatternImage(4, 2);
    const std::vector<std::uint8_t> png = gfx::EncodePng(pattern);
    sandbox.Put("/data/picture.png", std::string(png.begin(), png.end()));

    ReadTextureAhead("/data/picture.png");
    sandbox.Put("/data/picture.png", "");
    const gfx::TexturePtr ahead = CreateTextureFromFile("/data/picture.png");
    ASSERT_TRUE(ahead);
    EXPECT_TRUE(m_device->ReadBack(ahead) == pattern);
    // Taking a picture hands it over, so the second call goes to the file, which is empty by now.
    EXPECT_FALSE(CreateTextureFromFile("/data/picture.png")) << "taken a second time";

    sandbox.Put("/data/picture.png", std::string(png.begin(), png.end()));
    ReadTextureAhead("/data/picture.png");
    DropTexturesReadAhead();
    sandbox.Put("/data/picture.png", "");
    EXPECT_FALSE(CreateTextureFromFile("/data/picture.png")) << "kept after the drop";
}

TEST_F(TextureFile, AStartedPictureIsTakenByItsAlphaAndForgottenWhenAnotherStarts) {
    const test::Sandbox sandbox;
    const std::vector<std::uint8_t> png = gfx::EncodePng(test::PatternImage(4, 2));
    const std::string picture(png.begin(), png.end());
    // Waits for the background reads before it empties the files, since a worker that came late
    // would otherwise read an empty one. With no paths it only waits.
    const auto readAll = [&](const std::vector<const char*>& paths) {
        GetBackgroundWorkerPool().WaitUntilIdle();
        for (const char* path : paths)
            sandbox.Put(path, "");
    };
    for (const char* path : {"/data/a.png", "/data/b.png", "/data/c.png"})
        sandbox.Put(path, picture);

    {
        platform::TextureReadAhead ahead;
        // This picture is read without its alpha, so only the opaque call could take it. Starting
        // b then makes the reader forget it.
        ahead.Start("/data/a.png", platform::TextureAlpha::Ignored);
        ahead.Start("/data/b.png");
        readAll({"/data/a.png", "/data/b.png"});
        // This drops what ReadTextureAhead holds, while pictures started through a
        // TextureReadAhead stay. The opaque request for b does not match how b was read and finds
        // an empty file, yet it leaves the picture for the plain request that follows.
        DropTexturesReadAhead();
        EXPECT_FALSE(platform::CreateOpaqueTextureFromFile("/data/a.png")) << "kept after another started";
        EXPECT_FALSE(platform::CreateOpaqueTextureFromFile("/data/b.png")) << "read ahead with its transparency";
        const gfx::TexturePtr b = CreateTextureFromFile("/data/b.png");
        ASSERT_TRUE(b) << "forgotten by the drop of what was read on the spot";
        EXPECT_EQ(b->Desc().format, gfx::Format::A8R8G8B8);
        ahead.Start("/data/b.png");
        EXPECT_FALSE(CreateTextureFromFile("/data/b.png")) << "not read again after it was taken";

        sandbox.Put("/data/a.png", picture);
        // The last start was for b, so this one counts as new and reads the file just put back.
        // The repeat after it must leave that picture in place.
        ahead.Start("/data/a.png", platform::TextureAlpha::Ignored);
        ahead.Start("/data/a.png", platform::TextureAlpha::Ignored);
        readAll({"/data/a.png"});
        const gfx::TexturePtr a = platform::CreateOpaqueTextureFromFile("/data/a.png");
        ASSERT_TRUE(a) << "read again by a start that repeats the one before";
        // X8R8G8B8 carries no alpha, unlike the A8R8G8B8 that b was given.
        EXPECT_EQ(a->Desc().format, gfx::Format::X8R8G8B8);

        ahead.Start("/data/c.png");
        // Lets the read of c finish, so the reader holds a complete picture when the block ends
        // and has to forget it as it is destroyed.
        readAll({});
    }
    sandbox.Put("/data/c.png", "");
    EXPECT_FALSE(CreateTextureFromFile("/data/c.png")) << "kept after its reader went";
    platform::ReleaseBackgroundWorkerPool();
}

}  // namespace
