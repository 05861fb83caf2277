#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/zel/thread.h"
#include "platform/thread.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_loading.h"

namespace GraphicUtility {

inline constexpr char kLogCategory[] = "GraphicUtility";

/// One owner's hold on a package, as conditions see it.
struct IfsFileDetail {
    std::string path;
    int level = 0;
    OwnerKey owner = 0;
};

/// The answer to a request, which comes once and from any thread.
template <class Result>
class QueueTicket {
public:
    bool IsReady() const { return m_ready.IsSet(); }
    /// False when the time ran out.
    bool Wait(zel::Duration timeout = zel::kForever) { return m_ready.Wait(timeout); }
    /// Read it only once it is ready.
    const Result& GetResult() const { return m_result; }

    void Answer(Result result) {
        if (IsReady())
            return;
        m_result = result;
        m_ready.Set();
    }

private:
    Result m_result{};
    zel::Event m_ready;
};

template <class Result>
using Ticket = std::shared_ptr<QueueTicket<Result>>;

struct LoadJob : LoadBuffRequest {
    bool front = false;  ///< Goes ahead of all loads that wait.
};

struct ReleaseJob {
    std::string path;
    OwnerKey owner = 0;
};

struct ReleaseIfJob {
    bool cancelPending = false;  ///< Also answers null to the waiting loads that match.
    std::function<bool(const IfsFileDetail&)> condition;
};

/// The thread that loads packages, and the table of who holds which. Each pass does all releases by path and then one
/// load. A conditional release is done at once on the caller's thread, so that the frame that ends a scene never waits
/// for the package that the loader is reading. Scenes use package_loading.h; any thread may make a request.
class GraphicThreadLoader {
public:
    GraphicThreadLoader() = default;
    ~GraphicThreadLoader();

    bool Start();
    /// Lets a load in progress finish. What waits then, and what is asked until the next start, is answered without
    /// being done: null, true or 1. The table stays.
    void Terminate();
    /// Empties the table.
    void ReleaseAll();

    /// A missing file, a package that the owner has already, and one that another owner holds read, are answered at
    /// once.
    Ticket<QZ2D::CFileData*> RequestLoad(LoadJob job);
    /// Answers whether the path's last owner went.
    Ticket<bool> RequestRelease(ReleaseJob job);
    /// Answers at once how many holds went, the load in progress among them when it matches: that package is given
    /// back as it arrives. A package whose last hold went is empty at once; the loader lets go of its memory.
    Ticket<int> RequestReleaseIf(ReleaseIfJob job);

    QZ2D::CFileData* FindLoaded(std::string_view path, OwnerKey owner) const;
    QZ2D::CFileData* FindLoadedAnyOwner(std::string_view path) const;
    /// By ascending owner.
    std::vector<IfsFileDetail> ListHolds(std::string_view path) const;

private:
    template <class Job, class Result, Result kUndone>
    struct Queued {
        void AnswerUndone() const { ticket->Answer(kUndone); }

        Job job;
        Ticket<Result> ticket = std::make_shared<QueueTicket<Result>>();
    };
    using QueuedLoad = Queued<LoadJob, QZ2D::CFileData*, nullptr>;
    using QueuedRelease = Queued<ReleaseJob, bool, true>;
    using QueuedReleaseIf = Queued<ReleaseIfJob, int, 1>;

    struct GiveBackLoad {
        void operator()(QZ2D::CFileData* package) const;
    };
    struct Hold {
        std::unique_ptr<QZ2D::CFileData, GiveBackLoad> package;
        IfsFileDetail detail;
    };
    struct LoadInProgress {
        IfsFileDetail detail;
        bool released = false;  ///< A release matched it: it is given back as it arrives.
    };

    void Run();
    /// Takes the next load off the queue; it comes answered already when the owner holds the package read.
    std::optional<QueuedLoad> TakeNextLoad();
    /// Adds the owner's hold on a package that another owner holds read; null when there is none.
    QZ2D::CFileData* Share(const LoadJob& job);
    /// Under m_tableMutex.
    QZ2D::CFileData* FindHeld(std::string_view path, OwnerKey owner) const;
    QZ2D::CFileData* Load(const LoadJob& job);
    bool Release(const ReleaseJob& job);
    /// The holds that went, for the caller to give back once it has let go of the locks.
    std::vector<Hold> ReleaseIf(const ReleaseIfJob& job, int& count);
    void ReleaseFromPlayer();

    ZelX::Threading::ZelThread m_thread;
    bool m_started = false;
    std::atomic<bool> m_quit = false;

    // Taken before m_tableMutex where both are held.
    zel::Mutex m_requestMutex;
    /// Set when a request comes, or the loader is to quit: it ends the loader's pause.
    zel::Event m_requested;
    std::deque<QueuedLoad> m_loads;
    std::vector<QueuedRelease> m_releases;
    /// What the packages given back by other threads left in the player, for the loader to let go of.
    std::vector<QZ2D::CFileData::PlayerPackage> m_playerReleases;
    bool m_closed = false;

    mutable zel::Mutex m_tableMutex;
    std::map<std::string, std::map<OwnerKey, Hold>, std::less<>> m_table;
    /// The load that the loader is busy with, under m_tableMutex.
    std::optional<LoadInProgress> m_loading;
};

GraphicThreadLoader& GetGraphicThreadLoader();

}  // namespace GraphicUtility
