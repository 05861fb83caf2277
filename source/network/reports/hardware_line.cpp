/*
 * Builds one comma-separated text line about the cabinet's monitor, graphics card, prices,
 * printer, drives, clock and board. BuildHardwareLine joins pieces from small helpers, many of
 * which return empty text when there is nothing unusual to tell, so a missing tag generally means
 * the expected state. The expected graphics card and motherboard depend on the app mode.
 */
#include "network/reports/hardware_line.h"

#include <cstdlib>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/hardware_info.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "network/reports/rom_check_record.h"
#include "platform/config.h"
#include "platform/text/format.h"
#include "qzio/hub/device_hub.h"
#include "sound/audio_boot.h"

namespace {

constexpr std::size_t kMaxLineBytes = 1023;
constexpr int kFullVolumePercent = 100;

/// The longer ids come first.
constexpr struct {
    std::string_view id;
    network::GpuKind kind;
} kKnownGpus[] = {
    {"VEN_10DE&DEV_1F82&SUBSYS_3FCA1458", network::GpuKind::Gtx1650G},
    {"VEN_10DE&DEV_1F82&SUBSYS_8D921462", network::GpuKind::Gtx1650M},
    {"VEN_10DE&DEV_1F82", network::GpuKind::Gtx1650},
    {"VEN_10DE&DEV_1C81", network::GpuKind::Gtx1050},
};

std::string GetMonitorText() {
    const MonitorInfo& monitor = IO::GetDeviceHub().GetMonitorInfo();
    // The precision cuts the monitor's text at 122 characters, which keeps it from crowding out
    // the rest of the line.
    const std::string text = FormatString("Moni:%.122s", monitor.text.c_str());
    return monitor.model == 0 ? text : text + FormatString("(%d,%d)", 0, monitor.model);
}

std::string GetPriceText(const CCabinetSettingGameData& settings) {
    const VirtualCoinPattern& pattern =
        settings.virtualCoin.GetPattern(GetVirtualCoinDayValue(settings.virtualCoin, gamedata::GetWallClockTime()));
    return FormatString(",TaxMode:%d,BasicRate:%d/%d,", static_cast<int>(settings.tax.mode),
                        static_cast<int>(pattern.basicRate), static_cast<int>(pattern.referenceToCredit)) +
           FormatString("FirstFree:%d", settings.coin.freeFirstPlay);
}

std::string GetPrinterText(const gamedata::PrinterSettings& settings) {
    const auto* printer = IO::GetDeviceHub().GetPrinter();
    if (!printer || !GetEffectivePrinterUse(settings))
        return "";
    // A current error wins over the last one, and the remaining count is shown only when both are
    // zero. Error 42 reads "P0042".
    const int error = printer->GetErrorCode() != 0 ? printer->GetErrorCode() : printer->GetLastErrorCode();
    return error != 0 ? FormatString(",Printer:P%04d", error)
                      : FormatString(",Printer:%03d", printer->GetRemainingCount());
}

std::string GetDriveSpaceText() {
    // Shifting by 20 divides by 1048576, so 5368709120 bytes read as 5120.
    constexpr int kMibShift = 20;
    std::string text;
    for (const char letter : std::string_view("cdefz")) {
        text += text.empty() ? "" : " ";
        if (const auto space = zel::GetDriveSpace(FormatString("%c:\\", letter)))
            text += FormatString("%lu/%luMB@%c", space->available >> kMibShift, space->total >> kMibShift, letter);
        else
            text += FormatString("err@%c", letter);
    }
    return text;
}

std::string GetCom2Text() {
    return IsAppModeWLK() && zel::HasSerialPort(2) ? ",Com2:1" : "";
}

std::string GetMotherboardText() {
    const std::optional<std::string> product = zel::GetMotherboardProduct();
    // The tag appears only when the product name can be read and differs from the board expected
    // in this mode; an unreadable name adds nothing.
    return product && *product != (IsAppModeWLK() ? "C7C242-CB-M" : "X10SLQ") ? ",MB:" + *product : "";
}

}  // namespace

network::GpuKind GetGpuKind(std::span<const std::string> adapterIds) {
    for (const std::string& adapter : adapterIds) {
        for (const auto& gpu : kKnownGpus) {
            // The search is for a part of the adapter's id, so the first match counts. An id with
            // SUBSYS_8D921462 also contains the shorter DEV_1F82 entry, and would come out as
            // plain Gtx1650 if that entry stood earlier.
            if (adapter.find(gpu.id) != std::string::npos)
                return gpu.kind;
        }
    }
    return network::GpuKind::Other;
}

std::string GetGpuTag(network::GpuKind kind) {
    switch (kind) {
        // Which card goes untagged depends on the mode: the GTX 1050 in QXR, the 1650G in WLK. The
        // same card in another mode is tagged.
        case network::GpuKind::Gtx1050: return IsAppModeQXR() ? "" : ",DD:gtx1050";
        case network::GpuKind::Gtx1650G: return IsAppModeWLK() ? "" : ",DD:gtx1650g";
        case network::GpuKind::Gtx1650M: return ",DD:gtx1650m";
        case network::GpuKind::Gtx1650: return ",DD:gtx1650";
        default: return ",DD:etc";
    }
}

std::string GetClockSkewText(std::int64_t networkClock, std::int64_t ownClock) {
    // The limit is inclusive and works in both directions: clocks of 1000 and 1060 agree, while
    // 1000 and 1061 give ",Time:1061".
    const bool agree = std::abs(networkClock - ownClock) <= gamedata::kSecondsPerMinute;
    return agree ? "" : FormatString(",Time:%u", static_cast<unsigned>(ownClock));
}

namespace network {

std::string BuildHardwareLine() {
    // Static, so the adapters are listed once, on the first call, and later reports reuse the
    // result.
    static const GpuKind gpu = GetGpuKind(zel::ListDisplayAdapterIds());
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    std::string line = GetMonitorText() + GetGpuTag(gpu) + GetPriceText(settings) + GetPrinterText(settings.printer) +
                       GetRomCheckText();
    if (IsEventEnabled(EventSwitchId::PCBSTATE_CABINETGROUPID))
        line += FormatString(",CabinetGroup:%d", static_cast<int>(settings.network.cabinetGroupId));
    const IO::SwitchCounters& jack = IO::GetDeviceHub().GetSwitchCounters();
    line += FormatString(",Headphone:%d,%d", static_cast<int>(jack.headphones), static_cast<int>(jack.recorder));
    line += ",drivespace:" + GetDriveSpaceText();
    if (const int volume = GetSystemOutputVolumePercent(); volume != kFullVolumePercent)
        line += FormatString(",Volume:%d", volume);
    // The own clock counts milliseconds and is brought to seconds to match the wall clock.
    line += GetClockSkewText(gamedata::GetWallClockTime(), zel_time_now_msec(ZelClock::Own) / 1000);
    // The cut falls on the end of the line, so the serial port and motherboard tags are the first
    // to be lost when it grows past 1023 bytes.
    return (line + GetCom2Text() + GetMotherboardText()).substr(0, kMaxLineBytes);
}

}  // namespace network
