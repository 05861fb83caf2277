#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/state_machine.h"
#include "platform/worker_pool.h"

namespace qzio {
class BoardBootLoader;
}

namespace scene {

/// The rows of the boot's check list.
enum class BootItem { MainIo, CardReader, Camera, Printer, BackupData, RomCheck, Network };
inline constexpr int kBootItemCount = 7;

}  // namespace scene

enum class BootItemState : std::uint32_t {
    Waiting = 0,
    Checking = 1,
    Ok = 2,
    Passed = 3,  ///< Switched off, absent, or its failure is tolerated.
    Hidden = 4,
    Warning = 5,
    ServiceUnusable = 6,
    Failed = 7,
};

struct BootItemStatus {
    bool IsFailure() const { return state >= BootItemState::Warning; }

    BootItemState state = BootItemState::Waiting;
    std::int32_t resultCode = 0;
    std::int32_t detailCode = 0;
    std::string message;
};

namespace ApplicationBootLoader {

/// Brings the devices and the service up, one after another, and notes how each fared. It never stops the boot: the
/// boot scene decides what a failed row means.
class ApplicationBootLoaderImpl {
public:
    ApplicationBootLoaderImpl();

    void StartSoftwareWatchdog();
    /// Once a frame; true when all steps are over.
    bool Update();
    /// Throws std::out_of_range for an item that does not exist.
    BootItemStatus GetItemStatus(scene::BootItem item) const;

private:
    using State = StateFuncRunner<ApplicationBootLoaderImpl>::State;

    void StateFuncInit();
    void StateFuncIoBoardQxr();
    void StateFuncIoBoardWlk();
    void StateFuncRgbCamera();
    void StateFuncPrinter();
    void StateFuncBackup();
    void StateFuncRomCheck();
    void StateFuncNetwork();
    void StateFuncStopWatchdog();
    void StateFuncFinished();

    static State GetNextStateFunc(State state);
    void MoveOn();
    /// True in the state's first frame, which it logs.
    bool Enter(const char* name) const;
    bool StepBoard(std::uint32_t flags);
    void SetItemStatus(scene::BootItem item, BootItemState state, std::string message = {}, std::int32_t resultCode = 0,
                       std::int32_t detailCode = 0);

    StateFuncRunner<ApplicationBootLoaderImpl> m_runner;
    std::shared_ptr<qzio::BoardBootLoader> m_board;
    mutable std::mutex m_mutex;
    std::array<BootItemStatus, scene::kBootItemCount> m_items;
    /// The check of the game's data, which reads every chart on the background worker.
    platform::BackgroundJob m_romCheck;
    std::shared_ptr<BootItemStatus> m_romCheckOutcome;
};

}  // namespace ApplicationBootLoader

/// Built on first use.
ApplicationBootLoader::ApplicationBootLoaderImpl& GetApplicationBootLoader();

namespace scene {

/// For the end of the program: lets go of the board.
void ReleaseApplicationBootLoader();

}  // namespace scene
