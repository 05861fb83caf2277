#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "host/zel/thread.h"

namespace ulm {

/// Writes a file of the library's numbers on a thread of its own, so that a frame never waits for the disc. Only the
/// latest content given is written: each write replaces the file whole and is synced before it counts, so that what
/// it reports as kept outlasts a kill at any moment. Destroying it writes what still waits.
///
/// Beside the file it keeps a spare file of room, made once a write has passed. A write that fails with the spare
/// there (the storage filled at that very moment) removes it and is tried again in its room, so that a coin that falls
/// in as the storage fills is kept all the same; without the spare, no further coin should be taken.
class StateSaver {
public:
    /// `kept` is what the file holds now.
    StateSaver(std::string path, std::string kept);
    ~StateSaver();
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

    void Save(std::string content);
    /// Waits until what was given last has been written, or has failed to be.
    void Finish();
    /// The content that the file holds, as of the last write that passed. `number` counts those writes: the content
    /// is copied only where it is not the one already read, and false is returned where it is.
    bool ReadKept(std::uint64_t& number, std::string& content) const;
    /// Whether something given waits for the disc still.
    bool IsWaiting() const;
    /// Whether a write has been tried, so that the two below tell of one.
    bool HasTried() const;
    /// Whether the last write failed.
    bool IsFailing() const;
    /// Whether the spare room beside the file is kept, so that the next write passes even on a storage that has
    /// filled; false once it has been given up, or could not be made, until a later write makes it again.
    bool KeepsRoom() const;

private:
    void Run();
    /// Whether the spare is in place after a write, making it where it is missing.
    bool KeepRoom(bool written) const;

    const std::string m_path;
    const std::string m_sparePath;
    mutable std::mutex m_lock;
    std::optional<std::string> m_waiting;  ///< Under m_lock, as each of the below.
    std::string m_kept;
    std::uint64_t m_writesKept = 0;
    bool m_writing = false;
    bool m_tried = false;
    bool m_failing = false;
    bool m_keepsRoom = true;
    bool m_stop = false;
    zel::Semaphore m_wake;
    zel::Event m_idle;
    zel::Thread m_thread;
};

}  // namespace ulm
