#include "qz2d/packages/thread_loader.h"

#include <mutex>
#include <ranges>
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
constexpr std::chrono::milliseconds kPause{10};

IfsFileDetail DetailOf(const LoadJob& job) {
    return {job.path, job.level, job.owner};
}

void LogRelease(const std::string& path) {
    zel_log_misc(kLogCategory, "ReleasingIFS start @Thread: %s", path.c_str());
}

void AnswerAllUndone(auto& queue) {
    for (const auto& request : queue)
        request.AnswerUndone();
    queue.clear();
}

}  // namespace

void GraphicThreadLoader::GiveBackLoad::operator()(CFileData* package) const {
    package->Release(false);
}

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
    m_quit = true;
    m_requested.Set();
    m_thread.Join();

    const std::scoped_lock lock(m_requestMutex);
    m_closed = true;
    TakeOverRequests();
    AnswerAllUndone(m_loads);
    AnswerAllUndone(m_releases);
    AnswerAllUndone(m_conditionalReleases);
}

void GraphicThreadLoader::ReleaseAll() {
    const std::scoped_lock lock(m_tableMutex);
    m_table.clear();
}

auto GraphicThreadLoader::Enqueue(auto request) {
    auto ticket = request.ticket;
    const std::scoped_lock lock(m_requestMutex);
    if (m_closed)
        request.AnswerUndone();
    else
        m_requests.emplace_back(std::move(request));
    m_requested.Set();
    return ticket;
}

Ticket<CFileData*> GraphicThreadLoader::RequestLoad(LoadJob job) {
    QueuedLoad request{std::move(job)};
    const std::string& path = request.job.path;
    if (path.empty() || !zel_fs_stat(qz2d::GetIfsPath(QZ2D::kGraphicsRoot, path))) {
        zel::ReportMissing("package", path);
        request.AnswerUndone();
    } else if (CFileData* package = FindLoaded(path, request.job.owner); package && package->IsLoaded()) {
        zel_log_info(kLogCategory, "LoadingIFS exists @Thread: %s", path.c_str());
        request.ticket->Answer(package);
    } else if (CFileData* shared = Share(request.job)) {
        request.ticket->Answer(shared);
    } else {
        return Enqueue(std::move(request));
    }
    return request.ticket;
}

Ticket<bool> GraphicThreadLoader::RequestRelease(ReleaseJob job) {
    return Enqueue(QueuedRelease{std::move(job)});
}

Ticket<int> GraphicThreadLoader::RequestReleaseIf(ReleaseIfJob job) {
    QueuedReleaseIf request{std::move(job)};
    if (!request.job.cancelPending && !MayRelease(request.job)) {
        request.ticket->Answer(0);
        return request.ticket;
    }
    return Enqueue(std::move(request));
}

CFileData* GraphicThreadLoader::Share(const LoadJob& job) {
    const std::scoped_lock lock(m_tableMutex);
    const auto holds = m_table.find(job.path);
    if (holds == m_table.end() || !holds->second.begin()->second.package->IsLoaded())
        return nullptr;
    // Counts one more load of the package that is read already.
    CFileData* package = QZ2D::LoadFileData(QZ2D::kGraphicsRoot, job.path, job.level, job.inMemory);
    if (!package)
        return nullptr;
    Hold& hold = holds->second[job.owner];
    hold.package.reset(package);
    hold.detail = DetailOf(job);
    zel_log_info(kLogCategory, "LoadingIFS shared @Thread: %s", job.path.c_str());
    return package;
}

bool GraphicThreadLoader::MayRelease(const ReleaseIfJob& job) const {
    const std::scoped_lock lock(m_tableMutex);
    if (m_loading && job.condition(*m_loading))
        return true;
    for (const auto& holds : m_table | std::views::values) {
        for (const Hold& hold : holds | std::views::values) {
            if (job.condition(hold.detail))
                return true;
        }
    }
    return false;
}

CFileData* GraphicThreadLoader::FindLoaded(std::string_view path, OwnerKey owner) const {
    const std::scoped_lock lock(m_tableMutex);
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
        TakeOverRequests();
        for (const QueuedReleaseIf& request : std::exchange(m_conditionalReleases, {}))
            request.ticket->Answer(ReleaseIf(request.job));
        for (const QueuedRelease& request : std::exchange(m_releases, {}))
            request.ticket->Answer(Release(request.job));
        if (!m_loads.empty()) {
            // A load queued twice for one owner reads the package once.
            const LoadJob& job = m_loads.front().job;
            CFileData* package = FindLoaded(job.path, job.owner);
            if (!package || !package->IsLoaded())
                package = Load(std::move(m_loads.front().job));
            m_loads.front().ticket->Answer(package);
            m_loads.pop_front();
        }
        // A pause between loads leaves the disc and the processor to the game; a request ends it, and a load that a
        // thread waits for has none before it.
        if (m_loads.empty() || !m_loads.front().job.front)
            m_requested.Wait(kPause);
    }
}

void GraphicThreadLoader::TakeOverRequests() {
    const std::scoped_lock lock(m_requestMutex);
    for (auto& request : m_requests) {
        if (auto* load = std::get_if<QueuedLoad>(&request))
            m_loads.insert(load->job.front ? m_loads.begin() : m_loads.end(), std::move(*load));
        else if (auto* release = std::get_if<QueuedRelease>(&request))
            m_releases.push_back(std::move(*release));
        else
            m_conditionalReleases.push_back(std::get<QueuedReleaseIf>(std::move(request)));
    }
    m_requests.clear();
    m_requested.Reset();
}

CFileData* GraphicThreadLoader::Load(LoadJob job) {
    zel_log_misc(kLogCategory, "LoadingIFS start @Thread: %s", job.path.c_str());
    {
        const std::scoped_lock lock(m_tableMutex);
        m_loading = DetailOf(job);
    }
    qz2d::SetTextureMode(static_cast<qz2d::TextureMode>(job.textureMode));
    CFileData* package = QZ2D::LoadFileData(QZ2D::kGraphicsRoot, job.path, job.level, job.inMemory);
    const std::scoped_lock lock(m_tableMutex);
    m_loading.reset();
    if (!package) {
        DebugDumpPrintf("VEMclLF%s", job.path.c_str());
        DebugDumpWrite();
        return nullptr;
    }
    Hold& hold = m_table[job.path][job.owner];
    hold.package.reset(package);
    hold.detail = DetailOf(job);
    zel_log_info(kLogCategory, "LoadingIFS finish @Thread: %s", job.path.c_str());
    return package;
}

bool GraphicThreadLoader::Release(const ReleaseJob& job) {
    const std::scoped_lock lock(m_tableMutex);
    const auto holds = m_table.find(job.path);
    if (holds == m_table.end() || !holds->second.erase(job.owner) || !holds->second.empty())
        return false;
    LogRelease(job.path);
    m_table.erase(holds);
    return true;
}

int GraphicThreadLoader::ReleaseIf(const ReleaseIfJob& job) {
    std::erase_if(m_loads, [&](const QueuedLoad& load) {
        const bool cancelled = job.cancelPending && job.condition(DetailOf(load.job));
        if (cancelled)
            load.AnswerUndone();
        return cancelled;
    });

    const std::scoped_lock lock(m_tableMutex);
    std::size_t count = 0;
    for (auto& [path, holds] : m_table) {
        count += std::erase_if(holds, [&](const auto& entry) {
            const IfsFileDetail& detail = entry.second.detail;
            const bool released = job.condition(detail);
            if (released)
                LogRelease(detail.path);
            return released;
        });
    }
    std::erase_if(m_table, [](const auto& entry) { return entry.second.empty(); });
    return static_cast<int>(count);
}

GraphicThreadLoader& GetGraphicThreadLoader() {
    static auto& loader = QZ2D::MakeImmortal<GraphicThreadLoader>();
    return loader;
}

}  // namespace GraphicUtility
