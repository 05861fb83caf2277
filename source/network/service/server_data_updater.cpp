/*
 * Keeps the common data and the hiscores up to date in the background. Requests to refresh go into
 * a queue that works on one task at a time, and each task decides by its own interval whether the
 * service is really asked. Update must be called regularly: it asks the current task, moves on
 * when that task is idle again, and steps both tasks.
 */
#include "network/service/server_data_updater.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/time.h"
#include "network/service/cabinet_requests.h"

namespace {

using namespace std::chrono_literals;

/// A job that runs when it is asked to, unless its last success is too recent.
class RefreshTask {
public:
    explicit RefreshTask(zel::Duration interval) : m_interval(interval) {}
    virtual ~RefreshTask() = default;

    bool IsIdle() const { return m_state == State::Idle; }
    // Starts nothing by itself; it only makes the next Ask run whatever the interval.
    void Force() { m_lastSuccess.reset(); }
    void Ask() {
        if (IsIdle())
            m_state = State::Asked;
    }

    void Step() {
        if (m_state == State::Asked) {
            // With an interval of 60 s and a success at 100 s, a request at 130 s goes back to
            // Idle without a call, while one at 160 s runs.
            m_state = !m_lastSuccess || zel::Now() - *m_lastSuccess >= m_interval ? State::Running : State::Idle;
            if (m_state == State::Running)
                Begin();
        } else if (const std::optional<bool> succeeded = m_state == State::Running ? Poll() : std::nullopt) {
            // A failure leaves the time of the last success alone, so it does not hold back the
            // next attempt.
            if (*succeeded)
                m_lastSuccess = zel::Now();
            m_state = State::Idle;
        }
    }

private:
    enum class State { Idle, Asked, Running };

    virtual void Begin() = 0;
    /// Nothing while it runs.
    virtual std::optional<bool> Poll() = 0;

    zel::Duration m_interval;
    std::optional<zel::Duration> m_lastSuccess;
    State m_state = State::Idle;
};

class CommonRefreshTask final : public RefreshTask {
public:
    CommonRefreshTask() : RefreshTask(60s) {}

private:
    void Begin() override {
        // Poll takes true from UpdateRequest as the end of a request. One that is still under way
        // is thus not restarted, and this task waits for its result instead.
        if (auto& common = gamedata::GameData<CCommonGameData>(); common.UpdateRequest())
            common.RestartRequest();
    }

    std::optional<bool> Poll() override {
        auto& common = gamedata::GameData<CCommonGameData>();
        return common.UpdateRequest() ? std::optional(common.HasRequestSucceeded()) : std::nullopt;
    }
};

class HiscoreRefreshTask final : public RefreshTask {
public:
    HiscoreRefreshTask() : RefreshTask(1800s) {}

private:
    static constexpr int kDefaultPageSize = 768;

    void Begin() override {
        const int size = GetEventParam(EventSwitchId::HISCORE_DATA_LIMIT, kDefaultPageSize);
        // A limit of zero would never move the offset on, so zero and negative settings fall back
        // to the default.
        m_page = {.offset = 0, .limit = static_cast<std::uint32_t>(size > 0 ? size : kDefaultPageSize)};
        // The return value can be ignored: a refused request is marked as failed, and the next
        // Poll ends the task.
        network::GetServiceRequest<COrbServGameHiscore>().Enqueue(m_page);
    }

    // Fetches page after page and succeeds only after the last. One failed page fails the whole
    // task, and the next run starts again from offset 0.
    std::optional<bool> Poll() override {
        auto& request = network::GetServiceRequest<COrbServGameHiscore>();
        if (!request.HasSucceeded())
            return request.IsPending() ? std::nullopt : std::optional(false);
        m_page.offset += m_page.limit;
        // Offsets run over music ids, not over a count of songs. With a limit of 768 and a highest
        // id of 2000, pages start at 0, 768 and 1536; the next offset, 2304, lies past every id
        // and ends the task. An empty music list ends it after one page.
        const auto isLeft = [this](const MusicInfoEntry* music) {
            return std::cmp_greater_equal(music->id, m_page.offset);
        };
        if (std::ranges::none_of(gamedata::GameData<CMusicInfoGameData>().GetMusics(), isLeft))
            return true;
        request.Enqueue(m_page);
        return std::nullopt;
    }

    network::HiscorePage m_page;
};

}  // namespace

class CServerDataUpdater::CServerDataUpdaterImpl {
public:
    void Queue(RefreshTask& task) {
        // Only waiting tasks are compared, so the current one can be queued for another turn.
        if (std::ranges::count(m_queue, &task) == 0)
            m_queue.push_back(&task);
        if (!m_current)
            StartNextTask();
    }

    bool IsBusyWith(const RefreshTask& task) const {
        return m_current == &task || std::ranges::count(m_queue, &task) > 0;
    }
    bool IsIdle() const { return !m_current; }

    void Update() {
        // A task not yet asked is idle as well, so asking has to come before the idle check, or
        // the task would be skipped. It is stepped in the same update, and its end is noticed in
        // the next one.
        if (m_current && !std::exchange(m_asked, true))
            m_current->Ask();
        else if (m_current && m_current->IsIdle())
            StartNextTask();
        common.Step();
        hiscore.Step();
    }

    CommonRefreshTask common;
    HiscoreRefreshTask hiscore;

private:
    void StartNextTask() {
        // No current task means that the queue is empty too, which is why IsIdle looks at nothing
        // else.
        m_current = m_queue.empty() ? nullptr : m_queue.front();
        m_asked = false;
        if (m_current)
            m_queue.pop_front();
    }

    std::deque<RefreshTask*> m_queue;
    RefreshTask* m_current = nullptr;
    bool m_asked = false;
};

CServerDataUpdater& CServerDataUpdater::GetInstance() {
    static CServerDataUpdater updater;
    return updater;
}

CServerDataUpdater::CServerDataUpdater() {
    Reset();
}

CServerDataUpdater::~CServerDataUpdater() = default;

void CServerDataUpdater::Reset() {
    // Discards the queue and the times of the last successes, so the next refresh of either task
    // is not held back by its interval.
    m_impl = std::make_unique<CServerDataUpdaterImpl>();
}

void CServerDataUpdater::QueueUpdateTasks(bool resetTimer, bool mainOnly) {
    // The hiscores are not forced, so their 1800 s interval still applies.
    if (resetTimer)
        m_impl->common.Force();
    m_impl->Queue(m_impl->common);
    if (!mainOnly)
        m_impl->Queue(m_impl->hiscore);
}

bool CServerDataUpdater::IsUpdateDone() const {
    // Says that the common task is neither current nor waiting, not that it succeeded; it is also
    // true before anything was queued.
    return !m_impl->IsBusyWith(m_impl->common);
}

bool CServerDataUpdater::IsIdle() const {
    return m_impl->IsIdle();
}

void CServerDataUpdater::Update() {
    m_impl->Update();
}
