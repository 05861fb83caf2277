#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

/// The engine's counted heap, from which primitives and fonts take their storage.
namespace QZ2D::Memory {

struct Stats {
    std::uint64_t bytesInUse = 0;
    std::uint32_t allocations = 0;
    std::uint32_t frees = 0;
};

class IAllocator {
public:
    virtual ~IAllocator() = default;

    /// Null when the heap is exhausted.
    virtual void* Alloc(std::size_t size) = 0;
    virtual void Free(void* block) = 0;
    virtual Stats GetStats() const = 0;
};

/// Made on first use. Any thread may use it.
IAllocator& GetAllocator();

/// Objects of derived classes come from the engine's allocator.
class CBase {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
};

template <class T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <class Other>
    Allocator(const Allocator<Other>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(CBase::operator new(count * sizeof(T))); }
    void deallocate(T* block, std::size_t) { CBase::operator delete(block); }
    bool operator==(const Allocator&) const = default;
};

template <class T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace QZ2D::Memory
