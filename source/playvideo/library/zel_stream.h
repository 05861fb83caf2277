#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "host/media/movie_file.h"
#include "host/zel/fs.h"
#include "platform/worker_pool.h"

namespace WmvPlayLib {

/// A file as a movie's bytes. Whoever calls, the file is touched only by the stream's own worker.
class CZelStream final : public media::ByteStream {
public:
    /// Null when the file cannot be opened.
    static std::unique_ptr<CZelStream> Open(std::string_view path);
    ~CZelStream() override { zel_fs_close(m_file); }

    std::int64_t Read(std::span<std::byte> buffer) override;
    std::int64_t Seek(std::int64_t position) override;
    std::int64_t GetSize() override;

private:
    std::int64_t Call(const std::function<std::int64_t()>& request);

    ZelFile m_file;
    ZelX::Threading::ZelBackgroundWorkerThreadPool m_worker;
};

}  // namespace WmvPlayLib
