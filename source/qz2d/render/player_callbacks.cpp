/*
 * Fills the two callback tables that the player calls, mostly by handing each call on to the one
 * render context. A frame runs from begin_render_cb, which sets shaders, target, states, colour
 * adjustment and masks back to their defaults, to end_render_cb. In between, the mask, blend,
 * effect and matrix callbacks leave state behind, with which the draw_cb calls after them draw.
 * The mask object is the one piece of changing state kept here besides the render table itself.
 * Both tables allocate through the same two helpers, so one release function serves them both.
 */
#include "qz2d/render/player_callbacks.h"

#include <algorithm>
#include <cstdlib>

#include "host/gfx/device.h"
#include "qz2d/layers/primitives.h"
#include "qz2d/log.h"
#include "qz2d/render/custom_draw.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/stencil_masks.h"
#include "qz2d/render/texture_registry.h"

namespace VEMUTILS {
namespace {

// A failed allocation is logged and still handed back as null, so the caller has to test for it.
// The callback's name and context serve only the message.
void* Allocate(const char* category, const char* callback, void* context, std::size_t size) {
    void* block = std::malloc(size);
    if (!block)
        QZ2D::LogWarning(category, "%s(ctxt = %p, size = %d)", callback, context, static_cast<int>(size));
    return block;
}

void* Reallocate(const char* category, const char* callback, void* context, void* block, std::size_t size) {
    // At least one byte is asked for, since realloc with size zero may free the block and return
    // null, which would look like a failure. On a real failure the old block stays valid and still
    // belongs to the caller.
    void* grown = std::realloc(block, std::max<std::size_t>(size, 1));
    if (!grown)
        QZ2D::LogWarning(category, "%s(ctxt = %p, mem = %p, size = %d)", callback, context, block,
                         static_cast<int>(size));
    return grown;
}

}  // namespace

namespace CRenderParams {
namespace {

constexpr char kMemoryCategory[] = "VEMUTILS_RenderParams";

// Lives from one callback to the next; begin_render_cb resets it, so that no mask of one frame
// reaches into the next.
QZ2D::StencilMasks g_masks;

void begin_render_cb() {
    CDirectX& context = qz2d::GetRenderContext();
    context.SetDefaultShaders();
    // The size is the one the context already has: the call is made for the viewport, scissor and
    // projection, which set_view_matrix_cb among others may have left different.
    context.FitTarget(context.GetRenderSize().width, context.GetRenderSize().height);
    context.SetDefaultRenderStates();
    context.ResetColorAdjust();
    g_masks.Reset();
}

void end_render_cb() {
    qz2d::GetRenderContext().ResetViewport();
    qz2d::GetRenderContext().SetDefaultRenderStates();
}

void mask_cb(vem::MaskOperation operation, int level, int x, int y, int width, int height) {
    // The player gives a size, the masks take the far edges: x 10, y 20, width 30 and height 40
    // become {10, 20, 40, 60}.
    g_masks.Apply(qz2d::GetRenderContext(), operation, level, {x, y, x + width, y + height});
}

void set_blend_cb(int blend) {
    qz2d::GetRenderContext().SetRenderState(blend);
}

// The draw-order hooks chain to it. They do what happens between priorities, the drawing of text included.
void priority_cb(int) {}

void set_effect_cb(vem::EffectKind kind, bool enable, const vem::EffectParams& params) {
    qz2d::GetRenderContext().SetEffectParam(kind, enable, params);
}

void draw_cb(const float* stream, int vertexCount, const vem::DrawRecord& record, const void* block) {
    CDirectX& context = qz2d::GetRenderContext();
    // False means that no texture was found for the id. The draw is then dropped before the
    // constants are touched.
    if (!context.SetTextureAndEffect(record.textureId, static_cast<const QZ2D::EffectBlock*>(block)))
        return;
    context.SetColorConstants(record.multiply, &record.add);
    context.DrawPrimitives(stream, vertexCount, record.vertexFlags, record.kind, record.flatColor);
}

bool drops_draws_cb() {
    return qz2d::GetRenderContext().DropsDraws();
}

void cover_target_cb(bool covered) {
    if (CDirectX& context = qz2d::GetRenderContext(); context.HasDevice()) {
        gfx::Device& device = context.GetDevice();
        // An empty surface takes the note back once the target no longer counts as covered.
        device.SetCoveredTarget(covered ? device.GetRenderTarget(0) : gfx::Surface());
    }
}

void custom_draw_cb(std::uint32_t header, const vem::Color* multiply, const vem::Color* add, const void* block) {
    using QZ2D::CustomDrawType;
    if (!(header & QZ2D::kCustomDrawMark))
        return;
    // What follows may draw without passing through DrawPrimitives, so its place cannot be worked
    // out from vertices and has to be noted beforehand.
    qz2d::GetRenderContext().NoteUnplacedInk();
    const CustomDrawType type = QZ2D::TypeOfDrawKind(header);
    if (block && type <= CustomDrawType::TexturedQuads) {
        // The multiplying colour is read here and must be there; the added one is passed on as a
        // pointer.
        static_cast<const QZ2D::PrimitiveBlock*>(block)->primitive->Render(*multiply, add);
    } else if (block && type == CustomDrawType::Callback) {
        const auto& callback = *static_cast<const QZ2D::CallbackBlock*>(block);
        callback.function(callback.context, header);
    }
    // The primitive or callback may have bound shaders of its own, and the player's next draw
    // counts on the default ones.
    qz2d::GetRenderContext().SetDefaultShaders();
}

void set_view_matrix_cb(const float* matrix) {
    // No matrix means a return to plain pixel coordinates. Otherwise the pointer must lead to as
    // many floats as Matrix holds, which are copied.
    if (!matrix)
        return qz2d::GetRenderContext().SetOrthoProjection();
    CDirectX::Matrix projection;
    std::copy_n(matrix, projection.size(), projection.begin());
    qz2d::GetRenderContext().SetProjection(projection);
}

// Reports the size found at Start, not the render size, which FitTarget can change in the
// meantime.
void get_viewport_cb(int* x, int* y, int* width, int* height) {
    *x = *y = 0;
    *width = qz2d::GetRenderContext().GetStartSize().width;
    *height = qz2d::GetRenderContext().GetStartSize().height;
}

void get_depth_range_cb(float* nearDepth, float* farDepth) {
    *nearDepth = 1;
    *farDepth = 10000;
}

void* malloc_cb(void* context, std::size_t size) {
    return Allocate(kMemoryCategory, "VEMUTILS::CRenderParams::malloc_cb", context, size);
}

void* realloc_cb(void* context, void* block, std::size_t size) {
    return Reallocate(kMemoryCategory, "VEMUTILS::CRenderParams::realloc_cb", context, block, size);
}

void free_cb(void*, void* block) {
    // Matches the malloc and realloc of the helpers above; a null block is allowed and does
    // nothing.
    std::free(block);
}

}  // namespace

vem::RenderCallbacks& Table() {
    // Built at the first call and shared by reference, so an entry replaced by one caller stays
    // replaced for all later ones.
    static vem::RenderCallbacks table{.beginRender = begin_render_cb,
                                      .endRender = end_render_cb,
                                      .mask = mask_cb,
                                      .setBlend = set_blend_cb,
                                      .priority = priority_cb,
                                      .setEffect = set_effect_cb,
                                      .draw = draw_cb,
                                      .customDraw = custom_draw_cb,
                                      .dropsDraws = drops_draws_cb,
                                      .coverTarget = cover_target_cb,
                                      .setViewMatrix = set_view_matrix_cb,
                                      .getViewport = get_viewport_cb,
                                      .getDepthRange = get_depth_range_cb,
                                      .allocate = malloc_cb,
                                      .reallocate = realloc_cb,
                                      .release = free_cb};
    return table;
}

}  // namespace CRenderParams

namespace CTexture {
namespace {

constexpr char kMemoryCategory[] = "VEMUTILS_Texture";

void* malloc_cb(void* context, std::size_t size) {
    return Allocate(kMemoryCategory, "VEMUTILS::CTexture::malloc_cb", context, size);
}

void* realloc_cb(void* context, void* block, std::size_t size) {
    return Reallocate(kMemoryCategory, "VEMUTILS::CTexture::realloc_cb", context, block, size);
}

}  // namespace

const vem::TextureCallbacks& Table() {
    static constexpr vem::TextureCallbacks kTable{.createTexture = ::CTexture::create_texture,
                                                  .deleteTexture = ::CTexture::delete_texture,
                                                  .setTextureImage = ::CTexture::set_texture_image,
                                                  .allocate = malloc_cb,
                                                  .reallocate = realloc_cb,
                                                  .release = CRenderParams::free_cb};
    return kTable;
}

}  // namespace CTexture
}  // namespace VEMUTILS
