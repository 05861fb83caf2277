#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// How a screen drives its navigator: SetCrew first, then Create, and every frame PreUpdate, Update and Draw.
/// Every operation is harmless while there is nothing to show. For the main thread.
class CCrewComponentBase {
public:
    virtual ~CCrewComponentBase() = default;

    /// `sceneId` is the number of a SceneId.
    virtual bool SetCrew(std::uint32_t crewId, std::uint32_t sceneId) = 0;
    virtual bool Create(int priority, int x, int y) = 0;
    /// Takes the character off the screen until the next Create.
    virtual void Release() = 0;
    virtual void PreUpdate() {}
    virtual void Update() = 0;
    virtual void Draw() {}

    /// The scene's placement takes effect with the next position or scale.
    virtual void SetScene(std::uint32_t /*sceneId*/) {}
    virtual void SetVisible(bool visible) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetPositionForMyRoom() = 0;
    /// Below the mode carousel, smaller, where it leaves the panels free.
    virtual void SetPositionForModeSelect() = 0;
    virtual void SetPositionForResult() = 0;
    /// Covers `rate` of the remaining distance each frame.
    virtual void SlideTo(int offsetX, float rate) = 0;
    virtual void SetScaleXY(float x, float y) = 0;
    void SetScale(float scale) { SetScaleXY(scale, scale); }
    virtual void SetPriority(int priority) = 0;
    virtual void SetEyeBlink(bool /*enabled*/) {}

    virtual void PlayIn() = 0;
    virtual void PlayIdle() = 0;
    virtual void PlayOk() = 0;
    virtual void PlayOut() = 0;
    virtual void PlayGood() = 0;
    virtual void PlayBad() = 0;
    virtual void PlayVeryGood() = 0;
    virtual void PlayGoodLoop() {}
    virtual void PlayBadLoop() {}
    virtual void PlayVeryGoodLoop() {}
    /// The result panel's choice among the three above.
    void PlayResultForGrade(int grade);
    /// Plays a model's motion groups in turn; with `loop` the last one repeats.
    virtual void PlayMotions(const std::vector<std::string>& /*groups*/, bool /*loop*/) {}
    /// Holds a model's parameter.
    virtual void SetOutsideParameter(std::string_view /*name*/, float /*value*/, float /*weight*/) {}

    virtual bool IsAtRest() const = 0;
    /// Its models are still being read in the background; a crew that loads in place never is.
    virtual bool IsLoading() const { return false; }
    // These answer as a model does, which has no timeline.
    virtual bool IsAtRestLabel() const { return true; }
    virtual bool IsLive2D() const { return true; }
    virtual bool IsPastLabel(std::string_view /*label*/) const { return true; }
    virtual int GetCurrentFrame() const { return 0; }
    /// The last motion of each model, as in "Idle_0/Out1_0(finished)".
    virtual std::string GetMotionText() const { return {}; }
};

namespace live2d {

/// The shared component for a crew that has a model, else a new 2D one. SetCrew is still to be called.
std::shared_ptr<CCrewComponentBase> ObtainCrewComponent(int crewId);

/// Whether a screen that waits for its navigator to come to rest may go on: no navigator, one at rest, or
/// `waitedMs` reached `limitMs`. A 2D navigator with nothing on screen never comes to rest, so every such
/// wait is bounded.
bool IsCrewWaitOver(const CCrewComponentBase* crew, std::uint32_t waitedMs, std::uint32_t limitMs);

/// Holds the calling thread, asleep on the host clock, while the crew loads, for at most `limitMs`. True when it has
/// finished loading (or there is none).
bool WaitWhileCrewLoads(const CCrewComponentBase* crew, std::uint32_t limitMs);

}  // namespace live2d
