#pragma once

namespace framework {

/// What the main flow needs of the screen on which a player chooses an appeal card.
class IAppealCardSelection {
public:
    virtual ~IAppealCardSelection() = default;
    /// Once after a boot, when the game's data is loaded.
    virtual void Prepare() = 0;
};

/// Null while the game has no such screen. Main thread only.
inline IAppealCardSelection*& GetAppealCardSelection() {
    static IAppealCardSelection* selection = nullptr;
    return selection;
}

}  // namespace framework

inline void PrepareAppealCardSelection() {
    if (framework::IAppealCardSelection* selection = framework::GetAppealCardSelection())
        selection->Prepare();
}
