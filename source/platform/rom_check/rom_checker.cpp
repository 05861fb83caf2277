/*
 * Runs the check on a thread of its own: Start launches Run, which walks the list, compares sizes
 * and, unless only sizes are wanted, hashes the contents, on a worker pool when more than one
 * thread is asked for. A bad file sets m_failed and the walk goes on, so one run reports as many
 * as it finds. State, progress and the two flags are atomics, shared by the owner, the run and the
 * workers. The list is filled in the constructor and only read afterwards, which lets the jobs use
 * it without a lock.
 */
#include "platform/rom_check/rom_checker.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "host/zel/fs.h"
#include "host/zel/hash.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/text/characters.h"
#include "platform/worker_pool.h"

namespace {

constexpr const char* kLogCategory = "RomCheck";
constexpr int kThreadPriority = 2;
constexpr std::uint32_t kStackSize = 0x100000;
constexpr std::uint64_t kChunkSize = 4 << 20;
/// How many jobs may wait beside those that the workers are busy with.
constexpr std::size_t kMaxWaitingJobs = 16;
constexpr int kPollMs = 10;
/// How often a stop looks for the end of the run before it reports the thread as stuck.
constexpr int kStopPolls = 1000;

// The leading slash is required and then taken off, because the check behind it is for relative
// paths.
bool IsBelowRoot(std::string_view path) {
    return path.starts_with('/') && platform::IsSafeRelativePath(path.substr(1));
}

}  // namespace

CRomChecker::CRomChecker(std::string basePath) : m_basePath(std::move(basePath)) {
    m_loaded = LoadFileList();
}

CRomChecker::~CRomChecker() {
    Stop();
}

bool CRomChecker::LoadFileList() {
    const auto text = zel::ReadFile(m_basePath + std::string(DataFileList::kFileName));
    if (!text || !m_fileList.Parse(*text))
        return false;
    // Counts every listed file, also those that a run does not hash. The processed size can
    // therefore end below the total, and it stays 0 in a SizeOnly run.
    for (const DataFileRecord& record : m_fileList.records)
        m_totalSize += record.size;
    return true;
}

void CRomChecker::Start(RomCheckMode mode, int threadCount) {
    // The old run must have ended before the flags are reset; otherwise it would miss its
    // cancellation and write into the new run's results.
    Stop();
    m_cancel = false;
    m_failed = false;
    m_processedSize = 0;
    if (!m_loaded) {
        zel_log_warning(kLogCategory, "ROMCHECK Error: Can't read the data-file list of %s", m_basePath.c_str());
        m_state = RomCheckState::Failed;
        return;
    }

    // Set before the thread starts, so that a poll right after Start does not see the previous
    // result, and so that this store cannot overwrite the result of a quick run.
    m_state = RomCheckState::Running;
    // Captures mode and count by value, since the thread outlives this call. The state changes
    // only when Run has returned.
    const auto body = [this, mode, threadCount] { m_state = Run(mode, std::max(threadCount, 1)); };
    m_thread = ZelX::Threading::ZelThread("rom check", body, kThreadPriority, kStackSize);
    if (!m_thread.Start()) {
        zel_log_warning(kLogCategory, "Error: FAILED To Start thread [%08x]: %s ", 0u, "refused by the system");
        m_state = RomCheckState::Failed;
    }
}

void CRomChecker::Stop() {
    m_cancel = true;
    // 1000 polls of 10 ms give the run about 10 seconds before the warning.
    for (int poll = 0; poll < kStopPolls && m_state == RomCheckState::Running; ++poll)
        zel_thread_sleep(kPollMs);
    if (m_state == RomCheckState::Running)
        zel_log_warning(kLogCategory, "Error: FAILED To Clean up thread [%08x]: %s ", 0u, "still running");
    // The run reads this checker to its end, so even a stuck one is waited for.
    m_thread.Join();
}

RomCheckState CRomChecker::Run(RomCheckMode mode, int threadCount) {
    ZelX::Threading::ZelBackgroundWorkerThreadPool pool(threadCount);
    for (const DataFileRecord& record : m_fileList.records) {
        // Holds the list back while the pool is full: with 4 threads, at 20 pending jobs. A
        // cancellation ends the wait.
        while (!m_cancel && pool.GetPendingCount() >= threadCount + kMaxWaitingJobs)
            zel_thread_sleep(kPollMs);
        if (m_cancel)
            break;
        // A file of the wrong size has already failed, so its content is not read.
        if (!CheckSize(record) || mode == RomCheckMode::SizeOnly)
            continue;
        if (threadCount > 1)
            pool.Post([this, &record, mode] { CheckFile(record, mode); });
        else
            CheckFile(record, mode);
    }
    // The jobs refer to records and to this checker and may still set m_failed, so the result is
    // read only when they are done.
    pool.WaitUntilIdle();

    // A failure outranks a cancellation: a run that found a bad file before it was cancelled ends
    // as Failed.
    if (m_failed)
        return RomCheckState::Failed;
    return m_cancel ? RomCheckState::Cancelled : RomCheckState::Succeeded;
}

bool CRomChecker::CheckSize(const DataFileRecord& record) {
    const std::string path = m_basePath + record.path;
    // The path is judged before the stat, so an entry that points outside the tree is not looked
    // up at all.
    if (!IsBelowRoot(record.path)) {
        zel_log_warning(kLogCategory, "ROMCHECK Error: Path is outside the data tree: %s ", path.c_str());
    } else if (const auto status = zel_fs_stat(path); !status || std::cmp_not_equal(status->size, record.size)) {
        zel_log_warning(kLogCategory, "ROMCHECK Error: File size not match: %s ", path.c_str());
    } else {
        return true;
    }
    m_failed = true;
    return false;
}

void CRomChecker::CheckFile(const DataFileRecord& record, RomCheckMode mode) {
    // The host stores data files as they are, so both digests are taken over the same bytes.
    const bool stored = mode == RomCheckMode::StoredFile;
    const std::string path = m_basePath + record.path;
    const std::string shownPath = stored ? zel_fs_host_path(path).value_or(path) : path;

    const zel::ScopedFile file(path);
    if (!file) {
        zel_log_warning(kLogCategory, "ROMCHECK Error: Can't open[%08x]: %s ", file.Get().value, shownPath.c_str());
        m_failed = true;
        return;
    }

    zel::Sha1 hash;
    // One byte more than the listed size, up to 4 MiB: a file of 100 bytes gets a buffer of 101,
    // and an empty one still gets 1.
    std::vector<std::byte> chunk(std::min(record.size + 1, kChunkSize));
    std::int64_t count = 0;
    // The flag is tested before each read, so a cancellation leaves the last count, which is 0 or
    // more and is not taken for a read error below.
    while (!m_cancel && (count = zel_fs_read(file.Get(), chunk)) > 0) {
        hash.Update(std::span(chunk).first(count));
        m_processedSize += count;
    }
    if (count < 0) {
        zel_log_warning(kLogCategory, "ROMCHECK Error: Can't read[%08x]: %s ", static_cast<int>(count),
                        shownPath.c_str());
        m_failed = true;
    }

    const zel::Sha1::Digest digest = hash.Final();
    // The listed digest is brought to lower case, so the case of its letters in the list does not
    // matter.
    const std::string expected = platform::ToLowerSjis(stored ? record.hashedSha1 : record.sha1);
    // After a cancellation the digest may cover only part of the file, so it is not compared.
    if (!m_cancel && zel::ToHex(std::as_bytes(std::span(digest))) != expected) {
        zel_log_warning(kLogCategory, "ROMCHECK Error: Hash isn't match: %s ", shownPath.c_str());
        m_failed = true;
    }
}
