/*
 * Starts the engine on a device that refuses one named shader and checks whether the start fails
 * or goes on without it. Each table row wraps the fixture's device, calls QZ2D::Initialize,
 * compares the result and the captured log, and ends with QZ2D::Terminate. Shader creation and the
 * two getters go on to the real device, while the other calls do nothing or report failure.
 */
#include "qz2d/engine.h"

#include "tests/support/drawing.h"
#include "tests/support/sandbox.h"

namespace {

/// A device that only compiles shaders, and refuses the one of a given name.
class RefusingDevice final : public gfx::Device {
public:
    // Neither the device nor the name is copied, so both must outlive this object.
    RefusingDevice(gfx::Device& real, std::string_view refused) : m_real(real), m_refused(refused) {}

    // The error string isn't passed on, so a refusal shows in the null pointer alone.
    gfx::VertexShaderPtr CreateVertexShader(std::string_view name, std::string_view source, std::string*) override {
        return name == m_refused ? nullptr : m_real.CreateVertexShader(name, source);
    }
    gfx::PixelShaderPtr CreatePixelShader(std::string_view name, std::string_view source, std::string*) override {
        return name == m_refused ? nullptr : m_real.CreatePixelShader(name, source);
    }

    gfx::SwapChainPtr CreateSwapChain(display::Window&, int, int, bool) override { return nullptr; }
    bool SetRenderTarget(int, const gfx::Surface&) override { return false; }
    const gfx::Surface& GetRenderTarget(int index) const override { return m_real.GetRenderTarget(index); }
    void SetDepthStencil(const gfx::DepthStencilPtr&) override {}
    const gfx::DepthStencilPtr& GetDepthStencil() const override { return m_real.GetDepthStencil(); }
    void Clear(const gfx::ClearValues&) override {}
    void DrawVertices(gfx::Primitive, const gfx::VertexLayout&, std::span<const std::byte>,
                      std::optional<std::span<const std::uint16_t>>) override {}
    bool StretchRect(const gfx::Surface&, const std::optional<gfx::Rect>&, const gfx::Surface&,
                     const std::optional<gfx::Rect>&, gfx::Filter) override {
        return false;
    }
    bool ColorFill(const gfx::Surface&, const std::optional<gfx::Rect>&, gfx::Color) override { return false; }
    void GenerateMips(const gfx::TexturePtr&) override {}
    gfx::Image ReadBack(const gfx::Surface&) override { return {}; }
    std::uint64_t AvailableTextureMemory() const override { return 0; }

private:
    gfx::Device& m_real;
    std::string_view m_refused;
};

using EngineStart = test::DrawingTest;

TEST_F(EngineStart, FailsWithoutAShaderThatAllDrawingNeedsButNotWithoutAnEffect) {
    const struct {
        const char* refused;
        bool starts;
        // Expected in the log even when the engine starts: a refused sepia shader is still
        // reported by name.
        const char* message;
    } cases[] = {{"QZ2D", false, "without its vertex shader"},
                 {"DefaultPixelShader", false, "without its default pixel shader"},
                 {"RenderSepiaPixelShader", true, "RenderSepiaPixelShader"}};
    for (const auto& c : cases) {
        const test::LogCapture log;
        RefusingDevice device(*m_device, c.refused);
        EXPECT_EQ(QZ2D::Initialize(device), c.starts) << c.refused;
        EXPECT_EQ(QZ2D::IsRunning(), c.starts);
        EXPECT_TRUE(log.Contains(c.message));
        // Runs after a failed start too, and while the device still exists. The checks above are
        // EXPECT, so a mismatch doesn't skip it.
        QZ2D::Terminate();
    }
}

}  // namespace
