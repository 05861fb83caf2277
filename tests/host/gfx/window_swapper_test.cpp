#include <epoxy/gl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "host/display/output.h"
#include "host/display/window.h"
#include "host/gfx/device.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/turn_watch.h"
#include "host/gfx/storage.h"
#include "host/gfx/texture.h"
#include "tests/support/drawing.h"
#include "tests/support/sandbox.h"

namespace gfx {
namespace {

using display::Screen;

/// A swap: the thread that made it, and the colour of the frame that the window was to show.
struct Swapped {
    std::thread::id thread;
    Color color = 0;
};

/// What a window swapped, in order; its swaps wait while the window is held. Who holds the window's context current
/// is known, so that the device's thread is seen to take the window only once a swap has left it.
class SwapRecord {
public:
    void Add(Swapped swapped) {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [&] { return !m_held; });
        m_swaps.push_back(swapped);
    }
    void Hold() {
        const std::scoped_lock lock(m_mutex);
        m_held = true;
    }
    void Release() {
        {
            const std::scoped_lock lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }
    std::vector<Swapped> Taken() {
        const std::scoped_lock lock(m_mutex);
        return m_swaps;
    }
    /// As the device's thread binds the window to copy onto it: the picture of the frame that it copies.
    void Copied() {
        const std::scoped_lock lock(m_mutex);
        m_copied.push_back(picture);
    }
    /// The picture that the next swap shows.
    unsigned NextCopied() {
        const std::scoped_lock lock(m_mutex);
        return m_copied.at(m_swaps.size());
    }

    /// The frame's picture; the device's thread sets it before each present.
    std::atomic<unsigned> picture = 0;
    std::atomic<bool> windowTaken = false;
    std::atomic<int> boundWhileTaken = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    std::vector<Swapped> m_swaps;
    std::vector<unsigned> m_copied;
};

/// A window's context that swaps by reading a pixel of the frame's picture on the thread that swaps.
class ReadingWindowContext final : public display::WindowContext {
public:
    ReadingWindowContext(std::unique_ptr<display::SharedContext> context, SwapRecord& record)
        : m_context(std::move(context)), m_record(record) {}

    bool MakeCurrent() override {
        m_record.windowTaken = true;
        return m_context->Attach();
    }
    void ReleaseCurrent() override {
        m_context->Detach();
        m_record.windowTaken = false;
    }
    void Swap() override {
        // Unlike a window's swap, the reading goes through the objects that every context shares.
        const gl::DriverTurn driver;
        GLuint read = 0;
        glGenFramebuffers(1, &read);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_record.NextCopied(), 0);
        Color color = 0;
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &color);
        glDeleteFramebuffers(1, &read);
        m_record.Add({std::this_thread::get_id(), color});
    }

private:
    std::unique_ptr<display::SharedContext> m_context;
    SwapRecord& m_record;
};

/// A headless output whose window is swapped through such a context, as a desktop's is when drawn by the processor.
class SwappingOutput final : public display::Output {
public:
    explicit SwappingOutput(std::shared_ptr<display::Output> headless) : m_headless(std::move(headless)) {
        m_headless->Attach();
        ReadRenderer();
        m_headless->Detach();
    }

    std::unique_ptr<display::SharedContext> CreateSharedContext() override { return m_headless->CreateSharedContext(); }
    std::unique_ptr<display::WindowContext> CreateWindowContext(Screen) override {
        auto context = m_headless->CreateSharedContext();
        return context ? std::make_unique<ReadingWindowContext>(std::move(context), record) : nullptr;
    }
    bool MakeCurrent() override { return m_headless->Attach(); }
    void ReleaseCurrent() override { m_headless->Detach(); }
    bool OpenWindow(const display::WindowDesc&) override { return true; }
    void CloseWindow(Screen) override {}
    std::optional<display::Size> BindWindow(Screen) override {
        if (record.windowTaken)
            ++record.boundWhileTaken;
        record.Copied();
        return display::Size{kSize, kSize};
    }
    void Swap(Screen, bool) override { ADD_FAILURE() << "The window was swapped by the device's thread."; }
    int SwapRate() const override { return 0; }

    static constexpr int kSize = 16;
    SwapRecord record;

private:
    std::shared_ptr<display::Output> m_headless;
};

TEST(WindowSwapper, AFrameIsSwappedByAThreadOfItsOwnOnceDrawnWhileTheDeviceGoesOnToTheNext) {
    gl::WatchDriverTurns();
    const test::LogCapture log;
    std::string error;
    auto headless = display::CreateHeadlessOutput(error);
    ASSERT_TRUE(headless) << error;
    const auto output = std::make_shared<SwappingOutput>(std::move(headless));
    display::Open(output);
    {
        constexpr int kSize = SwappingOutput::kSize;
        auto device = Device::Create();
        ASSERT_TRUE(device);
        const auto window = display::Window::Create({Screen::Main, "main", kSize, kSize}, nullptr);
        SwapChainPtr chain = device->CreateSwapChain(*window, kSize, kSize, false);
        // A picture a frame, so that a frame drawn is not the one still to be swapped.
        const TexturePtr targets[] = {Texture::CreateRenderTarget(kSize, kSize),
                                      Texture::CreateRenderTarget(kSize, kSize)};
        const auto frame = [&](const TexturePtr& target, Color color) {
            device->SetRenderTarget(0, target);
            device->Clear({color});
            device->StretchRect(target, std::nullopt, chain->BackBuffer(), std::nullopt, Filter::Linear);
            output->record.picture = target->GetStorage().object.Name();
            chain->Present();
        };
        output->record.Hold();
        frame(targets[0], 0xFF102030);
        // The device's thread came back before the window was swapped.
        EXPECT_TRUE(output->record.Taken().empty());
        output->record.Release();
        frame(targets[1], 0xFF405060);
        chain.reset();
        const std::vector<Swapped> swaps = output->record.Taken();
        ASSERT_EQ(swaps.size(), 2u);
        EXPECT_NE(swaps[0].thread, std::this_thread::get_id());
        EXPECT_EQ(swaps[0].color, 0xFF102030);
        EXPECT_EQ(swaps[1].color, 0xFF405060);
        EXPECT_EQ(output->record.boundWhileTaken, 0);
    }
    display::Close();
    EXPECT_EQ(log.Count("outside a turn"), 0);
}

}  // namespace
}  // namespace gfx
