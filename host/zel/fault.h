#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Watching for the faults that end a process, and the little that may still be done when one comes.

namespace zel {

/// The platform's exception codes.
enum class FaultCode : std::uint32_t {
    FatalLog = 0x109FA7A1,
    Abort = 0x40000015,
    AccessViolation = 0xC0000005,
    IllegalInstruction = 0xC000001D,
    DivisionByZero = 0xC0000094,
    UncaughtException = 0xE06D7363,
};

struct Fault {
    FaultCode code;
    /// The file name of the module that holds the instruction, and its offset there. Outside every module the name
    /// is empty and the offset is the address.
    std::string_view module;
    std::uintptr_t offset = 0;
    /// For an access violation.
    std::uintptr_t accessed = 0;
    bool isWrite = false;
};

/// Runs on the faulting thread, mostly inside a signal handler: it must not allocate or lock.
using FaultFilter = void (*)(const Fault&);

/// Shows the process's first fault to `filter` (null for none); then the fault takes its usual course.
void SetFaultFilter(FaultFilter filter);

/// Gives the calling thread a spare stack, on which the filter can run even after a stack overflow.
void PrepareThreadForFaults();

/// Shows a fault at the caller's place to the filter, and aborts.
[[noreturn]] void RaiseFault(FaultCode code);

/// A file that a fault filter can write. Its place is looked up beforehand, since the virtual file system locks.
class FaultFile {
public:
    /// Not for the filter. Makes the file's folder; a path that is not on the host leaves nothing to write to.
    void Locate(std::string_view virtualPath);

    /// Replaces the content with `repeats` times the text. A failure is passed over.
    void Write(std::string_view text, std::size_t repeats = 1) const;
    void Remove() const;

private:
    std::array<char, 4096> m_hostPath = {};
};

}  // namespace zel
