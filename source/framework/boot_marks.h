#pragma once

namespace framework {

/// What happens only once after a boot. The main flow clears it in its attach. Main thread only.
struct BootMarks {
    bool updateChecked = false;
    bool warningSceneLeft = false;
    /// No game starts from the warning scene before this.
    bool makerLogoShown = false;
};

inline BootMarks& GetBootMarks() {
    static BootMarks marks;
    return marks;
}

}  // namespace framework
