#pragma once

#include <cstdint>
#include <string>

namespace RomFileCheckerSpace {

/// What the maker's file-check module reports of its run.
struct FileCheckProgress {
    std::uint64_t totalSize = 0;
    std::uint64_t checkedSize = 0;
    std::int32_t totalFiles = 0;
    std::int32_t checkedFiles = 0;
    std::int32_t brokenFiles = 0;
    char fileName[260] = {};
};

/// Drives the file-check module that the platform may have loaded. Without the module nothing runs.
class CRomFileChecker {
public:
    enum class State {
        Working,
        Finished,
        Failed,
        ModuleState3,
        ModuleState4,
        ModuleState5,
        ModuleState6,
        ModuleState7
    };

    CRomFileChecker() = default;
    CRomFileChecker(const CRomFileChecker&) = delete;
    CRomFileChecker& operator=(const CRomFileChecker&) = delete;
    ~CRomFileChecker();

    /// Whether the module is loaded now.
    static bool IsModulePresent();

    /// Starts the module's run unless one runs.
    void Begin();
    /// One step of the module's run.
    void Update();
    /// Ends the run.
    void Finish();

    bool IsRunning() const { return m_running; }
    State GetState() const { return m_state; }
    const FileCheckProgress& GetProgress() const { return m_progress; }
    /// Finished, with every byte and file checked and none broken.
    bool IsGood() const;

private:
    FileCheckProgress m_progress;
    State m_state = State::Working;
    bool m_running = false;
    int m_step = 0;
};

}  // namespace RomFileCheckerSpace
