/*
 * Gives a test its own file system and environment by mounting a fresh host folder as the virtual
 * root, optionally with built data beneath it. Put and HostPath reach that folder from the host
 * side, while the code under test goes through the mounts. Mounts, environment and console log
 * level are global, and teardown clears them wholesale, so sandboxes should not overlap.
 */
#include "tests/support/sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/missing.h"

namespace fs = std::filesystem;

namespace test {
namespace {

// Goes up two levels from the running binary: /b/tests/unit gives /b.
fs::path BuildFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

}  // namespace

fs::path CheckoutFolder() {
    return fs::canonical(BuildFolder() / "checkout");
}

fs::path BuiltDataFolder() {
    return BuildFolder() / "data";
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp overwrites the six X in place, so the name has to be a mutable string.
    std::string name = fs::temp_directory_path() / "quillmarrow-test-XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make " + name);
    m_path = name;
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

Sandbox::Sandbox(Data data) {
    fs::create_directories(HostPath("/dev/nvram"));
    fs::create_directories(HostPath("/dev/raw"));
    zel::MountHostFolders("/", {m_root.Path()}, zel::Access::Writable);
    if (data == Data::Built) {
        for (const std::string tree : {"data", "vudo", "prop"})
            zel::MountHostFolders("/" + tree, {HostPath(tree), BuiltDataFolder() / tree}, zel::Access::ReadOnly);
    }
    zel::SetEnvString("/env/profile/soft_id_code", "QXR:A:F:A:2026010100");
    zel::ClearMissingReports();
}

// m_root is destroyed after this body, so the mounts are gone before their folder is.
Sandbox::~Sandbox() {
    zel::UnmountAll();
    zel::ClearEnv();
}

void Sandbox::Put(std::string_view path, std::string_view content) const {
    const fs::path file = HostPath(path);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

fs::path Sandbox::HostPath(std::string_view path) const {
    // Without relative_path the leading slash would make the path absolute, and the join would
    // discard the root.
    return m_root.Path() / fs::path(path).relative_path();
}

LogCapture::LogCapture() : m_listener([this](const zel::LogLine& line) { m_lines.emplace_back(line.text); }) {
    zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
}

LogCapture::~LogCapture() {
    zel::SetConsoleLogLevel(zel::LogLevel::Warning);
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int LogCapture::Count(std::string_view text) const {
    const auto mentions = [&](const std::string& line) { return line.find(text) != std::string::npos; };
    return static_cast<int>(std::ranges::count_if(m_lines, mentions));
}

}  // namespace test
