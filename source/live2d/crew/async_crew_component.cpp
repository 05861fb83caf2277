/*
 * Loads crew models on a worker while screens go on using the component as if they were there.
 * SetCrew only notes a request and most other calls are queued; Poll, run from the main loop,
 * takes over a finished display, starts the requested load and replays the queue. Until that
 * takeover the previous display stays in use. A load that is dropped early moves to the registry's
 * orphans, where its display outlives the job that writes into it.
 */
#include "live2d/crew/async_crew_component.h"

#include <mutex>
#include <utility>

#include "gamedata/crew/crew_queries.h"
#include "live2d/crew/model_crew_component.h"
#include "platform/worker_pool.h"
#include "qz2d/immortal.h"

namespace {

/// The job only borrows the display, so that the models are never freed on the worker.
struct DisplayLoad {
    std::unique_ptr<CLive2DCrewComponent> display;
    platform::BackgroundJob job;
};

struct Live2DAsyncCrewComponentRegistry {
    CLive2DAsyncCrewComponent shared;
    std::weak_ptr<CLive2DAsyncCrewComponent> sharedHandle;

    // Guards the two lists below. It is recursive because ForEachComponent holds it while a
    // component may drop its load, and that load's destructor locks it again in Abandon.
    std::recursive_mutex mutex;
    std::vector<std::weak_ptr<CLive2DAsyncCrewComponent>> components;
    /// Loads that nobody wants any more, until their jobs have ended.
    std::vector<DisplayLoad> orphans;
};

Live2DAsyncCrewComponentRegistry& GetLive2DAsyncCrewComponentRegistry() {
    static auto& registry = QZ2D::MakeImmortal<Live2DAsyncCrewComponentRegistry>();
    return registry;
}

void ForEachComponent(void (CLive2DAsyncCrewComponent::*operation)()) {
    auto& registry = GetLive2DAsyncCrewComponentRegistry();
    const std::scoped_lock lock(registry.mutex);
    (registry.shared.*operation)();
    std::erase_if(registry.components, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : registry.components) {
        // The last holder may let go on another thread after the sweep above, so the entry is
        // locked again, which also keeps the component alive during the call.
        if (const auto component = entry.lock())
            (*component.*operation)();
    }
}

std::vector<DisplayLoad> TakeOrphans() {
    auto& registry = GetLive2DAsyncCrewComponentRegistry();
    const std::scoped_lock lock(registry.mutex);
    // The list is swapped out, so a caller can abandon a load again without changing the list it
    // is walking.
    return std::exchange(registry.orphans, {});
}

void Abandon(DisplayLoad load) {
    auto& registry = GetLive2DAsyncCrewComponentRegistry();
    const std::scoped_lock lock(registry.mutex);
    registry.orphans.push_back(std::move(load));
}

}  // namespace

struct CLive2DAsyncCrewComponent::Load {
    Outfit outfit;
    DisplayLoad work;

    // A display that is still here was not taken over by Poll, and its job may still be filling
    // it. Freeing it now would leave the worker with a dangling pointer.
    ~Load() {
        if (work.display)
            Abandon(std::move(work));
    }
};

CLive2DAsyncCrewComponent::CLive2DAsyncCrewComponent() : m_inner(std::make_unique<CLive2DCrewComponent>()) {}

CLive2DAsyncCrewComponent::~CLive2DAsyncCrewComponent() = default;

bool CLive2DAsyncCrewComponent::SetCrew(std::uint32_t crewId, std::uint32_t sceneId) {
    const Outfit outfit = {crewId, GetCrewCharacterNumber(static_cast<int>(crewId))};
    // The comparison is with the loaded outfit, not with one that is still loading. The costume
    // counts too, so the same crew in another costume is loaded anew.
    if (outfit == m_outfit) {
        // Has to come before the new request is set, because Cancel clears the request as well.
        Cancel();
        m_loadRequest = [this, sceneId] { m_inner->SetScene(sceneId); };
    } else {
        m_commands.clear();
        m_loadRequest = [this, outfit, sceneId] { StartLoadJob(outfit, sceneId); };
    }
    return true;
}

void CLive2DAsyncCrewComponent::StartLoadJob(Outfit outfit, std::uint32_t sceneId) {
    // Replacing a load that still runs sends it to the orphans. If crew 7 is requested while crew
    // 5 loads, the display of crew 5 is never shown and the queued calls wait for crew 7.
    m_load = std::make_unique<Load>();
    m_load->outfit = outfit;
    m_load->work.display = std::make_unique<CLive2DCrewComponent>();
    // Which models the crew has depends on the player, whose records belong to this thread.
    m_load->work.job = GetBackgroundWorkerPool().Post([display = m_load->work.display.get(),
                                                       numbers = GetCrewModelInfo(static_cast<int>(outfit.crewId)),
                                                       sceneId] { display->LoadModels(numbers, sceneId); });
}

bool CLive2DAsyncCrewComponent::Create(int priority, int x, int y) {
    m_commands.emplace_back([=, this](Base&) { CreateNow(priority, x, y); });
    return true;
}

// Runs from the queue, so it calls the display directly. A display that was created before is put
// back to its starting state instead of being created twice.
void CLive2DAsyncCrewComponent::CreateNow(int priority, int x, int y) {
    if (std::exchange(m_created, true)) {
        m_inner->ResetPose();
        m_inner->SetSuspended(false);
        m_inner->SetPriority(priority);
        m_inner->SetPosition(x, y);
        m_inner->SetScale(1);
        m_inner->PlayIn();
    } else {
        m_inner->Create(priority, x, y);
    }
    m_released = false;
}

void CLive2DAsyncCrewComponent::Release() {
    m_inner->SetVisible(false);
    m_inner->SetSuspended(true);
    // Remembered because Update sets the visibility anew each time; without the flag it would show
    // the models again.
    m_released = true;
}

void CLive2DAsyncCrewComponent::Update() {
    m_inner->SetVisible(m_visible && !m_released);
    m_inner->SetSuspended(m_released);
    m_inner->Update();
}

void CLive2DAsyncCrewComponent::SetVisible(bool visible) {
    m_commands.emplace_back([this, visible](Base& display) {
        // Kept here as well as passed on, since Update combines it with the released state.
        m_visible = visible;
        display.SetVisible(visible);
    });
}

bool CLive2DAsyncCrewComponent::IsLoading() const {
    return m_load && !m_load->work.job->IsDone();
}

bool CLive2DAsyncCrewComponent::IsAtRest() const {
    return m_inner->IsAtRest();
}

std::string CLive2DAsyncCrewComponent::GetMotionText() const {
    return m_inner->GetMotionText();
}

void CLive2DAsyncCrewComponent::Poll() {
    // The takeover comes before the request, which may replace m_load. Moving the display out
    // first leaves the load's destructor nothing to abandon, and the new display still has to be
    // created.
    if (m_load && m_load->work.job->IsDone()) {
        m_outfit = m_load->outfit;
        m_inner = std::move(m_load->work.display);
        m_created = false;
        m_load.reset();
    }
    if (const auto request = std::exchange(m_loadRequest, nullptr))
        request();
    // Calls are replayed only when no load is under way, so a request started just above holds
    // them back until its own display arrives.
    for (; !m_load && !m_commands.empty(); m_commands.pop_front())
        m_commands.front()(*m_inner);
}

void CLive2DAsyncCrewComponent::Cancel() {
    m_commands.clear();
    m_load.reset();
    m_loadRequest = nullptr;
}

void CLive2DAsyncCrewComponent::Unload() {
    Cancel();
    m_inner = std::make_unique<CLive2DCrewComponent>();
    m_outfit = {};
    m_created = m_released = false;
    m_visible = true;
}

std::shared_ptr<CLive2DAsyncCrewComponent> GetSharedCrewComponent() {
    auto& registry = GetLive2DAsyncCrewComponentRegistry();
    auto handle = registry.sharedHandle.lock();
    if (!handle) {
        // The handle points into the registry, so its deleter frees nothing. It hides the models
        // and drops waiting work, while the loaded crew stays for the next holder.
        handle.reset(&registry.shared, [](CLive2DAsyncCrewComponent* component) {
            component->Release();
            component->Cancel();
        });
        registry.sharedHandle = handle;
    }
    return handle;
}

void live2d::PreloadSharedCrew(std::uint32_t crewId, std::uint32_t sceneId) {
    GetLive2DAsyncCrewComponentRegistry().shared.SetCrew(crewId, sceneId);
}

std::shared_ptr<CLive2DAsyncCrewComponent> CreateLive2DAsyncCrewComponent() {
    auto component = std::make_shared<CLive2DAsyncCrewComponent>();
    auto& registry = GetLive2DAsyncCrewComponentRegistry();
    const std::scoped_lock lock(registry.mutex);
    // The list holds a weak reference, so being polled does not keep a component alive.
    registry.components.push_back(component);
    return component;
}

void UpdateAllLive2DAsyncCrewComponents() {
    ForEachComponent(&CLive2DAsyncCrewComponent::Poll);
    // Finished loads are freed with this list, on the calling thread; the others go back to wait
    // for the next call.
    for (DisplayLoad& load : TakeOrphans()) {
        if (!load.job->IsDone())
            Abandon(std::move(load));
    }
}

void live2d::UnloadAllLive2DAsyncCrewComponents() {
    ForEachComponent(&CLive2DAsyncCrewComponent::Unload);
    // The displays are destroyed with the list after the loop, when every job in it has ended.
    for (const DisplayLoad& load : TakeOrphans())
        load.job->Wait();
}
