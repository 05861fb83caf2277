/*
 * Hands out clip objects from a fixed array in order, so borrowing one allocates nothing. Both
 * getters test for room, look the clip up and pass it to Lend; Reset unbinds what was lent and
 * starts again from the first slot.
 */
#include "qz2d/layers/movie_clip_pool.h"

#include <algorithm>
#include <memory>

#include "host/vem/vem.h"
#include "qz2d/layers/layer.h"
#include "qz2d/log.h"

namespace QZ2D {
namespace {

thread_local bool t_isMainThread = false;

}  // namespace

MovieClipPool& MovieClipPool::Current() {
    static MovieClipPool mainPool;
    if (t_isMainThread)
        return mainPool;
    // Built on the thread's first call. It lives on the heap because 2048 clips with two 256-byte
    // names each take over a megabyte.
    thread_local const auto ownPool = std::make_unique<MovieClipPool>();
    return *ownPool;
}

void MovieClipPool::AdoptThread() {
    t_isMainThread = true;
}

CMovieClip* MovieClipPool::Get(const CMovieClip& parent, std::string_view path) {
    if (!parent.IsBound() || !HasRoom())
        return nullptr;
    return Lend(vem_clip_find_child(parent.Id(), path), path, parent.m_owner);
}

CMovieClip* MovieClipPool::GetById(vem::ClipId id) {
    // The id must lead back to itself, or nothing is lent.
    if (!HasRoom() || vem_clip_probe(id, "/") != id)
        return nullptr;
    // A clip whose layer cannot be read is still lent, only without the package it came from.
    vem::LayerHandle layer{};
    CFileData* owner = nullptr;
    if (vem_clip_get_property(id, vem::LayerProperty::Owner, &layer) >= 0)
        owner = FindFileDataByLayerHandle(layer);
    return Lend(id, {}, owner);
}

void MovieClipPool::Reset() {
    for (int i = 0; i < m_useCount; ++i)
        m_clips[i].Unbind();
    m_useCount = 0;
}

bool MovieClipPool::HasRoom() {
    if (m_useCount < kCapacity)
        return true;
    // Starting over would rebind clips that their holders still use.
    LogWarning(kLogCategory, "ムービークリップの最大数を超えています %d\n", kCapacity);
    return false;
}

CMovieClip* MovieClipPool::Lend(vem::ClipId id, std::string_view name, CFileData* owner) {
    if (!vem::IsBound(id))
        return nullptr;
    CMovieClip& clip = m_clips[m_useCount++];
    // Attach keeps the remembered picture, so a reused slot must be cleared first.
    clip.Unbind();
    clip.Attach(id, name, owner);
    m_highWaterMark = std::max(m_highWaterMark, m_useCount);
    return &clip;
}

}  // namespace QZ2D
