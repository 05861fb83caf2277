/*
 * Holds the pointers to the play context in use, to the attached one and to the track generator's
 * state, and forwards the generator questions. It owns none of them. A context must be attached or
 * set before GetPlayContext, which dereferences its pointer unchecked.
 */
#include "gamedata/music/play_context.h"

namespace gamedata {

namespace {

PlayContext* g_attached = nullptr;
PlayContext* g_context = nullptr;
ITrackGeneratorState* g_trackGenerator = nullptr;

}  // namespace

bool PlayContext::IsTrackGeneratorReady() const {
    return g_trackGenerator && g_trackGenerator->IsReady();
}

bool PlayContext::IsBattleTrackGeneratorReady() const {
    return g_trackGenerator && g_trackGenerator->IsBattleReady();
}

bool PlayContext::CanGenerateTrack(const AutomaMusicData& track) const {
    return g_trackGenerator && g_trackGenerator->CanGenerateTrack(track);
}

void SetTrackGeneratorState(ITrackGeneratorState* state) {
    g_trackGenerator = state;
}

void RebuildTrackGeneratorState() {
    if (g_trackGenerator)
        g_trackGenerator->Rebuild();
}

PlayContext& GetPlayContext() {
    return *g_context;
}

void AttachPlayContext(PlayContext& context) {
    // Compared before g_attached changes: equal pointers, as at the start when both are null, mean
    // that no substitute is in use.
    if (g_context == g_attached)
        g_context = &context;
    g_attached = &context;
}

void SetPlayContext(PlayContext* context) {
    g_context = context ? context : g_attached;
}

}  // namespace gamedata
