#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The machine's parts, for the reports to the service.

namespace zel {

/// Such as "PCI\VEN_1234&DEV_5678&SUBSYS_9ABCDEF0".
std::vector<std::string> ListDisplayAdapterIds();
std::optional<std::string> GetMotherboardProduct();
/// Ports are numbered from 1.
bool HasSerialPort(int number);

struct DriveSpace {
    std::uint64_t available = 0;
    std::uint64_t total = 0;
};
/// In bytes, of the disk that holds a virtual path.
std::optional<DriveSpace> GetDriveSpace(std::string_view path);

struct CommitFigures {
    std::uint64_t total = 0;
    std::uint64_t peak = 0;  ///< The highest total that any call has seen.
    std::uint64_t limit = 0;
};
/// The memory and swap in use, and all there is of them.
CommitFigures GetCommitFigures();

}  // namespace zel
