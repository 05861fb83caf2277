/*
 * Sets up the windows and the device, and carries each frame from drawing to display. Each screen
 * is drawn into its own target of fixed size, which CopyToBackBuffers stretches into the window's
 * back buffer and Present then shows. A frame runs BeginFrame, BeginScreen for the screens,
 * CopyToBackBuffers, Present. The flags for a resting or unchanged sub screen are set on the way
 * and make both the copy and the show skip it.
 */
#include "app/screens.h"

#include <algorithm>
#include <span>
#include <utility>

#include "framework/display_settings.h"
#include "framework/frame_time.h"
#include "host/gfx/device.h"
#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/display_setup.h"
#include "platform/frame_pacer.h"
#include "platform/screen.h"
#include "qz2d/render/render_context.h"

using display::Screen;
using display::ScreenMode;

namespace {

constexpr const char* kLogCategory = "InitD3D";

constexpr int kQxrHertz = 60;
constexpr int kWlkHertz = 120;
constexpr ScreenMode kDefaultMainMode = {platform::kMainScreenWidth, platform::kMainScreenHeight, 60};
constexpr ScreenMode kSubMode = {platform::kSubScreenWidth, platform::kSubScreenHeight, 60};
constexpr ScreenMode kHdMode = {720, 1280, 60};
/// A sub screen that keeps its picture is shown again after this many frames that it was not.
constexpr std::uint32_t kFramesKeptBetweenShows = 60;
/// Best first.
constexpr ScreenMode kMainModes[] = {{platform::kMainScreenWidth, platform::kMainScreenHeight, 120},
                                     kDefaultMainMode,
                                     {768, 1366, 60},
                                     {768, 1360, 60},
                                     kHdMode};

// Gives false, so that a caller can log and fail in one return statement.
bool Fail(const char* text) {
    zel_log_warning(kLogCategory, "%s", text);
    return false;
}

bool IsHdMode() {
    return GetApplicationConfig().IsSet("debug_env/HD_MODE");
}

// The order of `wanted` decides, not the adapter's. With 768 x 1360 and 720 x 1280 offered at 60
// Hz and nothing earlier in kMainModes, 768 x 1360 wins. The fallback is given without the adapter
// having offered it.
ScreenMode ChooseMode(int adapter, std::span<const ScreenMode> wanted, const ScreenMode& fallback) {
    const std::vector<ScreenMode> offered = display::AdapterModes(adapter);
    const auto mode = std::ranges::find_first_of(wanted, offered);
    return mode == wanted.end() ? fallback : *mode;
}

bool HasSecondAdapter() {
    const int count = display::AdapterCount();
    zel_log_info(kLogCategory, "NumberOfAdaptersInGroup=%d", count);
    return count >= 2 || Fail("Device does not support multi-head mode.");
}

/// Whether the display cannot pace the game, so that the frame limiter has to.
bool MustPresentImmediately(const ScreenMode& mode) {
    // Outside the two app modes the target is the mode's own rate, so only the vertical sync
    // answer counts. In WLK mode a 60 Hz display misses the target of 120 and presents
    // immediately.
    const int targetHertz = IsAppModeWLK() ? kWlkHertz : IsAppModeQXR() ? kQxrHertz : mode.hertz;
    if (mode.hertz != targetHertz) {
        zel_log_warning("App", "Main display not supported TARGET FRAMERATE.");
        zel_log_warning("App", "Using D3DPRESENT_INTERVAL_IMMEDIATE.");
        return true;
    }
    return !display::HasVerticalSync(targetHertz);
}

void SetUpFramePacing(bool immediate) {
    CFramePacer& pacer = GetDisplayRefreshRate();
    pacer.SetUpForCabinet(immediate);
    framework::SetDisplayFramePeriod(immediate ? pacer.FramesPerSecond() : GetMainDisplayRefreshRate());
}

}  // namespace

CScreens::CScreens(display::WindowProcedure windowProcedure) : m_windowProcedure(std::move(windowProcedure)) {}

CScreens::~CScreens() {
    Close();
}

bool CScreens::InitD3D(bool twoScreens, bool subVsync) {
    zel_log_info(kLogCategory, "Start");
    ReleaseRenderResources();
    // A rest left over from the last frame would keep the first black picture out of the sub
    // window.
    m_subRests = false;
    framework::GetDisplaySettings().subScreenVsync = subVsync;
    // The adapters are counted only if two screens are wanted. With a single adapter the setup
    // goes on with the main screen alone.
    twoScreens = twoScreens && HasSecondAdapter();

    const ScreenMode mainMode = IsHdMode() ? kHdMode : ChooseMode(0, kMainModes, kDefaultMainMode);
    const ScreenMode subMode = ChooseMode(1, {&kSubMode, 1}, IsHdMode() ? kHdMode : kSubMode);
    OpenWindow(m_main, Screen::Main, mainMode);
    if (twoScreens)
        OpenWindow(m_sub, Screen::Sub, subMode);
    // Only the main window is checked here. A sub window that did not open shows up below, when
    // its swap chain cannot be made.
    if (!m_main.window)
        return Fail("Create D3D failed");
    const bool immediate = MustPresentImmediately(mainMode);

    if (!m_device) {
        zel_log_info(kLogCategory, "CreateDeviceEx D3DCREATE_HARDWARE_VERTEXPROCESSING");
        if (!(m_device = gfx::Device::Create()))
            return Fail("CreateDevice failed");
    }

    if (!CreateSwapChain(m_main, mainMode, !immediate))
        return Fail("FAILED TO GetSwapChain.");
    // The target's size does not depend on the window's mode, so a 720 x 1280 window gets a scaled
    // copy of the same picture.
    if (!CreateTargets(m_main, platform::kMainScreenWidth, platform::kMainScreenHeight, gfx::Format::X8R8G8B8))
        return Fail("FAILED TO CreateRenderTarget/CreateDepthStencilSurface.");
    if (twoScreens && !CreateSwapChain(m_sub, subMode, subVsync))
        return Fail("FAILED TO GetSwapChain/CreateAdditionalSwapChain (Sub).");
    if (!CreateTargets(m_sub, platform::kSubScreenWidth, platform::kSubScreenHeight, gfx::Format::A8R8G8B8))
        return Fail("FAILED TO CreateRenderTarget/CreateDepthStencilSurface (Sub.");
    // Without a window the sub screen's layers still run, but no one sees what they draw.
    if (!m_sub.swapChain)
        m_sub.target->MarkUnseen();

    // The sub screen goes first, so that the main screen's target is the current one afterwards.
    BeginScreen(Screen::Sub, gfx::kBlack);
    BeginScreen(Screen::Main, gfx::kBlack);
    CopyToBackBuffers();
    for (const Output* output : {&m_main, &m_sub}) {
        if (output->swapChain)
            output->swapChain->Present();
    }
    // The 2D engine takes its start size from the current target.
    m_device->SetRenderTarget(0, m_main.target);
    // CopyToBackBuffers has left the main back buffer current and no depth stencil set, so both
    // are put back.
    m_device->SetDepthStencil(m_main.depthStencil);
    SetUpFramePacing(immediate);
    return true;
}

void CScreens::OpenWindow(Output& output, Screen screen, const ScreenMode& mode) {
    const char* title =
        screen == Screen::Main ? "QUILLMARROW TARNWELD - Main Screen" : "QUILLMARROW TARNWELD - Sub Screen";
    if (!output.window)
        output.window = display::Window::Create({screen, title, mode.width, mode.height, true}, m_windowProcedure);
}

// Without a window the swap chain stays null, as ReleaseRenderResources left it, and the result is
// false.
bool CScreens::CreateSwapChain(Output& output, const ScreenMode& mode, bool verticalSync) {
    if (output.window)
        output.swapChain = m_device->CreateSwapChain(*output.window, mode.width, mode.height, verticalSync);
    return output.swapChain != nullptr;
}

bool CScreens::CreateTargets(Output& output, int width, int height, gfx::Format format) {
    output.target = gfx::Texture::CreateRenderTarget(width, height, format);
    output.depthStencil = gfx::DepthStencil::Create(width, height);
    return output.target && output.depthStencil;
}

// The window moves into a fresh Output that replaces the old one, which drops the swap chain,
// target and depth stencil and keeps the window.
void CScreens::ReleaseRenderResources() {
    for (Output* output : {&m_sub, &m_main})
        *output = {.window = std::move(output->window)};
}

// The windows go last, after the swap chains made for them and the device. A second call, such as
// the destructor's after an explicit one, finds only null pointers.
void CScreens::Close() {
    ReleaseRenderResources();
    m_device.reset();
    m_main.window.reset();
    m_sub.window.reset();
}

void CScreens::BeginFrame() {
    if (!m_sub.swapChain)
        return;
    // Present advances the count, so with vertical sync frame 0 is shown, frame 1 rests and frame
    // 2 is shown again.
    m_subRests = framework::GetDisplaySettings().subScreenVsync && m_subFrameCount % 2 != 0;
    // Passed on when false too, to lift the mark of the frame before. Without a swap chain the
    // early return leaves the mark from InitD3D in place.
    m_sub.target->MarkUnseen(m_subRests);
}

void CScreens::BeginScreen(Screen screen, gfx::Color clearColor) {
    const Output& output = screen == Screen::Main ? m_main : m_sub;
    // The sub screen often shows what it showed the frame before, where the main screen's play moves everywhere.
    if (screen == Screen::Sub)
        m_device->BeginScreenDraws(output.target);
    m_device->SetRenderTarget(0, output.target);
    m_device->SetDepthStencil(output.depthStencil);
    if (CDirectX& context = qz2d::GetRenderContext(); context.HasDevice())
        context.FitTarget(output.target->Width(), output.target->Height());
    else
        context.SetRenderSize(output.target->Width(), output.target->Height());
    m_device->Clear({clearColor, 1.0f, 0});
}

void CScreens::CopyToBackBuffers() {
    // Closes what BeginScreen opened for the sub screen, before KeptScreenAsItWas is asked about
    // it.
    m_device->EndScreenDraws();
    // Now and then it is shown all the same, for a window that the desktop may have drawn over meanwhile.
    m_subFramesKept = m_device->KeptScreenAsItWas() ? m_subFramesKept + 1 : 0;
    // A changed frame sets the count to 0 and is shown. Unchanged frames 1 to 59 are skipped, and
    // the 60th is shown unless it rests.
    m_subStill = m_subFramesKept % kFramesKeptBetweenShows != 0;
    for (const Output* output : {&m_main, &m_sub}) {
        if (output->swapChain && (output == &m_main || (!m_subRests && !m_subStill)))
            m_device->StretchRect(output->target, {}, output->swapChain->BackBuffer(), {}, gfx::Filter::Linear);
    }
    // Whatever is drawn from here until Present lands on top of the copied picture, at the
    // window's resolution and without depth.
    m_device->SetRenderTarget(0, m_main.swapChain->BackBuffer());
    m_device->SetDepthStencil(nullptr);
}

void CScreens::Present() {
    m_main.swapChain->Present();
    if (!m_sub.swapChain)
        return;
    // Counts skipped frames as well, or the alternation in BeginFrame would stop at the first
    // rest.
    ++m_subFrameCount;
    if (!std::exchange(m_subRests, false) && !m_subStill)
        m_sub.swapChain->Present();
}
