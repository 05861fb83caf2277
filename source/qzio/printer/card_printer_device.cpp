/*
 * Drives the card printer through its library and keeps the frame loop from waiting on it. A
 * polling thread asks for state, media and counts, and stores them as one record under the mutex,
 * from which the status getters answer. Images are handed over on the main thread; the library's
 * completion calls leave reports under the same mutex, and Update passes them to the print queue.
 * Initialize loads the library and polls once before it starts the thread, and Close ends the
 * thread before it drops the library. Raw results are normalized before they are stored or
 * reported.
 */
#include "qzio/printer/card_printer_device.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "host/zel/log.h"
#include "platform/clock.h"
#include "platform/text/format.h"
#include "qzio/hub/device_hub.h"
#include "qzio/printer/output_conversion.h"

using namespace cabinet::printer;

namespace {

constexpr char kLogCategory[] = "PrinterDriverDriver";
constexpr std::uint32_t kPollIntervalMs = 1000;
constexpr int kThreadPriority = 4;
constexpr std::uint32_t kThreadStack = 4096;
/// Answers the queries, but cannot print cards.
constexpr std::uint16_t kUnsupportedModel = 73;
/// The result of a hand-over that the library was not asked for.
constexpr int kNothingSent = 0;

// Also listed in kLostResults, so a code that no table knows leads to a new search.
constexpr int kUnknownResult = 1;
// These neither end a poll nor make a print count as failed, though 102 and 104 are not 0.
constexpr int kHarmlessResults[] = {0, 102, 104};
/// After these the printer is searched for again.
constexpr int kLostResults[] = {kUnknownResult, 100, 101, 1500};
constexpr std::uint32_t kKnownResults[] = {0,    100,  101,  102,  104,  105,  201,  202,  203,  1000, 1001, 1002, 1003,
                                           1004, 1006, 1008, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1101, 1102, 1103,
                                           1104, 1105, 1106, 1109, 1111, 1112, 1113, 1301, 1311, 1321, 1322};
// Looked up before kKnownResults, which lacks the left-hand codes: 1310 becomes 1008, where it
// would otherwise end as 1.
constexpr std::pair<std::uint32_t, int> kResultAliases[] = {{1300, 1000}, {1310, 1008}, {1320, 203}};

template <class Values, class Value>
bool IsOneOf(Value value, const Values& values) {
    return std::ranges::find(values, value) != std::end(values);
}

bool Failed(Result result) {
    return qzio::IsPrinterResultError(NormalizePrinterResult(result));
}

// A library that lacks a function is unloaded again by returning null, so the rest of the class
// need only test the pointer. When loading itself fails, both warnings are logged.
std::unique_ptr<Library> LoadLibrary() {
    std::unique_ptr<Library> library = Library::Load();
    if (!library)
        zel_log_warning(kLogCategory, "LoadModule(CPUSBXPKM.DLL) FAILED");
    if (!library || !library->HasAllFunctions()) {
        zel_log_warning(kLogCategory, "GetProcAddress(...) FAILED");
        return nullptr;
    }
    library->CPUXInit();
    return library;
}

}  // namespace

// Aliases go first, then the known codes pass unchanged: 1320 gives 203, 1004 stays 1004, and 999,
// which is in neither table, gives 1.
int NormalizePrinterResult(std::uint32_t result) {
    for (const auto& [alias, code] : kResultAliases) {
        if (alias == result)
            return code;
    }
    return IsOneOf(result, kKnownResults) ? static_cast<int>(result) : kUnknownResult;
}

namespace qzio {

bool IsPrinterResultError(int code) {
    return !IsOneOf(code, kHarmlessResults);
}

}  // namespace qzio

// The cast is unchecked: the hub must already hold a printer, and it must be of this class.
CCardPrinterDevice& IO::GetCardPrinter() {
    return static_cast<CCardPrinterDevice&>(*GetDeviceHub().GetPrinter());
}

CCardPrinterDevice::~CCardPrinterDevice() {
    Close();
}

bool CCardPrinterDevice::Initialize() {
    // A repeated call must first end the old thread, which may still be using the library that the
    // next line replaces.
    Close();
    m_library = LoadLibrary();
    // Runs on the caller's thread while no other poll can overlap it, so that the result is there
    // for the return value.
    Poll(PollStep::Search);
    const bool present = !IsError() && Read().printersFound > 0;

    // Close has set this event. Left set, it would end the new thread's loop after one pass.
    m_stop.Reset();
    m_thread = {"printer", [this] { ThreadLoop(); }, kThreadPriority, kThreadStack};
    m_thread.Start();
    Open();
    return present;
}

void CCardPrinterDevice::Close() {
    // The order matters: RunStep calls the library from the thread, so the thread has to be gone
    // before the library is released.
    m_stop.Set();
    m_thread.Join();
    m_library.reset();
    CIODeviceBase::Close();
}

void CCardPrinterDevice::Update() {
    if (!IsActive() || !m_queue)
        return;
    // Comes after the queue test, as it calls the queue. Reports that arrive while there is no
    // queue stay in the list until one is set.
    DeliverReports();
    // The change is remembered through states in between, such as Initializing, and told once when
    // Ready returns; the exchange clears the mark.
    const qzio::PrinterStatus status = GetStatus();
    if (status == qzio::PrinterStatus::MediaChange)
        m_mediaChangeSeen = true;
    else if (status == qzio::PrinterStatus::Ready && std::exchange(m_mediaChangeSeen, false))
        m_queue->OnMediaChanged();
    m_queue->Update();
}

int CCardPrinterDevice::SendImagePrint(const qzio::OutputConversion& output) {
    const Identification printer = Read().printer;
    if (!m_library || IsError() || output.image.empty() || !output.IsValid())
        return kNoJob;

    // Width and height are swapped against the page: 712 rows of 1072 pixels, each row 1072 * 3 =
    // 3216 bytes.
    const PrintRequest request{
        .width = qzio::kCardPageHeight,
        .height = qzio::kCardPageWidth,
        .rowBytes = qzio::kCardPageHeight * qzio::OutputConversion::kBytesPerPixel,
        .pixels = output.image,
        .coating = output.mode == qzio::OutputConversion::kPlainMode ? Coating::Plain : Coating::Patterned,
        .pattern = output.GetPatternNumber(),
    };
    // Taken before the hand-over, so a refused image uses up its number too and no later job
    // shares it.
    const int number = m_jobCounter++;
    // The library cannot drive this model: the card is not sent, and the job waits out its time.
    m_lastPrintResult = printer.model == kUnsupportedModel
                            ? kNothingSent
                            : NormalizePrinterResult(m_library->CPUASendImagePrint(
                                  request, [this](Result result, std::uint32_t job) { OnPrintComplete(result, job); },
                                  number, printer));
    // Harmless codes count as taken, kNothingSent among them, so the caller gets a number to wait
    // for.
    return qzio::IsPrinterResultError(m_lastPrintResult) ? kNoJob : number;
}

// Only records the result, because the queue must be called on the main thread. The count of good
// prints rises under the same lock, so GetCardsLeft may drop before the queue hears of the print.
void CCardPrinterDevice::OnPrintComplete(Result result, std::uint32_t jobNumber) {
    const std::scoped_lock lock(m_mutex);
    const int code = NormalizePrinterResult(result);
    m_reports.push_back({static_cast<int>(jobNumber), code});
    if (!qzio::IsPrinterResultError(code))
        ++m_printsDone;
}

void CCardPrinterDevice::DeliverReports() {
    std::unique_lock lock(m_mutex);
    const std::vector<Report> reports = std::exchange(m_reports, {});
    // Released before the queue is called: a queue that asks for the status or the cards left
    // would lock this same mutex again and hang. Reports that come in meanwhile wait for the next
    // Update.
    lock.unlock();
    for (const auto& [jobNumber, code] : reports) {
        m_lastPrintResult = code;
        m_queue->OnPrintResult(jobNumber, qzio::IsPrinterResultError(code), code);
    }
}

void CCardPrinterDevice::ThreadLoop() {
    std::uint32_t lastPoll = platform::GetTickMs();
    do {
        const std::uint32_t now = platform::GetTickMs();
        // The exchange comes first so that a request is used up even when a poll is due anyway.
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000300 is 1024 ms. In a do loop, continue still goes through the wait below.
        if (!m_pollNow.exchange(false) && now - lastPoll < kPollIntervalMs)
            continue;
        // Polling is off until ApplyPrintingEnabled turns it on. A printer that still answers is
        // asked from Status onwards, which spares the search and the firmware query.
        if (m_pollingEnabled)
            Poll(IsOneOf(GetResultCode(), kLostResults) ? PollStep::Search : PollStep::Status);
        lastPoll = now;
    } while (!m_stop.Wait(std::chrono::milliseconds(kPollIntervalMs)));
}

// Works on a copy, since the queries may be slow and must not hold the lock; readers see the old
// record until the new one is complete. Polls must not overlap, or the later store would overwrite
// the other's whole record.
void CCardPrinterDevice::Poll(PollStep first) {
    Readings readings = Read();
    Counts fresh;
    int code = kNotFound;
    // The order of the enum is the order of the queries, and None ends it.
    for (PollStep step = first; step < PollStep::None; step = static_cast<PollStep>(static_cast<int>(step) + 1)) {
        code = NormalizePrinterResult(m_library ? RunStep(step, readings, fresh) : kNotFound);
        if (qzio::IsPrinterResultError(code)) {
            // Drops the counts of earlier polls and keeps what this one has read. A failure at
            // Status leaves both counts at kNotRead; one at Count keeps the media count just
            // taken.
            readings.counts = fresh;
            break;
        }
    }
    // A good poll changes lastResult alone, so lastError outlives the recovery.
    if (code != readings.lastResult && qzio::IsPrinterResultError(code))
        readings.lastError = code;
    readings.lastResult = code;

    const std::scoped_lock lock(m_mutex);
    m_readings = std::move(readings);
}

Result CCardPrinterDevice::RunStep(PollStep step, Readings& readings, Counts& fresh) {
    Result result = kNotFound;
    switch (step) {
        case PollStep::Search: return m_library->CPUXSearchPrinters(readings.printer, readings.printersFound);
        case PollStep::Firmware: {
            FirmwareParts parts;
            result = m_library->CPU9GetFWInfo(parts, readings.printer);
            if (!Failed(result))
                fresh.firmware = FormatString("%s.%s.%s", parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
            // After a failed query this is the empty default, so the old text does not linger.
            readings.counts.firmware = fresh.firmware;
            break;
        }
        case PollStep::Status: return m_library->CPU9CheckPrinter(readings.state, readings.printer);
        case PollStep::Media: return ReadMedia(readings, fresh);
        case PollStep::Count: {
            std::int32_t count = 0;
            result = m_library->CPU9GetTotalPrintCount(count, readings.printer);
            readings.counts.totalPrints = fresh.totalPrints = Failed(result) ? kNotRead : count;
            break;
        }
        case PollStep::None: break;
    }
    return result;
}

Result CCardPrinterDevice::ReadMedia(Readings& readings, Counts& fresh) {
    std::int16_t remaining = 0;
    // A print that ends while the query runs may be on its count or not yet: it is taken as not.
    const std::uint32_t printsBefore = [this] {
        const std::scoped_lock lock(m_mutex);
        return m_printsDone;
    }();
    Result result = m_library->CPU9CheckPaperRemain(remaining, readings.printer);
    if (!Failed(result)) {
        fresh.remainingMedia = remaining;
        readings.printsBeforeMedia = printsBefore;
        MediaType media;
        // Replaces the result of the first query, so Poll judges the step by this one. If it
        // fails, the remaining count is already in fresh and survives.
        result = m_library->CPU9GetMediaType(media, readings.printer);
        // Compares the part of the kind above its low byte. Media of another family leaves the
        // last card media, and its flags, in place.
        if (media.kind >> 8 == kCardMediaFamily)
            readings.media = media;
    }
    readings.counts.remainingMedia = fresh.remainingMedia;
    // Set by the one code and cleared by a media query that succeeds; other failures leave it as
    // it was.
    if (result == kUnsupportedRibbon)
        readings.stickyResult = kUnsupportedRibbon;
    else if (!Failed(result))
        readings.stickyResult = 0;
    return result;
}

// Answers from the last finished poll, not from the one it has just asked for.
bool CCardPrinterDevice::RequestStatus() {
    RequestPoll();
    return GetStatus() != qzio::PrinterStatus::Error;
}

void CCardPrinterDevice::ApplyPrintingEnabled(bool enabled) {
    // Set before the request: the thread would otherwise use up the request while polling still
    // counts as off.
    m_pollingEnabled = enabled;
    RequestPoll();
}

qzio::PrinterStatus CCardPrinterDevice::GetStatus() const {
    // Asked every frame: the readings are looked at in place rather than copied with their texts.
    const std::scoped_lock lock(m_mutex);
    const Readings& readings = m_readings;
    // The result matters in Idle alone; a printer that is printing reports so even after a failed
    // query. It is taken from the record directly, as GetResultCode would lock the mutex a second
    // time.
    switch (readings.state) {
        case State::Idle:
            return qzio::IsPrinterResultError(readings.CurrentResult()) ? qzio::PrinterStatus::Error
                                                                        : qzio::PrinterStatus::Ready;
        case State::Printing: return qzio::PrinterStatus::Printing;
        case State::Initializing: return qzio::PrinterStatus::Initializing;
        case State::MediaChange: return qzio::PrinterStatus::MediaChange;
    }
    return qzio::PrinterStatus::Error;
}

int CCardPrinterDevice::GetCardsLeft() const {
    const std::scoped_lock lock(m_mutex);
    const int remaining = m_readings.counts.remainingMedia;
    if (remaining < 0)
        return remaining;
    // With 50 read after 10 good prints and 12 done by now, 50 - (12 - 10) = 48 are left. The
    // floor of 0 keeps the result apart from the negative kNotRead.
    return std::max(remaining - static_cast<int>(m_printsDone - m_readings.printsBeforeMedia), 0);
}

int CCardPrinterDevice::GetResultCode() const {
    return Read().CurrentResult();
}

CCardPrinterDevice::Readings CCardPrinterDevice::Read() const {
    const std::scoped_lock lock(m_mutex);
    return m_readings;
}
