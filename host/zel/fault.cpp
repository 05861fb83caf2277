/*
 * Catches fatal signals, uncaught exceptions and faults that the program raises itself, and passes
 * the first one to the filter. All three ways meet in FilterIfFirst, which lets one thread through
 * and holds the others until the filter is done. The process then goes on to the handler that was
 * there before, or aborts. FaultFile has its path worked out beforehand by Locate, so that Write
 * needs only system calls.
 */
#include "host/zel/fault.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "host/zel/fs.h"

namespace zel {
namespace {

struct WatchedSignal {
    int number;
    FaultCode code;
    struct sigaction previous = {};
};

WatchedSignal g_signals[] = {
    {SIGSEGV, FaultCode::AccessViolation},
    {SIGBUS, FaultCode::AccessViolation},
    {SIGILL, FaultCode::IllegalInstruction},
    {SIGFPE, FaultCode::DivisionByZero},
    {SIGABRT, FaultCode::Abort},
};
std::atomic<FaultFilter> g_filter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

/// The thread that has the first fault, and whether the filter is through with it.
std::atomic<pid_t> g_faultingThread = 0;
std::atomic<bool> g_filtered = false;

// The offset does not depend on the load address: an instruction at 0x7f0000001234 in a module
// mapped at 0x7f0000000000 gives 0x1234. Where no module holds the address, it stays absolute.
Fault FaultAt(FaultCode code, void* instruction) {
    Fault fault = {.code = code, .offset = reinterpret_cast<std::uintptr_t>(instruction)};
    if (dl_find_object found; _dl_find_object(instruction, &found) == 0) {
        const char* const name = found.dlfo_link_map->l_name;
        // The main program's entry has an empty name.
        const std::string_view path = *name ? name : program_invocation_name;
        fault.module = path.substr(path.rfind('/') + 1);
        fault.offset -= reinterpret_cast<std::uintptr_t>(found.dlfo_map_start);
    }
    return fault;
}

Fault FaultAt(FaultCode code, [[maybe_unused]] const mcontext_t& machine) {
#if defined(__x86_64__)
    constexpr greg_t kPageFaultByWrite = 2;
    Fault fault = FaultAt(code, reinterpret_cast<void*>(machine.gregs[REG_RIP]));
    fault.isWrite = (machine.gregs[REG_ERR] & kPageFaultByWrite) != 0;
    return fault;
#elif defined(__aarch64__)
    return FaultAt(code, reinterpret_cast<void*>(machine.pc));
#else
    return FaultAt(code, nullptr);
#endif
}

/// The abort that follows the first fault, or a fault of another thread, would only hide the cause.
void FilterIfFirst(const Fault& fault) {
    // A failed exchange leaves the owner's id in first. The owner itself returns at once, as when
    // the filter aborts; waiting for itself would never end. The owner is not reset, so the filter
    // runs at most once in the process.
    if (pid_t first = 0; !g_faultingThread.compare_exchange_strong(first, gettid())) {
        // Going on would end the process under the filter's feet.
        while (first != gettid() && !g_filtered)
            sleep(1);
        return;
    }
    if (const FaultFilter filter = g_filter)
        filter(fault);
    g_filtered = true;
}

void OnSignal(int number, siginfo_t* information, void* context) {
    // OnSignal is installed for the signals of this table alone, so the search finds one.
    const WatchedSignal& watched = *std::ranges::find(g_signals, number, &WatchedSignal::number);
    Fault fault = FaultAt(watched.code, static_cast<ucontext_t*>(context)->uc_mcontext);
    fault.accessed = reinterpret_cast<std::uintptr_t>(information->si_addr);
    FilterIfFirst(fault);

    // The signal is blocked in here, so the previous handler gets it on return, at the place of the fault.
    sigaction(number, &watched.previous, nullptr);
    raise(number);
}

[[noreturn]] void OnTerminate() {
    FilterIfFirst(FaultAt(FaultCode::UncaughtException, __builtin_return_address(0)));
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void InstallHandlers() {
    struct sigaction action = {};
    action.sa_sigaction = OnSignal;
    // SA_ONSTACK lets the handler run after a stack overflow, on the stack that
    // PrepareThreadForFaults provides.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (WatchedSignal& watched : g_signals)
        sigaction(watched.number, &action, &watched.previous);
    g_previousTerminate = std::set_terminate(OnTerminate);
}

void RestoreHandlers() {
    for (const WatchedSignal& watched : g_signals)
        sigaction(watched.number, &watched.previous, nullptr);
    std::set_terminate(g_previousTerminate);
}

/// The stack on which a thread's signal handlers run, unless it has one already.
class SignalStack {
public:
    SignalStack() {
        constexpr std::size_t kSize = 128 * 1024;
        stack_t stack = {};
        if (sigaltstack(nullptr, &stack) != 0 || !(stack.ss_flags & SS_DISABLE))
            return;
        m_memory = std::make_unique_for_overwrite<std::byte[]>(kSize);
        stack = {.ss_sp = m_memory.get(), .ss_flags = 0, .ss_size = kSize};
        sigaltstack(&stack, nullptr);
    }

    ~SignalStack() {
        // The kernel must let go of the stack before m_memory is freed, which happens after this
        // body. A stack that the thread had already is left alone, as m_memory is then null.
        const stack_t none = {.ss_flags = SS_DISABLE};
        if (m_memory)
            sigaltstack(&none, nullptr);
    }

private:
    std::unique_ptr<std::byte[]> m_memory;
};

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void SetFaultFilter(FaultFilter filter) {
    const FaultFilter previous = g_filter.exchange(filter);
    // Replacing one filter by another must not install again: previous would then hold OnSignal
    // itself, and a fault would be handed back to it without end.
    if (filter && !previous)
        InstallHandlers();
    else if (!filter && previous)
        RestoreHandlers();
}

void PrepareThreadForFaults() {
    thread_local const SignalStack stack;
}

void RaiseFault(FaultCode code) {
    FilterIfFirst(FaultAt(code, __builtin_return_address(0)));
    // With a filter set, this enters OnSignal, where FilterIfFirst finds the first fault already
    // claimed and does not call the filter again.
    std::abort();
}

void FaultFile::Locate(std::string_view virtualPath) {
    if (const std::size_t slash = virtualPath.find_last_of("/\\"); slash != virtualPath.npos)
        zel_fs_mkdir(virtualPath.substr(0, slash));
    m_hostPath = {};
    const std::string path = zel_fs_host_path(virtualPath).value_or("");
    // The path must be shorter than the buffer to keep a closing zero. One that does not fit
    // leaves the buffer empty; open then fails and Write does nothing.
    if (path.size() < m_hostPath.size())
        std::ranges::copy(path, m_hostPath.begin());
}

void FaultFile::Write(std::string_view text, std::size_t repeats) const {
    const int descriptor = open(m_hostPath.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return;
    while (repeats > 0 && WriteAll(descriptor, text))
        --repeats;
    close(descriptor);
}

void FaultFile::Remove() const {
    unlink(m_hostPath.data());
}

}  // namespace zel
