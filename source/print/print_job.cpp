/*
 * Carries one card print from its order to its release. Setup queues the job, repeated calls to
 * Compose build the image a step at a time, StartPrint hands it to the printer, and Age ends
 * prints that get no report and clears settled jobs. State changes go through SetState, which also
 * tells the service, records guests' prints, returns the image storage and requeues failed
 * media-change prints. The composer, the image storage and the local history are shared through
 * the queue.
 */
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
    return gamedata::GameData<CRealGeneratorGameData>();
}

bool IsReleased(print::ReleaseRow row, print::PrintState state) {
    // The two rows handled here differ: one waits for success, the other lets go of anything that
    // is neither empty nor printing. Any other row is never released by Age.
    if (row == print::ReleaseRow::WhenPrinted)
        return state == print::PrintState::Printed || state == print::PrintState::Closed;
    return row == print::ReleaseRow::UnlessPrinting && state != print::PrintState::Empty &&
           state != print::PrintState::Printing;
}

std::optional<network::CoinStatistic> StatisticOf(const PrintJob& job) {
    // The order of the tests matters: a player's print counts as a print even with a parent, and a
    // reprint counts as one before its kind is looked at.
    if (print::IsPlayerPrint(job.kind))
        return network::CoinStatistic::Print;
    if (job.reprintParentId != 0)
        return network::CoinStatistic::Reprint;
    if (job.kind == print::PrintKind::Test)
        return network::CoinStatistic::PrintTest;
    return job.kind == print::PrintKind::MediaChange ? std::optional(network::CoinStatistic::PrintChange)
                                                     : std::nullopt;
}

/// The service keeps the history of card players.
void RecordForGuest(const PrintJob& job) {
    if (job.kind == print::PrintKind::Test || job.kind == print::PrintKind::MediaChange ||
        gamedata::GetPlayerInfo().hasCard)
        return;
    Queue().localHistory.Add({.card_id = job.card->id,
                              .print_id = job.printId,
                              .print_time = gamedata::GetWallClockTime(),
                              .options = job.options,
                              .oc_type = job.output.mode,
                              .oc_param = static_cast<int>(job.output.factor)});
}

/// A media-change print is tried until it succeeds, but not in every frame.
bool IsWaitingForRetry(const PrintJob& job) {
    // The first attempt is not delayed. After a failure the job waits until more than 5000 ms have
    // passed since it was requeued, and beyond that for as long as the printer reports an error.
    return job.kind == print::PrintKind::MediaChange && job.failures > 0 &&
           (platform::GetTickMs() - job.stateChangeTime <= kRetryMs || IO::GetCardPrinter().IsError());
}

}  // namespace

void PrintJob::Setup(const ZedizozCardEntry& entry, const print::PrintOrder& order) {
    Clear();
    // Only the address is kept, so the entry must outlive the job.
    card = &entry;
    kind = order.kind;
    generatorId = order.generatorId;
    generatorPower = order.generatorPower;
    reprintParentId = order.reprintParentId;
    reprintNumber = order.reprintNumber;
    composeStatus = print::ComposeStatus::Requested;
    SetState(print::PrintState::Queued);
}

void PrintJob::ReleaseImage() {
    // The buffer goes back to the queue, where a later composition can take it again, and the job
    // is left with an empty image.
    Queue().KeepImageStorage(std::exchange(output.image, {}));
    output.rawFileNumber = qzio::OutputConversion::kNoRawFile;
}

void PrintJob::SetState(print::PrintState next) {
    // Read before the state changes, so that the recording and release below happen once, on
    // entering a finished state, and not when one finished state follows another.
    const bool wasFinished = IsFinished();
    // The composer's page may belong to another job by the time this one is queued again.
    if (IsComposing() && next != print::PrintState::Queued) {
        composeStatus = print::ComposeStatus::Requested;
        pageDrawn = false;
        renderedPage = nullptr;
    }
    // The service hears only of real changes, but the time below restarts even when the same state
    // is set again.
    if (std::exchange(state, next) != next)
        Queue().NotifyService();
    stateChangeTime = platform::GetTickMs();

    if (IsFinished() && !wasFinished) {
        RecordForGuest(*this);
        ReleaseImage();
    }
    if (state == print::PrintState::Failed) {
        ++failures;
        Queue().CountPrintError();
        // A failure settles at once instead of waiting for Age.
        settledState = print::PrintState::Failed;
        // This calls SetState from within itself, but only one level deep, since a queued state
        // does not come back to this branch. The failure count is already raised, so StartPrint
        // will hold the retry back.
        if (kind == print::PrintKind::MediaChange)
            SetState(print::PrintState::Queued);
    }
}

bool PrintJob::Compose() {
    // Outside the queue nothing is composed; the call only tells whether an image was finished.
    if (state != print::PrintState::Queued)
        return composeStatus == print::ComposeStatus::Composed;
    print::ICardComposer& composer = Queue().GetComposer();
    // Each call takes one step, so the work is spread over several: lay out, prepare and draw,
    // render, write. That is four calls at the least, and more when pictures have to be prepared.
    if (composeStatus == print::ComposeStatus::Requested) {
        composeStatus = print::ComposeStatus::Composing;
        if (!composer.LayOut(*card, options))
            FailComposition();
    } else if (IsComposing() && !pageDrawn) {
        // The page's pictures are given their storage a frame each, and then it is drawn.
        if (!composer.PrepareNextPicture()) {
            pageDrawn = composer.Draw();
            if (!pageDrawn)
                FailComposition();
        }
    } else if (IsComposing() && !renderedPage) {
        // The rendered page stays with the composer; the job only points at it until the next step
        // copies it out.
        renderedPage = &composer.Render();
        if (renderedPage->IsEmpty())
            FailComposition();
    } else if (IsComposing()) {
        output.image = Queue().TakeImageStorage();
        const bool written = WriteImageData(*renderedPage);
        // The pointer is dropped whether or not the writing worked, as the composer may next serve
        // another job.
        pageDrawn = false;
        renderedPage = nullptr;
        if (written)
            composeStatus = print::ComposeStatus::Composed;
        else
            FailComposition();
    }
    return composeStatus == print::ComposeStatus::Composed;
}

void PrintJob::FailComposition() {
    // Reset before the state changes, because a media-change job is queued again inside SetState
    // and must start from a new layout.
    composeStatus = print::ComposeStatus::Requested;
    pageDrawn = false;
    renderedPage = nullptr;
    SetState(print::PrintState::Failed);
}

bool PrintJob::StartPrint() {
    // Having nothing to send yet is not an error: false is returned only when the printer refuses
    // the job.
    if (state != print::PrintState::Queued || IsWaitingForRetry(*this) ||
        composeStatus != print::ComposeStatus::Composed)
        return true;

    printerJobNumber = IO::GetCardPrinter().SendImagePrint(output);
    if (printerJobNumber == CCardPrinterDevice::kNoJob) {
        SetState(print::PrintState::Failed);
        return false;
    }
    // Counted only after the printer has taken the job, so a refused attempt does not raise the
    // statistics or the print count.
    if (const auto statistic = StatisticOf(*this))
        CountUpCoinStatistic(*statistic);
    Queue().localHistory.CountPrinterPrint();
    SetState(print::PrintState::Printing);
    return true;
}

void PrintJob::Age(std::uint32_t now) {
    // Unsigned subtraction stays right when the tick counter wraps: a change at 0xFFFFFFF0 seen at
    // 0x10 gives 32 ms.
    const std::uint32_t lasted = now - stateChangeTime;
    // A print without a report fails after more than 60 seconds. Until then it may settle as
    // printing, like any state that has lasted over 5 seconds.
    if (state == print::PrintState::Printing && lasted > kReportTimeoutMs)
        SetState(print::PrintState::Failed);
    else if (lasted > kSettleMs)
        settledState = state;
    // A job is cleared only once its present state has settled, so a finished print remains
    // visible for a while.
    if (settledState == state && IsReleased(releaseRow, state))
        Clear();
}
