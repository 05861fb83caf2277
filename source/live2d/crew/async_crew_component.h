#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "live2d/crew/crew_component_base.h"

class CLive2DCrewComponent;

/// The display that screens use for a crew with models. The models load in the background; calls made meanwhile are
/// replayed in order once they are there. A change of crew drops the calls that still wait.
class CLive2DAsyncCrewComponent final : public CCrewComponentBase {
public:
    CLive2DAsyncCrewComponent();
    ~CLive2DAsyncCrewComponent() override;

    bool SetCrew(std::uint32_t crewId, std::uint32_t sceneId) override;
    bool Create(int priority, int x, int y) override;
    /// Hides and freezes the models at once; they stay loaded.
    void Release() override;
    void Update() override;

    void SetScene(std::uint32_t sceneId) override { Defer(&Base::SetScene, sceneId); }
    void SetVisible(bool visible) override;
    void SetPosition(int x, int y) override { Defer(&Base::SetPosition, x, y); }
    void SetPositionForMyRoom() override { Defer(&Base::SetPositionForMyRoom); }
    void SetPositionForModeSelect() override { Defer(&Base::SetPositionForModeSelect); }
    void SetPositionForResult() override { Defer(&Base::SetPositionForResult); }
    void SlideTo(int offsetX, float rate) override { Defer(&Base::SlideTo, offsetX, rate); }
    void SetScaleXY(float x, float y) override { Defer(&Base::SetScaleXY, x, y); }
    void SetPriority(int priority) override { Defer(&Base::SetPriority, priority); }
    void SetEyeBlink(bool enabled) override { Defer(&Base::SetEyeBlink, enabled); }

    void PlayIn() override { Defer(&Base::PlayIn); }
    void PlayIdle() override { Defer(&Base::PlayIdle); }
    void PlayOk() override { Defer(&Base::PlayOk); }
    void PlayOut() override { Defer(&Base::PlayOut); }
    void PlayGood() override { Defer(&Base::PlayGood); }
    void PlayBad() override { Defer(&Base::PlayBad); }
    void PlayVeryGood() override { Defer(&Base::PlayVeryGood); }
    void PlayGoodLoop() override { Defer(&Base::PlayGoodLoop); }
    void PlayBadLoop() override { Defer(&Base::PlayBadLoop); }
    void PlayVeryGoodLoop() override { Defer(&Base::PlayVeryGoodLoop); }
    void PlayMotions(const std::vector<std::string>& groups, bool loop) override {
        Defer(&Base::PlayMotions, groups, loop);
    }
    void SetOutsideParameter(std::string_view name, float value, float weight) override {
        Defer(&Base::SetOutsideParameter, std::string(name), value, weight);
    }

    /// These three tell of the crew that is loaded so far.
    bool IsAtRest() const override;
    std::string GetMotionText() const override;
    std::uint32_t GetLoadedCrewId() const { return m_outfit.crewId; }
    bool IsReleased() const { return m_released; }
    /// Only while the background job reads the models; the next Poll takes them over.
    bool IsLoading() const override;

    /// The main loop's step: takes over a finished load, starts the next, replays the calls.
    void Poll();
    /// Forgets the load, the request and the calls that wait.
    void Cancel();
    /// Also lets go of the models, as if no crew had ever been set.
    void Unload();

private:
    using Base = CCrewComponentBase;
    struct Outfit {
        std::uint32_t crewId = 0;
        int chosenCostume = 0;
        bool operator==(const Outfit&) const = default;
    };
    struct Load;

    void Defer(auto operation, auto... arguments) {
        m_commands.emplace_back([=](Base& display) { (display.*operation)(arguments...); });
    }
    void StartLoadJob(Outfit outfit, std::uint32_t sceneId);
    void CreateNow(int priority, int x, int y);

    std::unique_ptr<CLive2DCrewComponent> m_inner;
    Outfit m_outfit;
    bool m_created = false;
    bool m_released = false;
    bool m_visible = true;
    std::unique_ptr<Load> m_load;
    std::function<void()> m_loadRequest;
    std::deque<std::function<void(Base&)>> m_commands;
};

/// The component that keeps its crew loaded from screen to screen. It is released when its last holder lets go.
std::shared_ptr<CLive2DAsyncCrewComponent> GetSharedCrewComponent();
namespace live2d {

/// Sets the shared component's crew without holding it: a handle that is let go at once would cancel the load.
void PreloadSharedCrew(std::uint32_t crewId, std::uint32_t sceneId);

}  // namespace live2d
/// A component of the caller's own, which the main loop polls for as long as it lives. Any thread may call.
std::shared_ptr<CLive2DAsyncCrewComponent> CreateLive2DAsyncCrewComponent();
/// Polls the shared component and then the others.
void UpdateAllLive2DAsyncCrewComponents();
namespace live2d {

/// At shutdown: waits for the loads that run, and has every component let go of its models.
void UnloadAllLive2DAsyncCrewComponents();

}  // namespace live2d
