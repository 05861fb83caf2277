#pragma once

namespace gamedata {

/// Set by the result scene to have the last stage's chart played once more; the main flow takes it. Main thread only.
inline bool& IsExtraStagePending() {
    static bool pending = false;
    return pending;
}

}  // namespace gamedata
