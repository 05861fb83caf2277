#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/zel/log.h"

namespace test {

/// The top of the checkout, and the built data tree (made by the target "data").
std::filesystem::path CheckoutFolder();
std::filesystem::path BuiltDataFolder();

/// A size that no file read whole fits in memory at: a file resized to it is sparse, so it takes no room on the disk.
inline constexpr std::uintmax_t kLargerThanMemory = std::uintmax_t{64} << 30;

/// A new host folder that is removed with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// A throw-away cabinet file system: a writable root with /dev/nvram and /dev/raw, and an English soft id.
class Sandbox {
public:
    enum class Data { Empty, Built };

    /// With Data::Built, /data, /vudo and /prop show the built data under whatever the test puts there.
    explicit Sandbox(Data data = Data::Empty);
    ~Sandbox();

    /// Writes a file at a virtual path, making its folders.
    void Put(std::string_view path, std::string_view content) const;
    std::filesystem::path HostPath(std::string_view path) const;

private:
    TemporaryFolder m_root;
};

/// Collects the log while it exists, and keeps it off the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    bool Contains(std::string_view text) const { return Count(text) > 0; }
    int Count(std::string_view text) const;
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    zel::LogListener m_listener;
};

}  // namespace test
