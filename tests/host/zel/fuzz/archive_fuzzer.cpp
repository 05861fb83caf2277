#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/zel/volumes/volume.h"

namespace {

/// Entries are read whole up to this size; past it only from the start, a piece at a time, as far as they go.
constexpr std::int64_t kLargestWholeRead = 16 << 20;
constexpr std::int64_t kPiece = 4096;
constexpr int kDeepest = 16;

/// Reads the entry through each way that the volume unpacks one; nothing when a read fails. Every read gives at most
/// what was asked.
std::optional<std::vector<std::byte>> ReadInPieces(zel::Volume& volume, const std::string& path, std::int64_t size) {
    const std::unique_ptr<zel::File> file = volume.OpenToRead(path);
    if (!file)
        return std::nullopt;
    std::vector<std::byte> bytes;
    std::vector<std::byte> piece(kPiece);
    for (std::int64_t at = 0; at < size;) {
        const std::int64_t read = file->ReadAt(at, piece);
        if (read > kPiece)
            std::abort();
        if (read <= 0)
            return std::nullopt;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + read);
        at += read;
    }
    return bytes;
}

std::optional<std::vector<std::byte>> ReadAtOnce(zel::Volume& volume, const std::string& path, std::int64_t size) {
    const std::unique_ptr<zel::File> file = volume.OpenToRead(path);
    std::vector<std::byte> bytes(size);
    if (!file || file->ReadAt(0, bytes) != size)
        return std::nullopt;
    return bytes;
}

/// From the middle first, which unpacks it whole.
std::optional<std::vector<std::byte>> ReadOutOfOrder(zel::Volume& volume, const std::string& path, std::int64_t size) {
    const std::unique_ptr<zel::File> file = volume.OpenToRead(path);
    std::vector<std::byte> bytes(size);
    const std::int64_t middle = size / 2;
    if (!file || file->ReadAt(middle, std::span(bytes).subspan(middle)) != size - middle ||
        file->ReadAt(0, std::span(bytes).first(middle)) != middle)
        return std::nullopt;
    return bytes;
}

/// Each way of reading that reads the whole entry gives the same bytes.
void ReadFile(zel::Volume& volume, const std::string& path, std::int64_t size) {
    const auto pieces = ReadInPieces(volume, path, size);
    if (pieces && std::ssize(*pieces) != size)
        std::abort();
    if (size > kLargestWholeRead)
        return;
    for (const auto& other : {ReadAtOnce(volume, path, size), ReadOutOfOrder(volume, path, size)}) {
        if (pieces && other && *pieces != *other)
            std::abort();
    }
}

void ReadFolder(zel::Volume& volume, const std::string& folder, int depth) {
    if (depth > kDeepest)
        std::abort();
    for (const std::string& name : volume.List(folder)) {
        const std::string path = folder + '/' + name;
        const std::optional<ZelFileStatus> status = volume.Stat(path);
        if (!status || status->size < 0)
            std::abort();
        if (status->isFolder)
            ReadFolder(volume, path, depth + 1);
        else
            ReadFile(volume, path, status->size);
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-archives. An input is a packed file of the data tree, as the game
/// mounts it, which is read through every entry that it lists. Weak, since the folder's test binary holds the
/// property fuzzer's too.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::shared_ptr<zel::Volume> volume = zel::MakeZipVolume(
        zel::MakeContentReader(zel::Content(std::string(reinterpret_cast<const char*>(data), size))));
    if (volume)
        ReadFolder(*volume, "", 0);
    return 0;
}
