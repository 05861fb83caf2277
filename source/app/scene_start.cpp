#include "app/scene_start.h"

#include <utility>

#include "app/scene_registry.h"
#include "framework/sequence.h"

namespace {

bool g_bootFinished = false;
SceneId g_requestedId = SceneId::None;
std::function<SceneValue()> g_prepare;

}  // namespace

void RequestSceneStart(SceneId id, std::function<SceneValue()> prepare) {
    g_requestedId = id;
    g_prepare = std::move(prepare);
}

bool IsSceneStartPending() {
    return g_requestedId != SceneId::None;
}

void UnwindForSceneStart() {
    if (!g_bootFinished)
        return;
    for (const ProcessRow& row : GetSceneRegistry()) {
        auto* sequence = FindProcess<CSequence>(row.id);
        // One that has not attached yet does not know its caller.
        if (sequence && sequence->GetCallerId() != SceneId::None && !sequence->IsWaitingForChild())
            sequence->ReturnTo(SceneId::MainFlow);
    }
}

void MarkBootFinished() {
    g_bootFinished = true;
}

bool IsBootFinished() {
    return g_bootFinished;
}

std::optional<SceneStart> TakeSceneStart() {
    if (!g_bootFinished || !IsSceneStartPending())
        return std::nullopt;
    const auto prepare = std::exchange(g_prepare, {});
    return SceneStart{std::exchange(g_requestedId, SceneId::None), prepare ? prepare() : SceneValue()};
}
