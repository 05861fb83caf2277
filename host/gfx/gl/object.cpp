#include "host/gfx/gl/object.h"

#include <epoxy/gl.h>

#include <utility>

#include "host/zel/allocation_tally.h"

namespace gfx::gl {

void ReleaseQueue::Add(ObjectKind kind, unsigned name) {
    const std::scoped_lock lock(m_mutex);
    m_entries.push_back({kind, name});
}

void ReleaseQueue::DeleteAll() {
    const std::scoped_lock lock(m_mutex);
    const zel::GraphicsDriverCalls driver;
    for (const Entry& entry : m_entries) {
        if (entry.kind == ObjectKind::Texture)
            glDeleteTextures(1, &entry.name);
        else
            glDeleteRenderbuffers(1, &entry.name);
    }
    m_entries.clear();
}

void Object::Create(ObjectKind kind, std::shared_ptr<ReleaseQueue> owner) {
    Release();
    m_owner = std::move(owner);
    m_kind = kind;
    const zel::GraphicsDriverCalls driver;
    if (kind == ObjectKind::Texture)
        glGenTextures(1, &m_name);
    else
        glGenRenderbuffers(1, &m_name);
}

void Object::Release() {
    if (m_owner)
        m_owner->Add(m_kind, m_name);
}

}  // namespace gfx::gl
