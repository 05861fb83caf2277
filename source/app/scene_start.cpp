/*
 * Holds one request to start a scene, as an id and an optional prepare function in file-wide
 * state, until the main flow collects it. A newer request replaces the older. Requests may come
 * during the boot, but UnwindForSceneStart and TakeSceneStart do nothing before MarkBootFinished.
 * After that, unwinding sends the running sequences back to the main flow, which then takes the
 * request and so clears it.
 */
#include "app/scene_start.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/scene_registry.h"
#include "framework/sequence.h"
#include "host/zel/log.h"
#include "platform/config.h"

namespace {

constexpr const char* kStartSceneKey = "debug_env/START_SCENE";
constexpr std::int32_t kNoStartScene = -1;

bool g_bootFinished = false;
framework::SceneId g_requestedId = framework::SceneId::None;
std::function<framework::SceneValue()> g_prepare;

}  // namespace

namespace app {

void RequestSceneStart(framework::SceneId id, std::function<framework::SceneValue()> prepare) {
    g_requestedId = id;
    g_prepare = std::move(prepare);
}

void RequestConfiguredSceneStart() {
    const std::int32_t number = GetApplicationConfig().GetInt(kStartSceneKey, kNoStartScene);
    if (number == kNoStartScene)
        return;
    const auto registry = GetSceneRegistry();
    const auto row = std::find_if(registry.begin(), registry.end(), [&](const framework::ProcessRow& entry) {
        return framework::ToNumber(entry.id) == number;
    });
    if (row == registry.end()) {
        zel_log_warning("app", "%s: no scene has the id %d", kStartSceneKey, number);
        return;
    }
    zel_log_info("app", "%s: the boot goes on to %s", kStartSceneKey, row->name);
    RequestSceneStart(row->id);
}

bool IsSceneStartPending() {
    return g_requestedId != framework::SceneId::None;
}

framework::SceneId GetPendingSceneStart() {
    return g_requestedId;
}

// Does not check for a pending start itself, so the caller must. Sequences that wait for a child
// are passed over.
void UnwindForSceneStart() {
    if (!g_bootFinished)
        return;
    for (const framework::ProcessRow& row : GetSceneRegistry()) {
        auto* sequence = framework::FindProcess<CSequence>(row.id);
        // One that has not attached yet does not know its caller.
        if (sequence && sequence->GetCallerId() != framework::SceneId::None && !sequence->IsWaitingForChild())
            sequence->ReturnTo(framework::SceneId::MainFlow);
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
    // Both globals are emptied before prepare() runs, as braces evaluate from left to right. A
    // prepare function that requests another start therefore keeps that new request.
    const auto prepare = std::exchange(g_prepare, {});
    return SceneStart{std::exchange(g_requestedId, framework::SceneId::None),
                      prepare ? prepare() : framework::SceneValue()};
}

}  // namespace app
