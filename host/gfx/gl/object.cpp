/*
 * Defers the deletion of textures and renderbuffers: an Object that goes queues its name, which
 * takes no GL call, and the queue later deletes names in the order they came. Each delete takes
 * the queue's lock first and the driver's turn second.
 */
#include "host/gfx/gl/object.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "host/gfx/gl/driver_turn.h"

namespace gfx::gl {

void ReleaseQueue::Add(ObjectKind kind, unsigned name, std::size_t bytes) {
    const std::scoped_lock lock(m_mutex);
    m_entries.push_back({kind, name, bytes});
}

void ReleaseQueue::DeleteAll() {
    const std::scoped_lock lock(m_mutex);
    const DriverTurn driver;
    for (const Entry& entry : m_entries)
        Delete(entry);
    m_entries.clear();
}

void ReleaseQueue::DeleteOldest(std::size_t budget) {
    const std::scoped_lock lock(m_mutex);
    if (m_entries.empty())
        return;
    const DriverTurn driver;
    DeleteOldestHeld(budget);
}

bool ReleaseQueue::DeleteOldestWithoutWaiting(std::size_t budget) {
    const std::scoped_lock lock(m_mutex);
    if (m_entries.empty())
        return true;
    const DriverTurn driver(std::try_to_lock);
    if (!driver.Holds())
        return false;
    DeleteOldestHeld(budget);
    return true;
}

void ReleaseQueue::DeleteOldestHeld(std::size_t budget) {
    std::size_t spent = 0;
    auto next = m_entries.begin();
    // The first entry goes whatever its size, so a queue that isn't empty shrinks on each call.
    // With a budget of 100 and entries of 60, 30 and 20 bytes, 60 and 30 go and 20 waits, as 10
    // are left.
    while (next != m_entries.end() && (next == m_entries.begin() || next->bytes <= budget - spent)) {
        // Capped so that `budget - spent` can't wrap below zero when the first entry exceeds the
        // budget.
        spent += std::min(next->bytes, budget);
        Delete(*next++);
    }
    // Erasing moves the rest down and keeps the storage, so that steady frames allocate nothing.
    m_entries.erase(m_entries.begin(), next);
}

void ReleaseQueue::Delete(const Entry& entry) {
    if (entry.kind == ObjectKind::Texture)
        glDeleteTextures(1, &entry.name);
    else
        glDeleteRenderbuffers(1, &entry.name);
}

void Object::Create(ObjectKind kind, std::shared_ptr<ReleaseQueue> owner) {
    // Queues the old name before it is overwritten.
    Release();
    m_owner = std::move(owner);
    m_kind = kind;
    m_bytes = 0;
    const DriverTurn driver;
    if (kind == ObjectKind::Texture)
        glGenTextures(1, &m_name);
    else
        glGenRenderbuffers(1, &m_name);
}

void Object::Release() {
    if (m_owner)
        m_owner->Add(m_kind, m_name, m_bytes);
}

}  // namespace gfx::gl
