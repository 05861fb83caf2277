#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "host/display/output.h"
#include "host/gfx/device.h"
#include "host/gfx/draw_filter.h"
#include "host/gfx/gl/screen_draws.h"

namespace gfx::gl {

struct Backend;
class GlSwapChain;
class TextureLoader;

/// The device on OpenGL 3.3. It checks what it is asked for and leaves the talking to the backend.
class GlDevice final : public Device {
public:
    /// The output's context is current, and stays so until the device goes.
    explicit GlDevice(std::shared_ptr<display::Output> output);
    ~GlDevice() override;

    /// The one that exists, if any.
    static GlDevice* Current();

    SwapChainPtr CreateSwapChain(display::Window& window, int width, int height, bool verticalSync) override;
    VertexShaderPtr CreateVertexShader(std::string_view name, std::string_view source, std::string* errors) override;
    PixelShaderPtr CreatePixelShader(std::string_view name, std::string_view source, std::string* errors) override;

    bool SetRenderTarget(int index, const Surface& target) override;
    const Surface& GetRenderTarget(int index) const override { return m_targets.at(index); }
    void SetDepthStencil(const DepthStencilPtr& surface) override { m_depthStencil = surface; }
    const DepthStencilPtr& GetDepthStencil() const override { return m_depthStencil; }

    void Clear(const ClearValues& values) override;
    void DrawVertices(Primitive primitive, const VertexLayout& layout, std::span<const std::byte> vertices,
                      std::optional<std::span<const std::uint16_t>> indices) override;
    void PrepareDraws(const VertexLayout& layout) override;
    bool DropsDraws() const override;
    void SetCoveredTarget(const Surface& target) override { m_covered = target; }
    void BeginScreenDraws(const Surface& target) override;
    void EndScreenDraws() override;
    bool KeptScreenAsItWas() const override { return m_keptScreen; }
    bool TakesScreenDraws() const override {
        return m_screenDraws.IsTaking() && m_targets[0] == m_screenDraws.Target();
    }
    void EndPass() override;
    int DrawsInPass() const override { return m_targets[0] == m_passTarget ? m_drawsInPass : 0; }

    bool StretchRect(const Surface& source, const std::optional<Rect>& sourceRect, const Surface& destination,
                     const std::optional<Rect>& destinationRect, Filter filter) override;
    bool ColorFill(const Surface& surface, const std::optional<Rect>& rect, Color color) override;
    void GenerateMips(const TexturePtr& texture) override;
    /// One draw a level for all the areas, where a copy of each area would be a pass of its own for a software driver.
    void RebuildLevels(const TexturePtr& texture, std::span<const Rect> areas) override;
    void RebuildLevelsApart(const TexturePtr& texture, std::span<const Rect> areas, const LevelAtlas& atlas) override;
    void PrepareTexture(const TexturePtr& texture) override;
    Image ReadBack(const Surface& surface) override;
    /// The same into a picture that keeps its storage where it has the surface's size; empty where nothing is read.
    void ReadBack(const Surface& surface, Image& into) override;
    std::uint64_t AvailableTextureMemory() const override;
    std::size_t ProgramsBuilt() const override;

    Image Capture(display::Screen screen);
    /// The same into a picture that keeps its storage where it has the screen's size; empty without a swap chain.
    void Capture(display::Screen screen, Image& into);
    /// What `gfx::ScreenVersion` gives.
    std::optional<std::uint64_t> ScreenVersion(display::Screen screen);

private:
    /// A software driver reads the device's vertex array with code that it builds for each vertex shader: one kind
    /// while the array has changed its layout only a few times, another from then on, which it builds for each
    /// shader again in the middle of a frame. The layout is changed here first, before anything else is drawn, so
    /// that the code which the start builds for its shaders is the code that the frames draw with.
    void SettleVertexArrayOnce();
    /// A software driver compiles the code of a draw state at the first draw in it, which would otherwise come in
    /// the middle of a frame: the plain state, in which vertex colours are written into a picture, is drawn once here.
    void DrawPlainStateOnce();
    /// The same for a picture's lower levels, which a software driver makes by drawing: made once here for small
    /// pictures, where a scene's first picture with lower levels would otherwise wait for that code.
    void GenerateMipsOnce();
    /// The same for a fill of part of a target, which a software driver makes by drawing in each of the targets'
    /// formats: a noise effect's first band would otherwise wait for that code in the middle of a play.
    void FillPartOnce();
    /// The same for the draws that rebuild parts of lower levels.
    void RebuildLevelsOnce();
    /// Sets the state in which the lower levels are drawn from level 0 of the texture.
    void SetLevelState(const TexturePtr& texture);
    /// Adds the corners of the quads that make level `level` of those areas, moved by `left` and `top`.
    void AddLevelCorners(const TexturePtr& texture, std::span<const Rect> areas, int level, int left, int top);
    /// Whether the calling thread is the device's, and holds the output's context current: from any other, or
    /// without it, the driver would take a call without a word and may break its own state.
    bool IsOwnThread() const { return std::this_thread::get_id() == m_thread && m_output->IsCurrentHere(); }
    /// The same, with a warning for the first call that comes from elsewhere.
    bool CheckThread(const char* operation);

    template <class ShaderType>
    std::shared_ptr<ShaderType> CreateShader(std::string_view name, std::string_view source, std::string* errors);

    bool SkipsTargets() const;
    /// The filter's answer for a target, and true for the covered one.
    bool Skips(const Surface& target) const;
    void AttachTargets(bool withSecond, bool needsDepthStencil);
    /// Attaches without the bookkeeping of a write.
    void Attach(const Surface& first, const Surface& second, bool needsDepthStencil);
    /// Holds back a clear of a whole screen in colour alone, so that another one before anything else
    /// touches the screen replaces it: a screen is cleared each frame, and often covered again before
    /// anything is drawn on it.
    bool DefersClear(const Rect& area, const ClearValues& values);
    void ClearHeldBack();
    void BeforeRead(const Surface& surface);
    /// What a read of the surface reads: the frame that a back buffer ought to hold, where that copies exactly
    /// (`GlSwapChain::ExactFrame`); else the surface.
    Surface ExactFrameIn(const Surface& surface) const;
    void BeforeWrite(const Surface& surface);

    void ClearNow(const ClearValues& values);
    void DrawNow(const Geometry& geometry);
    void EndPassNow();
    enum class Taken : std::uint8_t {
        No,     ///< It is not the screen's whose draws are taken.
        Noted,  ///< Taken, and drawn now.
        Held,   ///< Taken and held back.
    };
    /// Takes a clear or draw into the screen whose draws are taken.
    Taken TakeClear(const ClearValues& values, const Rect& area);
    Taken TakeDraw(const Geometry& geometry);
    /// What a pass of the taken screen would count.
    void NoteTakenInPass(bool isDraw);
    /// Draws what is held back, before anything else touches what it reads or draws: the screen's draws from then
    /// on are drawn as they come, and still taken.
    void DrawHeld();
    /// Before a clear, a draw, a copy or a fill that writes one surface and reads another, or the state's textures,
    /// and uses a depth-stencil surface.
    void BeforeUse(const Surface& written, const Surface& read, const RenderState* state = nullptr,
                   const DepthStencilPtr& depthStencil = nullptr);
    /// Stops taking the screen's draws in this frame, and forgets the last frame's: what the target holds is no
    /// longer theirs.
    void LeaveScreenDraws();
    /// Draws the taken draws again, within the parts, or whole.
    void Replay(std::optional<std::span<const Rect>> parts);
    void MarkHeldTextures(bool held);
    /// For a texture whose texels change on the device's thread while held-back draws read it.
    static void BeforeHeldTexelsChange();

    std::shared_ptr<display::Output> m_output;
    std::thread::id m_thread = std::this_thread::get_id();
    std::atomic<bool> m_warnedOfThread = false;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<TextureLoader> m_loader;
    DrawFilter m_filter;
    Surface m_covered;
    /// The latest chain of each screen.
    std::array<std::weak_ptr<GlSwapChain>, display::kScreenCount> m_chains;
    std::array<Surface, kRenderTargetCount> m_targets;
    DepthStencilPtr m_depthStencil;
    struct HeldClear {
        Surface target;
        Color color;
    };
    std::optional<HeldClear> m_heldClear;
    /// What the current pass draws into, and how many draws it holds.
    Surface m_passTarget;
    int m_drawsInPass = 0;
    /// The screen whose draws are taken, and whether they are held back.
    ScreenDraws m_screenDraws;
    bool m_holdsScreenDraws = false;
    bool m_keptScreen = false;  ///< What `KeptScreenAsItWas` says.
    /// The corners of the areas of a level that is rebuilt, kept from one rebuild to the next.
    std::vector<ScreenTexturedVertex> m_levelCorners;
    PixelShaderPtr m_levelShader;
};

}  // namespace gfx::gl
