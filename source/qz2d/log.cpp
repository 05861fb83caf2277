/*
 * Formats a warning into a fixed buffer, which cuts it to 4095 bytes.
 */
#include "qz2d/log.h"

#include <cstdarg>
#include <cstdio>

#include "host/zel/log.h"

void QZ2D::LogWarning(const char* category, const char* format, ...) {
    char text[4096] = "";
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // Passed as an argument, so percent signs in the text are not read as conversions.
    zel_log_warning(category, "%s", text);
}
