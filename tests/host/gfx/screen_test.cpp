#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "host/display/monitors.h"
#include "host/display/window.h"
#include "host/gfx/capture.h"
#include "host/gfx/texture.h"
#include "host/zel/time.h"
#include "tests/support/drawing.h"
#include "tests/support/sandbox.h"

namespace gfx {
namespace {

using display::Screen;

/// The fixture's target is the main screen's, as in the game.
class Screens : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        m_window = display::Window::Create({Screen::Main, "main", kSize, kSize}, nullptr);
        m_chain = m_device->CreateSwapChain(*m_window, kSize, kSize, true);
    }

    void TearDown() override {
        SetScreenDrawing(true);
        display::InstallMonitors(display::CabinetMonitors(display::Cabinet::Qxr));
    }

    void CopyToBackBuffer() {
        m_device->StretchRect(m_target, std::nullopt, m_chain->BackBuffer(), std::nullopt, Filter::Linear);
    }

    void Frame(Color color) {
        m_device->SetRenderTarget(0, m_target);
        m_device->Clear({color, 1.0f, 0});
        CopyToBackBuffer();
        m_chain->Present();
    }

    zel::SteppedClock m_clock;
    std::unique_ptr<display::Window> m_window;
    SwapChainPtr m_chain;
};

TEST_F(Screens, AShotIsThePresentedFrameUprightAndOpaque) {
    Image pattern = test::PatternImage(kSize, kSize);
    State().textures[0] = Texture::FromImage(pattern);
    DrawRect(kWhole, 0x40FFFFFF);
    CopyToBackBuffer();
    m_chain->Present();
    EXPECT_EQ(DecodeImage(EncodePng(CaptureScreen(Screen::Main))), pattern);
    EXPECT_TRUE(CaptureScreen(Screen::Sub).IsEmpty());
}

// A screen read in every frame, as the factory check's encoder reads it, reads into the picture that it read before.
TEST_F(Screens, AShotReadIntoAPictureOfTheScreensSizeKeepsItsStorage) {
    State().textures[0] = Texture::FromImage(test::PatternImage(kSize, kSize));
    DrawRect(kWhole, 0x40FFFFFF);
    CopyToBackBuffer();
    m_chain->Present();
    Image picture(kSize, kSize);
    const Color* storage = picture.pixels.data();
    CaptureScreen(Screen::Main, picture);
    EXPECT_EQ(picture.pixels.data(), storage);
    EXPECT_EQ(picture, CaptureScreen(Screen::Main));

    Image small(1, 1);
    CaptureScreen(Screen::Main, small);
    EXPECT_EQ(small, CaptureScreen(Screen::Main));
    CaptureScreen(Screen::Sub, small);
    EXPECT_TRUE(small.IsEmpty());
}

// The factory check's encoder reads the screen in every frame: a frame of the screen's size and format is read where
// it is, and only a frame of another kind is copied into the back buffer first. Both read what the copy would hold.
TEST_F(Screens, AFrameOfTheScreensSizeAndFormatIsReadWithoutACopyIntoTheBackBuffer) {
    const TexturePtr frame = Texture::CreateRenderTarget(kSize, kSize, Format::X8R8G8B8);
    const TexturePtr backBuffer = m_chain->BackBuffer().texture;
    m_device->SetRenderTarget(0, frame);
    State().textures[0] = Texture::FromImage(test::PatternImage(kSize, kSize));
    DrawRect(kWhole);
    m_device->StretchRect(frame, std::nullopt, backBuffer, std::nullopt, Filter::Linear);
    const std::uint64_t writes = backBuffer->WriteCount();
    const Image read = CaptureScreen(Screen::Main);
    EXPECT_EQ(backBuffer->WriteCount(), writes) << "read without a copy";
    // Drawing into the frame before it is shown copies it in, as it held it.
    DrawRect({0, 0, 1, 1}, kBlack);
    EXPECT_EQ(backBuffer->WriteCount(), writes + 1);
    EXPECT_EQ(CaptureScreen(Screen::Main), read);

    // The fixture's target keeps its alpha, which the screen does not.
    m_device->SetRenderTarget(0, m_target);
    DrawRect(kWhole, 0x80FF0000);
    CopyToBackBuffer();
    EXPECT_EQ(CaptureScreen(Screen::Main).At(3, 3) >> 24, 0xFFu) << "opaque";
    EXPECT_EQ(backBuffer->WriteCount(), writes + 2);
}

// A screen read in every frame is read again only where what it shows may have changed.
TEST_F(Screens, AScreensVersionChangesWithWhatItWouldShow) {
    constexpr Color kGreen = 0xFF00FF00;
    const TexturePtr other = Texture::CreateRenderTarget(kSize, kSize);
    // As the encoder reads it: the frame presented, its version asked, the screen read.
    std::optional<std::uint64_t> last;
    const auto frameChanges = [&](const std::function<void()>& change) {
        change();
        m_chain->Present();
        const auto before = std::exchange(last, ScreenVersion(Screen::Main));
        CaptureScreen(Screen::Main);
        return before != last;
    };
    frameChanges([&] { Frame(kBlack); });
    const struct {
        const char* name;
        std::function<void()> change;
        bool changes;
    } kCases[] = {
        {"the same frame noted again", [&] { CopyToBackBuffer(); }, false},
        {"nothing", [] {}, true},  // The frame was copied into the back buffer as it was read.
        {"nothing again", [] {}, false},
        {"a frame noted and drawn over before it showed",
         [&] {
             CopyToBackBuffer();
             DrawRect(kWhole, 0xFF222222);
         },
         true},
        {"the frame drawn and noted", [&] { Frame(kWhite); }, true},
        {"a draw left out",
         [&] {
             SetScreenDrawing(false);
             Frame(kGreen);
         },
         false},
        {"another frame noted",
         [&] { m_device->StretchRect(other, std::nullopt, m_chain->BackBuffer(), std::nullopt, Filter::Linear); },
         true},
        {"the same with another filter",
         [&] { m_device->StretchRect(other, std::nullopt, m_chain->BackBuffer(), std::nullopt, Filter::Point); }, true},
        {"a draw into the back buffer",
         [&] {
             SetScreenDrawing(true);
             m_device->ColorFill(m_chain->BackBuffer(), std::nullopt, kGreen);
         },
         true},
        {"a write of its texels",
         [&] {
             const Image red(kSize, kSize, 0xFFFF0000);
             m_chain->BackBuffer().texture->Write(kWhole, std::as_bytes(std::span(red.pixels)));
         },
         true},
    };
    for (const auto& [name, change, changes] : kCases)
        EXPECT_EQ(frameChanges(change), changes) << name;
    ASSERT_TRUE(last);
    EXPECT_FALSE(ScreenVersion(Screen::Sub));

    // Another chain of the same screen counts on from where every chain stands.
    m_chain = m_device->CreateSwapChain(*m_window, kSize, kSize, true);
    EXPECT_GT(ScreenVersion(Screen::Main), last);
}

TEST_F(Screens, TheBackBufferKeepsWhatWasCopiedWhenEitherSideIsDrawnTo) {
    DrawRect(kWhole, 0xFF111111);
    CopyToBackBuffer();
    DrawRect(kWhole, 0xFF222222);
    EXPECT_EQ(CaptureScreen(Screen::Main).At(5, 5), 0xFF111111);

    CopyToBackBuffer();
    m_device->SetRenderTarget(0, m_chain->BackBuffer());
    DrawRect({0, 0, 1, 1});
    m_chain->Present();
    EXPECT_EQ(CaptureScreen(Screen::Main).At(0, 0), kWhite);
    EXPECT_EQ(CaptureScreen(Screen::Main).At(5, 5), 0xFF222222);
}

TEST_F(Screens, KnowWhichTargetsTheyShow) {
    const TexturePtr other = Texture::CreateRenderTarget(kSize, kSize);
    EXPECT_FALSE(m_target->IsShownOnScreen());
    CopyToBackBuffer();
    m_device->StretchRect(m_target, std::nullopt, other, std::nullopt, Filter::Linear);
    EXPECT_TRUE(m_target->IsShownOnScreen());
    EXPECT_TRUE(m_chain->BackBuffer().texture->IsShownOnScreen());
    EXPECT_FALSE(other->IsShownOnScreen());
}

TEST_F(Screens, AClearOfAScreenThatIsClearedAgainLeavesOnlyTheLastOne) {
    constexpr Color kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
    Frame(kBlack);
    m_device->Clear({.color = kRed});
    m_device->Clear({.color = kBlue});
    DrawRect({0, 0, 1, 1});
    const Image drawn = m_device->ReadBack(m_target);
    EXPECT_EQ(drawn.At(0, 0), kWhite);
    EXPECT_EQ(drawn.At(5, 5), kBlue);
    m_device->Clear({.color = kRed});
    EXPECT_EQ(m_device->ReadBack(m_target).At(5, 5), kRed);
    Frame(kGreen);
    EXPECT_EQ(CaptureScreen(Screen::Main).At(5, 5), kGreen);
    m_device->Clear({.color = kRed});
    m_chain->Present();
    EXPECT_EQ(CaptureScreen(Screen::Main).At(5, 5), kGreen);
}

TEST_F(Screens, OnTheSteppedClockAFrameTakesOnePeriodOfTheCabinet) {
    for (const auto& [cabinet, hertz] : {std::pair(display::Cabinet::Qxr, 60), std::pair(display::Cabinet::Wlk, 120)}) {
        display::InstallMonitors(display::CabinetMonitors(cabinet));
        EXPECT_TRUE(display::HasVerticalSync(hertz));
        EXPECT_FALSE(display::HasVerticalSync(180 - hertz));
        const zel::Duration start = zel::Now();
        for (int frame = 0; frame < 2 * hertz; ++frame)
            m_chain->Present();
        EXPECT_EQ(zel::Now() - start, std::chrono::seconds(2));
    }
}

TEST_F(Screens, WithoutScreenDrawingOnlyWhatLastsIsDrawn) {
    const TexturePtr everyFrame = Texture::CreateRenderTarget(2, 2);
    const TexturePtr readEveryFrame = Texture::CreateRenderTarget(2, 2);
    SetScreenDrawing(false);
    for (Color frame = 1; frame <= 100; ++frame) {
        m_device->ColorFill(everyFrame, std::nullopt, frame);
        m_device->ColorFill(readEveryFrame, std::nullopt, frame);
        ASSERT_EQ(m_device->ReadBack(readEveryFrame).At(0, 0), frame);
        Frame(kBlack | frame);
    }
    EXPECT_LT(m_device->ReadBack(everyFrame).At(0, 0), 50u);
    EXPECT_EQ(Pixel(), kBlack | 1);

    // A picture composed once and a stencil mask that is kept must be there for a later shot.
    const TexturePtr once = Texture::CreateRenderTarget(2, 2);
    m_device->ColorFill(once, std::nullopt, 0xFF123456);
    m_device->SetDepthStencil(DepthStencil::Create(kSize, kSize));
    m_device->Clear({.stencil = 0});
    State().stencil = {.enabled = true, .reference = 1, .pass = StencilOp::Replace};
    DrawRect({0, 0, 1, 1});

    SetScreenDrawing(true);
    m_device->Clear({.color = kBlack});
    State().stencil = {.enabled = true, .function = Compare::Equal, .reference = 1};
    State().textures[0] = once;
    DrawRect(kWhole);
    CopyToBackBuffer();
    m_chain->Present();
    EXPECT_EQ(CaptureScreen(Screen::Main).At(0, 0), 0xFF123456);
    EXPECT_EQ(CaptureScreen(Screen::Main).At(1, 0), kBlack);
}

TEST_F(Screens, SayWhenTheirDrawsLeaveNothingBehind) {
    const TexturePtr everyFrame = Texture::CreateRenderTarget(2, 2);
    const TexturePtr unseen = Texture::CreateRenderTarget(2, 2);
    unseen->MarkUnseen();
    Frame(kBlack);
    EXPECT_FALSE(m_device->DropsDraws());
    SetScreenDrawing(false);
    EXPECT_TRUE(m_device->DropsDraws());
    // What a stencil holds after a clear of its own lasts beyond the frame.
    m_device->Clear({.stencil = 0});
    EXPECT_FALSE(m_device->DropsDraws());
    m_device->Clear({kBlack, 1.0f, 0});
    EXPECT_TRUE(m_device->DropsDraws());
    m_device->SetRenderTarget(1, everyFrame);
    EXPECT_FALSE(m_device->DropsDraws());
    m_device->SetRenderTarget(1, nullptr);

    // A target that is left out only for having been drawn in every frame may be read back later.
    m_device->SetDepthStencil(nullptr);
    m_device->SetRenderTarget(0, everyFrame);
    for (int frame = 0; frame < 40; ++frame) {
        DrawRect({0, 0, 1, 1});
        m_chain->Present();
    }
    EXPECT_FALSE(m_device->DropsDraws());
    m_device->SetRenderTarget(0, unseen);
    SetScreenDrawing(true);
    EXPECT_TRUE(m_device->DropsDraws());
    m_device->ReadBack(unseen);
    EXPECT_FALSE(m_device->DropsDraws());
}

TEST_F(Screens, AnUnseenTargetIsDrawnOnlyOnceItIsReadBack) {
    const TexturePtr unseen = Texture::CreateRenderTarget(2, 2);
    m_device->ColorFill(unseen, std::nullopt, 0xFF111111);
    unseen->MarkUnseen();
    m_device->ColorFill(unseen, std::nullopt, 0xFF222222);
    m_device->SetRenderTarget(0, unseen);
    DrawRect(kWhole, 0xFF333333);
    EXPECT_EQ(m_device->ReadBack(unseen).At(0, 0), 0xFF111111);

    DrawRect(kWhole, 0xFF444444);
    EXPECT_EQ(m_device->ReadBack(unseen).At(0, 0), 0xFF444444);
}

TEST_F(Screens, ATargetMarkedAsDrawnEachFrameIsLeftOutFromItsFirstFrameUntilItIsReadBack) {
    const TexturePtr marked = Texture::CreateRenderTarget(2, 2);
    marked->MarkDrawnEachFrame();
    m_device->ColorFill(marked, std::nullopt, 0xFF111111);
    SetScreenDrawing(false);
    m_device->ColorFill(marked, std::nullopt, 0xFF222222);
    m_device->SetDepthStencil(nullptr);
    m_device->SetRenderTarget(0, marked);
    EXPECT_TRUE(m_device->DropsDraws());
    DrawRect(kWhole, 0xFF333333);
    SetScreenDrawing(true);
    EXPECT_FALSE(m_device->DropsDraws());
    EXPECT_EQ(m_device->ReadBack(marked).At(0, 0), 0xFF111111);

    // Read back once, it is drawn like any other.
    SetScreenDrawing(false);
    EXPECT_FALSE(m_device->DropsDraws());
    DrawRect(kWhole, 0xFF444444);
    EXPECT_EQ(m_device->ReadBack(marked).At(0, 0), 0xFF444444);
}

TEST_F(Screens, ATextureThatOnlyItsLastDrawHeldGoesWithTheFrame) {
    const int countBefore = TextureCountInUse();
    const TexturePtr kept = Texture::FromImage(test::PatternImage(kSize, kSize));
    State().textures[1] = Texture::CreateRenderTarget(kSize, kSize);
    State().textures[0] = kept;
    State().pixelShader = m_device->CreatePixelShader(
        "both", "void main() { oColor = texture(s0, vTexCoord) + texture(s1, vTexCoord); }");
    DrawRect(kWhole);
    // No later draw reads stage 1: nothing but the frame that drew with it holds its texture now.
    State().textures[1] = nullptr;
    CopyToBackBuffer();
    m_chain->Present();
    EXPECT_EQ(TextureCountInUse(), countBefore + 1);

    // What is still held stays bound and draws as before.
    DrawRect(kWhole);
    EXPECT_EQ(Picture(), test::PatternImage(kSize, kSize));
}

/// The OpenGL driver's globals would count as leaks once it is unloaded.
void KeepDriverLoaded() {
    std::vector<std::string> modules;
    const auto collect = [](dl_phdr_info* module, std::size_t, void* names) {
        static_cast<std::vector<std::string>*>(names)->emplace_back(module->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(collect, &modules);
    for (const std::string& module : modules) {
        if (module.ends_with("_dri.so"))
            dlopen(module.c_str(), RTLD_LAZY | RTLD_NODELETE);
    }
}

TEST(DesktopScreens, BothPresentOnTheOffscreenDriver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(display::Open(display::Backend::Desktop), "");
    KeepDriverLoaded();
    const test::LogCapture log;
    {
        const auto device = Device::Create();
        ASSERT_TRUE(device);
        const auto main = display::Window::Create({Screen::Main, "main", 108, 192}, nullptr);
        const auto sub = display::Window::Create({Screen::Sub, "sub", 192, 108}, nullptr);
        for (display::Window* window : {main.get(), sub.get()}) {
            ASSERT_TRUE(window);
            const SwapChainPtr chain = device->CreateSwapChain(*window, window->Width(), window->Height(), false);
            const Image pattern = test::PatternImage(window->Width(), window->Height());
            device->StretchRect(Texture::FromImage(pattern), {}, chain->BackBuffer(), {}, Filter::Linear);
            chain->Present();
            EXPECT_EQ(CaptureScreen(window->GetScreen()), pattern);
        }
        EXPECT_FALSE(display::HasVerticalSync(120));
    }
    // On the machine's clock each window is swapped by a thread of its own, on a context of the window's.
    EXPECT_FALSE(log.Contains("cannot be made current"));
    display::Close();
}

}  // namespace
}  // namespace gfx
