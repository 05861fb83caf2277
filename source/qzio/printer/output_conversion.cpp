#include "qzio/printer/output_conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <span>
#include <string>

#include "host/cabinet/card_printer.h"
#include "host/gfx/image.h"
#include "host/zel/fs.h"
#include "platform/files.h"

namespace {

/// The coating is narrower than the page.
constexpr int kPatternRows = 674;
constexpr int kPatternSize = kPatternRows * qzio::kCardPageHeight;
constexpr int kWhite = 255;
constexpr int kMiddleGrey = 128;
constexpr int kMatte = 17000;
constexpr int kGloss = 40000;
constexpr int kFullScale = 65535;

using Greys = std::span<const std::uint8_t>;

int ToLevel(float value) {
    return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(kWhite)));
}

int MeanThreshold(Greys greys, float factor) {
    const int sum = std::accumulate(greys.begin(), greys.end(), 0);
    return ToLevel(static_cast<float>(sum / qzio::kCardPageHeight) * factor / kPatternRows);
}

int PercentileThreshold(Greys greys, float factor) {
    std::array<int, kWhite + 1> histogram{};
    for (const std::uint8_t grey : greys)
        ++histogram[grey];
    const int wanted = static_cast<int>(factor * kPatternSize);
    for (int level = 0, total = 0; level <= kWhite; ++level) {
        total += histogram[level];
        if (total >= wanted)
            return level;
    }
    return kMiddleGrey;
}

int FixedThreshold(Greys, float factor) {
    return ToLevel(factor * kWhite);
}

/// The values for dark and for light: on either side of a threshold or, without one, at the ends of a ramp.
struct PatternRule {
    int (*threshold)(Greys, float factor);
    int dark;
    int light;
};

/// By mode, from OutputConversion::kFirstPictureMode.
constexpr PatternRule kPatternRules[] = {
    {MeanThreshold, kMatte, kGloss},
    {MeanThreshold, kGloss, kMatte},
    {PercentileThreshold, kMatte, kGloss},
    {PercentileThreshold, kGloss, kMatte},
    {FixedThreshold, kMatte, kGloss},
    {FixedThreshold, kGloss, kMatte},
    {nullptr, 0, kFullScale},
    {nullptr, kMatte, kFullScale},
    {nullptr, 0, kGloss},
    {nullptr, kMatte, kGloss},
};

/// A tile of the page at a time: its rows read whole, each of its columns gathered into a run of the image and written
/// as one copy, so that both the page and the image are read and written along their rows.
/// Into the image's own storage, where it has room: every byte is written.
void TransposePage(const gfx::Image& page, std::vector<std::uint8_t>& image) {
    constexpr int kTileColumns = 64;
    constexpr int kTileRows = 64;
    constexpr std::size_t kBytes = qzio::OutputConversion::kBytesPerPixel;
    // A pixel's colour is copied whole, its fourth byte into the next pixel's place or the run's spare byte.
    static_assert(sizeof(gfx::Color) == kBytes + 1 && std::endian::native == std::endian::little);
    image.resize(page.pixels.size() * kBytes);
    const std::size_t columnBytes = static_cast<std::size_t>(page.height) * kBytes;
    std::array<std::array<std::uint8_t, kTileRows * kBytes + 1>, kTileColumns> tile;
    for (int top = 0; top < page.height; top += kTileRows) {
        const int rows = std::min(kTileRows, page.height - top);
        for (int left = 0; left < page.width; left += kTileColumns) {
            const int columns = std::min(kTileColumns, page.width - left);
            for (int y = 0; y < rows; ++y) {
                const gfx::Color* row = &page.pixels[static_cast<std::size_t>(top + y) * page.width + left];
                for (int x = 0; x < columns; ++x)
                    std::memcpy(&tile[x][y * kBytes], &row[x], sizeof(gfx::Color));
            }
            for (int x = 0; x < columns; ++x)
                std::memcpy(image.data() + (left + x) * columnBytes + top * kBytes, tile[x].data(), rows * kBytes);
        }
    }
}

/// The pattern's rows run against the image's.
std::vector<std::uint8_t> MakeGreys(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> greys(kPatternSize);
    const std::uint8_t* pixel = image.data();
    for (int row = kPatternRows - 1; row >= 0; --row) {
        for (int column = 0; column < qzio::kCardPageHeight; ++column, pixel += qzio::OutputConversion::kBytesPerPixel)
            greys[row * qzio::kCardPageHeight + column] =
                static_cast<std::uint8_t>(0.289 * pixel[0] + 0.586 * pixel[1] + 0.114 * pixel[2]);
    }
    return greys;
}

void WritePatternFile(const qzio::OutputConversion& output) {
    const PatternRule& rule = kPatternRules[output.mode - qzio::OutputConversion::kFirstPictureMode];
    const std::vector<std::uint8_t> greys = MakeGreys(output.image);
    const int threshold = rule.threshold ? rule.threshold(greys, output.factor) : 0;

    std::string bytes;
    bytes.reserve(greys.size() * sizeof(std::uint16_t));
    for (const int grey : greys) {
        const int stepped = grey >= threshold ? rule.light : rule.dark;
        const int value = rule.threshold ? stepped : rule.dark + grey * (rule.light - rule.dark) / kWhite;
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value);
    }
    using namespace cabinet::printer;
    const std::string path = GetPatternFilePath(output.GetPatternNumber() - kPatternBase);
    if (CreateFolderRecursive(path.substr(0, path.rfind('/'))))
        zel::WriteFile(path, bytes);
}

}  // namespace

namespace qzio {

bool OutputConversion::IsValid() const {
    return IsMode(mode);
}

// A picture mode without a raw file of its own still names a file: the one just before the first custom pattern.
std::uint16_t OutputConversion::GetPatternNumber() const {
    using namespace cabinet::printer;
    const int file =
        NeedsRawFile() ? std::clamp(kFirstCustomPattern + rawFileNumber, 0, kPatternCount - 1) : std::max(mode, 1);
    return static_cast<std::uint16_t>(kPatternBase + file);
}

bool ConvertCardPage(const gfx::Image& page, OutputConversion& output) {
    if (page.width != kCardPageWidth || page.height != kCardPageHeight || !output.IsValid()) {
        output.image.clear();
        return false;
    }
    TransposePage(page, output.image);
    // A pattern file that cannot be written is left out: the card itself still prints.
    if (output.NeedsRawFile())
        WritePatternFile(output);
    return true;
}

}  // namespace qzio
