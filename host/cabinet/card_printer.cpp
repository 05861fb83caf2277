/*
 * Simulates a card printer whose lasting state is a folder: a small text file holds the roll's
 * counts, and a printed card becomes two PNG files. A print call copies its image into a queue and
 * posts a semaphore; one worker thread, started by the first queued job, takes the jobs in order,
 * lets the print time pass, stores the pictures and reports through the callback. The counts are
 * read from the file again whenever they are needed, and faults and the set error code are looked
 * up at each use, so a change to them shows in the next answer.
 */
#include "host/cabinet/card_printer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "host/cabinet/faults.h"
#include "host/gfx/image.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"

namespace cabinet::printer {
namespace {

constexpr char kFolder[] = "/drive/printer";
constexpr char kMediaPath[] = "/drive/printer/media.txt";
constexpr int kBytesPerPixel = 3;
constexpr Identification kThisPrinter{.serial = {'Q', 'M', 'P', '0', '0', '0', '0', '0', '0', '1'}, .model = 1};
constexpr std::uint16_t kOldModel = 73;
constexpr Result kCannotStore = 1000;

/// The cards left or printed of a roll that cannot be read, as the printer reports them.
constexpr int kUnknownCount = -1;
/// So that the next card's number can be counted.
constexpr int kMostCardsPrinted = std::numeric_limits<int>::max() - 1;
/// What SetMedia writes is far shorter: a file longer than this holds no roll, and is read no further.
constexpr std::size_t kLongestRollText = 64;

// Atomic because SetError may change it while callers and the print thread read it.
std::atomic<Result> g_error = kOk;

/// Nothing, with `fault` saying why, unless the text is the two counts that SetMedia writes.
std::optional<Media> ReadRoll(const std::string& content, std::string& fault) {
    Media media;
    std::istringstream text(content);
    std::string rest;
    // The last extraction has to fail: "380 20" and a newline is a roll, while "380" and "380 20
    // x" are not. A number too large for an int fails to extract, so it ends here and not in the
    // range check.
    if (!(text >> media.remaining >> media.printed) || text >> rest) {
        fault = content.empty() ? "is empty" : "does not hold the cards left on the roll and the cards printed";
        return std::nullopt;
    }
    if (media.remaining < 0 || media.remaining > kCardsPerRoll || media.printed < 0 ||
        media.printed > kMostCardsPrinted) {
        fault = "holds " + std::to_string(media.remaining) + " cards left and " + std::to_string(media.printed) +
                " printed, outside 0 to " + std::to_string(kCardsPerRoll) + " and 0 to " +
                std::to_string(kMostCardsPrinted);
        return std::nullopt;
    }
    return media;
}

/// The file is read at every poll: a fault is logged when it first shows, and again when the file changes.
void LogRollFault(const std::string& fault, const std::string& content) {
    static std::mutex lock;
    static std::string logged;
    const std::scoped_lock held(lock);
    // The key joins the fault and the content, so a file that changes from one bad text to another
    // is logged again. A readable roll makes the key empty, which lets the same fault be logged
    // anew if it returns.
    const std::string seen = fault.empty() ? std::string() : fault + '\n' + content;
    if (seen == logged)
        return;
    logged = seen;
    if (!fault.empty())
        zel_log_warning("printer",
                        "%s %s; the roll is of unknown state, and the printer reports no paper until a new "
                        "roll is loaded",
                        kMediaPath, fault.c_str());
}

// The format must take exactly one int. Text beyond 79 characters would be cut off.
std::string Numbered(const char* format, int number) {
    std::array<char, 80> text{};
    std::snprintf(text.data(), text.size(), format, number);
    return text.data();
}

// The products are formed in 64 bits, so large sizes cannot overflow and pass. A width of 100
// needs rows of at least 300 bytes, and the last row must be there in full, padding included.
// Pattern 0x0100 gives 0 and is refused; 0x0101 gives 1 and passes without a file; 0x0107 gives 7,
// the first whose file must exist.
bool IsWellFormed(const PrintRequest& request) {
    const int pattern = request.pattern - kPatternBase;
    return request.width > 0 && request.height > 0 &&
           request.rowBytes >= std::int64_t{request.width} * kBytesPerPixel &&
           std::ssize(request.pixels) >= std::int64_t{request.rowBytes} * request.height && pattern > 0 &&
           pattern < kPatternCount && (pattern < kFirstCustomPattern || zel_fs_stat(GetPatternFilePath(pattern)));
}

/// The bytes of a request, which the caller may reuse once the call returns.
struct Received {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<std::uint8_t> pixels;
};

gfx::Image ToImage(const Received& request) {
    gfx::Image image(request.width, request.height);
    for (int y = 0; y < image.height; ++y) {
        // Each row starts at a multiple of rowBytes, which skips any padding behind the pixels of
        // the row above.
        const std::uint8_t* pixel = &request.pixels[static_cast<std::size_t>(y) * request.rowBytes];
        for (int x = 0; x < image.width; ++x, pixel += kBytesPerPixel)
            image.At(x, y) = gfx::kBlack | pixel[2] << 16 | pixel[1] << 8 | pixel[0];
    }
    return image;
}

// The pixel at (x, y) moves to (y, x), so an image 3 wide and 2 high comes out 2 wide and 3 high.
gfx::Image Transpose(const gfx::Image& image) {
    gfx::Image result(image.height, image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            result.At(y, x) = image.At(x, y);
    }
    return result;
}

bool WritePng(const std::string& path, const gfx::Image& image) {
    const std::vector<std::uint8_t> png = gfx::EncodePng(image);
    return zel::WriteFile(path, {reinterpret_cast<const char*>(png.data()), png.size()});
}

class FolderPrinter final : public Library {
public:
    // The stop is set before the semaphore is posted: a worker that waits for a job wakes and
    // finds it, and one in the middle of a print time ends that wait early. Without the post an
    // idle worker would sleep on and Join would not return. A callback already running is waited
    // for.
    ~FolderPrinter() override {
        m_stop.Set();
        m_wake.Post();
        m_thread.Join();
    }

    bool HasAllFunctions() const override { return !HasFault(Fault::PrinterFunctions); }

    void CPUXInit() override {
        // A roll of unknown state is left alone here; only one that reads as used up is replaced.
        if (const auto media = GetMedia(); media && media->remaining <= 0)
            LoadNewRoll();
    }

    Result CPUXSearchPrinters(Identification& first, std::uint32_t& count) override {
        const bool missing = HasFault(Fault::PrinterMissing);
        first = missing ? Identification{} : kThisPrinter;
        // Only the model differs; the serial stays, and since Reach compares nothing else, the
        // printer still answers under this identification.
        if (HasFault(Fault::PrinterOldModel))
            first.model = kOldModel;
        count = missing ? 0 : 1;
        return missing ? kNotFound : kOk;
    }

    Result CPU9GetFWInfo(FirmwareParts& firmware, const Identification& printer) override {
        firmware = {"QMP100", "MC0100", "TB0100"};
        return Reach(printer);
    }

    Result CPU9CheckPrinter(State& state, const Identification& printer) override {
        const std::scoped_lock lock(m_mutex);
        // Set before the first return, so the caller gets a defined state with an error too.
        state = State::Idle;
        if (const Result result = Reach(printer))
            return result;
        // The new roll is loaded before HasPaper looks, so a media change reports paper again in
        // the same call. While the fault stays set, each check that reaches the printer loads
        // another roll.
        if (HasFault(Fault::PrinterMediaChange)) {
            state = State::MediaChange;
            LoadNewRoll();
        } else if (!m_jobs.empty()) {
            // A job stays at the front of the queue during its print time and is taken out just
            // before its images are made.
            state = State::Printing;
        }
        return HasPaper() ? kOk : kPaperOut;
    }

    Result CPU9CheckPaperRemain(std::int16_t& remaining, const Identification& printer) override {
        const std::optional<Media> media = GetMedia();
        // The count is filled in whatever the result is, with -1 for an unknown roll. A valid roll
        // holds at most 400, which fits 16 bits.
        remaining = static_cast<std::int16_t>(media ? media->remaining : kUnknownCount);
        if (HasFault(Fault::PrinterRibbon))
            return kUnsupportedRibbon;
        return media ? Reach(printer) : kPaperOut;
    }

    Result CPU9GetMediaType(MediaType& media, const Identification& printer) override {
        // The family goes into the high byte: 0x48 becomes 0x4800.
        media = {.kind = kCardMediaFamily << 8};
        return Reach(printer);
    }

    Result CPU9GetTotalPrintCount(std::int32_t& count, const Identification& printer) override {
        const std::optional<Media> media = GetMedia();
        count = media ? media->printed : kUnknownCount;
        return media ? Reach(printer) : kPaperOut;
    }

    Result CPUASendImagePrint(const PrintRequest& request, CompletionCallback onComplete, std::uint32_t jobNumber,
                              const Identification& printer) override {
        if (const Result result = Reach(printer))
            return result;
        if (!IsWellFormed(request))
            return kBadRequest;
        // This fault takes the job as accepted but never queues it, so no card is made and the
        // callback does not come.
        if (HasFault(Fault::PrinterNoReport))
            return kOk;

        const std::scoped_lock lock(m_mutex);
        // Started under the lock, so two threads that send the first jobs together cannot both
        // create the worker.
        if (!m_thread.Joinable())
            m_thread = zel::Thread("printer head", [this] { RunJobs(); });
        // The caller's bytes are copied as they are, into storage that a printed job left where there is one: the
        // caller's frame neither converts them nor gives fresh memory its pages.
        Received copy{request.width, request.height, request.rowBytes, TakeSpareBytes()};
        // IsWellFormed has shown that this many bytes are there; what lies behind the last row is
        // not copied.
        const auto bytes = request.pixels.first(static_cast<std::size_t>(request.rowBytes) * request.height);
        copy.pixels.assign(bytes.begin(), bytes.end());
        // The job must be in the queue before the post, because RunJobs takes the front without
        // asking whether there is one.
        m_jobs.push_back({std::move(copy), std::move(onComplete), jobNumber});
        m_wake.Post();
        return kOk;
    }

private:
    /// Storage kept for the next jobs' bytes.
    static constexpr std::size_t kSpareBytes = 2;

    struct Job {
        Received request;
        CompletionCallback onComplete;
        std::uint32_t number;
    };

    /// Under the lock.
    std::vector<std::uint8_t> TakeSpareBytes() {
        if (m_spareBytes.empty())
            return {};
        std::vector<std::uint8_t> bytes = std::move(m_spareBytes.back());
        m_spareBytes.pop_back();
        return bytes;
    }

    // The model is not compared. A missing printer or a foreign serial hides the error code that
    // SetError has set.
    static Result Reach(const Identification& printer) {
        return HasFault(Fault::PrinterMissing) || printer.serial != kThisPrinter.serial ? kNotFound : g_error.load();
    }

    /// A roll of unknown state leaves the count of the cards printed unknown too: it starts again from 0.
    static void LoadNewRoll() { SetMedia({.printed = GetMedia().value_or(Media{}).printed}); }

    static bool HasPaper() {
        const std::optional<Media> media = GetMedia();
        return media && media->remaining > 0;
    }

    static Result Print(const gfx::Image& image) {
        // A jam is reported ahead of the other errors, and none of these early returns uses up a
        // card.
        if (const Result result = HasFault(Fault::PrinterJam) ? kPaperJam : Reach(kThisPrinter))
            return result;
        const std::optional<Media> media = GetMedia();
        if (!media || media->remaining <= 0)
            return kPaperOut;
        // With 395 left and 5 printed this is card 6, and the file then says 394 and 6. The sum
        // cannot overflow, because ReadRoll refuses counts above kMostCardsPrinted.
        const int card = media->printed + 1;
        // The card is counted before its pictures are written, so a failed write still uses it up
        // and the next job gets a new number.
        SetMedia({media->remaining - 1, card});
        const bool stored =
            WritePng(GetReceivedImagePath(card), image) && WritePng(GetPrintedCardPath(card), Transpose(image));
        return stored ? kOk : kCannotStore;
    }

    void RunJobs() {
        // The wait for the stop doubles as the print time: running out after 8 seconds means the
        // card is done, while a stop ends the loop before the queue is touched. Jobs follow one
        // another, so three sent together take about 24 seconds.
        while (m_wake.Wait() && !m_stop.Wait(std::chrono::seconds(kPrintSeconds))) {
            std::unique_lock lock(m_mutex);
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Printing and the callback run without the lock, so other threads can go on queueing,
            // and a callback may itself check the printer or send the next job.
            lock.unlock();
            job.onComplete(Print(ToImage(job.request)), job.number);
            lock.lock();
            // At most two buffers are kept for TakeSpareBytes; further ones are freed with their
            // job.
            if (m_spareBytes.size() < kSpareBytes)
                m_spareBytes.push_back(std::move(job.request.pixels));
        }
    }

    // Guards the queue, the spare buffers and the start of the thread.
    std::mutex m_mutex;
    std::deque<Job> m_jobs;
    std::vector<std::vector<std::uint8_t>> m_spareBytes;
    // Counts the queued jobs, plus one post from the destructor.
    zel::Semaphore m_wake;
    zel::Event m_stop;
    zel::Thread m_thread;
};

}  // namespace

std::unique_ptr<Library> Library::Load() {
    return HasFault(Fault::PrinterLibrary) ? nullptr : std::make_unique<FolderPrinter>();
}

std::string GetPatternFilePath(int pattern) {
    // Takes the bare number, without kPatternBase: 7 gives kmat_07.raw.
    return Numbered("D:/QXR/contents/ext/cpusbxpkm_data/kmat_%02d.raw", pattern);
}

void SetError(Result code) {
    g_error = code;
}

std::optional<Media> GetMedia() {
    const auto status = zel_fs_stat(kMediaPath);
    if (!status)
        return Media{};
    // Only the first 64 bytes are read, and they could look like a valid roll on their own, for
    // instance two counts followed by a long run of blanks. The size has to be judged separately.
    const bool tooLong = status->size > static_cast<std::int64_t>(kLongestRollText);
    const std::optional<std::string> content =
        status->isFolder ? std::nullopt : zel::ReadFileStart(kMediaPath, kLongestRollText);
    std::string fault;
    const std::optional<Media> media = content && !tooLong ? ReadRoll(*content, fault) : std::nullopt;
    if (!content)
        fault = status->isFolder ? "is a folder" : "cannot be read";
    else if (tooLong)
        fault = "is " + std::to_string(status->size) + " bytes, longer than a roll's counts";
    // Called for a good roll as well, with an empty fault, since that is what makes LogRollFault
    // forget the last one.
    LogRollFault(fault, content.value_or(""));
    return media;
}

void SetMedia(const Media& media) {
    // The folder comes first, as a printer that has stored nothing yet may not have one.
    zel_fs_mkdir(kFolder);
    zel::WriteFile(kMediaPath, std::to_string(media.remaining) + ' ' + std::to_string(media.printed) + '\n');
}

std::string GetReceivedImagePath(int card) {
    // Four digits are a minimum: card 1 is received_0001.png and card 10000 is received_10000.png.
    return kFolder + Numbered("/received_%04d.png", card);
}

std::string GetPrintedCardPath(int card) {
    return kFolder + Numbered("/card_%04d.png", card);
}

}  // namespace cabinet::printer
