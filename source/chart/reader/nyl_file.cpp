#include "chart/reader/nyl_file.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "chart/reader/row_scanner.h"
#include "host/zel/fs.h"
#include "host/zel/thread.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/text/format.h"

namespace {

constexpr const char* kImageFolder = "/data/others/nyl_ifs/";
constexpr const char* kImageMountPoint = "nyl_mp";
constexpr int kNumbersPerImage = 100;

/// Empty for a path without a folder.
std::string FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == path.npos ? "" : path.substr(slash + 1));
}

/// Goes by the second "_" piece of the name. That is usually a title, which makes it image 1.
int ImageNumberOf(std::string_view fileName) {
    const size_t underscore = fileName.find('_');
    if (underscore == fileName.npos)
        return 1;
    return NYLTYPES::LeadingNumber<int32_t>(fileName.substr(underscore + 1)).value_or(0) / kNumbersPerImage + 1;
}

/// A chart's text, read no further than one byte past the longest chart, and the size of its whole file.
struct ChartText {
    std::string text;
    std::uint64_t size = 0;
};

std::optional<ChartText> ReadStart(const std::string& path) {
    const auto status = zel_fs_stat(path);
    std::optional<std::string> text = status ? zel::ReadFileStart(path, NYLTYPES::kMaxChartBytes + 1) : std::nullopt;
    if (!text)
        return std::nullopt;
    const std::uint64_t size = std::max<std::uint64_t>(static_cast<std::uint64_t>(status->size), text->size());
    return ChartText{std::move(*text), size};
}

std::optional<ChartText> ReadFromImage(const std::string& fileName) {
    // All images share one mount point. The last one stays mounted until the next load.
    static zel::Mutex mountPointMutex;
    const std::scoped_lock lock(mountPointMutex);

    zel_fs_umount_by_name(kImageMountPoint);
    const std::string image = FormatString("%snyl_%02d.ifs", kImageFolder, ImageNumberOf(fileName));
    if (!zel_fs_mount(kImageMountPoint, image, "imagefs"))
        return std::nullopt;
    return ReadStart(FormatString("%s/%s", kImageMountPoint, fileName.c_str()));
}

std::optional<ChartText> ReadChartText(std::string_view path) {
    std::optional<ChartText> chart = ReadFromImage(FileNameOf(path));
    return chart ? chart : ReadStart(std::string(path));
}

}  // namespace

bool CNylFile::Load(NYLTYPES::NylData& chart, std::string_view path) {
    const std::optional<ChartText> file = ReadChartText(path);
    if (!file) {
        DebugDumpSetContextText("nyltype::can't open");
        return false;
    }
    if (file->size > NYLTYPES::kMaxChartBytes) {
        DebugDumpSetContextText("nyltype::too long");
        return false;
    }
    return Parse(chart, file->text);
}

std::optional<NYLTYPES::ChartFault> CNylFile::Check(std::string_view path) {
    const std::optional<ChartText> file = ReadChartText(path);
    if (!file)
        return NYLTYPES::ChartFault{0, "cannot be read"};
    return file->size > NYLTYPES::kMaxChartBytes ? NYLTYPES::TooLongFault(file->size)
                                                 : NYLTYPES::FindChartFault(file->text);
}
