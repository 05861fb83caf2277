/*
 * Leaves a short report when the process faults or an allocation fails, followed by the debug
 * dump. While the program runs, breadcrumbs are formatted and stored in a ring, so that the fault
 * filter has only to copy them. CrashReportInstall comes first: it settles the file paths and
 * hooks in the filter and the new handler.
 */
#include "platform/diagnostics/crash_report.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>

#include "host/zel/fault.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/diagnostics/signal_safe.h"
#include "platform/text/format.h"

namespace {

using BreadcrumbRing = platform::LineRing<64, 63>;

std::mutex g_breadcrumbMutex;
BreadcrumbRing g_breadcrumbs;
platform::CrashPosition (*g_getPosition)() = nullptr;
zel::FaultFile g_reportFile;
zel::FaultFile g_fillerFile;

/// At most 8 characters of a module's file name. The game's own modules begin alike, so theirs go by the ending.
std::string_view ShortModuleName(std::string_view fileName) {
    constexpr std::string_view kOwnPrefix = "quillmarrow-";
    // A name without a dot stays whole. "quillmarrow-network.dll" gives "network", and
    // "kernelbase.dll" gives "kernelba".
    std::string_view name = fileName.substr(0, fileName.rfind('.'));
    if (const std::size_t at = name.find(kOwnPrefix); at != name.npos)
        name.remove_prefix(at + kOwnPrefix.size());
    return name.empty() ? "-" : name.substr(0, 8);
}

/// Writes the debug dump, then 32 MiB of filler that pushes both files out of the drive's write cache.
void CrashReportFlush() {
    const platform::CrashPosition position = g_getPosition ? g_getPosition() : platform::CrashPosition();
    platform::BoundedText<32> line;
    platform::DebugDumpWriteAfterCrash(
        line.Add("L").Add(position.attachDepth).Add("C").Add(position.updateCount).View());

    // 32768 blocks of 1 KiB make the 32 MiB, with just one block on the stack.
    constexpr std::size_t kFillerBlocks = 32768;
    std::array<char, 1024> block;
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i);
    g_fillerFile.Write({block.data(), block.size()}, kFillerBlocks);
    g_fillerFile.Remove();
}

void CrashReportExceptionFilter(const zel::Fault& fault) {
    constexpr std::size_t kFaultLineCapacity = 64;
    // A fixed buffer, since the heap may be broken by now; it has room for the first line and a
    // full ring. A read of address 0 gives a line such as "network;x1200;x0(r)".
    platform::BoundedText<kFaultLineCapacity + BreadcrumbRing::kTextCapacity> text;
    text.Add(ShortModuleName(fault.module)).Add(";x").Add(fault.offset, 16).Add(";x");
    if (fault.code == zel::FaultCode::AccessViolation)
        text.Add(fault.accessed, 16).Add(fault.isWrite ? "(w)" : "(r)");
    else
        text.Add(static_cast<std::uint32_t>(fault.code), 16);
    text.Add("\n");
    // Read without the mutex: the faulting thread may hold it already and would wait for itself
    // forever.
    if (g_breadcrumbs.Size() > 0)
        g_breadcrumbs.AppendTo(text);

    // Written before the flush, so that trouble during the dump cannot cost the report.
    g_reportFile.Write(text.View());
    CrashReportFlush();
}

void OnFailedNew() {
    // A new handler is not told the size, hence the 0. It must throw, as operator new tries again
    // whenever the handler returns.
    CrashReportOutOfMemory(0);
    throw std::bad_alloc();
}

}  // namespace

void CrashReportInstall(platform::CrashPosition (*getPosition)()) {
    g_getPosition = getPosition;
    g_reportFile.Locate(platform::kCrashReportFile);
    g_fillerFile.Locate("debug/dump/cache.dat");
    zel::PrepareThreadForFaults();
    zel::SetFaultFilter(CrashReportExceptionFilter);
    std::set_new_handler(OnFailedNew);
}

namespace platform {

void CrashReportUninstall() {
    zel::SetFaultFilter(nullptr);
    std::set_new_handler(nullptr);
}

std::vector<std::string> GetCrashBreadcrumbs() {
    const std::scoped_lock lock(g_breadcrumbMutex);
    std::vector<std::string> lines;
    for (std::size_t age = 0; age < g_breadcrumbs.Size(); ++age)
        lines.emplace_back(g_breadcrumbs.Line(age));
    return lines;
}

}  // namespace platform

void CrashReportPrintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    CrashReportVPrintf(format, arguments);
    va_end(arguments);
}

void CrashReportVPrintf(const char* format, va_list arguments) {
    std::string line;
    FormatStringV(line, format, arguments);
    // Taken after formatting, so the lock covers only the copy into the ring.
    const std::scoped_lock lock(g_breadcrumbMutex);
    g_breadcrumbs.Add(line);
}

void CrashReportOutOfMemory(std::size_t size) {
    platform::BoundedText<16> text;
    g_reportFile.Write(text.Add("M:").Add(static_cast<std::int32_t>(size)).View());
    CrashReportFlush();
}

void AbortOnFatalLog() {
    // Raised as a fault so that a fatal log entry gets the same report, with the fault code in
    // place of an address.
    zel::RaiseFault(zel::FaultCode::FatalLog);
}
