#pragma once

#include <string>

#include "host/zel/fs.h"

namespace QZ2D {

/// A file copied into memory and shown under a path of its own, for as long as this lives.
class MemoryMount {
public:
    MemoryMount() = default;
    ~MemoryMount() { UnmountInMemory(); }
    MemoryMount(const MemoryMount&) = delete;
    MemoryMount& operator=(const MemoryMount&) = delete;

    bool MountFileInMemory(const std::string& linkPoint, const std::string& filePath);
    void UnmountInMemory();

private:
    ZelMountId m_memory;
    ZelMountId m_link;
};

}  // namespace QZ2D
