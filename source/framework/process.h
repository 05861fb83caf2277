#pragma once

#include <cstdint>
#include <string>

#include "framework/scene_id.h"

class CProcess;
class CProcessDispatcher;
class CProcessMail;

namespace framework {

enum class ProcessState : std::uint32_t {
    Free = 0,
    Created = 1,  ///< Until the end of the frame in which it attaches.
    Running = 2,
    Suspended = 3,
    Resumed = 4,  ///< Until the end of the frame.
};

}  // namespace framework

/// A process's place in the dispatcher.
class CProcessInfo {
public:
    framework::SceneId GetId() const { return m_id; }
    /// The index of its priority list.
    int GetPriority() const { return m_priority; }
    framework::ProcessState GetState() const { return m_state; }

    bool IsAlive(framework::SceneId id) const { return GetProcess(id) != nullptr; }
    CProcess* GetProcess(framework::SceneId id) const;

private:
    friend class CProcess;
    friend class CProcessDispatcher;

    framework::SceneId m_id = framework::SceneId::None;
    int m_priority = 0;
    framework::ProcessState m_state = framework::ProcessState::Free;
    CProcessDispatcher* m_dispatcher = nullptr;
};

/// Whatever runs on screen: a flow, a scene or a resident display. The dispatcher owns it and calls it on the main
/// thread; its id and its mail are there from `Attach` on, not in the constructor.
class CProcess {
public:
    CProcess() = default;
    virtual ~CProcess() = default;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    /// False only skips this frame's `Update`: the process runs from the next frame on all the same.
    virtual bool Attach() = 0;
    /// Runs just before the process is deleted, provided that `Attach` has run.
    virtual void Detach() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;

    const CProcessInfo& GetProcessInfo() const { return m_info; }
    CProcessMail& GetMail() const;

protected:
    CProcessDispatcher& GetDispatcher() const { return *m_info.m_dispatcher; }

private:
    friend class CProcessDispatcher;

    CProcessInfo m_info;
};

namespace framework {

/// The live process of that id; null when there is none, or no dispatcher.
CProcess* FindProcess(SceneId id);

/// The same as a class or an interface, as in `FindProcess<CSceneCrossProcess>(SceneId::SceneCross)`. Ask at the moment
/// of use and do not keep the pointer.
template <class Process>
Process* FindProcess(SceneId id) {
    return dynamic_cast<Process*>(FindProcess(id));
}

}  // namespace framework

/// The name in the scene registry, for logs and dumps.
std::string GetProcessName(framework::SceneId id);
