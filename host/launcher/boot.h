#pragma once

#include <stdexcept>
#include <string_view>

#include "host/display/display.h"
#include "host/launcher/entry_points.h"
#include "host/launcher/options.h"

namespace launcher {

/// Why the cabinet cannot start, as one line for the user.
struct BootError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Keeps the display open while it exists.
struct OpenDisplay {
    /// Throws BootError.
    explicit OpenDisplay(display::Backend backend) {
        if (const std::string failure = display::Open(backend); !failure.empty())
            throw BootError(failure);
    }
    ~OpenDisplay() { display::Close(); }
};

struct EntryPoints {
    decltype(&dll_entry_init) init;
    decltype(&dll_entry_main) main;
};

struct RunResult {
    int exitCode = 0;
    bool initialised = false;
    /// The state folder was another region's: the game emptied it, and wants to be started again.
    bool destinationRebuilt = false;
};

/// The log's file in the state folder.
inline constexpr std::string_view kLogFileName = "quillmarrow.log";

/// The platform's start-up. While it exists the state folder is locked, the data and the state are mounted, the
/// log goes to its file in the state folder, and the environment describes the cabinet.
class Boot {
public:
    /// Throws BootError.
    explicit Boot(const Options& options);
    ~Boot();
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    RunResult Run(const EntryPoints& game) const;

private:
    /// Holds the state folder against a second instance.
    class StateLock {
    public:
        explicit StateLock(const std::filesystem::path& state);
        ~StateLock();

    private:
        int m_descriptor = -1;
    };

    StateLock m_lock;
    std::string m_softIdCode;
    std::string m_destinationRecord;
};

}  // namespace launcher
