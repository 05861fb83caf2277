#pragma once

#include <cstdint>

#include "host/gfx/image.h"
#include "print/card_data.h"
#include "qzio/printer/output_conversion.h"

namespace print {

/// Who asked for a card. Kinds 0 to 2 are further kinds of players' cards.
enum class PrintKind : std::int32_t {
    None = -1,
    Test = 3,  ///< The operator's test prints and reprints.
    MediaChange = 4,
    Generator = 5,
};
inline constexpr int kPrintKindCount = 6;

constexpr bool IsPlayerPrint(PrintKind kind) {
    return (kind > PrintKind::None && kind < PrintKind::Test) || kind == PrintKind::Generator;
}

enum class PrintState : std::uint32_t {
    Empty = 0,
    Queued = 1,
    Printing = 2,
    Printed = 3,
    Closed = 4,  ///< Known to the service; the cabinet never enters it.
    Failed = 5,
    Cancelled = 6,
};

enum class ComposeStatus : std::uint32_t { None = 0, Requested = 1, Composing = 2, Composed = 3 };

/// In which states a job gives up its slot, once the state has settled.
enum class ReleaseRow : std::uint32_t { Never = 0, WhenPrinted = 1, UnlessPrinting = 2 };

/// What is asked of the print queue.
struct PrintOrder {
    int cardId = 0;
    PrintKind kind = PrintKind::Test;
    int generatorPower = 0;
    int generatorId = 0;
    CardData data;
    int reprintParentId = 0;  ///< The print id of the history entry.
    int reprintNumber = 0;
    int mode = qzio::OutputConversion::kPlainMode;
};

}  // namespace print

/// A slot of the print queue, which it belongs to and reports to. Times are GetTickMs readings.
struct PrintJob {
    void Clear() { *this = {}; }
    void Setup(const ZedizozCardEntry& entry, const print::PrintOrder& order);
    /// Also gives back its raw file number.
    void ReleaseImage();

    /// Does all that goes with the state: the history, the error count and the notice to the service.
    void SetState(print::PrintState next);
    /// Takes the composition of a queued job a frame's step further: lays out the card's page, gives its pictures
    /// their storage one at a time, draws it, reads it back, converts it for the printer. True when the image is
    /// ready; the job fails when it cannot be made. One job at a time may be under way, as the composer holds one page.
    bool Compose();
    bool IsComposing() const { return composeStatus == print::ComposeStatus::Composing; }
    bool WriteImageData(const gfx::Image& page) { return qzio::ConvertCardPage(page, output); }
    /// Hands a queued job to the printer. False when the printer refuses it.
    bool StartPrint();
    /// Applies the time-out, and empties the slot when its time has come.
    void Age(std::uint32_t now);

    bool IsInProgress() const { return state == print::PrintState::Queued || state == print::PrintState::Printing; }
    bool IsFinished() const { return state == print::PrintState::Printed || state == print::PrintState::Cancelled; }
    /// Its card has yet to come off the roll: it waits or prints, or it failed as a generator's card, which is printed
    /// again when the queue resumes.
    bool HoldsMedia() const {
        return card && (IsInProgress() || (kind == print::PrintKind::Generator && state == print::PrintState::Failed));
    }

    const ZedizozCardEntry* card = nullptr;  ///< Null in an empty slot.
    print::PrintKind kind = print::PrintKind::None;
    print::PrintState state = print::PrintState::Empty;
    /// The state, once the service has answered for it or it has lasted five seconds.
    print::PrintState settledState = print::PrintState::Empty;
    print::ComposeStatus composeStatus = print::ComposeStatus::None;
    print::ReleaseRow releaseRow = print::ReleaseRow::Never;
    std::uint32_t stateChangeTime = 0;
    int printId = 0;  ///< From the service; 0 until it is known.
    int printerJobNumber = -1;
    int lastPrinterResult = 0;
    int failures = 0;
    int generatorId = 0;
    int generatorPower = 0;
    int reprintParentId = 0;
    int reprintNumber = 0;
    PrintOptionBlock options;
    qzio::OutputConversion output;
    bool pageDrawn = false;  ///< The composer's target holds the page, to be read back.
    /// The composer's page, while it waits for its conversion; null before the read-back.
    const gfx::Image* renderedPage = nullptr;

private:
    void FailComposition();
};
