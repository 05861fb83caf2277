#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/gfx/gl/kept_fences.h"
#include "host/gfx/vertex.h"

namespace gfx::gl {

enum Attribute : unsigned { kPositionAttribute, kColorAttribute, kTexCoordAttribute };

/// One draw's vertices, as the caller gave them.
struct Geometry {
    Primitive primitive;
    VertexLayout layout;
    std::span<const std::byte> vertices;
    std::optional<std::span<const std::uint16_t>> indices;

    /// Whether the layout makes sense and every index names a vertex.
    bool IsValid() const;
    std::size_t PrimitiveCount() const;
};

/// Streams vertices through one buffer. Strips and fans become lists, so that draws with nothing
/// changed between them reach OpenGL as one. Whoever changes OpenGL's state flushes first.
class VertexStream {
public:
    VertexStream();
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    void Append(const Geometry& geometry);

    void Flush() {
        if (m_batchBytes != 0)
            Submit();
    }

    /// What was handed over to be drawn by `HandOver`: the kept point that follows it and the round that it ended.
    struct Handed {
        std::uint64_t point = 0;
        std::uint64_t round = 0;
    };

    /// Waits until everything is drawn. Where no swap ends a frame, this keeps frames from piling up.
    void Finish();
    /// Hands everything drawn so far over to be drawn without waiting, and starts a new round.
    Handed HandOver();
    /// Waits until what `HandOver` handed over is drawn: its round is done, and a target drawn in it no longer cuts
    /// a pass where it is bound.
    void AwaitHanded(const Handed& handed);
    /// Hands everything drawn so far to the driver without waiting, which ends its pass.
    void EndPass();
    /// Hands the driver's scene so far over to be drawn, keeping its fence (`KeptFences`), before a change that would
    /// end the scene inside the driver: the targets drawn into, a copy between pictures, a texture written. Returns
    /// the point of the newest fence kept, which follows everything sent so far; 0 while none is kept.
    std::uint64_t EndScene();
    /// A clear or a copy was sent, which opens a scene of the driver's as a draw does.
    void NoteSceneOpened() { m_sceneOpened = true; }
    /// The fences of the scenes handed over, which live until a later point is known done.
    KeptFences& Kept() { return m_kept; }
    /// Counts the waits for everything to be drawn and the hand-overs: what is drawn now is drawn in this round.
    std::uint64_t Round() const { return m_round; }
    /// Whether the driver may still draw into a target drawn in `round`: it is not known to be done.
    bool MayStillDraw(std::uint64_t round) const { return round > m_doneRound; }

    /// For keepers of OpenGL state: when `wanted` differs from what is `applied`, flushes, takes the
    /// new value over and returns true.
    template <class Value>
    bool Update(Value& applied, const Value& wanted) {
        if (applied == wanted)
            return false;
        Flush();
        applied = wanted;
        return true;
    }

private:
    void Submit();
    void SetLayout(const VertexLayout& layout);

    unsigned m_array = 0;
    unsigned m_buffer = 0;
    std::size_t m_bufferUsed = 0;
    std::vector<std::byte> m_batch;
    std::size_t m_batchBytes = 0;
    bool m_hasUnfinishedDraws = false;
    /// Whether anything that opens a scene was sent since the newest fence was kept. Without it the driver has no
    /// scene open, so none can have ended since, and a flush would hand it nothing: the newest fence follows it all.
    bool m_sceneOpened = false;
    KeptFences m_kept;
    std::uint64_t m_round = 1;
    std::uint64_t m_doneRound = 0;  ///< Every round up to this one is drawn.
    int m_corners = 0;              ///< Of each primitive in the batch.
    VertexLayout m_layout;
};

}  // namespace gfx::gl
