/*
 * Brings the player, its render backend and the drawing tables up and down as one unit. Initialize
 * starts the backend first and the tables that rely on it afterwards; Terminate goes the other
 * way, so fonts, layers, sprites, packages and shared primitives are gone before the backend
 * stops. In between, ResetFrameTables clears what one frame has queued. The clip pool is reached
 * through the calling thread, so these calls belong on the thread that ran Initialize.
 */
#include "qz2d/engine.h"

#include <atomic>

#include "host/vem/vem.h"
#include "qz2d/font/font.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/movie_clip_pool.h"
#include "qz2d/layers/primitives.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/render/player_callbacks.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_stats.h"
#include "qz2d/render/texture_registry.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/rich_text.h"
#include "qz2d/text/rich_text_label.h"

namespace QZ2D {
namespace {

// Set as the last step of a start and cleared as the last step of a stop. Being atomic, it can be
// read from another thread without a data race.
std::atomic<bool> g_running = false;

// On false the core and the utilities are already up, and the caller must run StopRenderBackend to
// take them down again.
bool StartRenderBackend(gfx::Device& device) {
    constexpr int kLayerCapacity = 2048;
    // A credit holds up to about 21,500 clips at once, the last of them reached as its first play is built: made
    // here, they are not made in the middle of a scene.
    constexpr int kClipCapacity = 24576;
    constexpr int kMaxMasks = 16;
    vem::RenderCallbacks& render = VEMUTILS::CRenderParams::Table();
    const vem::TextureCallbacks& textures = VEMUTILS::CTexture::Table();

    vem_core_init(&render);
    vem_core_set_capacity(kLayerCapacity, kClipCapacity);
    vem_core_set_mode(1);
    vem_core_set_option(0x10, 0x10);
    vem_core_set_option(0x8, 0x8);
    vem_core_set_option(0x10001, 0);
    vem_utils_init({.maxMasks = kMaxMasks}, &textures);
    vem_utils_set_render_callbacks(&render);
    vem_utils_set_texture_callbacks(&textures);
    if (!qz2d::GetRenderContext().Start(device))
        return false;
    vem_utils_set_param(vem::UtilsParam::VertexCapacity, CDirectX::kVertexCapacity);
    vem_utils_set_option(0x4, 0);
    vem_utils_set_option(0x8, 0x8);
    vem_utils_set_option(0x10, 0x10);
    InstallDrawOrderHooks(render);
    return true;
}

// Runs after a failed start too, when the draw order hooks were not yet installed. The utilities
// go before the core, the reverse of the start.
void StopRenderBackend() {
    RemoveDrawOrderHooks(VEMUTILS::CRenderParams::Table());
    qz2d::GetRenderContext().Stop();
    vem_object_release_all();
    vem_utils_release(vem::PackageId::All);
    vem_utils_shutdown();
    vem_core_shutdown();
}

}  // namespace

bool Initialize(gfx::Device& device) {
    if (!StartRenderBackend(device)) {
        StopRenderBackend();
        return false;
    }
    qz2d::GetRenderStats().Clear();
    qz2d::SetTextureMode(qz2d::TextureMode::Default);
    EnableFileDataRefCounting();
    MovieClipPool::AdoptThread();
    g_running = true;
    return true;
}

void Terminate() {
    FontManager::Terminate();
    qz2d::GetRichTextLabel().Reset();
    FontEx::ReleaseStaticFontSets();
    RichText::ReleaseDrawnPictures();
    ReleaseAllLayers();
    DestroyAllSprites();
    for (CFileData* package : ListFileData())
        package->Release(true);
    for (CTexturePrim& primitive : SharedTexturePrims())
        primitive.Destroy();
    StopRenderBackend();
    g_running = false;
}

bool IsRunning() {
    return g_running;
}

void ResetFrameTables() {
    ResetFrameSprites();
    FONT::ClearDrawLists();
    FontEx::DiscardQueuedTexts();
    RichText::AgeDrawnPictures();
    MovieClipPool::Current().Reset();
}

// The pool is reset after the layer table is released, so no layer of the table is left while its
// clips are taken back.
void ReleaseAllLayers() {
    ReleaseLayerTable();
    MovieClipPool::Current().Reset();
}

}  // namespace QZ2D
