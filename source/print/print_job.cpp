#include "print/print_job.h"

#include <optional>
#include <utility>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "host/gfx/image.h"
#include "network/reports/statistics.h"
#include "platform/clock.h"
#include "print/real_generator_game_data.h"
#include "qzio/printer/card_printer_device.h"

namespace {

constexpr std::uint32_t kReportTimeoutMs = 60000;
constexpr std::uint32_t kSettleMs = 5000;
constexpr std::uint32_t kRetryMs = 5000;

CRealGeneratorGameData& Queue() {
    return GameData<CRealGeneratorGameData>();
}

bool IsReleased(ReleaseRow row, PrintState state) {
    if (row == ReleaseRow::WhenPrinted)
        return state == PrintState::Printed || state == PrintState::Closed;
    return row == ReleaseRow::UnlessPrinting && state != PrintState::Empty && state != PrintState::Printing;
}

std::optional<CoinStatistic> StatisticOf(const PrintJob& job) {
    if (IsPlayerPrint(job.kind))
        return CoinStatistic::Print;
    if (job.reprintParentId != 0)
        return CoinStatistic::Reprint;
    if (job.kind == PrintKind::Test)
        return CoinStatistic::PrintTest;
    return job.kind == PrintKind::MediaChange ? std::optional(CoinStatistic::PrintChange) : std::nullopt;
}

/// The service keeps the history of card players.
void RecordForGuest(const PrintJob& job) {
    if (job.kind == PrintKind::Test || job.kind == PrintKind::MediaChange || GetPlayerInfo().hasCard)
        return;
    Queue().localHistory.Add({.card_id = job.card->id,
                              .print_id = job.printId,
                              .print_time = GetWallClockTime(),
                              .options = job.options,
                              .oc_type = job.output.mode,
                              .oc_param = static_cast<int>(job.output.factor)});
}

/// A media-change print is tried until it succeeds, but not in every frame.
bool IsWaitingForRetry(const PrintJob& job) {
    return job.kind == PrintKind::MediaChange && job.failures > 0 &&
           (GetTickMs() - job.stateChangeTime <= kRetryMs || IO::GetCardPrinter().IsError());
}

}  // namespace

void PrintJob::Setup(const ZedizozCardEntry& entry, const PrintOrder& order) {
    Clear();
    card = &entry;
    kind = order.kind;
    generatorId = order.generatorId;
    generatorPower = order.generatorPower;
    reprintParentId = order.reprintParentId;
    reprintNumber = order.reprintNumber;
    composeStatus = ComposeStatus::Requested;
    SetState(PrintState::Queued);
}

void PrintJob::ReleaseImage() {
    output.image = std::vector<std::uint8_t>();
    output.rawFileNumber = OutputConversion::kNoRawFile;
}

void PrintJob::SetState(PrintState next) {
    const bool wasFinished = IsFinished();
    if (std::exchange(state, next) != next)
        Queue().NotifyService();
    stateChangeTime = GetTickMs();

    if (IsFinished() && !wasFinished) {
        RecordForGuest(*this);
        ReleaseImage();
    }
    if (state == PrintState::Failed) {
        ++failures;
        Queue().CountPrintError();
        settledState = PrintState::Failed;
        if (kind == PrintKind::MediaChange)
            SetState(PrintState::Queued);
    }
}

bool PrintJob::Compose() {
    if (composeStatus == ComposeStatus::Requested && state == PrintState::Queued) {
        composeStatus = ComposeStatus::Composing;
        const bool composed = WriteImageData(Queue().GetComposer().Compose(*card, options));
        composeStatus = composed ? ComposeStatus::Composed : ComposeStatus::Requested;
        if (!composed)
            SetState(PrintState::Failed);
    }
    return composeStatus == ComposeStatus::Composed;
}

bool PrintJob::StartPrint() {
    if (state != PrintState::Queued || IsWaitingForRetry(*this) || !Compose())
        return true;

    printerJobNumber = IO::GetCardPrinter().SendImagePrint(output);
    if (printerJobNumber == CCardPrinterDevice::kNoJob) {
        SetState(PrintState::Failed);
        return false;
    }
    if (const auto statistic = StatisticOf(*this))
        CountUpCoinStatistic(*statistic);
    ++Queue().localHistory.total_count;
    Queue().localHistory.changed = true;
    SetState(PrintState::Printing);
    return true;
}

void PrintJob::Age(std::uint32_t now) {
    const std::uint32_t lasted = now - stateChangeTime;
    if (state == PrintState::Printing && lasted > kReportTimeoutMs)
        SetState(PrintState::Failed);
    else if (lasted > kSettleMs)
        settledState = state;
    if (settledState == state && IsReleased(releaseRow, state))
        Clear();
}
