/*
 * Gathers diagnostic lines in a fixed ring and flattens them into one text for the dump file. The
 * printf-style calls format into a string first and then copy it into fixed buffers under
 * `g_mutex`, which guards all the state here; only the crash path goes without it. Composing a
 * dump adds its own heading lines to the same ring, so they stay there as history for later dumps.
 * No dump is composed until the sequence number leaves its switched-off value, as it does in
 * `DebugDumpStart`. The scene breadcrumbs share the lock but have a ring of their own and do not
 * go into the dump.
 */
#include "platform/diagnostics/debug_dump.h"

#include <chrono>
#include <cstdarg>
#include <mutex>
#include <utility>

#include "host/zel/fault.h"
#include "host/zel/fs.h"
#include "platform/clock.h"
#include "platform/diagnostics/signal_safe.h"
#include "platform/region.h"
#include "platform/text/format.h"

namespace {

using std::chrono::milliseconds;
using ServiceStatus = std::array<std::int32_t, 3>;

constexpr std::size_t kLineLength = 255;
// With its two brackets a heading takes at most 248 of the 255 bytes, which leaves 7 for the
// count.
constexpr std::size_t kMarkedLineLength = 246;
// A sequence of 0 already means that dumping is on with nothing written yet, so off needs another
// value.
constexpr int kSwitchedOff = -1;
constexpr ServiceStatus kUnknownStatus = {5, 0, 0};

using DumpLine = platform::BoundedText<kLineLength>;
using DumpRing = platform::LineRing<64, kLineLength>;

/// The region letter, the cabinet letter and the date code of the soft id.
std::string ReadSoftIdentity() {
    // The lengths add up to 13, the capacity of `softIdentity`; anything longer would be cut
    // there.
    constexpr std::pair<std::size_t, std::size_t> kPieces[] = {{4, 1}, {6, 1}, {10, 11}};
    const std::string softId = platform::GetSoftIdCode();
    std::string identity;
    for (const auto& [position, length] : kPieces) {
        // `append` throws when the position lies beyond the end. A code of 8 characters gives the
        // first two pieces and no date code.
        if (position < softId.size())
            identity.append(softId, position, length);
    }
    return identity;
}

milliseconds SystemTime() {
    return std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
}

milliseconds LocalTime() {
    return milliseconds(platform::GetLocalTimeMs());
}

/// Everything that a dump is made of. It keeps to what a signal handler may do, and leaves locking to its callers.
struct Dump {
    // Without a line break `find` gives `npos`, and `substr` then takes the whole text. The copy
    // in `lastLine` is what `Mark` quotes later.
    std::size_t AddLine(std::string_view text) {
        lastLine.Clear().Add(text.substr(0, text.find('\n')));
        return ring.Add(lastLine.View());
    }

    // Replaces any earlier heading, so the latest marked line is quoted while the count goes on.
    // From a count of 0, a mark on the line `x` gives `[x]0` and a second one on `y` gives `[y]1`.
    void Mark() {
        header.Clear().Add("[").Add(lastLine.View().substr(0, kMarkedLineLength)).Add("]").Add(pendingCount);
        ++pendingCount;
    }

    /// Adds the heading lines and fills `fileText`; false while dumping is off.
    bool Compose(milliseconds localTime) {
        // The count is taken even while dumping is off, so marks from that time do not add up.
        const int marks = std::exchange(pendingCount, 0);
        if (sequence == kSwitchedOff)
            return false;
        // An unmarked dump is headed by its latest line. This has to come before the context line
        // is added, because that replaces `lastLine`.
        if (marks == 0)
            Mark();
        // Raised before the time line quotes it, so the first dump after a start is number 1.
        ++sequence;

        // The second pair of braces is part of the format; nothing is ever put in it.
        DumpLine line;
        // The context `Title` with the unknown status gives `{Title}{}5 0 0`.
        line.Add("{").Add(context.View()).Add("}{}").Add(status[0]).Add(" ").Add(status[1]).Add(" ").Add(status[2]);
        // The ring is read newest first, so the file shows these lines in reverse: soft identity,
        // time, heading, context, then the older lines.
        AddLine(line.View());
        if (!header.View().empty())
            AddLine(header.View());
        header.Clear();
        AddTimeLine(localTime);
        AddLine(softIdentity.View());

        ring.AppendTo(fileText.Clear());
        return true;
    }

    // Uses calendar arithmetic alone, since it also runs in a signal handler. Only the hundredths
    // are padded: dump 3 on the 7th at 09:05:02.045 gives `>3 7 9:5:2.04`.
    void AddTimeLine(milliseconds localTime) {
        const auto midnight = std::chrono::floor<std::chrono::days>(localTime);
        const std::chrono::year_month_day date{std::chrono::sys_days(midnight)};
        const std::chrono::hh_mm_ss time(localTime - midnight);
        const auto hundredths = time.subseconds().count() / 10;

        DumpLine line;
        line.Add(">").Add(sequence).Add(" ").Add(static_cast<unsigned>(date.day())).Add(" ");
        line.Add(time.hours().count()).Add(":").Add(time.minutes().count()).Add(":").Add(time.seconds().count());
        line.Add(hundredths < 10 ? ".0" : ".").Add(hundredths);
        AddLine(line.View());
    }

    DumpRing ring;
    DumpLine lastLine;
    DumpLine header;
    platform::BoundedText<512> context;
    platform::BoundedText<13> softIdentity;
    ServiceStatus status = kUnknownStatus;
    int pendingCount = 0;
    int sequence = kSwitchedOff;
    // Has room for the full ring, 64 lines of 255 bytes and a comma each. As a member it spares a
    // crash handler both the heap and 16 KiB of stack.
    platform::BoundedText<DumpRing::kTextCapacity> fileText;

    // Told the path at the start and at each change, so the crash path need not read `g_path`.
    zel::FaultFile crashFile;
    /// From the system's clock to the game's local time, which a signal handler cannot ask for.
    milliseconds localTimeOffset = {};
};

std::mutex g_mutex;
Dump g_dump;
std::string g_path = "debug/dump/qmrw.txt";
platform::LineRing<32, kLineLength> g_sceneBreadcrumbRing;

}  // namespace

namespace platform {

void DebugDumpStart() {
    const std::scoped_lock lock(g_mutex);
    g_dump.sequence = 0;
    g_dump.pendingCount = 0;
    g_dump.ring.Clear();
    // Looked up now because reading it builds strings, which a crash handler may not do.
    g_dump.softIdentity.Clear().Add(ReadSoftIdentity());
    g_dump.crashFile.Locate(g_path);
    // A local clock two hours ahead gives 7200000 ms. If the clocks later drift apart, crash times
    // keep this offset until the next start.
    g_dump.localTimeOffset = LocalTime() - SystemTime();
    g_sceneBreadcrumbRing.Clear();
}

// Lines and marks are still taken after this; only composing is refused.
void DebugDumpStop() {
    const std::scoped_lock lock(g_mutex);
    g_dump.sequence = kSwitchedOff;
}

}  // namespace platform

int DebugDumpPrintf(const char* format, ...) {
    std::string line;
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(line, format, arguments);
    va_end(arguments);
    const std::scoped_lock lock(g_mutex);
    return static_cast<int>(g_dump.AddLine(line));
}

void DebugDumpSetContext(const char* format, ...) {
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(text, format, arguments);
    va_end(arguments);
    DebugDumpSetContextText(text);
}

void DebugDumpSetContextText(std::string_view text) {
    const std::scoped_lock lock(g_mutex);
    g_dump.context.Clear().Add(text);
}

namespace platform {

void DebugDumpSetServiceStatus(std::optional<ServiceStatus> status) {
    const std::scoped_lock lock(g_mutex);
    g_dump.status = status.value_or(kUnknownStatus);
}

}  // namespace platform

// The quoted line is the last one that any thread added, not necessarily the caller's own.
void DebugDumpMarkDelayed() {
    const std::scoped_lock lock(g_mutex);
    g_dump.Mark();
}

namespace platform {

int DebugDumpGetPendingCount() {
    const std::scoped_lock lock(g_mutex);
    return g_dump.pendingCount;
}

}  // namespace platform

// The lock is held through the write because all dumps share `fileText`.
void DebugDumpWrite() {
    const std::scoped_lock lock(g_mutex);
    if (g_dump.Compose(LocalTime()))
        zel::WriteFile(g_path, g_dump.fileText.View());
}

namespace platform {

// The line becomes `lastLine`, and so also the heading when no mark is pending.
void DebugDumpWriteAfterCrash(std::string_view line) {
    // The crashed thread may hold the lock, so this goes on without it.
    g_dump.AddLine(line);
    if (g_dump.Compose(SystemTime() + g_dump.localTimeOffset))
        g_dump.crashFile.Write(g_dump.fileText.View());
}

}  // namespace platform

void DebugDumpSetPath(std::string_view path) {
    const std::scoped_lock lock(g_mutex);
    g_path = path;
    g_dump.crashFile.Locate(g_path);
}

namespace platform {

std::string DebugDumpGetPath() {
    const std::scoped_lock lock(g_mutex);
    return g_path;
}

void DebugDumpRestartSequence() {
    const std::scoped_lock lock(g_mutex);
    g_dump.sequence = 0;
}

}  // namespace platform

// Unlike the lines of the dump, these keep their line breaks.
void SceneBreadcrumbPrintf(const char* format, ...) {
    std::string line;
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(line, format, arguments);
    va_end(arguments);
    const std::scoped_lock lock(g_mutex);
    g_sceneBreadcrumbRing.Add(line);
}

namespace platform {

void SceneBreadcrumbClear() {
    const std::scoped_lock lock(g_mutex);
    g_sceneBreadcrumbRing.Clear();
}

// Copies under the lock, since the ring's views point into slots that later writers replace.
std::vector<std::string> GetSceneBreadcrumbs() {
    const std::scoped_lock lock(g_mutex);
    std::vector<std::string> lines;
    for (std::size_t age = 0; age < g_sceneBreadcrumbRing.Size(); ++age)
        lines.emplace_back(g_sceneBreadcrumbRing.Line(age));
    return lines;
}

}  // namespace platform
