#pragma once

namespace framework {

/// What the scenes and the flows tell each other about the operator's test mode. Main thread only.
struct TestModeState {
    /// A scene clears this while it must not be interrupted; every scene's detach sets it again.
    bool switchEnabled = false;
    /// TEST was pressed, and the scenes are unwinding to the main flow.
    bool requested = false;
    /// The operator asked for the test mode during the boot.
    bool bootToTest = false;
    /// From the attach of the test mode's flow to its detach.
    bool active = false;
};

inline TestModeState& GetTestModeState() {
    static TestModeState state;
    return state;
}

}  // namespace framework
