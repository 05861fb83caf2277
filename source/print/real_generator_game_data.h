#pragma once

#include <array>
#include <memory>
#include <span>

#include "gamedata/base_game_data.h"
#include "gamedata/report_sources.h"
#include "print/card_composer.h"
#include "print/print_history.h"
#include "print/print_job.h"
#include "qzio/printer/card_printer_device.h"

/// The print queue and the print histories. While it exists the printer drives it, and the service requests and the
/// status light read it. Main thread only.
class CRealGeneratorGameData final : public CBaseGameData,
                                     public qzio::IPrintQueue,
                                     public gamedata::IPrintReportSource {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::RealGenerator;
    static constexpr int kJobCount = 32;
    /// Composing would stall a track, so the play scene pauses the queue for this long, or until it ends.
    static constexpr int kPlayPauseFrames = 10800;

    explicit CRealGeneratorGameData(std::unique_ptr<print::ICardComposer> composer);
    ~CRealGeneratorGameData() override;

    void Initialize() override;
    void Clear() override { Reset(); }
    /// Lets go of the last player's jobs, and saves the local history.
    void Reset() override;

    /// False for an unknown card or mode, for data that does not suit the card, and when no slot can be had.
    bool AddPrintJob(const print::PrintOrder& order);
    void EnsureMediaChangeJob();
    /// Composes the cards of a kind ahead of their printing, from this frame on: for a quiet moment.
    void ProcessPrintJobs(print::PrintKind kind);
    /// Makes what the first card's render needs, for a scene that may print, as it attaches; nothing where the printer
    /// is not in use and no job waits.
    void PrepareComposer();
    /// The same for the printer's test page, whose test prints do not wait for the settings to use the printer.
    void PrepareComposerForTestPrints();
    /// Lets the jobs of a kind be printed, until none of them is left in progress.
    void AllowPrinting(print::PrintKind kind);
    /// Queues the generator's failed jobs again.
    bool ResumePrintJobs();
    /// Gives up every job that is not printed.
    void CancelPrintJobs();
    void SetPauseCountdown(int frames) { m_pauseCountdown = frames; }

    /// By the index under which the service knows them.
    std::span<const PrintJob, kJobCount> GetJobs() const { return m_jobs; }
    /// The players' cards, in whatever state.
    int CountOrdinaryPrintJobs() const;
    bool HasJob(print::PrintState state) const;
    /// The cards that will still come off the roll for the jobs that are there.
    int CountCardsHeld() const;
    bool HasJobInProgress(print::PrintKind kind) const;

    void Update() override;
    void OnPrintResult(int printerJobNumber, bool failed, int code) override;
    void OnMediaChanged() override;

    std::vector<int> GetUnprintedCardIds() const override;
    void WritePrintRequest(platform::PropertyNode request) const override;
    void ReadPrintReply(platform::PropertyNode reply) override;
    void ReadPrintHistory(platform::PropertyNode reply) override;
    void ClearServiceHistory();

    PrintHistoryList localHistory;
    PrintHistoryList serviceHistory;

private:
    friend struct PrintJob;

    print::ICardComposer& GetComposer() { return *m_composer; }
    /// The storage of a printed card's image, for the next card's conversion; empty when none is kept.
    std::vector<std::uint8_t> TakeImageStorage();
    void KeepImageStorage(std::vector<std::uint8_t>&& image);
    void CountPrintError() { ++m_uncountedErrors; }
    void NotifyService();

    PrintJob* FindSlot();
    int FindRawFileNumber() const;
    /// True when one of them is printing now.
    bool StartJobsOfKind(print::PrintKind kind);
    /// A frame's step of one job's composition: the one under way, or else the first that is wanted. True when that
    /// step finished the job's image.
    bool ComposeNextJob();

    std::unique_ptr<print::ICardComposer> m_composer;
    std::array<PrintJob, kJobCount> m_jobs;
    /// Images' storage that printed cards left, which the cards converted next take over.
    std::vector<std::vector<std::uint8_t>> m_imageStorage;
    std::array<bool, print::kPrintKindCount> m_kindAllowed{};
    std::array<bool, print::kPrintKindCount> m_composedAhead{};
    int m_uncountedErrors = 0;
    int m_pauseCountdown = 0;
    /// The pending request has taken its picture of the jobs, so a change needs another.
    mutable bool m_requestWritten = false;
    bool m_requestOwed = false;
};

namespace print {

/// Puts the record into the registry, for CreateGameDataRegistry to initialise with the others.
void InstallPrintQueue(std::unique_ptr<ICardComposer> composer = MakeCardComposer());

}  // namespace print

/// The cards that the printer can still print beyond those that its jobs hold; negative while its roll is unread.
int GetPrinterCardsLeft();
/// How many cards the player may still have printed in this play: 0 to 4.
int GetPrintableCardCount();
