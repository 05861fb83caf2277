/*
 * Serves a movie's bytes from a file by handing the open, read, seek and size requests to the
 * stream's worker. Each request passes through Call, which waits for the answer, so callers see
 * ordinary blocking functions. Failures come back as negative numbers, except from Open, which
 * gives null.
 */
#include "playvideo/library/zel_stream.h"

#include <string>

#include "host/zel/log.h"

namespace WmvPlayLib {
namespace {

constexpr const char* kCategory = "CZelStream";

}  // namespace

std::unique_ptr<CZelStream> CZelStream::Open(std::string_view path) {
    auto stream = std::make_unique<CZelStream>();
    const int result = static_cast<int>(stream->Call([&] { return zel_fs_open(path).value; }));
    // Zero counts as a failure too.
    if (result <= 0) {
        zel_log_misc(kCategory, "Failed to open file (0x%08X) %s", result, std::string(path).c_str());
        return nullptr;
    }
    stream->m_file = {result};
    return stream;
}

std::int64_t CZelStream::Read(std::span<std::byte> buffer) {
    const std::int64_t result = Call([&] { return zel_fs_read(m_file, buffer); });
    if (result < 0)
        zel_log_misc(kCategory, "Failed to read file (0x%08X)", static_cast<int>(result));
    return result;
}

std::int64_t CZelStream::Seek(std::int64_t position) {
    const std::int64_t result = Call([&] { return zel_fs_lseek(m_file, position, ZelSeek::Start); });
    if (result < 0)
        zel_log_misc(kCategory, "Failed to seek file (0x%08X)", static_cast<int>(result));
    return result;
}

std::int64_t CZelStream::GetSize() {
    return Call([&] { return zel_fs_fstat(m_file).value_or(ZelFileStatus{.size = -1}).size; });
}

std::int64_t CZelStream::Call(const std::function<std::int64_t()>& request) {
    std::int64_t result = 0;
    // Waiting here keeps result and request alive while the worker uses them, as the lambda holds
    // both by reference.
    m_worker.Post([&] { result = request(); })->Wait();
    return result;
}

}  // namespace WmvPlayLib
