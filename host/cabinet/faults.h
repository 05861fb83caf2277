#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace cabinet {

/// What can be made to go wrong in the cabinet's hardware and its service. The board and reader faults strike
/// during the boot, whichever generation is started, except where noted.
enum class Fault {
    FirmwareStart,  ///< Newer board only.
    FirmwareWrite,  ///< Newer board only.
    BoardOpen,
    BoardLink,
    BoardMissing,
    BoardInit,        ///< Older board only.
    BoardInitResult,  ///< Older board only.
    BoardPolling,     ///< Older board only.
    BoardLate,        ///< While running: what the board samples comes only once this clears.
    CoinStock,        ///< Older board, while running: coins cannot be collected.
    ReaderOpen,
    ReaderLink,
    ReaderMissing,
    ReaderInit,        ///< Older reader only.
    ReaderInitResult,  ///< Older reader only.
    ReaderPower,       ///< Older reader, while running: the field cannot be switched.
    ReaderRead,        ///< While running: no card id can be read.
    DriveSilent,
    DriveRotating,
    PrinterLibrary,      ///< The printer's library cannot be loaded.
    PrinterFunctions,    ///< The library lacks a function.
    PrinterMissing,      ///< This one and the following ones strike at any time.
    PrinterRibbon,       ///< Only the media query fails.
    PrinterJam,          ///< A job is accepted, and then reported as failed.
    PrinterNoReport,     ///< A job is accepted, and never heard of again.
    PrinterMediaChange,  ///< The operator is putting in a new roll.
    PrinterOldModel,     ///< The printer found is of the model that the library cannot drive.
    ServiceDown,
    ServiceSlow,
    ServiceMaintenance,
    // With these the line seems up, and each call fails in its own way.
    ServiceUnreachable,
    ServiceBusy,
    ServiceRefuses,
    ServiceError,
    ServiceLostReply,    ///< The service acts, and the cabinet never hears of it.
    ServiceFileDamaged,  ///< Whenever the service opens its database, the file has lost its header.
    ServiceDiskFull,     ///< Each request that writes the service's database fails as on a full disk.
    BalanceLow,
    EmoneyMaintenance,  ///< Only the e-money consume meets the maintenance.
    Count
};

void SetFault(Fault fault, bool on);
bool HasFault(Fault fault);
void ClearFaults();

/// Looks up a name such as "board-missing".
std::optional<Fault> FindFault(std::string_view name);
std::vector<std::string_view> ListFaultNames();

}  // namespace cabinet
