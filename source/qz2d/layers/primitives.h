#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "host/gfx/vertex.h"
#include "qz2d/layers/drawable.h"
#include "qz2d/memory.h"

namespace QZ2D {

/// Plain geometry in screen pixels that takes its place among the layers. Its owner rebuilds it with Clear, the
/// Add operations and Commit; until then the count of the last Commit is drawn. Main thread only.
class CPrimitiveBase : public CDrawable, public Memory::CBase {
public:
    virtual ~CPrimitiveBase();

    /// Makes room for that many lines, boxes or quads. Nothing happens when it is created already.
    virtual void Create(Priority priority, int capacity) = 0;
    void Destroy();
    virtual void Clear() {}
    virtual void Commit() {}
    void SetBlendMode(BlendMode mode) { m_blend = mode; }

    /// Called by the player's render callback.
    void Render(const ColorF& multiply, const ColorF* add);

protected:
    /// False when it is created already or the player refuses.
    bool CreateObject(std::uint32_t kind, Priority priority);
    virtual void Submit(const ColorF& multiply, const ColorF* add) = 0;

private:
    BlendMode m_blend = BlendMode::Normal;
};

/// The common part of lines and filled boxes: a fixed buffer of coloured vertices.
class CColorPrim : public CPrimitiveBase {
public:
    void Clear() override { m_filled = 0; }
    void Commit() override { m_committed = m_filled; }
    /// What has been added so far.
    std::span<const gfx::ScreenColorVertex> Vertices() const { return {m_vertices.data(), m_filled}; }

protected:
    void CreateBuffer(gfx::Primitive primitive, Priority priority, int records, int verticesPerRecord);
    /// False when they do not fit.
    bool Append(std::span<const gfx::ScreenColorVertex> vertices);

private:
    void Submit(const ColorF& multiply, const ColorF* add) override;

    gfx::Primitive m_primitive = gfx::Primitive::LineList;
    Memory::Vector<gfx::ScreenColorVertex> m_vertices;
    std::size_t m_filled = 0;
    std::size_t m_committed = 0;
};

class CLinePrim : public CColorPrim {
public:
    void Create(Priority priority, int capacity) override;
    void AddLine(int x0, int y0, int x1, int y1, const ColorF& start, const ColorF& end);
    void AddLine(int x0, int y0, int x1, int y1, const ColorF& color) { AddLine(x0, y0, x1, y1, color, color); }
};

/// Rectangle outlines.
class CBoxPrim final : public CLinePrim {
public:
    void Create(Priority priority, int capacity) override;
    void AddBox(int x, int y, int width, int height, const ColorF& color);
};

class CBoxFillPrim final : public CColorPrim {
public:
    void Create(Priority priority, int capacity) override;
    void AddBox(int x, int y, int width, int height, const ColorF& topLeft, const ColorF& bottomLeft,
                const ColorF& topRight, const ColorF& bottomRight);
    void AddBox(int x, int y, int width, int height, const ColorF& color) {
        AddBox(x, y, width, height, color, color, color, color);
    }
    /// For a box of any shape, from MakeBoxFillVertices.
    void AddBox(std::span<const gfx::ScreenColorVertex, 6> vertices);
};

/// Two triangles. The points go round the box; the colours belong to p1, p4, p2 and p3, in that order.
std::array<gfx::ScreenColorVertex, 6> MakeBoxFillVertices(Point p1, Point p2, Point p3, Point p4, const ColorF& c1,
                                                          const ColorF& c2, const ColorF& c3, const ColorF& c4);

/// Textured quads, which the owner writes directly.
class CTexturePrim final : public CPrimitiveBase {
public:
    struct Quad {
        static constexpr std::uint32_t kDraw = 1u << 30;  ///< Cleared by drawing, unless kKeep is set.
        static constexpr std::uint32_t kByTextureId = 1u << 29;
        static constexpr std::uint32_t kKeep = 1u << 28;
        static constexpr std::uint32_t kSkip = 1u << 27;
        static constexpr std::uint32_t kLinear = 1u << 26;

        std::array<gfx::TexturedVertex, 4> vertices{};  ///< A strip.
        std::uint32_t flags = 0;
        gfx::TexturePtr texture;
        int textureId = 0;
    };

    void Create(Priority priority, int capacity) override;
    std::span<Quad> Quads() { return m_quads; }
    /// x, y and z of the four vertices.
    void SetQuad(std::size_t index, std::span<const float, 12> positions);
    void Draw();

private:
    void Submit(const ColorF& multiply, const ColorF* add) override;

    Memory::Vector<Quad> m_quads;
};

/// The engine's own, for anybody's use; they are destroyed when it stops.
std::span<CTexturePrim, 8> SharedTexturePrims();

}  // namespace QZ2D
