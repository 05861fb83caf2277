#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/rom_check/data_file_list.h"
#include "platform/thread.h"

enum class RomCheckState { Idle, Running, Succeeded, Failed, Cancelled };

/// What is compared beside the sizes: nothing, the digest of the file as it is stored, or that of its content.
enum class RomCheckMode { SizeOnly, StoredFile, Content };

/// Checks the installed data files against their list, on a thread of its own. Every bad file is logged.
class CRomChecker {
public:
    /// Reads the list at the root of the data tree.
    explicit CRomChecker(std::string basePath);
    ~CRomChecker();

    /// Ends the previous run and begins one. Poll `GetState` until it is no longer Running.
    void Start(RomCheckMode mode, int threadCount);
    /// Cancels a run and waits for it.
    void Stop();

    /// The progress: bytes listed, and bytes hashed in this run.
    std::uint64_t GetTotalSize() const { return m_totalSize; }
    std::uint64_t GetProcessedSize() const { return m_processedSize; }
    RomCheckState GetState() const { return m_state; }

private:
    bool LoadFileList();
    RomCheckState Run(RomCheckMode mode, int threadCount);
    bool CheckSize(const DataFileRecord& record);
    void CheckFile(const DataFileRecord& record, RomCheckMode mode);

    std::string m_basePath;
    DataFileList m_fileList;
    std::uint64_t m_totalSize = 0;
    bool m_loaded = false;

    std::atomic<RomCheckState> m_state = RomCheckState::Idle;
    std::atomic<std::uint64_t> m_processedSize = 0;
    std::atomic<bool> m_cancel = false;
    std::atomic<bool> m_failed = false;
    ZelX::Threading::ZelThread m_thread;
};
