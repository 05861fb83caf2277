/*
 * Takes print orders into a fixed table of 32 slots and brings them to the printer one at a time.
 * AddPrintJob checks an order and fills a slot; ProcessPrintJobs and AllowPrinting then open its
 * kind for composing and for printing. Update ages the jobs, takes one composition a step further
 * and starts a job when none is printing. The printer's answer comes back through OnPrintResult,
 * which sets the job's next state. The flags of a kind fall as soon as Update finds none of its
 * jobs in progress, so the job has to be there before they are of use.
 */
#include "print/real_generator_game_data.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/led/patterns.h"
#include "network/reports/statistics.h"
#include "platform/clock.h"

namespace {

constexpr int kMostCardsPerPlay = 4;
/// How many printed cards' images keep their storage for the cards converted after them.
constexpr std::size_t kKeptImages = 2;

/// Cards that have a pattern of their own, if they are to have one at all.
constexpr struct { int firstCard, lastCard, mode; } kFixedPatterns[] = {{754, 756, 6}, {757, 758, 1}};

// The fixed pattern replaces any mode but the plain one: card 755 gets mode 6 and card 757 mode 1,
// while either stays plain if it was ordered plain.
int ChooseMode(const print::PrintOrder& order) {
    for (const auto& [firstCard, lastCard, mode] : kFixedPatterns) {
        if (order.mode != qzio::OutputConversion::kPlainMode && order.cardId >= firstCard && order.cardId <= lastCard)
            return mode;
    }
    return order.mode;
}

// Gives nothing when the order carries another type of data, which makes AddPrintJob refuse it.
template <class Data>
std::optional<PrintOptionBlock> EncodeIfHeld(const print::CardData& data) {
    const Data* held = std::get_if<Data>(&data);
    return held ? std::optional(print::EncodeCardData(*held)) : std::nullopt;
}

// A block that is already encoded goes ahead of the card's layout and is not compared with it. Its
// texts are terminated in a copy, as the order is const.
std::optional<PrintOptionBlock> MakeOptions(const ZedizozCardEntry& card, const print::CardData& data) {
    if (const auto* stored = std::get_if<PrintOptionBlock>(&data)) {
        PrintOptionBlock options = *stored;
        options.TerminateTexts();
        return options;
    }
    switch (print::GetCardLayout(card)) {
        case print::CardLayout::TrackMemorial: return EncodeIfHeld<print::TrackMemorialData>(data);
        case print::CardLayout::TotalMemorial:
        case print::CardLayout::Certification: return EncodeIfHeld<print::MemorialCardData>(data);
        // Other layouts need no data, so they get an empty block rather than nothing, and the
        // order is accepted.
        default: return PrintOptionBlock();
    }
}

}  // namespace

// Hands out plain pointers to itself to the printer, the reports and the failed-print query. The
// destructor has to take back all three.
CRealGeneratorGameData::CRealGeneratorGameData(std::unique_ptr<print::ICardComposer> composer)
    : m_composer(std::move(composer)) {
    ClearServiceHistory();
    IO::GetCardPrinter().SetQueue(this);
    gamedata::GetReportSources().prints = this;
    IOUtility::SetFailedPrintQuery([this] { return HasJob(print::PrintState::Failed); });
}

// Clears the registrations without looking at whose they are, so a second queue must not be built
// before this one has gone.
CRealGeneratorGameData::~CRealGeneratorGameData() {
    IOUtility::SetFailedPrintQuery({});
    gamedata::GetReportSources().prints = nullptr;
    IO::GetCardPrinter().SetQueue(nullptr);
}

// The slots are overwritten without SetState, so dropping the jobs sends no notice and adds
// nothing to the history. The kept image storage stays for later cards.
void CRealGeneratorGameData::Initialize() {
    ZedizozCardTable();  // Read now, not in the middle of a play.
    m_jobs = {};
    localHistory.Load();
    m_kindAllowed = {};
    m_composedAhead = {};
    m_uncountedErrors = 0;
    m_pauseCountdown = 0;
    CBaseGameData::Initialize();
}

// Removes no job itself: it only changes the rule by which Age later empties the slot. A queued
// generator's card, which would have stayed for good under Never, may now go, while one that is
// printing is left to end. Test and media change jobs stay until they are printed.
void CRealGeneratorGameData::Reset() {
    for (PrintJob& job : m_jobs) {
        if (job.card)
            job.releaseRow =
                print::IsPlayerPrint(job.kind) ? print::ReleaseRow::UnlessPrinting : print::ReleaseRow::WhenPrinted;
    }
    localHistory.Save();
}

bool CRealGeneratorGameData::AddPrintJob(const print::PrintOrder& order) {
    const ZedizozCardEntry* card = print::FindPrintableCard(order.cardId);
    // An unknown card and unsuitable data both end as empty options, so one test below covers
    // both. Nothing is written to a slot before all tests have passed.
    const std::optional<PrintOptionBlock> options = card ? MakeOptions(*card, order.data) : std::nullopt;
    PrintJob* job = FindSlot();
    if (!options || !job || !qzio::OutputConversion::IsMode(order.mode))
        return false;

    // The raw file is picked before a slot is taken over, so a new job never takes the number of the one it replaces.
    const qzio::OutputConversion output{.mode = ChooseMode(order)};
    const int rawFileNumber = output.NeedsRawFile() ? FindRawFileNumber() : qzio::OutputConversion::kNoRawFile;

    // A slot taken over from a finished job carries the card alone: no power, no options and no reprint.
    const bool reused = job->card != nullptr;
    // The short order leaves the mode at its plain default, so the chosen mode is written into the
    // output below for both cases.
    if (reused)
        job->Setup(*card, {.cardId = order.cardId, .kind = order.kind, .generatorId = order.generatorId});
    else
        job->Setup(*card, order);
    job->options = reused ? PrintOptionBlock{} : *options;
    job->output.mode = output.mode;
    job->output.rawFileNumber = rawFileNumber;
    // A generator's card in a fresh slot keeps it after printing, until Reset changes the rule. In
    // a slot taken over it leaves once printed, like the other kinds.
    job->releaseRow = order.kind == print::PrintKind::Generator && !reused ? print::ReleaseRow::Never
                                                                           : print::ReleaseRow::WhenPrinted;
    return true;
}

// Empty slots come first, then the first job that is printed, cancelled or failed. Queued and
// printing jobs are never given up, so with 32 of those the result is null.
PrintJob* CRealGeneratorGameData::FindSlot() {
    auto slot = std::ranges::find(m_jobs, nullptr, &PrintJob::card);
    if (slot == m_jobs.end())
        slot = std::ranges::find_if(
            m_jobs, [](const PrintJob& job) { return job.IsFinished() || job.state == print::PrintState::Failed; });
    return slot == m_jobs.end() ? nullptr : &*slot;
}

// Looks at every slot whatever its state, since a finished job may still bear its number. Gives
// the lowest free one, or kNoRawFile when all are taken.
int CRealGeneratorGameData::FindRawFileNumber() const {
    for (int number = 0; number < qzio::OutputConversion::kRawFileCount; ++number) {
        if (std::ranges::none_of(m_jobs, [number](const PrintJob& job) { return job.output.rawFileNumber == number; }))
            return number;
    }
    return qzio::OutputConversion::kNoRawFile;
}

// Counts the kind in any state, so even a printed media change job prevents another until its slot
// is emptied.
void CRealGeneratorGameData::EnsureMediaChangeJob() {
    if (std::ranges::count(m_jobs, print::PrintKind::MediaChange, &PrintJob::kind) == 0)
        AddPrintJob({.cardId = print::kTestCardId, .kind = print::PrintKind::MediaChange});
}

void CRealGeneratorGameData::OnMediaChanged() {
    EnsureMediaChangeJob();
    ProcessPrintJobs(print::PrintKind::MediaChange);
    AllowPrinting(print::PrintKind::MediaChange);
}

// Goes on when the printer is in use or a job is queued; either is enough.
void CRealGeneratorGameData::PrepareComposer() {
    if (!GetEffectivePrinterUse(gamedata::GameData<CCabinetSettingGameData>().printer) &&
        !HasJob(print::PrintState::Queued))
        return;
    PrepareComposerForTestPrints();
}

void CRealGeneratorGameData::PrepareComposerForTestPrints() {
    m_composer->Prepare();
    // The first card's conversion then writes into pages that have been given already.
    if (m_imageStorage.empty())
        m_imageStorage.emplace_back(qzio::OutputConversion::kImageBytes);
}

// The storage leaves the list with the caller, so two conversions cannot share it. An empty result
// means that the caller has to allocate.
std::vector<std::uint8_t> CRealGeneratorGameData::TakeImageStorage() {
    if (m_imageStorage.empty())
        return {};
    std::vector<std::uint8_t> image = std::move(m_imageStorage.back());
    m_imageStorage.pop_back();
    return image;
}

// Capacity is tested, not size, as only the allocation is of use to the next card. When it is too
// small or two are kept already, nothing is moved and the image stays with the caller.
void CRealGeneratorGameData::KeepImageStorage(std::vector<std::uint8_t>&& image) {
    if (image.capacity() >= qzio::OutputConversion::kImageBytes && m_imageStorage.size() < kKeptImages)
        m_imageStorage.push_back(std::move(image));
}

// The bounds check of at() also catches None: -1 becomes a huge index and throws instead of
// writing outside the array.
void CRealGeneratorGameData::ProcessPrintJobs(print::PrintKind kind) {
    m_composedAhead.at(static_cast<std::size_t>(kind)) = true;
}

// A composition under way always goes first, because the composer holds a single page. Only queued
// jobs are looked at, so one that was cancelled or failed halfway no longer blocks the others.
bool CRealGeneratorGameData::ComposeNextJob() {
    const auto isQueued = [](const PrintJob& job) { return job.state == print::PrintState::Queued; };
    auto job = std::ranges::find_if(m_jobs, [&](const PrintJob& job) { return isQueued(job) && job.IsComposing(); });
    // Either flag is enough for composing, whereas StartJobsOfKind asks for m_kindAllowed. That is
    // how a card can be made ready before it may be printed.
    const auto findWanted = [&](int kind) {
        return std::ranges::find_if(m_jobs, [&](const PrintJob& job) {
            return isQueued(job) && job.composeStatus == print::ComposeStatus::Requested &&
                   static_cast<int>(job.kind) == kind && (m_composedAhead[kind] || m_kindAllowed[kind]);
        });
    };
    // In the order in which Update starts them.
    if (job == m_jobs.end())
        job = findWanted(static_cast<int>(print::PrintKind::MediaChange));
    for (int kind = 0; job == m_jobs.end() && kind < print::kPrintKindCount; ++kind)
        job = findWanted(kind);
    return job != m_jobs.end() && job->Compose();
}

void CRealGeneratorGameData::AllowPrinting(print::PrintKind kind) {
    m_kindAllowed.at(static_cast<std::size_t>(kind)) = true;
}

// Only the generator's jobs are tried again; failed jobs of other kinds stay failed. The kind is
// allowed anew because its flag falls when no job is in progress. The result is true even if
// nothing was queued.
bool CRealGeneratorGameData::ResumePrintJobs() {
    for (PrintJob& job : m_jobs) {
        if (job.kind == print::PrintKind::Generator && job.state == print::PrintState::Failed) {
            job.SetState(print::PrintState::Queued);
            AllowPrinting(print::PrintKind::Generator);
        }
    }
    return true;
}

// Takes in failed and printing jobs too, as IsFinished covers only printed and cancelled ones. A
// result that the printer still sends for such a job is dealt with in OnPrintResult.
void CRealGeneratorGameData::CancelPrintJobs() {
    for (PrintJob& job : m_jobs) {
        if (job.card && !job.IsFinished())
            job.SetState(print::PrintState::Cancelled);
    }
}

int CRealGeneratorGameData::CountCardsHeld() const {
    return static_cast<int>(std::ranges::count_if(m_jobs, &PrintJob::HoldsMedia));
}

// Empty slots have the kind None, which IsPlayerPrint rejects, so they need no test.
int CRealGeneratorGameData::CountOrdinaryPrintJobs() const {
    return static_cast<int>(std::ranges::count_if(m_jobs, print::IsPlayerPrint, &PrintJob::kind));
}

bool CRealGeneratorGameData::HasJob(print::PrintState state) const {
    return std::ranges::count(m_jobs, state, &PrintJob::state) > 0;
}

bool CRealGeneratorGameData::HasJobInProgress(print::PrintKind kind) const {
    return std::ranges::any_of(m_jobs, [kind](const PrintJob& job) { return job.kind == kind && job.IsInProgress(); });
}

void CRealGeneratorGameData::Update() {
    // Owed notices, ageing and the flags come before the pause, so they go on while a track is
    // played.
    if (m_requestOwed)
        NotifyService();
    for (PrintJob& job : m_jobs)
        job.Age(platform::GetTickMs());
    // Runs after the ageing, so a job that has just timed out no longer keeps its kind open. A
    // kind allowed while it has no job in progress is closed again here.
    for (int kind = 0; kind < print::kPrintKindCount; ++kind) {
        const bool inProgress = HasJobInProgress(static_cast<print::PrintKind>(kind));
        m_kindAllowed[kind] = m_kindAllowed[kind] && inProgress;
        m_composedAhead[kind] = m_composedAhead[kind] && inProgress;
    }

    // A countdown of 2 skips two frames and lets the third through. Composing, starting and error
    // counting wait; printer results still arrive.
    if (m_pauseCountdown > 0) {
        --m_pauseCountdown;
        return;
    }
    // One error is counted a frame, so several that gathered during a pause are spread over the
    // following frames.
    if (m_uncountedErrors > 0) {
        CountUpCoinStatistic(network::CoinStatistic::PrintError);
        --m_uncountedErrors;
    }
    // A job whose composition ends in this frame is handed over in the next, as its conversion took this one's time.
    if (ComposeNextJob() || HasJob(print::PrintState::Printing) || StartJobsOfKind(print::PrintKind::MediaChange))
        return;
    // Lower kinds go first. Media change was tried before the loop, ahead of the players' cards.
    for (int kind = 0; kind < print::kPrintKindCount; ++kind) {
        if (StartJobsOfKind(static_cast<print::PrintKind>(kind)))
            return;
    }
}

bool CRealGeneratorGameData::StartJobsOfKind(print::PrintKind kind) {
    if (!m_kindAllowed[static_cast<std::size_t>(kind)])
        return false;
    // Goes by slot, not by age: a newer job in a lower slot is printed before an older one of its
    // kind. When the printer refuses a job, the next is tried.
    for (PrintJob& job : m_jobs) {
        if (job.kind == kind && job.StartPrint() && job.state == print::PrintState::Printing)
            return true;
    }
    return false;
}

// Slots without a printer job bear the number -1, so a result with that number could match an
// empty slot; the test of the card stops it there.
void CRealGeneratorGameData::OnPrintResult(int printerJobNumber, bool failed, int code) {
    const auto job = std::ranges::find(m_jobs, printerJobNumber, &PrintJob::printerJobNumber);
    if (job == m_jobs.end() || !job->card)
        return;
    // The code is kept even if the state stays. A cancelled job that came out after all becomes
    // Printed, but one that fails stays Cancelled.
    job->lastPrinterResult = code;
    // A cancelled job has no image left to try again with.
    if (!failed || !job->IsFinished())
        job->SetState(failed ? print::PrintState::Failed : print::PrintState::Printed);
}

namespace print {

void InstallPrintQueue(std::unique_ptr<ICardComposer> composer) {
    // One that is there would disconnect its successor as it goes.
    GameDataRegistry::Install(CRealGeneratorGameData::kSlot, nullptr);
    GameDataRegistry::Install(CRealGeneratorGameData::kSlot,
                              std::make_unique<CRealGeneratorGameData>(std::move(composer)));
}

}  // namespace print

// With 10 cards on the roll and 3 held by jobs, 7 are left. A negative reading is passed on as it
// is, without subtracting.
int GetPrinterCardsLeft() {
    const int left = IO::GetCardPrinter().GetCardsLeft();
    // The cards bought in this play and printed already are off the roll: only those still to print are reserved.
    const CRealGeneratorGameData* queue = gamedata::FindGameData<CRealGeneratorGameData>();
    return left < 0 || !queue ? left : left - queue->CountCardsHeld();
}

int GetPrintableCardCount() {
    const gamedata::PrinterSettings& settings = gamedata::GameData<CCabinetSettingGameData>().printer;
    if (!GetEffectivePrinterUse(settings))
        return 0;
    // Mode 0 allows one card and mode 3 four; higher modes stay at four. With mode 2 and two cards
    // left the result is 2, and a negative count from an unread roll becomes 0.
    const int limit = std::min(static_cast<int>(settings.mode) + 1, kMostCardsPerPlay);
    return std::max(std::min(GetPrinterCardsLeft(), limit), 0);
}
