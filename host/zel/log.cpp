/*
 * Turns each printf-style call into one UTF-8 line and hands it to standard error, an optional
 * host file and the registered listeners. The text is formatted on the calling thread; Emit then
 * delivers it under one lock, so lines from several threads stay whole and reach each receiver in
 * the same order. That lock also guards the console level, the file and the list of listeners. A
 * failing file does not stop logging: its lost lines are counted, and the count is written once
 * the file takes text again.
 */
#include "host/zel/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/zel/codepage.h"
#include "host/zel/host_storage.h"
#include "host/zel/time.h"

namespace {

using zel::LogLevel;
using Receiver = std::function<void(const zel::LogLine&)>;

constexpr char kLevelLetters[] = {'M', 'I', 'W', 'F'};
constexpr mode_t kFileMode = 0644;

// The lock guards every field but the abort handler, which is atomic so that a fatal log can read
// it without the lock.
struct Log {
    std::mutex lock;
    // Points into the living LogListener objects, which own the functions and take their pointers
    // out when they are destroyed.
    std::vector<const Receiver*> receivers;
    LogLevel consoleLevel = LogLevel::Warning;
    int file = -1;
    /// The lines that could not be written to the file (its storage full or failing), and whether the last of them
    /// was written in part.
    long long linesLost = 0;
    bool lineCut = false;
    std::atomic<ZelAbortHandler> abortHandler = nullptr;
};

Log& GetLog() {
    // Never destroyed: the destructors of other statics still log.
    static Log& log = *new Log;
    return log;
}

std::string Format(const char* format, std::va_list arguments) {
    // The first vsnprintf, which only measures, uses up `arguments`, so the second needs a copy
    // made beforehand. A format error gives a negative length, which becomes 0 and so an empty
    // text.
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
        // A word runs up to and including its delimiter, so no byte is lost: "file=abc def" is
        // judged as "file=", "abc " and "def". With no delimiter left, the minimum picks the last
        // byte and the word is all that remains.
        const std::string_view word = text.substr(0, std::min(text.find_first_of(" :=\"(\n"), text.size() - 1) + 1);
        readable += zel::IsValidUtf8(word) ? std::string(word) : zel::ToUtf8(word);
        text.remove_prefix(word.size());
    }
    return readable;
}

std::string FormatLine(const zel::LogLine& line) {
    const ZelDate now = zel_time_to_date(zel_time_now_msec() / 1000 + zel::ZoneOffset());
    constexpr std::size_t kStampSize = 80;  // the longest that any numbers give
    char stamp[kStampSize];
    std::snprintf(stamp, sizeof stamp, "[%04d/%02d/%02d %02d:%02d:%02d] %c:", now.year + 1900, now.month + 1, now.day,
                  now.hour, now.minute, now.second, kLevelLetters[static_cast<int>(line.level)]);
    return std::string(stamp) + std::string(line.category) + ": " + std::string(line.text) + "\n";
}

/// False when not all of it could be written; a part that was is remembered.
bool Append(Log& log, std::string_view text) {
    std::size_t done = 0;
    // A write may take only part of the text, so the loop goes on from `done`. It ends when the
    // storage is refused or on an error other than an interrupted call.
    while (done < text.size() && zel::TakeHostStorage(static_cast<std::int64_t>(text.size() - done))) {
        const ssize_t count = write(log.file, text.data() + done, text.size() - done);
        if (count > 0)
            done += static_cast<std::size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    if (done == text.size()) {
        log.lineCut = false;
        return true;
    }
    // If 40 bytes of a 100-byte line got out, the file now ends inside a line. A failure that
    // wrote nothing leaves the flag as it was, since an earlier cut is still there.
    log.lineCut = log.lineCut || done > 0;
    return false;
}

/// A line that cannot be written is counted, and the first one that can be is preceded by the count, after the end of
/// a line that was cut.
void WriteToFile(Log& log, const std::string& text) {
    if (log.linesLost > 0) {
        const std::string notice =
            std::string(log.lineCut ? "\n" : "") +
            FormatLine({LogLevel::Warning, "log",
                        std::to_string(log.linesLost) + (log.linesLost == 1 ? " line" : " lines") +
                            " could not be written to this file; its storage was full or "
                            "failing"});
        // While the notice itself fails, the new line is not tried and counts as lost too, so the
        // count is reset only after the notice is in the file whole.
        if (!Append(log, notice)) {
            ++log.linesLost;
            return;
        }
        log.linesLost = 0;
    }
    if (!Append(log, text))
        ++log.linesLost;
}

void Emit(LogLevel level, const char* category, const char* format, std::va_list arguments) {
    std::string text = MakeReadable(Format(format, arguments));
    // A text of line breaks alone finds no other character; npos + 1 wraps to 0 and the whole text
    // is erased.
    text.erase(text.find_last_not_of("\r\n") + 1);
    const zel::LogLine line{level, category ? category : "", text};

    Log& log = GetLog();
    const std::scoped_lock lock(log.lock);
    const bool toConsole = level >= log.consoleLevel;
    if (toConsole || log.file >= 0) {
        const std::string formatted = FormatLine(line);
        if (toConsole) {
            std::fputs(formatted.c_str(), stderr);
            std::fflush(stderr);
        }
        if (log.file >= 0)
            WriteToFile(log, formatted);
    }
    // Listeners get every level, whatever the console shows. The line's views point at locals of
    // this call, so a listener that keeps a line must copy its text.
    for (const Receiver* receive : log.receivers)
        (*receive)(line);
}

}  // namespace

// A macro because va_start must stand in the variadic function itself; it expects parameters named
// `category` and `format` there.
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
    // Emit has let go of the lock by now, so the handler may log. If it throws, the abort below is
    // not reached.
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

// Taking the lock waits for a delivery under way on another thread, so the function is not
// destroyed while it runs. A listener destroyed from inside its own call would wait for itself.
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
    if (log.file >= 0)
        close(log.file);
    log.file = -1;
    log.linesLost = 0;
    log.lineCut = false;
    if (hostPath.empty())
        return true;
    // The rename has to come before the open, whose O_TRUNC would empty the previous log. It fails
    // harmlessly when there is no previous file, so its result is ignored.
    std::rename(hostPath.c_str(), (hostPath + ".1").c_str());
    log.file = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, kFileMode);
    return log.file >= 0;
}

}  // namespace zel
