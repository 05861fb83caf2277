#pragma once

#include <cstdint>
#include <vector>

#include "qz2d/capture/buffered_quad_drawer.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/capture/render_buffer.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/primitives.h"
#include "qz2d/particles/particle_emitter.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/developer/test_page.h"

// The pages of the off-screen drawing: a render buffer, a priority-range mask and the particle emitter, driven by
// the developer's mouse and keyboard.

namespace DustmereTest {

/// "Perticle Emitter Test": twenty animated knob domes in a render buffer, each a sprite of the emitter; particles
/// burst from the pointer while the left button is down.
class ParticleEmitterTest final : public ITest {
public:
    ParticleEmitterTest();
    /// Its buffer's storage, offered ahead as the priority mask's page offers its mask's, which has the same shape:
    /// each of the two pages then takes one.
    static void PrepareBuffer();

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

    static constexpr int kBurst = 5;
    static constexpr int kBurstPerKey = 10;
    /// How many particles a frame with the button down emits, for the keys A, S, D and F that are held.
    static int BurstSize(int keysHeld) { return kBurst + kBurstPerKey * keysHeld; }
    std::size_t GetLiveCount() const { return m_emitter.GetLiveCount(); }

private:
    void Emit(int x, int y, int count);
    void MarkPointer(int x, int y);

    CKazariFont m_text;
    CVemRenderBuffer m_buffer;
    ParticleEmitter::CParticleEmitter m_emitter;
    QZ2D::CBoxFillPrim m_crosshair;
    qz2d::VemTexturePtr m_bufferTexture;
    QZ2D::LayerPtr m_bufferView;
    std::vector<CVemRenderBuffer::Item> m_domes;
};

/// "VemRenderBuffer Test": two knob loops in a render buffer, drawn as flat quads and as one quad that the keys
/// move, turn and scale.
class VemRenderBufferTest final : public ITest {
public:
    VemRenderBufferTest();
    /// Its buffer's storage and depth, offered ahead: the frame that opens the page captures into the buffer, and
    /// would otherwise make them.
    static void PrepareBuffer();

    void Init() override;
    bool Update() override;
    void Draw() override;

    struct Transform {
        CBufferedQuadDrawer::Vector scale, angles, translation;
    };
    /// The transformed quad's at a frame, with the keys held as `isHeld` says.
    static Transform TransformAt(std::uint32_t frame, bool (*isHeld)(std::uint32_t key));

private:
    std::uint32_t m_frames = 0;
    CVemRenderBuffer m_buffer;
    CVemRenderBuffer::Item m_leftLoop;
    CVemRenderBuffer::Item m_rightLoop;
    CBufferedQuadDrawer m_drawer;
    qz2d::VemTexturePtr m_bufferTexture;
};

/// "Priority Range Mask Test": a light background shown only inside a triangle that follows the pointer, over a dark
/// one, with particles that show the capture under them.
class PriorityRangeMaskTest final : public ITest {
public:
    PriorityRangeMaskTest();

    /// Work of its `Init` and first frame done ahead, from any thread.
    static void PrepareMask();
    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

private:
    CKazariFont m_text;
    QZ2D::LayerPtr m_dark;
    QZ2D::LayerPtr m_light;
    CPriorityRangeMask m_mask;
    ParticleEmitter::CParticleEmitter m_emitter;
};

}  // namespace DustmereTest
