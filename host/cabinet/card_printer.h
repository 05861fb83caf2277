#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

// The card printer and its library. It prints into the state folder: drive/printer/card_0001.png and so on.
namespace cabinet::printer {

using Result = std::uint32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kNotFound = 100;
inline constexpr Result kPaperOut = 1002;
inline constexpr Result kPaperJam = 1003;
inline constexpr Result kUnsupportedRibbon = 1014;
/// The image is malformed, or the pattern file that the job names cannot be read.
inline constexpr Result kBadRequest = 201;

enum class State : std::uint32_t { Idle = 0, Printing = 1, Initializing = 2, MediaChange = 3 };

struct Identification {
    std::array<std::uint8_t, 10> serial{};
    std::uint16_t model = 0;
};

using FirmwareParts = std::array<std::string, 3>;

struct MediaType {
    std::uint16_t flags = 0;
    std::uint16_t kind = 0;
};
inline constexpr std::uint8_t kCardMediaFamily = 0x48;  ///< The high byte of MediaType::kind.

inline constexpr int kPatternCount = 31;
inline constexpr std::uint16_t kPatternBase = 0x0100;
/// From this pattern on the game supplies the files; the ones below come with the library.
inline constexpr int kFirstCustomPattern = 7;
/// The grey pattern that is laid into the card's coating.
std::string GetPatternFilePath(int pattern);

enum class Coating : std::uint16_t { Plain = 0x0101, Patterned = 0x0102 };

struct PrintRequest {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::span<const std::uint8_t> pixels;  ///< Blue, green, red; top row first. Copied by the call.
    Coating coating = Coating::Plain;
    std::uint16_t pattern = 0;  ///< kPatternBase plus the number of its file.
};

/// Called once for each accepted job, on the library's own thread.
using CompletionCallback = std::function<void(Result result, std::uint32_t jobNumber)>;

/// Any thread may call it. Jobs that are unfinished when it goes are dropped without a report.
class Library {
public:
    /// Null when it is not installed.
    static std::unique_ptr<Library> Load();
    virtual ~Library() = default;

    virtual bool HasAllFunctions() const = 0;

    virtual void CPUXInit() = 0;
    virtual Result CPUXSearchPrinters(Identification& first, std::uint32_t& count) = 0;
    virtual Result CPU9GetFWInfo(FirmwareParts& firmware, const Identification& printer) = 0;
    virtual Result CPU9CheckPrinter(State& state, const Identification& printer) = 0;
    virtual Result CPU9CheckPaperRemain(std::int16_t& remaining, const Identification& printer) = 0;
    virtual Result CPU9GetMediaType(MediaType& media, const Identification& printer) = 0;
    virtual Result CPU9GetTotalPrintCount(std::int32_t& count, const Identification& printer) = 0;
    virtual Result CPUASendImagePrint(const PrintRequest& request, CompletionCallback onComplete,
                                      std::uint32_t jobNumber, const Identification& printer) = 0;
};

// For tests and scenarios; faults.h has further ways to make it fail.

inline constexpr int kCardsPerRoll = 400;
inline constexpr int kPrintSeconds = 8;

/// The printer answers everything but a search with this code, until it is set to kOk again.
void SetError(Result code);

struct Media {
    int remaining = kCardsPerRoll;
    int printed = 0;  ///< In the printer's life.
};
/// Kept in the state folder; a missing file is a new printer's full roll. A roll that is used up is replaced at the
/// next start. A file that holds no roll that can be read (cut short, random, empty, a count out of range, a folder) is
/// logged by name once, until what is wrong changes, and gives nothing: the roll is of unknown state, and the printer
/// reports no paper, with neither the cards left nor the cards printed, until a new roll is loaded.
std::optional<Media> GetMedia();
void SetMedia(const Media& media);

/// Cards count from 1. The picture is the image as it was received, which is the card mirrored about its diagonal.
std::string GetReceivedImagePath(int card);
/// The same as it lies in the tray.
std::string GetPrintedCardPath(int card);

}  // namespace cabinet::printer
