/*
 * Gathers the vertices of draws into batches, so that many small draws cost the driver few calls.
 * `Append` turns strips and fans into plain lists and copies their vertices into `m_batch`;
 * `Submit` copies the batch into the next free part of a large buffer and draws it. The other
 * methods track when the driver is done: `EndScene` keeps a fence for the draws submitted so far,
 * and `Finish`, or `HandOver` followed by `AwaitHanded`, closes a round and records it in
 * `m_doneRound`.
 */
#include "host/gfx/gl/vertex_stream.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/fence_wait.h"

namespace gfx::gl {
namespace {

constexpr std::size_t kBatchBytes = 256 << 10;
constexpr std::size_t kBufferBytes = 4 << 20;
// Three corners of this size take 768 bytes, so a primitive always fits into an empty batch.
constexpr int kLargestStride = 256;
constexpr GLenum kModeByCorners[] = {GL_NONE, GL_POINTS, GL_LINES, GL_TRIANGLES};

constexpr int CornersOf(Primitive primitive) {
    switch (primitive) {
        case Primitive::PointList: return 1;
        case Primitive::LineList:
        case Primitive::LineStrip: return 2;
        default: return 3;
    }
}

constexpr bool IsList(Primitive primitive) {
    return primitive == Primitive::PointList || primitive == Primitive::LineList ||
           primitive == Primitive::TriangleList;
}

/// Which element of the draw is this corner of its n-th primitive.
constexpr std::size_t ElementOf(Primitive primitive, std::size_t n, int corner) {
    // Triangle 2 of a list has elements 6, 7 and 8.
    if (IsList(primitive))
        return n * CornersOf(primitive) + corner;
    if (primitive == Primitive::TriangleFan && corner == 0)
        return 0;
    // Every other triangle of a strip is turned over, so that all have the same winding.
    if (primitive == Primitive::TriangleStrip && n % 2 != 0 && corner < 2)
        return n + 1 - corner;
    // Triangle 2 of a fan has elements 0, 3 and 4. Triangle 1 of a strip took 2 and 1 above and
    // takes 3 here.
    return n + corner;
}

void SetAttribute(Attribute attribute, int offset, GLint size, GLenum type, int stride) {
    // An attribute that the vertices lack reads a constant: opaque white for the colour, (0, 0, 0,
    // 1) for others.
    if (offset == VertexLayout::kAbsent) {
        const float absent = attribute == kColorAttribute ? 1.0f : 0.0f;
        glDisableVertexAttribArray(attribute);
        glVertexAttrib4f(attribute, absent, absent, absent, 1.0f);
        return;
    }
    glEnableVertexAttribArray(attribute);
    // Bytes are normalised, 255 becoming 1.0, which OpenGL also demands for `GL_BGRA`. The offset
    // counts from the start of the bound array buffer.
    glVertexAttribPointer(attribute, size, type, type != GL_FLOAT, stride,
                          reinterpret_cast<const void*>(static_cast<std::intptr_t>(offset)));
}

}  // namespace

// `Append` checks neither stride nor indices itself, so geometry has to pass here first.
bool Geometry::IsValid() const {
    if (layout.stride <= 0 || layout.stride > kLargestStride)
        return false;
    const std::size_t count = vertices.size() / layout.stride;
    return !indices || std::ranges::all_of(*indices, [&](std::uint16_t index) { return index < count; });
}

std::size_t Geometry::PrimitiveCount() const {
    const std::size_t elements = indices ? indices->size() : vertices.size() / layout.stride;
    const std::size_t corners = CornersOf(primitive);
    // Without this the subtraction below would wrap around for a strip that is too short.
    if (elements < corners)
        return 0;
    // Seven elements make two triangles as a list, the last element being dropped, and five as a
    // strip.
    return IsList(primitive) ? elements / corners : elements - corners + 1;
}

// The vertex array and buffer stay bound: `SetLayout` and `Submit` use them without binding them
// again.
VertexStream::VertexStream() : m_batch(kBatchBytes) {
    glGenVertexArrays(1, &m_array);
    glBindVertexArray(m_array);
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, kBufferBytes, nullptr, GL_STREAM_DRAW);
}

VertexStream::~VertexStream() {
    m_kept.Release();
    glDeleteBuffers(1, &m_buffer);
    glDeleteVertexArrays(1, &m_array);
}

void VertexStream::Append(const Geometry& geometry) {
    const int corners = CornersOf(geometry.primitive);
    // A batch is drawn with one mode and one stride, so what was gathered must go out before
    // either changes. Strips, fans and lists of triangles share a batch.
    if (corners != m_corners || geometry.layout != m_layout) {
        Flush();
        m_corners = corners;
        SetLayout(geometry.layout);
    }
    const std::size_t stride = geometry.layout.stride;
    const std::size_t count = geometry.PrimitiveCount();
    for (std::size_t n = 0; n < count; ++n) {
        // Room is made for a whole primitive, so none is split between batches. At 24 bytes a
        // vertex, 3640 triangles fill 262080 of the 262144 bytes.
        if (m_batchBytes + corners * stride > kBatchBytes)
            Submit();
        for (int corner = 0; corner < corners; ++corner) {
            const std::size_t element = ElementOf(geometry.primitive, n, corner);
            const std::size_t vertex = geometry.indices ? (*geometry.indices)[element] : element;
            std::memcpy(&m_batch[m_batchBytes], &geometry.vertices[vertex * stride], stride);
            m_batchBytes += stride;
        }
    }
}

void VertexStream::Finish() {
    Flush();
    if (std::exchange(m_hasUnfinishedDraws, false)) {
        // The wait hands the scene over as a flush does: its fence is kept too.
        EndScene();
        const DriverTurn driver;
        glFinish();
        m_kept.PassedAll();
        // Draws from here on belong to the next round: with `m_round` at 7, 7 is done and 8
        // begins.
        m_doneRound = m_round++;
    }
}

VertexStream::Handed VertexStream::HandOver() {
    return {.point = EndScene(), .round = m_round++};
}

void VertexStream::AwaitHanded(const Handed& handed) {
    if (const GLsync sync = m_kept.At(handed.point)) {
        AwaitFence(sync, std::chrono::nanoseconds::max(), FenceAfterWait::Kept);
        m_kept.Passed(handed.point);
    }
    // A wait for an older round must not take back what a later wait or `Finish` has recorded.
    m_doneRound = std::max(m_doneRound, handed.round);
}

void VertexStream::EndPass() {
    Flush();
    if (m_hasUnfinishedDraws)
        EndScene();
}

std::uint64_t VertexStream::EndScene() {
    Flush();
    // With nothing submitted since the last fence, that fence's point serves again.
    if (std::exchange(m_sceneOpened, false))
        return m_kept.Keep();
    return m_kept.NewestPoint();
}

void VertexStream::Submit() {
    // A batch starts on a whole vertex, so the attributes need not be pointed at it. Nothing is
    // written twice before the buffer is replaced, so no draw has to be waited for.
    const DriverTurn driver;
    const std::size_t stride = m_layout.stride;
    // Rounds up to a whole vertex: with 100 bytes used and a stride of 24, `first` is 5 and the
    // batch starts at byte 120.
    std::size_t first = (m_bufferUsed + stride - 1) / stride;
    GLbitfield access = GL_MAP_UNSYNCHRONIZED_BIT;
    if (first * stride + m_batchBytes > kBufferBytes) {
        first = 0;
        // The driver may give the buffer fresh storage, while earlier draws keep reading the old.
        access = GL_MAP_INVALIDATE_BUFFER_BIT;
    }
    if (auto* mapped = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * stride),
                                        static_cast<GLsizeiptr>(m_batchBytes), GL_MAP_WRITE_BIT | access)) {
        std::memcpy(mapped, m_batch.data(), m_batchBytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glDrawArrays(kModeByCorners[m_corners], static_cast<GLint>(first), static_cast<GLsizei>(m_batchBytes / stride));
    }
    m_bufferUsed = first * stride + m_batchBytes;
    m_batchBytes = 0;
    // Two flags, as they are cleared apart: this one by `Finish`, the other by `EndScene`.
    m_hasUnfinishedDraws = true;
    m_sceneOpened = true;
}

void VertexStream::SetLayout(const VertexLayout& layout) {
    m_layout = layout;
    const DriverTurn driver;
    // The value of `position` is itself the number of floats, and they lie first in the vertex.
    SetAttribute(kPositionAttribute, 0, static_cast<GLint>(layout.position), GL_FLOAT, layout.stride);
    SetAttribute(kColorAttribute, layout.colorOffset, GL_BGRA, GL_UNSIGNED_BYTE, layout.stride);
    SetAttribute(kTexCoordAttribute, layout.texCoordOffset, 2, GL_FLOAT, layout.stride);
}

}  // namespace gfx::gl
