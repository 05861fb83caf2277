/*
 * Writes a log file line by line and deletes it when its last owner lets go. The free functions
 * share one current log under a mutex of their own. The checker, with a second mutex, creates the
 * files and remembers each by a weak pointer, which is how it tells a log in use from a leftover
 * file. Where both locks are needed, the current log's is taken first; the opposite order could
 * deadlock.
 */
#include "platform/diagnostics/shutter_log.h"

#include <algorithm>
#include <utility>

#include "host/zel/hash.h"
#include "host/zel/time.h"
#include "platform/files.h"
#include "platform/text/format.h"

namespace ShutterLog {
namespace {

constexpr std::string_view kFolder = "/dev/raw/shutter";
constexpr std::size_t kMaxCollected = 101;
constexpr std::int64_t kOversized = 0x100000;

std::string PathOf(const std::string& name) {
    return std::string(kFolder) + "/" + name;
}

// A folder that cannot be listed counts as empty. A name qualifies when `log` stands anywhere in
// it.
std::vector<std::string> ListLogs() {
    std::vector<std::string> names = zel_fs_readdir(kFolder).value_or(std::vector<std::string>());
    std::erase_if(names, [](const std::string& name) { return name.find("log") == name.npos; });
    return names;
}

struct CurrentLog {
    // Made after the checker has used the file system, so that at exit the log is closed while that still exists.
    ShutterStackChecker& checker = GetShutterStackChecker();
    std::mutex mutex;
    std::shared_ptr<LogHandler> log;
};

CurrentLog& GetCurrentLog() {
    static CurrentLog current;
    return current;
}

}  // namespace

void OpenShutterLog(std::string_view softInformation, int gameMode, int startType, int stageType) {
    CurrentLog& current = GetCurrentLog();
    const std::scoped_lock lock(current.mutex);
    // A second opening keeps the running log, and its own tag is dropped.
    if (current.log)
        return;
    current.log = current.checker.CreateLog();
    // A view need not be terminated as `%s` requires, hence the copy. The line reads like
    // `[A,mode:1,start:2,stage:3]`.
    current.log->Printf("[%s,mode:%d,start:%d,stage:%d]", std::string(softInformation).c_str(), gameMode, startType,
                        stageType);
}

void CloseShutterLog() {
    CurrentLog& current = GetCurrentLog();
    const std::scoped_lock lock(current.mutex);
    // Dropping the last owner runs the destructor, which closes and deletes the file. The lock
    // keeps that from happening in the middle of a `Printf`.
    current.log.reset();
}

bool Printf(const char* format, ...) {
    CurrentLog& current = GetCurrentLog();
    const std::scoped_lock lock(current.mutex);
    if (!current.log)
        return false;
    // Started only after the early return, since each `va_start` needs its `va_end`.
    va_list arguments;
    va_start(arguments, format);
    current.log->VPrintf(format, arguments);
    va_end(arguments);
    return true;
}

// `m_name` is declared before `m_file` and so is set first, as `GetPath` needs it for the opening.
LogHandler::LogHandler(std::string name)
    : m_name(std::move(name)), m_file(zel_fs_open(GetPath(), ZelOpen::WriteThrough)) {}

LogHandler::~LogHandler() {
    zel_fs_close(m_file);
    // With an empty name the path would be that of the folder itself.
    if (!m_name.empty())
        zel_fs_remove(GetPath());
}

void LogHandler::VPrintf(const char* format, va_list arguments) const {
    std::string line;
    FormatStringV(line, format, arguments);
    // Callers leave the line break out. It goes out in the same write as the line, and nothing is
    // held back here that a dying process would lose.
    line += '\n';
    if (m_file)
        zel_fs_write(m_file, zel::AsBytes(line));
}

void LogHandler::Printf(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    VPrintf(format, arguments);
    va_end(arguments);
}

std::string LogHandler::GetPath() const {
    return PathOf(m_name);
}

ShutterStackChecker::ShutterStackChecker() {
    CreateFolderRecursive(kFolder);
}

std::shared_ptr<LogHandler> ShutterStackChecker::CreateLog() {
    const std::scoped_lock lock(m_mutex);
    // Repeated for each log, because the folder may have gone since the checker was made.
    CreateFolderRecursive(kFolder);

    // The clock starts afresh with each run, so a stacked log may have the name already.
    auto number = zel::Now().count();
    std::string name;
    // If `500.log` exists, `501.log` is tried next. The lock is held until the file has been
    // opened, so two calls cannot settle on the same free name.
    do {
        name = std::to_string(number++) + ".log";
    } while (FileExists(PathOf(name)));

    auto log = std::make_shared<LogHandler>(name);
    // Forgets closed logs, so that the map does not grow with each new one.
    std::erase_if(m_logs, [](const auto& entry) { return entry.second.expired(); });
    // The map holds a weak pointer, so it does not keep the log open.
    m_logs[name] = log;
    return log;
}

// Oversized files count here too, so this can be true while `OpenStackedLogs` returns nothing.
bool ShutterStackChecker::HasStackedLogs() const {
    const std::scoped_lock lock(m_mutex);
    return std::ranges::any_of(ListLogs(), [this](const std::string& name) { return !IsOpen(name); });
}

std::vector<std::string> ShutterStackChecker::OpenStackedLogs() const {
    const std::scoped_lock lock(m_mutex);
    std::vector<std::string> names = ListLogs();
    // A file whose status cannot be had stays in the list; the reading below decides about it.
    std::erase_if(names, [](const std::string& name) {
        const auto status = zel_fs_stat(PathOf(name));
        return status && status->size >= kOversized;
    });
    // The cut comes before open logs are skipped, so the result can be shorter than the limit
    // although more files remain.
    names.resize(std::min(names.size(), kMaxCollected));

    std::vector<std::string> texts;
    for (const std::string& name : names) {
        if (IsOpen(name))
            continue;
        if (auto text = zel::ReadFile(PathOf(name)))
            texts.push_back(std::move(*text));
    }
    return texts;
}

// The lock holds off `CreateLog`, so no log can be added between gathering the open names and
// cleaning.
void ShutterStackChecker::CleanFolder() const {
    const std::scoped_lock lock(m_mutex);
    std::vector<std::string> openNames;
    for (const auto& [name, log] : m_logs) {
        if (!log.expired())
            openNames.push_back(name);
    }
    zel_fs_clean_dir(kFolder, openNames);
}

// The caller must hold `m_mutex`; locking it here again would deadlock.
bool ShutterStackChecker::IsOpen(const std::string& name) const {
    const auto entry = m_logs.find(name);
    return entry != m_logs.end() && !entry->second.expired();
}

ShutterStackChecker& GetShutterStackChecker() {
    static ShutterStackChecker checker;
    return checker;
}

}  // namespace ShutterLog
