#pragma once

#include <cstdint>
#include <vector>

#include "platform/state_machine.h"
#include "ui/component/menu_component.h"

namespace MusicSelectComponent {

/// Asks the online service's lounge, again and again while music select runs, which musics others wait to be matched
/// on, so that their panels can say so. One for the process; main thread only.
class CMusicMatchingTargetList final : public CMenuComponentBase {
public:
    /// Creates it on first use, restarts it on every call.
    static CMusicMatchingTargetList& GetInstance();
    /// Null while there is none.
    static CMusicMatchingTargetList* Find();
    static void DestroyInstance();

    void Release() override;
    void Update() override;
    /// Empties the list and idles.
    bool Restart();
    /// Polls while the lounge is enabled; otherwise stays idle.
    void StartPolling(bool loungeEnabled);

    void StateFuncIdle() {}
    void StateFuncPoll();

    const std::vector<std::uint32_t>& GetTargets() const { return m_targets; }
    std::uint32_t GetWait() const { return m_wait; }

private:
    enum class Step { Request = 0, Wait = 1, Retry = 2 };

    StateFuncRunner<CMusicMatchingTargetList> m_runner;
    std::vector<std::uint32_t> m_targets;
    std::uint32_t m_wait = 0;
};

}  // namespace MusicSelectComponent
