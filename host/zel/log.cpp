#include "host/zel/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/zel/codepage.h"
#include "host/zel/time.h"

namespace {

using zel::LogLevel;
using Receiver = std::function<void(const zel::LogLine&)>;

constexpr char kLevelLetters[] = {'M', 'I', 'W', 'F'};

struct Log {
    std::mutex lock;
    std::vector<const Receiver*> receivers;
    LogLevel consoleLevel = LogLevel::Warning;
    std::FILE* file = nullptr;
    std::atomic<ZelAbortHandler> abortHandler = nullptr;
};

Log& GetLog() {
    // Never destroyed: the destructors of other statics still log.
    static Log& log = *new Log;
    return log;
}

std::string Format(const char* format, std::va_list arguments) {
    std::va_list again;
    va_copy(again, arguments);
    std::string text(static_cast<std::size_t>(std::max(std::vsnprintf(nullptr, 0, format, arguments), 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

/// Formats and file names are UTF-8 while game texts are not, so each word is judged by itself.
std::string MakeReadable(std::string_view text) {
    if (zel::IsValidUtf8(text))
        return std::string(text);
    std::string readable;
    while (!text.empty()) {
        const std::string_view word = text.substr(0, std::min(text.find_first_of(" :=\"(\n"), text.size() - 1) + 1);
        readable += zel::IsValidUtf8(word) ? std::string(word) : zel::ToUtf8(word);
        text.remove_prefix(word.size());
    }
    return readable;
}

void Print(std::FILE* file, const zel::LogLine& line) {
    const ZelDate now = zel_time_to_date(zel_time_now_msec() / 1000 + zel::ZoneOffset());
    std::fprintf(file, "[%04d/%02d/%02d %02d:%02d:%02d] %c:%.*s: %.*s\n", now.year + 1900, now.month + 1, now.day,
                 now.hour, now.minute, now.second, kLevelLetters[static_cast<int>(line.level)],
                 static_cast<int>(line.category.size()), line.category.data(), static_cast<int>(line.text.size()),
                 line.text.data());
    std::fflush(file);
}

void Emit(LogLevel level, const char* category, const char* format, std::va_list arguments) {
    std::string text = MakeReadable(Format(format, arguments));
    text.erase(text.find_last_not_of("\r\n") + 1);
    const zel::LogLine line{level, category ? category : "", text};

    Log& log = GetLog();
    const std::scoped_lock lock(log.lock);
    if (level >= log.consoleLevel)
        Print(stderr, line);
    if (log.file)
        Print(log.file, line);
    for (const Receiver* receive : log.receivers)
        (*receive)(line);
}

}  // namespace

#define EMIT_ARGUMENTS(level)                 \
    std::va_list arguments;                   \
    va_start(arguments, format);              \
    Emit(level, category, format, arguments); \
    va_end(arguments)

void zel_log_misc(const char* category, const char* format, ...) {
    EMIT_ARGUMENTS(LogLevel::Misc);
}

void zel_log_info(const char* category, const char* format, ...) {
    EMIT_ARGUMENTS(LogLevel::Info);
}

void zel_log_warning(const char* category, const char* format, ...) {
    EMIT_ARGUMENTS(LogLevel::Warning);
}

void zel_log_fatal(const char* category, const char* format, ...) {
    EMIT_ARGUMENTS(LogLevel::Fatal);
    if (const ZelAbortHandler handler = GetLog().abortHandler)
        handler();
    std::abort();
}

void zel_assert_failed(const char* sourcePath, int line, const char* text) {
    zel_log_warning("assert", "internal error at %s:%d: %s", sourcePath, line, text);
}

ZelAbortHandler log_change_abort(ZelAbortHandler handler) {
    return GetLog().abortHandler.exchange(handler);
}

namespace zel {

LogListener::LogListener(std::function<void(const LogLine&)> receive) : m_receive(std::move(receive)) {
    const std::scoped_lock lock(GetLog().lock);
    GetLog().receivers.push_back(&m_receive);
}

LogListener::~LogListener() {
    const std::scoped_lock lock(GetLog().lock);
    std::erase(GetLog().receivers, &m_receive);
}

void SetConsoleLogLevel(LogLevel level) {
    const std::scoped_lock lock(GetLog().lock);
    GetLog().consoleLevel = level;
}

bool SetLogFile(const std::string& hostPath) {
    Log& log = GetLog();
    const std::scoped_lock lock(log.lock);
    if (log.file)
        std::fclose(log.file);
    log.file = nullptr;
    if (hostPath.empty())
        return true;
    std::rename(hostPath.c_str(), (hostPath + ".1").c_str());
    log.file = std::fopen(hostPath.c_str(), "we");
    return log.file != nullptr;
}

}  // namespace zel
