#pragma once

#include "qz2d/capture/render_buffer.h"
#include "qz2d/render/quad_strip.h"

/// Draws cells of an atlas as quads on the main screen, right after the layers of its priority. What was added is
/// drawn once.
class CBufferedQuadDrawer {
public:
    using Vector = QZ2D::QuadStrip::Corner;

    /// The buffer must outlive it.
    CBufferedQuadDrawer(const CVemRenderBuffer& buffer, int priority);
    CBufferedQuadDrawer(const CBufferedQuadDrawer&) = delete;
    CBufferedQuadDrawer& operator=(const CBufferedQuadDrawer&) = delete;

    void ReserveVertices(std::size_t count) { m_quads.Reserve(count); }
    void AddQuad(const CVemRenderBuffer::CBufferedLayer& item, const QZ2D::QuadStrip::Corners& corners);
    /// The angles are yaw, pitch and roll in degrees.
    void AddTransformedQuad(const CVemRenderBuffer::CBufferedLayer& item, Vector scale, Vector angles,
                            Vector translation);

    bool enabled = true;
    std::optional<QZ2D::Rect> clipRect;
    QZ2D::PointF viewOffset;

private:
    void Draw();

    const CVemRenderBuffer& m_buffer;
    QZ2D::QuadStrip m_quads;
    QZ2D::DrawHook m_hook;
};
