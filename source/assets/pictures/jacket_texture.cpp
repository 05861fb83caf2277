/*
 * Keeps a clip's picture tied to a callable source that is asked again on every update, so that a
 * late or changed picture reaches the clip without anyone telling it. The source is either a
 * lambda that asks the jacket manager for one jacket, or a grid that redraws four jackets into a
 * render target of its own and describes that. Setting a picture by bitmap info or by name drops
 * the source, while the source's own answers go straight to the base class and leave it in place.
 */
#include "assets/pictures/jacket_texture.h"

#include <algorithm>
#include <array>
#include <utility>

#include "assets/pictures/texture_managers.h"
#include "platform/graphics/render_targets.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/texture_registry.h"

using ThreadedTextureLoader::GetJacketTextureManager;

namespace {

constexpr int kGridSide = 300;
constexpr int kGridColumns = 2;
constexpr int kCellSide = kGridSide / kGridColumns;

/// Draws its jackets into a texture of its own whenever it is asked.
class JacketGrid {
public:
    explicit JacketGrid(std::span<const assets::JacketReference> jackets) {
        // Jackets past the fourth are ignored. With fewer, the remaining cells keep music 0 and
        // chart 0.
        std::copy_n(jackets.begin(), std::min(jackets.size(), m_jackets.size()), m_jackets.begin());
        // Its clip asks for it in every frame, before the screens are drawn.
        if (!m_texture->IsPlaceholder())
            m_texture->GetTexture()->MarkDrawnEachFrame();
    }

    VEM_BITMAP_INFO operator()() const {
        CDirectX& context = qz2d::GetRenderContext();
        // Without a device or a real target nothing can be drawn, but the clip still gets a valid
        // description.
        if (!context.HasDevice() || m_texture->IsPlaceholder())
            return m_texture->GetBitmapInfo();
        gfx::Device& device = context.GetDevice();
        // Has to stay in scope until the last cell is drawn, as the cells go to whatever target is
        // set.
        const auto keeper = PlayVideo::Direct3DUtils::PushRenderTarget(device, m_texture->GetSurface());
        context.PrepareOwnDrawing();
        device.State().colorWriteMask = gfx::kWriteAll;
        device.Clear({gfx::kTransparent});
        for (int cell = 0; cell < std::ssize(m_jackets); ++cell)
            DrawCell(context, cell);
        return m_texture->GetBitmapInfo();
    }

private:
    void DrawCell(CDirectX& context, int cell) const {
        const auto [musicId, chart] = m_jackets[cell];
        const VEM_BITMAP_INFO jacket = GetJacketTextureManager().GetNormalJacket(musicId, chart);
        // Cell 3 lies in column 1 and row 1, so its corners run from 149.5 to 299.5 on both axes.
        const auto corner = [&](int right, int bottom) {
            return gfx::ScreenTexturedVertex{static_cast<float>((cell % kGridColumns + right) * kCellSide) - 0.5f,
                                             static_cast<float>((cell / kGridColumns + bottom) * kCellSide) - 0.5f,
                                             0,
                                             1,
                                             gfx::kWhite,
                                             right ? jacket.uRight : jacket.uLeft,
                                             bottom ? jacket.vBottom : jacket.vTop};
        };
        context.BindTexture(CTexture::get_texture(jacket.id), gfx::Filter::Anisotropic, gfx::Filter::Linear);
        context.GetDevice().Draw(gfx::Primitive::TriangleStrip,
                                 std::array{corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)});
    }

    std::array<assets::JacketReference, kGridColumns * kGridColumns> m_jackets;
    qz2d::VemTexturePtr m_texture = MakeRenderTargetVemTextureEx(kGridSide, kGridSide);
};

}  // namespace

void CULAutoSetTexture::SetSource(assets::BitmapSource source) {
    m_bitmapSource = std::move(source);
    AskSource();
}

// The qualified call matters: this class's own SetBitmapInfo would clear the source that is just
// being asked. Without a source the picture stays as it is.
void CULAutoSetTexture::AskSource() {
    if (m_bitmapSource)
        CULTexture::SetBitmapInfo(m_bitmapSource());
}

void CULAutoSetTexture::Update() {
    AskSource();
    CULTexture::Update();
}

bool CULAutoSetTexture::SetBitmapInfo(const VEM_BITMAP_INFO& info) {
    m_bitmapSource = nullptr;
    return CULTexture::SetBitmapInfo(info);
}

bool CULAutoSetTexture::SetTextureName(std::string_view name, int package) {
    m_bitmapSource = nullptr;
    return CULTexture::SetTextureName(name, package);
}

void CULMusicJacketTexture::SetJacket(int musicId, int chart, assets::JacketSize size) {
    SetSource(MakeJacketBitmapSource(musicId, chart, size));
}

// An empty span also takes the grid branch and shows four dummies.
void CULMusicJacketTexture::SetJackets(std::span<const assets::JacketReference> jackets) {
    if (jackets.size() == 1)
        SetJacket(jackets.front().musicId, jackets.front().chart);
    else
        SetSource(JacketGrid(jackets));
}

assets::BitmapSource MakeJacketBitmapSource(int musicId, int chart, assets::JacketSize size) {
    if (size != assets::JacketSize::Big && size != assets::JacketSize::Small)
        size = assets::JacketSize::Normal;
    // Captures plain values and fetches the manager on each call, so the source stays usable after
    // the managers have been released and made anew.
    return [=] { return GetJacketTextureManager().GetJacketTexture(musicId, chart, size); };
}
