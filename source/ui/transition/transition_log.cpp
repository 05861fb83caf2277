/*
 * Hands the shutter log the software info, with the current game mode, start type and stage type
 * as plain integers.
 */
#include "ui/transition/transition_log.h"

#include "gamedata/stage/stage_rules.h"
#include "host/ulm/system.h"
#include "platform/diagnostics/shutter_log.h"

namespace ui {

void OpenTransitionLog() {
    ShutterLog::OpenShutterLog(ulm_soft_info_get(), static_cast<int>(CurrentGameMode()),
                               static_cast<int>(CurrentStartType()), static_cast<int>(GetCurrentStageType(false)));
}

}  // namespace ui
