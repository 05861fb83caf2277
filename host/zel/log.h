#pragma once

#include <functional>
#include <string>
#include <string_view>

#define ZEL_PRINTF(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

// The log. A line may mix UTF-8 with the game's code page; it comes out as UTF-8. Any thread may log.

void zel_log_misc(const char* category, const char* format, ...) ZEL_PRINTF(2, 3);
void zel_log_info(const char* category, const char* format, ...) ZEL_PRINTF(2, 3);
void zel_log_warning(const char* category, const char* format, ...) ZEL_PRINTF(2, 3);

/// Logs, runs the handler given to log_change_abort, and aborts if that returns.
[[noreturn]] void zel_log_fatal(const char* category, const char* format, ...) ZEL_PRINTF(2, 3);

/// Reports an internal error as a warning and returns.
void zel_assert_failed(const char* sourcePath, int line, const char* text);

/// Sets the handler of fatal logs (null for none) and gives the previous one. A test's handler may throw.
using ZelAbortHandler = void (*)();
ZelAbortHandler log_change_abort(ZelAbortHandler handler);

namespace zel {

enum class LogLevel { Misc, Info, Warning, Fatal };

struct LogLine {
    LogLevel level;
    std::string_view category;
    std::string_view text;  ///< UTF-8, without a trailing line break.
};

/// Receives every line while it exists, on the logging thread and under the log's lock: it must not log.
class LogListener {
public:
    explicit LogListener(std::function<void(const LogLine&)> receive);
    ~LogListener();
    LogListener(const LogListener&) = delete;
    LogListener& operator=(const LogListener&) = delete;

private:
    std::function<void(const LogLine&)> m_receive;
};

/// The lowest level that is printed on standard error; warnings at first.
void SetConsoleLogLevel(LogLevel level);

/// Also writes every line to this host file, keeping the previous one as "<path>.1". An empty path stops that.
bool SetLogFile(const std::string& hostPath);

}  // namespace zel
