#include "tools/drive/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace drive {
namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr std::string_view kHugePages = "glibc.malloc.hugetlb";
constexpr std::string_view kAskForHugePages = "glibc.malloc.hugetlb=1";
constexpr char kHugePagePolicy[] = "/sys/kernel/mm/transparent_hugepage/enabled";
constexpr std::string_view kOnlyWhenAsked = "[madvise]";
/// A checker such as valgrind preloads itself; started over, the driver would run without it.
constexpr std::string_view kChecker = "vgpreload";
constexpr std::string_view kNoDraw = "--no-draw";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool HugePagesOnlyWhenAsked() {
    std::ifstream file(kHugePagePolicy);
    const std::string policy{std::istreambuf_iterator<char>(file), {}};
    return policy.find(kOnlyWhenAsked) != std::string::npos;
}

}  // namespace

bool AsksForHugePages(char** argv) {
    for (char** argument = argv + 1; *argument; ++argument) {
        if (*argument == kNoDraw)
            return true;
    }
    return false;
}

void AskForHugePages(char** argv) {
    const std::string tunables = Variable(kTunables);
    if (!AsksForHugePages(argv) || tunables.find(kHugePages) != std::string::npos ||
        Variable("LD_PRELOAD").find(kChecker) != std::string::npos || !HugePagesOnlyWhenAsked())
        return;
    const std::string asking =
        tunables.empty() ? std::string(kAskForHugePages) : tunables + ":" + std::string(kAskForHugePages);
    // Started by its own path, not by the link to it, it keeps its name.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    setenv(kTunables, asking.c_str(), 1);
    execv(self.c_str(), argv);
    // It could not start over, and goes on as it is.
    if (tunables.empty())
        unsetenv(kTunables);
    else
        setenv(kTunables, tunables.c_str(), 1);
}

}  // namespace drive
