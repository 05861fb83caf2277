/*
 * Keeps the one credit state, handed out by reference for changes in place, and the application
 * phase, without a lock.
 */
#include "gamedata/credit_state.h"

namespace {

CreditState g_creditState;
ApplicationPhase g_applicationPhase = ApplicationPhase::Service;

}  // namespace

namespace gamedata {

CreditState& GetCreditState() {
    return g_creditState;
}

ApplicationPhase GetApplicationPhase() {
    return g_applicationPhase;
}

void SetApplicationPhase(ApplicationPhase phase) {
    g_applicationPhase = phase;
}

}  // namespace gamedata
