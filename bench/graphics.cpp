/*
 * Measures what a 1080 by 1920 frame costs when it is made of many small sprites, of full-screen
 * layers, or of a halving copy with hardly any drawing. A benchmark builds a Screen, which sets
 * the device state that the draws share, and hands Run the drawing part of a frame. Run adds the
 * clear, the copy to the window and the present, so their cost is in every figure.
 */
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "host/display/window.h"
#include "host/gfx/capture.h"
#include "host/gfx/device.h"
#include "tests/support/drawing.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kDraws = 2000;
constexpr int kSpriteSize = 16;

/// The main screen, set up as the 2D engine does it.
class Screen {
public:
    Screen() {
        device->SetRenderTarget(0, m_target);
        device->SetDepthStencil(gfx::DepthStencil::Create(kWidth, kHeight));
        gfx::RenderState& state = device->State();
        state.blend = {true,
                       true,
                       {gfx::BlendOp::Add, gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha},
                       {gfx::BlendOp::Max, gfx::Blend::One, gfx::Blend::One}};
        state.scissor.enabled = true;
        state.samplers[0] = {gfx::Filter::Anisotropic, gfx::Filter::Linear, gfx::Filter::None,
                             gfx::Address::Clamp,      gfx::Address::Clamp, 16};
        state.vertexShader = device->CreateVertexShader(
            "vertex", "void main() { oPosition = DotRows(aPosition, 0); vColor = aColor * vc[4]; }");
        state.pixelShader =
            device->CreatePixelShader("pixel", "void main() { oColor = vColor * texture(s0, vTexCoord) + pc[0]; }");
        // Four rows with the offset in the last column: x from 0 to 1080 becomes -1 to 1, y from 0
        // to 1920 becomes 1 to -1, so y runs downwards, and a z of 0 becomes 0.5. The rows take
        // constants 0 to 3, which leaves constant 4 for the colour.
        const float ortho[] = {2.0f / kWidth, 0, 0, -1, 0, -2.0f / kHeight, 0, 1, 0, 0, -0.5f, 0.5f, 0, 0, 0, 1};
        state.SetVertexMatrix(0, ortho);
        state.vertexConstants[4] = {1, 1, 1, 0.5f};
    }

    void DrawQuad(float x, float y, float width, float height) {
        const gfx::TexturedVertex corners[] = {{x, y, 0, gfx::kWhite, 0, 0},
                                               {x + width, y, 0, gfx::kWhite, 1, 0},
                                               {x, y + height, 0, gfx::kWhite, 0, 1},
                                               {x + width, y + height, 0, gfx::kWhite, 1, 1}};
        device->Draw(gfx::Primitive::TriangleStrip, corners);
    }

    /// Clears, draws and presents, once to compile and upload and then for the benchmark.
    template <class Draw>
    void Run(benchmark::State& state, const Draw& draw) {
        const auto frame = [&] {
            device->Clear({gfx::kBlack, 1.0f, 0});
            draw();
            device->StretchRect(m_target, {}, m_chain->BackBuffer(), {}, gfx::Filter::Linear);
            m_chain->Present();
        };
        // Reading the target back needs the finished pixels of this untimed frame, so the
        // first-use work is done before the allocation counter and the loop start.
        frame();
        device->ReadBack(m_target);
        const bench::AllocationCounter allocations(state);
        for ([[maybe_unused]] auto iteration : state)
            frame();
    }

    // Declared before the window and the swap chain because m_chain's initialiser calls it;
    // destruction runs in reverse, so the device goes last.
    std::unique_ptr<gfx::Device> device = gfx::Device::Create();

private:
    std::unique_ptr<display::Window> m_window = display::Window::Create({.width = kWidth, .height = kHeight}, nullptr);
    gfx::SwapChainPtr m_chain = device->CreateSwapChain(*m_window, kWidth, kHeight, false);
    gfx::TexturePtr m_target = gfx::Texture::CreateRenderTarget(kWidth, kHeight, gfx::Format::X8R8G8B8);
};

/// The arguments say after how many draws the colour and the texture change.
void SmallDraws(benchmark::State& state) {
    Screen screen;
    const gfx::TexturePtr textures[] = {gfx::Texture::FromImage(test::PatternImage(kSpriteSize, kSpriteSize)),
                                        gfx::Texture::FromImage(test::PatternImage(kSpriteSize, kSpriteSize))};
    screen.Run(state, [&] {
        for (int i = 0; i < kDraws; ++i) {
            // With an interval of 10, draws 0 to 9 get alpha 1 and draws 10 to 19 get 0.5. With
            // kDraws the quotient stays 0 and nothing changes. The texture follows the same rule
            // with the second argument.
            screen.device->State().vertexConstants[4][3] = i / state.range(0) % 2 ? 0.5f : 1.0f;
            screen.device->State().textures[0] = textures[i / state.range(1) % 2];
            // Forty columns and fifty rows: the last sprite starts at 1053, 1862 and ends at 1069,
            // 1878, so none overlap or leave the target.
            screen.DrawQuad(i % 40 * 27, i / 40 * 38, kSpriteSize, kSpriteSize);
        }
    });
}
BENCHMARK(SmallDraws)
    ->ArgNames({"colour", "texture"})
    ->Args({kDraws, kDraws})
    ->Args({10, 10})
    ->Args({1, kDraws})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The switch outlives the Screen that SmallDraws builds, so it has to be set back for the
// benchmarks that run afterwards.
void SmallDrawsWithoutScreenDrawing(benchmark::State& state) {
    gfx::SetScreenDrawing(false);
    SmallDraws(state);
    gfx::SetScreenDrawing(true);
}
BENCHMARK(SmallDrawsWithoutScreenDrawing)->Args({1, 1})->Unit(benchmark::kMillisecond);

/// The processor time is that of all threads together.
void FullScreenLayers(benchmark::State& state) {
    Screen screen;
    screen.device->State().textures[0] = gfx::Texture::FromImage(test::PatternImage(kWidth, kHeight));
    screen.Run(state, [&] {
        // The texture is as large as the target, and the quad is moved by half a pixel, from -0.5
        // to 1079.5 across. The alpha of 0.5 set by Screen makes each layer blend with what is
        // below it.
        for (int i = 0; i < state.range(0); ++i)
            screen.DrawQuad(-0.5f, -0.5f, kWidth, kHeight);
    });
}
BENCHMARK(FullScreenLayers)->Arg(1)->Arg(5)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

/// What showing a frame in a window of half its size, or building a mip level, comes to.
void HalvingCopy(benchmark::State& state) {
    Screen screen;
    const gfx::TexturePtr source = gfx::Texture::CreateRenderTarget(kWidth, kHeight, gfx::Format::X8R8G8B8);
    const gfx::TexturePtr half = gfx::Texture::CreateRenderTarget(kWidth / 2, kHeight / 2);
    screen.Run(state, [&] {
        // The target is 540 by 960, so four source pixels go into one; the quad of a single pixel
        // adds next to nothing.
        screen.device->StretchRect(source, {}, half, {}, gfx::Filter::Linear);
        screen.DrawQuad(0, 0, 1, 1);
    });
}
BENCHMARK(HalvingCopy)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
