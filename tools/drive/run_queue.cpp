/*
 * Takes the calling thread's waiting time from its own scheduling entry under /proc, and parses
 * the second number of it. A failed open, a failed or empty read and a line without that number
 * all give zero.
 */
#include "tools/drive/run_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>

namespace drive {

zel::Duration TimeQueued() {
    constexpr std::size_t kRoom = 96;
    char text[kRoom] = {};
    const int file = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    const ssize_t length = read(file, text, kRoom - 1);
    close(file);
    if (length <= 0)
        return {};
    return ReadTimeQueued({text, static_cast<std::size_t>(length)});
}

zel::Duration ReadTimeQueued(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return {};
    // For "500 1200 7" the view becomes "1200 7"; the parse stops at the next space and gives
    // 1200.
    const std::string_view waiting = line.substr(space + 1);
    std::int64_t nanoseconds = 0;
    if (std::from_chars(waiting.data(), waiting.data() + waiting.size(), nanoseconds).ec != std::errc{})
        return {};
    return zel::Duration(nanoseconds);
}

}  // namespace drive
