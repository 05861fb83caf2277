/*
 * Formats each message on the stack and passes it to the callback line by line under one lock, so
 * lines of two messages never mix.
 */
#include "sound/base/logger.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace QZSoundLib2017 {
namespace {

constexpr std::size_t kMessageSize = 4096;

}  // namespace

void CLogger::SetCallback(Callback callback) {
    const std::scoped_lock lock(m_mutex);
    m_callback = std::move(callback);
}

void CLogger::Log(const char* format, ...) {
    const std::scoped_lock lock(m_mutex);
    if (!m_callback)
        return;
    char message[kMessageSize] = {};
    va_list arguments;
    va_start(arguments, format);
    // Text past 4095 characters is cut off.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    // "a\n\nb\n" gives a, an empty line and b; the newline at the end adds none.
    for (std::string_view rest = message; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        m_callback(line);
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    }
}

CLogger& GetSoundLibLogger() {
    static CLogger logger;
    return logger;
}

}  // namespace QZSoundLib2017
