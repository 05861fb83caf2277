/*
 * Collects coloured vertices or textured quads in buffers whose size is fixed at creation, and
 * draws them when the player calls Render, which sets shaders and blending around the Submit of
 * the derived class. Lines and boxes go through Append into one buffer, and Commit sets how much
 * of it is drawn. Textured quads have no such step: the flags in each quad decide whether and how
 * it is drawn.
 */
#include "qz2d/layers/primitives.h"

#include <algorithm>

#include "host/gfx/device.h"
#include "host/vem/vem.h"
#include "qz2d/log.h"
#include "qz2d/render/custom_draw.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/texture_registry.h"

namespace QZ2D {
namespace {

constexpr int kVerticesOfLine = 2;
constexpr int kLinesOfBox = 4;
constexpr int kVerticesOfFilledBox = 6;

gfx::ScreenColorVertex MakeVertex(Point point, const ColorF& color) {
    return {static_cast<float>(point.x), static_cast<float>(point.y), 0, 1, ToARGB(color)};
}

}  // namespace

CPrimitiveBase::~CPrimitiveBase() {
    Destroy();
}

void CPrimitiveBase::Destroy() {
    DestroyObject();
}

bool CPrimitiveBase::CreateObject(std::uint32_t kind, Priority priority) {
    // A handle that is still valid means the primitive exists, and it is left as it is.
    if (vem_object_is_valid(Handle()) >= 0)
        return false;
    // The handle has to be set before the calls below, which work on the object it names.
    SetHandle(vem_draw_object_create(kind));
    SetPlayerPriority(priority);
    EnableClipRect(false);
    SetDefaultTransform(false);
    // The block carries this object's address, so the primitive must not move while the player's
    // object can still be drawn.
    const PrimitiveBlock block{this};
    vem_layer_set_effect_block(Handle(), &block, sizeof block);
    return IsCreated();
}

void CPrimitiveBase::Render(const ColorF& multiply, const ColorF* add) {
    CDirectX& context = qz2d::GetRenderContext();
    // The blending around this layer is kept and put back after Submit, so that the primitive's
    // own mode does not reach what is drawn next.
    const int outerBlend = context.GetBlendNumber();
    // The layer before may have left its effect's shader behind.
    context.SetDefaultShaders();
    context.SetRenderState(ToBlendNumber(m_blend));
    Submit(multiply, add);
    context.SetRenderState(outerBlend);
}

void CColorPrim::CreateBuffer(gfx::Primitive primitive, Priority priority, int records, int verticesPerRecord) {
    const auto type = primitive == gfx::Primitive::LineList ? CustomDrawType::Lines : CustomDrawType::FilledBoxes;
    // CreateObject also refuses a second creation, so the buffer and both counts then keep their
    // contents.
    if (records < 0 || !CreateObject(MakeDrawKind(type), priority))
        return;
    m_primitive = primitive;
    // The whole buffer is laid out now and Append never enlarges it. Ten outlined boxes, for
    // example, take 10 * 4 * 2 = 80 vertices.
    m_vertices.assign(static_cast<std::size_t>(records) * verticesPerRecord, {});
    m_filled = m_committed = 0;
}

// Takes all the vertices or none. With room for one line, the second line would need 2 + 2 = 4
// vertices of 2 and is refused, and the count stays at 2.
bool CColorPrim::Append(std::span<const gfx::ScreenColorVertex> vertices) {
    if (!IsCreated() || m_filled + vertices.size() > m_vertices.size())
        return false;
    std::ranges::copy(vertices, m_vertices.data() + m_filled);
    m_filled += vertices.size();
    return true;
}

// The colours passed to Render are not used here: each vertex brings its own, and the white
// texture and white constant stand in for a picture and a tint. Commit holds back only the count,
// not the vertices, so a draw between Clear and Commit reads whatever the buffer holds by then.
void CColorPrim::Submit(const ColorF&, const ColorF*) {
    if (m_committed == 0)
        return;
    CDirectX& context = qz2d::GetRenderContext();
    context.BindTexture(context.GetWhiteTexture(), gfx::Filter::Point, gfx::Filter::Point);
    context.SetColorConstants(vem::kWhite);
    context.GetDevice().Draw(m_primitive, std::span(m_vertices).first(m_committed));
}

void CLinePrim::Create(Priority priority, int capacity) {
    CreateBuffer(gfx::Primitive::LineList, priority, capacity, kVerticesOfLine);
}

void CLinePrim::AddLine(int x0, int y0, int x1, int y1, const ColorF& start, const ColorF& end) {
    if (!Append(std::array{MakeVertex({x0, y0}, start), MakeVertex({x1, y1}, end)}))
        LogWarning(kLogCategory, "LinePrimの登録可能数を超えています。\n");
}

void CBoxPrim::Create(Priority priority, int capacity) {
    CreateBuffer(gfx::Primitive::LineList, priority, capacity, kLinesOfBox * kVerticesOfLine);
}

// The edges lie at x + width and y + height: a box at x = 10 with a width of 5 has its right line
// at 15. Each side is added on its own, but room is reserved in eights, so while only boxes are
// added a box fits whole or not at all.
void CBoxPrim::AddBox(int x, int y, int width, int height, const ColorF& color) {
    const int right = x + width;
    const int bottom = y + height;
    AddLine(x, y, right, y, color);
    AddLine(right, y, right, bottom, color);
    AddLine(right, bottom, x, bottom, color);
    AddLine(x, bottom, x, y, color);
}

void CBoxFillPrim::Create(Priority priority, int capacity) {
    CreateBuffer(gfx::Primitive::TriangleList, priority, capacity, kVerticesOfFilledBox);
}

void CBoxFillPrim::AddBox(int x, int y, int width, int height, const ColorF& topLeft, const ColorF& bottomLeft,
                          const ColorF& topRight, const ColorF& bottomRight) {
    AddBox(MakeBoxFillVertices({x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, topLeft, bottomLeft,
                               topRight, bottomRight));
}

void CBoxFillPrim::AddBox(std::span<const gfx::ScreenColorVertex, 6> vertices) {
    if (!Append(vertices))
        LogWarning(kLogCategory, "BoxFillPrimの登録可能数を超えています。\n");
}

std::array<gfx::ScreenColorVertex, 6> MakeBoxFillVertices(Point p1, Point p2, Point p3, Point p4, const ColorF& c1,
                                                          const ColorF& c2, const ColorF& c3, const ColorF& c4) {
    // The two triangles share the diagonal from p2 to p4. Both repeat its corners with the same
    // colours, c3 and c2, so the shading meets along it.
    return {MakeVertex(p1, c1), MakeVertex(p2, c3), MakeVertex(p4, c2),
            MakeVertex(p4, c2), MakeVertex(p2, c3), MakeVertex(p3, c4)};
}

void CTexturePrim::Create(Priority priority, int capacity) {
    if (capacity >= 0 && CreateObject(MakeDrawKind(CustomDrawType::TexturedQuads), priority))
        m_quads.assign(capacity, {});
}

// Writes positions only; the other members of the vertices stay as the owner left them. An index
// past the last quad is ignored.
void CTexturePrim::SetQuad(std::size_t index, std::span<const float, 12> positions) {
    if (index >= m_quads.size())
        return;
    for (auto next = positions.begin(); gfx::TexturedVertex & vertex : m_quads[index].vertices) {
        vertex.x = *next++;
        vertex.y = *next++;
        vertex.z = *next++;
    }
}

void CTexturePrim::Draw() {
    CDirectX& context = qz2d::GetRenderContext();
    for (Quad& quad : m_quads) {
        if (!(quad.flags & Quad::kDraw))
            continue;
        // The request is used up before the tests below, so a quad that kSkip or a texture id of 0
        // holds back does not show up later by itself.
        if (!(quad.flags & Quad::kKeep))
            quad.flags &= ~Quad::kDraw;
        const bool byId = quad.flags & Quad::kByTextureId;
        if (quad.flags & Quad::kSkip || (byId && quad.textureId == 0))
            continue;
        const gfx::Filter filter = quad.flags & Quad::kLinear ? gfx::Filter::Linear : gfx::Filter::Point;
        context.BindTexture(byId ? CTexture::get_texture(quad.textureId) : quad.texture, filter, filter);
        context.GetDevice().Draw(gfx::Primitive::TriangleStrip, quad.vertices);
    }
}

// Draw sets neither the colours nor the projection, so both come first. Whoever calls Draw
// directly gets those that are in force at the time.
void CTexturePrim::Submit(const ColorF& multiply, const ColorF* add) {
    qz2d::GetRenderContext().SetColorConstants(multiply, add);
    qz2d::GetRenderContext().UploadProjection();
    Draw();
}

// Made on the first call. Until its Create, a primitive has no quads to draw.
std::span<CTexturePrim, 8> SharedTexturePrims() {
    static std::array<CTexturePrim, 8> primitives;
    return primitives;
}

}  // namespace QZ2D
