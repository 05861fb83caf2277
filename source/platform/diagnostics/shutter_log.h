#pragma once

#include <cstdarg>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/zel/fs.h"

/// A black box for the time in which the loading shutter covers the screen. A log is deleted when it is closed, so
/// one is left only by a process that died meanwhile, and the next boot collects it. Any thread may call all of it.
namespace ShutterLog {

/// Opens the current log with a tag line, unless one is open.
void OpenShutterLog(std::string_view softInformation, int gameMode, int startType, int stageType);
void CloseShutterLog();

/// Adds a line to the current log; false when none is open.
[[gnu::format(printf, 1, 2)]] bool Printf(const char* format, ...);

/// One open log file, which goes when this does.
class LogHandler {
public:
    explicit LogHandler(std::string name);
    ~LogHandler();
    LogHandler(const LogHandler&) = delete;
    LogHandler& operator=(const LogHandler&) = delete;

    [[gnu::format(printf, 2, 0)]] void VPrintf(const char* format, va_list arguments) const;
    [[gnu::format(printf, 2, 3)]] void Printf(const char* format, ...) const;

    const std::string& GetName() const { return m_name; }
    std::string GetPath() const;

private:
    std::string m_name;
    ZelFile m_file;
};

/// Makes logs, and tells the open ones from those that earlier runs left stacked in the folder.
class ShutterStackChecker {
public:
    ShutterStackChecker();

    std::shared_ptr<LogHandler> CreateLog();
    bool HasStackedLogs() const;
    /// The texts of at most 101 stacked logs; those of 1 MiB or more are passed over.
    std::vector<std::string> OpenStackedLogs() const;
    /// Removes everything but the open logs.
    void CleanFolder() const;

private:
    bool IsOpen(const std::string& name) const;

    mutable std::mutex m_mutex;
    std::map<std::string, std::weak_ptr<LogHandler>> m_logs;
};

ShutterStackChecker& GetShutterStackChecker();

}  // namespace ShutterLog
