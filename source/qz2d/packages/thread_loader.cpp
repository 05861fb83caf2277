/*
 * Runs a loader thread that reads graphics packages one at a time, and keeps a table, by path and
 * then by owner, of the holds on them. Callers get a ticket: a load is answered on the spot from
 * the table where possible, or else queued for the loader's loop, which stores the result as a
 * hold and answers. Releases by path go through the same loop, while conditional ones edit queue
 * and table on the caller's thread and leave the loader only the player's part. One mutex guards
 * the requests, another the table and the load in progress; the request mutex comes first.
 */
#include "qz2d/packages/thread_loader.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/missing.h"
#include "platform/diagnostics/debug_dump.h"
#include "qz2d/engine.h"
#include "qz2d/immortal.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/render/texture_registry.h"

using QZ2D::CFileData;

namespace GraphicUtility {
namespace {

constexpr int kThreadPriority = 3;
constexpr std::uint32_t kThreadStackSize = 16384;
// The longest that the loop sleeps between passes without a request: three ordinary loads queued
// together are read with up to 10 ms between one and the next.
constexpr std::chrono::milliseconds kPause{10};

IfsFileDetail DetailOf(const LoadJob& job) {
    return {job.path, job.level, job.owner};
}

void LogRelease(const std::string& path) {
    zel_log_misc(kLogCategory, "ReleasingIFS start @Thread: %s", path.c_str());
}

// Works for both queues, since each request type carries its own undone value. Each ticket must be
// answered before the queue is cleared, or a thread waiting on it would stay blocked.
void AnswerAllUndone(auto& queue) {
    for (const auto& request : queue)
        request.AnswerUndone();
    queue.clear();
}

}  // namespace

// The deleter of a hold: it gives back one counted load instead of deleting the package, which
// other owners may still hold.
void GraphicThreadLoader::GiveBackLoad::operator()(CFileData* package) const {
    package->Release(false);
}

// The thread uses the members, so it has to be joined before they are destroyed.
GraphicThreadLoader::~GraphicThreadLoader() {
    Terminate();
}

bool GraphicThreadLoader::Start() {
    Terminate();
    m_quit = false;
    m_thread = {"GraphicLoader", [this] { Run(); }, kThreadPriority, kThreadStackSize};
    m_started = m_thread.Start();
    const std::scoped_lock lock(m_requestMutex);
    m_closed = !m_started;
    return m_started;
}

void GraphicThreadLoader::Terminate() {
    if (!std::exchange(m_started, false))
        return;
    // Set before the event, so that the loop, woken from its pause, finds it and ends.
    m_quit = true;
    m_requested.Set();
    m_thread.Join();

    {
        // Closing and emptying under one lock leaves no gap in which a request could enter a queue
        // that nobody serves any more.
        const std::scoped_lock lock(m_requestMutex);
        m_closed = true;
        AnswerAllUndone(m_loads);
        AnswerAllUndone(m_releases);
    }
    ReleaseFromPlayer();
}

void GraphicThreadLoader::ReleaseAll() {
    {
        const std::scoped_lock lock(m_tableMutex);
        m_table.clear();
    }
    ReleaseFromPlayer();
}

void GraphicThreadLoader::ReleaseFromPlayer() {
    std::vector<CFileData::PlayerPackage> packages;
    {
        const std::scoped_lock lock(m_requestMutex);
        // Taken out under the lock and released after it, so that requests aren't held up by the
        // player's work.
        packages = std::exchange(m_playerReleases, {});
    }
    for (const CFileData::PlayerPackage& package : packages)
        CFileData::ReleaseFromPlayer(package);
}

Ticket<CFileData*> GraphicThreadLoader::RequestLoad(LoadJob job) {
    QueuedLoad request{std::move(job)};
    const std::string& path = request.job.path;
    // Tried from cheapest to dearest: no file, the owner's own hold, another owner's package, and
    // last the queue. A package that is held but not loaded doesn't count as a hit and goes on to
    // the later branches.
    if (path.empty() || !zel_fs_stat(qz2d::GetIfsPath(QZ2D::kGraphicsRoot, path))) {
        zel::ReportMissing("package", path);
        request.AnswerUndone();
    } else if (CFileData* package = FindLoaded(path, request.job.owner); package && package->IsLoaded()) {
        zel_log_info(kLogCategory, "LoadingIFS exists @Thread: %s", path.c_str());
        request.ticket->Answer(package);
    } else if (CFileData* shared = Share(request.job)) {
        request.ticket->Answer(shared);
    } else {
        // Copied first, because the request, ticket included, may be moved into the queue below.
        // Front loads go in at the very head, so the latest comes first: with A and B waiting,
        // front loads C and then D give D, C, A, B.
        auto ticket = request.ticket;
        const std::scoped_lock lock(m_requestMutex);
        if (m_closed)
            request.AnswerUndone();
        else
            m_loads.insert(request.job.front ? m_loads.begin() : m_loads.end(), std::move(request));
        m_requested.Set();
        return ticket;
    }
    return request.ticket;
}

Ticket<bool> GraphicThreadLoader::RequestRelease(ReleaseJob job) {
    QueuedRelease request{std::move(job)};
    auto ticket = request.ticket;
    const std::scoped_lock lock(m_requestMutex);
    if (m_closed)
        request.AnswerUndone();
    else
        m_releases.push_back(std::move(request));
    m_requested.Set();
    return ticket;
}

Ticket<int> GraphicThreadLoader::RequestReleaseIf(ReleaseIfJob job) {
    const QueuedReleaseIf request{std::move(job)};
    int count = 0;
    std::vector<Hold> released;
    {
        const std::scoped_lock lock(m_requestMutex);
        if (m_closed) {
            request.AnswerUndone();
            return request.ticket;
        }
        released = ReleaseIf(request.job, count);
    }
    // Outside the loader's locks: a package's own lock may be held by a thread that looks it up.
    std::vector<CFileData::PlayerPackage> packages;
    for (Hold& hold : released) {
        // Detaching the pointer keeps the deleter from running, so the load is given back once,
        // here. What is left for the player is collected and handed to the loader.
        CFileData::PlayerPackage package = hold.package.release()->ReleaseLater(false);
        if (package.id > vem::PackageId::None)
            packages.push_back(std::move(package));
    }
    if (!packages.empty()) {
        const std::scoped_lock lock(m_requestMutex);
        std::ranges::move(packages, std::back_inserter(m_playerReleases));
        m_requested.Set();
    }
    request.ticket->Answer(count);
    return request.ticket;
}

CFileData* GraphicThreadLoader::Share(const LoadJob& job) {
    const std::scoped_lock lock(m_tableMutex);
    const auto holds = m_table.find(job.path);
    // Looking at the first hold is enough to tell whether the package is read, and it exists
    // because no path stays in the table without an owner.
    if (holds == m_table.end() || !holds->second.begin()->second.package->IsLoaded())
        return nullptr;
    // Counts one more load of the package that is read already.
    CFileData* package = QZ2D::LoadFileData(QZ2D::kGraphicsRoot, job.path, job.level, job.inMemory);
    if (!package)
        return nullptr;
    Hold& hold = holds->second[job.owner];
    // An earlier hold of the same owner is given back only now, after the new load was counted.
    hold.package.reset(package);
    hold.detail = DetailOf(job);
    zel_log_info(kLogCategory, "LoadingIFS shared @Thread: %s", job.path.c_str());
    return package;
}

CFileData* GraphicThreadLoader::FindLoaded(std::string_view path, OwnerKey owner) const {
    const std::scoped_lock lock(m_tableMutex);
    return FindHeld(path, owner);
}

CFileData* GraphicThreadLoader::FindHeld(std::string_view path, OwnerKey owner) const {
    const auto holds = m_table.find(path);
    if (holds == m_table.end())
        return nullptr;
    const auto hold = holds->second.find(owner);
    return hold != holds->second.end() ? hold->second.package.get() : nullptr;
}

CFileData* GraphicThreadLoader::FindLoadedAnyOwner(std::string_view path) const {
    const std::scoped_lock lock(m_tableMutex);
    const auto holds = m_table.find(path);
    return holds != m_table.end() ? holds->second.begin()->second.package.get() : nullptr;
}

std::vector<IfsFileDetail> GraphicThreadLoader::ListHolds(std::string_view path) const {
    const std::scoped_lock lock(m_tableMutex);
    std::vector<IfsFileDetail> details;
    if (const auto holds = m_table.find(path); holds != m_table.end())
        for (const auto& [owner, hold] : holds->second)
            details.push_back(hold.detail);
    return details;
}

void GraphicThreadLoader::Run() {
    while (!m_quit) {
        ReleaseFromPlayer();
        std::vector<QueuedRelease> releases;
        {
            const std::scoped_lock lock(m_requestMutex);
            releases = std::exchange(m_releases, {});
            // Reset under the lock that requests are queued under: one that comes later sets the
            // event again and cuts the pause short, while a load queued before is already visible
            // to this pass.
            m_requested.Reset();
        }
        for (const QueuedRelease& request : releases)
            request.ticket->Answer(Release(request.job));
        // Its keep-alive goes after the answer, outside the locks.
        if (std::optional<QueuedLoad> load = TakeNextLoad(); load && !load->ticket->IsReady())
            load->ticket->Answer(Load(load->job));
        // A pause between loads leaves the disc and the processor to the game; a request ends it, and a load that a
        // thread waits for has none before it.
        bool frontWaits = false;
        {
            const std::scoped_lock lock(m_requestMutex);
            frontWaits = !m_loads.empty() && m_loads.front().job.front;
        }
        if (!frontWaits)
            m_requested.Wait(kPause);
    }
}

std::optional<GraphicThreadLoader::QueuedLoad> GraphicThreadLoader::TakeNextLoad() {
    // Both locks, so that a release sees the load either still queued or in progress.
    const std::scoped_lock lock(m_requestMutex, m_tableMutex);
    if (m_loads.empty())
        return std::nullopt;
    QueuedLoad load = std::move(m_loads.front());
    m_loads.pop_front();
    // A load queued twice for one owner reads the package once.
    if (CFileData* package = FindHeld(load.job.path, load.job.owner); package && package->IsLoaded())
        load.ticket->Answer(package);
    else
        m_loading = LoadInProgress{DetailOf(load.job)};
    // When the ticket is answered, no load in progress was recorded, and the loop must not call
    // Load, which relies on that record.
    return load;
}

CFileData* GraphicThreadLoader::Load(const LoadJob& job) {
    zel_log_misc(kLogCategory, "LoadingIFS start @Thread: %s", job.path.c_str());
    qz2d::SetTextureMode(static_cast<qz2d::TextureMode>(job.textureMode));
    CFileData* package = QZ2D::LoadFileData(QZ2D::kGraphicsRoot, job.path, job.level, job.inMemory);
    // Declared before the lock, so it is destroyed after it: an unwanted package is given back
    // with the table unlocked.
    std::unique_ptr<CFileData, GiveBackLoad> unwanted;
    // Locked only after the read, so lookups aren't blocked meanwhile. Clearing the record and
    // storing the hold under one lock means that a conditional release finds the package in one
    // place or the other.
    const std::scoped_lock lock(m_tableMutex);
    const bool released = m_loading->released;
    m_loading.reset();
    if (!package) {
        DebugDumpPrintf("VEMclLF%s", job.path.c_str());
        DebugDumpWrite();
        return nullptr;
    }
    zel_log_info(kLogCategory, "LoadingIFS finish @Thread: %s", job.path.c_str());
    if (released) {
        LogRelease(job.path);
        unwanted.reset(package);
        return package;
    }
    Hold& hold = m_table[job.path][job.owner];
    hold.package.reset(package);
    hold.detail = DetailOf(job);
    return package;
}

bool GraphicThreadLoader::Release(const ReleaseJob& job) {
    const std::scoped_lock lock(m_tableMutex);
    const auto holds = m_table.find(job.path);
    // The owner's hold goes even when the answer is false. With owners 5 and 16 on a path,
    // releasing 5 answers false and leaves 16; releasing 16 then answers true and drops the path.
    if (holds == m_table.end() || !holds->second.erase(job.owner) || !holds->second.empty())
        return false;
    LogRelease(job.path);
    m_table.erase(holds);
    return true;
}

// Expects the caller to hold the request mutex, which guards the queue edited first. Cancelled
// loads are answered but not counted.
std::vector<GraphicThreadLoader::Hold> GraphicThreadLoader::ReleaseIf(const ReleaseIfJob& job, int& count) {
    std::erase_if(m_loads, [&](const QueuedLoad& load) {
        const bool cancelled = job.cancelPending && job.condition(DetailOf(load.job));
        if (cancelled)
            load.AnswerUndone();
        return cancelled;
    });

    const std::scoped_lock lock(m_tableMutex);
    count = 0;
    // Marked and counted once only, so a second matching release passes over it. With two matching
    // holds in the table as well, the count comes to 3.
    if (m_loading && !m_loading->released && job.condition(m_loading->detail)) {
        m_loading->released = true;
        ++count;
    }
    std::vector<Hold> released;
    for (auto& [path, holds] : m_table) {
        for (auto entry = holds.begin(); entry != holds.end();) {
            if (!job.condition(entry->second.detail)) {
                ++entry;
                continue;
            }
            LogRelease(path);
            // Moved out rather than destroyed, so that nothing is given back under the locks.
            released.push_back(std::move(entry->second));
            entry = holds.erase(entry);
        }
    }
    // Paths left without an owner must go, since other methods take the first hold of a path
    // unchecked.
    std::erase_if(m_table, [](const auto& entry) { return entry.second.empty(); });
    count += static_cast<int>(released.size());
    return released;
}

// Built on the first call; the thread runs only once Start is called.
GraphicThreadLoader& GetGraphicThreadLoader() {
    static auto& loader = QZ2D::MakeImmortal<GraphicThreadLoader>();
    return loader;
}

}  // namespace GraphicUtility
