/*
 * Runs the 2D engine on a test's device: packages are written into the sandbox, loaded from there,
 * made into layers, advanced and drawn into a picture. SetUp must succeed before the other methods
 * are used, since they draw on the device and engine it prepares. FindShownClip stands apart from
 * the fixture and searches the layers that exist at that moment.
 */
#include "tests/support/layer_stage.h"

#include <array>
#include <cstring>
#include <span>

#include "host/vem/vem.h"
#include "host/zel/missing.h"
#include "qz2d/engine.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/render/render_context.h"

namespace test {

void LayerStage::SetUp() {
    DrawingTest::SetUp();
    // The device is tested first, so a null one fails the assertion before it is dereferenced.
    ASSERT_TRUE(m_device && QZ2D::Initialize(*m_device));
    zel::ClearMissingReports();
}

void LayerStage::TearDown() {
    QZ2D::Terminate();
}

void LayerStage::Resize(int width, int height) {
    m_target = gfx::Texture::CreateRenderTarget(width, height);
    m_device->SetRenderTarget(0, m_target);
    m_device->SetDepthStencil(gfx::DepthStencil::Create(width, height));
    qz2d::GetRenderContext().FitTarget(width, height);
}

QZ2D::CFileData* LayerStage::Load(const TestPackage& package, const std::string& name) {
    m_sandbox.Put(QZ2D::kGraphicsRoot + name, package.Archive());
    return QZ2D::LoadFileData(QZ2D::kGraphicsRoot, name, 0, false);
}

QZ2D::CLayerBase* LayerStage::Show(std::vector<vem::format::Placement> placements, TestPackage package,
                                   QZ2D::Priority priority) {
    package.AddSymbol({.name = "shown", .width = kSize, .height = kSize, .placements = std::move(placements)});
    // The counter gives each call a file of its own, "shown1.ifs" and then "shown2.ifs", so a
    // second package does not replace the first one's archive.
    return QZ2D::CreateLayer(Load(package, "shown" + std::to_string(++m_shown) + ".ifs"), "shown", priority);
}

void LayerStage::Advance(int frames) {
    for (int i = 0; i < frames; ++i) {
        // One step is a sixtieth of a second whatever the real clock says; 30 frames move the
        // timelines by half a second.
        vem_player_advance(1.0f / 60);
        QZ2D::ResetFrameTables();
    }
}

gfx::Image LayerStage::Render(gfx::Color background, unsigned group) {
    m_device->Clear({background, 1.0f, 0});
    vem_render(vem::RenderScope::Group, group);
    return Picture();
}

QZ2D::CMovieClip FindShownClip(const char* symbol, const char* path) {
    std::array<vem::LayerHandle, 256> layers;
    QZ2D::CMovieClip clip;
    for (const vem::LayerHandle layer : std::span(layers).first(vem_layer_list(layers))) {
        vem::LayerState state;
        vem_layer_get_state(layer, &state);
        // Once a clip is bound, later layers are passed over. While it is still unbound, the next
        // visible layer of the same name gets its turn.
        if (!clip.IsBound() && std::strcmp(vem_layer_get_name(layer), symbol) == 0 && state.flags & vem::kLayerVisible)
            clip.Bind(layer, path);
    }
    return clip;
}

}  // namespace test
