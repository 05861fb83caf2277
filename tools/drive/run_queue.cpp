#include "tools/drive/run_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace drive {

zel::Duration TimeQueued() {
    // "time on the processor, time waiting for it, times run", in nanoseconds.
    constexpr std::size_t kRoom = 96;
    char text[kRoom] = {};
    const int file = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    const ssize_t length = read(file, text, kRoom - 1);
    close(file);
    if (length <= 0)
        return {};
    const char* const end = text + length;
    const char* waiting = std::find(static_cast<const char*>(text), end, ' ');
    std::int64_t nanoseconds = 0;
    if (waiting == end || std::from_chars(waiting + 1, end, nanoseconds).ec != std::errc{})
        return {};
    return zel::Duration(nanoseconds);
}

}  // namespace drive
