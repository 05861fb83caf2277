#include "framework/pjo_base_scene.h"

#include "host/zel/log.h"
#include "host/zel/memory.h"
#include "platform/diagnostics/debug_dump.h"

namespace {

constexpr const char* kLogCategory = "CPJOBaseScene";
constexpr std::size_t kLoadStackSize = 16384;
constexpr int kLoadPriority = 1;

}  // namespace

bool CPJOBaseScene::OnAttach(const framework::SceneValue& param) {
    SceneBreadcrumbPrintf("CPJOBaseScene::OnAttach in");
    GetFade().Reset();
    SetDrawEnabled(false);
    return Prepare() && OnSceneAttach(param);
}

void CPJOBaseScene::OnDetach(bool releaseLayers) {
    // First, because the load may still be using what is released below.
    zel_thread_join(m_loadThread);
    OnSceneDetach(releaseLayers);
    ReleaseScreen(releaseLayers);
    OnAfterDetach();
    SaveSwitchCounters();
}

void CPJOBaseScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    if (childReturned)
        OnChildReturned(result);
    RunSceneState();
    OnEveryFrame();

    ++m_framesInState;
    if (m_sceneState > SceneState::Loaded)
        ++m_framesSinceLoading;
    EndUpdate(childReturned);
    if (m_requestedState != m_sceneState) {
        m_sceneState = m_requestedState;
        m_framesInState = 0;
    }
    if (m_sceneState >= SceneState::Running)
        CheckTestSwitch();
}

void CPJOBaseScene::RunSceneState() {
    switch (m_sceneState) {
        case SceneState::Loading:
            StartLoadThread();
            OnLoading();
            if (m_loaded) {
                OnLoadEnded();
                RequestSceneState(SceneState::Loaded);
            }
            break;
        case SceneState::Loaded:
            if (m_framesInState < kMostFramesHeldBeforeLoaded && IsHeldBeforeLoaded())
                break;
            OnLoaded();
            SetDrawEnabled(true);
            [[fallthrough]];
        case SceneState::Starting: RequestSceneState(SceneState::Running); [[fallthrough]];
        case SceneState::Running: OnSceneUpdate(); break;
        case SceneState::Leaving: RequestSceneState(SceneState::Left); break;
        case SceneState::Left: Return(); break;
    }
}

bool CPJOBaseScene::StartLoadThread() {
    if (m_loadThread.Joinable())
        return false;
    m_keptPages.Take();
    m_loadThread = zel_thread_create(
        "scene load", [this] { LoadThreadEntry(); }, kLoadStackSize, kLoadPriority);
    if (!m_loadThread.Joinable())
        m_keptPages.Release();
    return m_loadThread.Joinable();
}

void CPJOBaseScene::LoadThreadEntry() {
    zel_log_info(kLogCategory, "LoadThread start.");
    // The scene before has let go of what it held: the pages that the heap kept of it go back before this load
    // takes its own, which would otherwise stand on top of them at the scene's peak. All but the main thread's kept
    // share, which goes back to its arena backed once the load is done: the frames after it would otherwise take each
    // page anew, a fault at a time, wherever the driver draws more than in any frame since the trim.
    zel::GiveBackFreePages();
    LoadMain();
    m_keptPages.Touch();
    m_keptPages.Release();
    m_loaded = true;
    zel_log_info(kLogCategory, "LoadThread end.");
}
