#pragma once

#include <cstdint>
#include <mutex>
#include <span>

#include "host/gfx/vertex.h"

/// What the 2D engine draws in a frame. Any thread may read the last frame's; the rest is for the main thread.
class CRenderStats {
public:
    struct Record {
        std::int64_t area = 0;  ///< Of all triangles, in square pixels.
        std::uint32_t primitives = 0;
        std::uint32_t drawCalls = 0;
        std::uint32_t layers = 0;
        std::uint32_t visibleLayers = 0;
        std::uint32_t textDrawCalls = 0;
        std::uint32_t textCounter = 0;
        std::uint64_t freeTextureMemory = 0;
    };

    void AddDraw(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices);
    /// Counts the layers and starts the next frame's record.
    void EndFrame();
    void Clear();

    Record& Current() { return m_current; }
    Record Previous() const;

private:
    mutable std::mutex m_mutex;
    Record m_current;
    Record m_previous;
};

namespace qz2d {

CRenderStats& GetRenderStats();

}  // namespace qz2d
