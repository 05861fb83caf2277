/*
 * Numbers the points up to which commands have been sent and keeps one sync for each, in a queue
 * whose numbers rise from front to back. Keep adds at the back, and Passed trims from the front.
 */
#include "host/gfx/gl/kept_fences.h"

#include <algorithm>

#include "host/gfx/gl/driver_turn.h"

namespace gfx::gl {

std::uint64_t KeptFences::Keep() {
    const DriverTurn driver;
    if (m_kept.size() >= kMostKept) {
        glFinish();
        PassedAll();
    }
    const std::uint64_t point = m_nextPoint++;
    m_kept.push_back({point, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)});
    glFlush();
    return point;
}

void KeptFences::Passed(std::uint64_t point) {
    const DriverTurn driver;
    // Strictly less: with 3, 4 and 5 kept, Passed(5) deletes 3 and 4 and leaves 5.
    while (!m_kept.empty() && m_kept.front().point < point) {
        glDeleteSync(m_kept.front().sync);
        m_kept.pop_front();
    }
}

GLsync KeptFences::At(std::uint64_t point) const {
    const auto kept = std::ranges::find(m_kept, point, &Kept::point);
    return kept != m_kept.end() ? kept->sync : nullptr;
}

void KeptFences::PassedAll() {
    if (!m_kept.empty())
        Passed(m_kept.back().point);
}

void KeptFences::Release() {
    const DriverTurn driver;
    for (const Kept& kept : m_kept)
        glDeleteSync(kept.sync);
    m_kept.clear();
}

void GenerateLevelsKept(KeptFences& kept, int levels) {
    const DriverTurn driver;
    for (int level = 1; level < levels; ++level) {
        // With the range narrowed to two levels, glGenerateMipmap writes just the lower one, here
        // `level`.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glGenerateMipmap(GL_TEXTURE_2D);
        kept.Keep();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

}  // namespace gfx::gl
