#pragma once

#include <atomic>
#include <cstdint>

#include "framework/scene.h"
#include "host/zel/memory.h"
#include "host/zel/thread.h"

/// A scene that first runs `LoadMain` on a thread of its own. Until that is done it is not drawn and ignores TEST.
class CPJOBaseScene : public CScene {
public:
    /// Half a second: a loader that is slower than that no longer holds the scene's start.
    static constexpr std::uint32_t kMostFramesHeldBeforeLoaded = 30;

protected:
    enum class SceneState { Loading, Loaded, Starting, Running, Leaving, Left };

    bool OnAttach(const framework::SceneValue& param) override;
    /// A scene whose sprites and packages are to outlast it overrides this with `CPJOBaseScene::OnDetach(false)`.
    void OnDetach() override { OnDetach(true); }
    void OnDetach(bool releaseLayers);
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    // The hooks, in the order in which they come.
    virtual bool Prepare() { return true; }
    virtual bool OnSceneAttach(const framework::SceneValue& /*param*/) { return true; }
    /// On the load thread. It must not wait for the main thread, which joins it when the scene is killed.
    virtual void LoadMain() {}
    virtual void OnLoading() {}
    /// In the frame that sees the load end, after its `OnLoading`: work that may come a frame before `OnLoaded`.
    virtual void OnLoadEnded() {}
    /// In each frame after the load's end, before `OnLoaded`: true holds the scene in the frame between them, for at
    /// most `kMostFramesHeldBeforeLoaded` frames, while what its first frames draw is still being made elsewhere.
    virtual bool IsHeldBeforeLoaded() const { return false; }
    virtual void OnLoaded() {}
    virtual void OnChildReturned(const framework::SceneValue& /*result*/) {}
    virtual void OnSceneUpdate() {}
    /// Also while loading and leaving.
    virtual void OnEveryFrame() {}
    virtual void OnSceneDetach(bool /*releaseLayers*/) {}
    virtual void OnAfterDetach() {}

    /// False when it was started before, or the system refuses it.
    bool StartLoadThread();
    bool IsLoaded() const { return m_loaded; }

    /// The state begins with the next frame. Leaving ends the scene with the result 0.
    void RequestSceneState(SceneState state) { m_requestedState = state; }
    SceneState GetSceneState() const { return m_sceneState; }
    std::uint32_t GetFramesSinceLoading() const { return m_framesSinceLoading; }
    std::uint32_t GetFramesInSceneState() const { return m_framesInState; }

private:
    void RunSceneState();
    void LoadThreadEntry();

    SceneState m_sceneState = SceneState::Loading;
    SceneState m_requestedState = SceneState::Loading;
    std::uint32_t m_framesSinceLoading = 0;
    std::uint32_t m_framesInState = 0;
    std::atomic<bool> m_loaded = false;
    /// The main thread's share of its arena, kept through the trim as the load starts.
    zel::KeptHeapPages m_keptPages;
    zel::Thread m_loadThread;
};
