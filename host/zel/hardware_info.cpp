/*
 * Answers questions about the machine from the text files that Linux keeps under /sys, from the
 * file system library and from GetSystemMemory. A value that cannot be read becomes an empty
 * result or a default, not an error for the caller.
 */
#include "host/zel/hardware_info.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "host/zel/fs.h"
#include "host/zel/system.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

std::optional<std::string> ReadFirstLine(const fs::path& path) {
    std::ifstream file(path);
    std::string line;
    return std::getline(file, line) ? std::optional(line) : std::nullopt;
}

/// The system writes it as "0x12ab".
std::string ReadHexId(const fs::path& path) {
    // "0x12ab" becomes "12ab" here and "12AB" below. A file that cannot be read gives an empty id.
    std::string id = ReadFirstLine(path).value_or("").erase(0, 2);
    std::ranges::transform(id, id.begin(), [](unsigned char digit) { return std::toupper(digit); });
    return id;
}

}  // namespace

std::vector<std::string> ListDisplayAdapterIds() {
    constexpr std::string_view kDisplayClass = "03";
    std::vector<std::string> ids;
    std::error_code error;
    // With `error` given, a folder that cannot be opened yields no entries and the list stays
    // empty.
    for (const fs::path& device : fs::directory_iterator("/sys/bus/pci/devices", error)) {
        if (ReadHexId(device / "class").starts_with(kDisplayClass)) {
            // The subsystem's device comes before its vendor: 0x9abc and 0xdef0 give
            // SUBSYS_9ABCDEF0.
            ids.push_back("PCI\\VEN_" + ReadHexId(device / "vendor") + "&DEV_" + ReadHexId(device / "device") +
                          "&SUBSYS_" + ReadHexId(device / "subsystem_device") + ReadHexId(device / "subsystem_vendor"));
        }
    }
    return ids;
}

std::optional<std::string> GetMotherboardProduct() {
    return ReadFirstLine("/sys/class/dmi/id/board_name");
}

// Port 1 is ttyS0 to the system. A port without a type file counts as type 0, so it is reported as
// absent.
bool HasSerialPort(int number) {
    // The system lists ports that are not fitted too, with type 0.
    return ReadFirstLine("/sys/class/tty/ttyS" + std::to_string(number - 1) + "/type").value_or("0") != "0";
}

std::optional<DriveSpace> GetDriveSpace(std::string_view path) {
    std::error_code error;
    const fs::space_info space = fs::space(zel_fs_host_path(path).value_or(""), error);
    return error ? std::nullopt : std::optional(DriveSpace{space.available, space.capacity});
}

CommitFigures GetCommitFigures() {
    static std::uint64_t peak = 0;
    const SystemMemory memory = GetSystemMemory();
    const std::uint64_t total = memory.usedBytes + memory.usedSwapBytes;
    // Raised before the return, so the peak is at least the total: totals of 5, 8 and 6 give peaks
    // of 5, 8 and 8.
    peak = std::max(peak, total);
    return {total, peak, memory.totalBytes + memory.totalSwapBytes};
}

}  // namespace zel
