/*
 * Reads standard input without blocking, by asking poll with a zero timeout before each read, and
 * writes standard output with a flush.
 */
#include "host/zel/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr std::size_t kChunkBytes = 256;

}  // namespace

bool zel_console_read(std::string& text) {
    for (;;) {
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        const int ready = poll(&input, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        // POLLHUP is not tested here: a closed pipe may still hold data, which is taken until read
        // returns 0.
        if (ready < 0 || (input.revents & (POLLERR | POLLNVAL)) != 0)
            return false;
        if (ready == 0)
            return true;
        char chunk[kChunkBytes];
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        text.append(chunk, static_cast<std::size_t>(count));
    }
}

void zel_console_write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
