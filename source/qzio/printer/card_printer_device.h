#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/cabinet/card_printer.h"
#include "platform/thread.h"
#include "qzio/hub/devices.h"

namespace qzio {

struct OutputConversion;

enum class PrinterStatus { Error = 0, Ready = 1, Printing = 2, Initializing = 3, MediaChange = 4 };

}  // namespace qzio

/// One of the codes that GetPrinterStatusMessage explains; 1 for any other.
int NormalizePrinterResult(std::uint32_t result);

namespace qzio {

bool IsPrinterResultError(int code);

/// The print queue, as the device drives it. Every call is made on the main thread.
class IPrintQueue {
public:
    virtual ~IPrintQueue() = default;

    virtual void OnPrintResult(int printerJobNumber, bool failed, int code) = 0;
    /// The printer is ready again with new media.
    virtual void OnMediaChanged() = 0;
    virtual void Update() = 0;
};

}  // namespace qzio

/// The card printer. A thread of its own polls it, so the frame loop never waits for it; all calls are for the main
/// thread, and the queries tell of the last poll.
class CCardPrinterDevice final : public IO::ICardPrinter {
public:
    static constexpr int kNoJob = -1;
    static constexpr int kNotRead = -1;

    /// Where a poll begins; it runs through the later steps too.
    enum class PollStep { Search, Firmware, Status, Media, Count, None };

    ~CCardPrinterDevice() override;

    /// Loads the library, polls once and starts the polling thread. True when a printer is present.
    bool Initialize();
    bool Boot() override { return Initialize(); }
    /// Ends the polling, and with the library the prints that are under way.
    void Close() override;
    void Update() override;

    /// Null for none.
    void SetQueue(qzio::IPrintQueue* queue) { m_queue = queue; }
    /// The number under which the print's end will be reported; kNoJob unless the printer took the image.
    int SendImagePrint(const qzio::OutputConversion& output);

    void Poll(PollStep first);
    void RequestPoll() { m_pollNow = true; }
    bool RequestStatus() override;
    void ApplyPrintingEnabled(bool enabled) override;

    qzio::PrinterStatus GetStatus() const;
    int GetResultCode() const;
    bool IsError() const override { return qzio::IsPrinterResultError(GetResultCode()); }
    int GetErrorCode() const override { return GetResultCode(); }
    int GetLastErrorCode() const override { return Read().lastError; }
    /// Of the last hand-over or completion report.
    int GetLastPrintResult() const { return m_lastPrintResult; }
    int GetRemainingCount() const override { return Read().counts.remainingMedia; }
    /// The last reading of the media, less the cards printed since it was taken; kNotRead while it is unread.
    int GetCardsLeft() const;
    int GetTotalPrintCount() const { return Read().counts.totalPrints; }
    std::string GetFirmwareText() const { return Read().counts.firmware; }
    std::uint8_t GetPrintSettingFlags() const override { return static_cast<std::uint8_t>(Read().media.flags); }

private:
    /// What a failed poll empties, unless it has read it.
    struct Counts {
        std::string firmware;
        int remainingMedia = kNotRead;
        int totalPrints = kNotRead;
    };

    struct Readings {
        int CurrentResult() const { return stickyResult != 0 ? stickyResult : lastResult; }

        cabinet::printer::Identification printer;
        std::uint32_t printersFound = 0;
        cabinet::printer::State state = cabinet::printer::State::Idle;
        cabinet::printer::MediaType media;
        Counts counts;
        int lastResult = cabinet::printer::kNotFound;
        int lastError = 0;
        int stickyResult = 0;  ///< A wrong ribbon, which only the media query knows of.
        /// How many prints had ended well as the media was read: those are off its count, and no later one.
        std::uint32_t printsBeforeMedia = 0;
    };

    struct Report {
        int jobNumber;
        int code;
    };

    Readings Read() const;
    void ThreadLoop();
    cabinet::printer::Result RunStep(PollStep step, Readings& readings, Counts& fresh);
    cabinet::printer::Result ReadMedia(Readings& readings, Counts& fresh);
    void OnPrintComplete(cabinet::printer::Result result, std::uint32_t jobNumber);
    void DeliverReports();

    qzio::IPrintQueue* m_queue = nullptr;
    bool m_mediaChangeSeen = false;
    int m_jobCounter = 0;
    int m_lastPrintResult = 0;

    mutable std::mutex m_mutex;  ///< Guards the next three.
    Readings m_readings;
    std::vector<Report> m_reports;
    /// The prints that the library has told of as ended well.
    std::uint32_t m_printsDone = 0;

    std::atomic<bool> m_pollingEnabled = false;
    std::atomic<bool> m_pollNow = false;
    std::unique_ptr<cabinet::printer::Library> m_library;
    zel::Event m_stop;
    ZelX::Threading::ZelThread m_thread;
};

namespace IO {
/// The hub's.
CCardPrinterDevice& GetCardPrinter();
}  // namespace IO
