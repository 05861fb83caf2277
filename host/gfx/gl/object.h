#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace gfx::gl {

enum class ObjectKind { Texture, Renderbuffer };

/// Collects the objects that any thread has let go of, for the device's thread to delete.
class ReleaseQueue {
public:
    void Add(ObjectKind kind, unsigned name, std::size_t bytes);
    void DeleteAll();
    /// The oldest objects first: always one, then each further one whose bytes still fit within the budget. An empty
    /// queue takes no turn in the driver.
    void DeleteOldest(std::size_t budget);
    /// The same, where no other thread is in the driver; returns false, deleting nothing, where one is.
    bool DeleteOldestWithoutWaiting(std::size_t budget);

private:
    struct Entry {
        ObjectKind kind;
        unsigned name;
        std::size_t bytes;
    };

    static void Delete(const Entry& entry);
    /// With the queue's lock and a turn held.
    void DeleteOldestHeld(std::size_t budget);

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

/// Owns one OpenGL object of one device.
class Object {
public:
    Object() = default;
    ~Object() { Release(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// On the device's thread.
    void Create(ObjectKind kind, std::shared_ptr<ReleaseQueue> owner);

    /// The device memory that the object holds, for the queue that deletes it to pace itself.
    void SetBytes(std::size_t bytes) { m_bytes = bytes; }
    bool BelongsTo(const ReleaseQueue& owner) const { return m_owner.get() == &owner; }
    unsigned Name() const { return m_name; }

private:
    void Release();

    std::shared_ptr<ReleaseQueue> m_owner;
    ObjectKind m_kind = ObjectKind::Texture;
    unsigned m_name = 0;
    std::size_t m_bytes = 0;
};

}  // namespace gfx::gl
