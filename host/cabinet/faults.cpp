#include "host/cabinet/faults.h"

#include <array>
#include <atomic>

namespace cabinet {
namespace {

constexpr struct {
    Fault fault;
    std::string_view name;
} kFaultNames[] = {
    {Fault::FirmwareStart, "firmware-start"},
    {Fault::FirmwareWrite, "firmware-write"},
    {Fault::BoardOpen, "board-open"},
    {Fault::BoardLink, "board-link"},
    {Fault::BoardMissing, "board-missing"},
    {Fault::BoardInit, "board-init"},
    {Fault::BoardInitResult, "board-init-result"},
    {Fault::BoardPolling, "board-polling"},
    {Fault::BoardLate, "board-late"},
    {Fault::CoinStock, "coin-stock"},
    {Fault::ReaderOpen, "reader-open"},
    {Fault::ReaderLink, "reader-link"},
    {Fault::ReaderMissing, "reader-missing"},
    {Fault::ReaderInit, "reader-init"},
    {Fault::ReaderInitResult, "reader-init-result"},
    {Fault::ReaderPower, "reader-power"},
    {Fault::ReaderRead, "reader-read"},
    {Fault::DriveSilent, "drive-silent"},
    {Fault::DriveRotating, "drive-rotating"},
    {Fault::PrinterLibrary, "printer-library"},
    {Fault::PrinterFunctions, "printer-functions"},
    {Fault::PrinterMissing, "printer-missing"},
    {Fault::PrinterRibbon, "printer-ribbon"},
    {Fault::PrinterJam, "printer-jam"},
    {Fault::PrinterNoReport, "printer-no-report"},
    {Fault::PrinterMediaChange, "printer-media-change"},
    {Fault::PrinterOldModel, "printer-old-model"},
    {Fault::ServiceDown, "service-down"},
    {Fault::ServiceSlow, "service-slow"},
    {Fault::ServiceMaintenance, "service-maintenance"},
    {Fault::ServiceUnreachable, "service-unreachable"},
    {Fault::ServiceBusy, "service-busy"},
    {Fault::ServiceRefuses, "service-refuses"},
    {Fault::ServiceError, "service-error"},
    {Fault::ServiceLostReply, "service-lost-reply"},
    {Fault::ServiceFileDamaged, "service-file-damaged"},
    {Fault::ServiceDiskFull, "service-disk-full"},
    {Fault::BalanceLow, "balance-low"},
    {Fault::EmoneyMaintenance, "emoney-maintenance"},
};
static_assert(std::size(kFaultNames) == static_cast<std::size_t>(Fault::Count));

std::array<std::atomic<bool>, std::size(kFaultNames)> g_faults;

}  // namespace

void SetFault(Fault fault, bool on) {
    g_faults.at(static_cast<std::size_t>(fault)) = on;
}

bool HasFault(Fault fault) {
    return g_faults.at(static_cast<std::size_t>(fault));
}

void ClearFaults() {
    for (std::atomic<bool>& fault : g_faults)
        fault = false;
}

std::optional<Fault> FindFault(std::string_view name) {
    for (const auto& entry : kFaultNames) {
        if (entry.name == name)
            return entry.fault;
    }
    return std::nullopt;
}

std::vector<std::string_view> ListFaultNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : kFaultNames)
        names.push_back(entry.name);
    return names;
}

}  // namespace cabinet
