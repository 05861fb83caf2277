/*
 * Gives the model code its file reading and logging on top of the host's functions; Log and Warn
 * differ only in the host function that Write passes the line to.
 */
#include "live2d/model/model_platform.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace LAppPlatform {
namespace {

void Write(void (*log)(const char*, const char*, ...), const char* format, va_list arguments) {
    char line[256];
    std::vsnprintf(line, sizeof line, format, arguments);
    // The finished line goes in as an argument, so a percent sign in a path is not taken for a
    // format.
    log("model", "%s", line);
}

}  // namespace

std::optional<std::string> LoadFile(const std::string& path) {
    const auto status = zel_fs_stat(path);
    // A file larger than INT32_MAX bytes counts as unreadable and is not loaded.
    auto bytes = status && status->size <= INT32_MAX ? zel::ReadFile(path) : std::nullopt;
    if (!bytes)
        Warn("cannot read %s", path.c_str());
    return bytes;
}

void Log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Write(zel_log_misc, format, arguments);
    va_end(arguments);
}

void Warn(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Write(zel_log_warning, format, arguments);
    va_end(arguments);
}

}  // namespace LAppPlatform
