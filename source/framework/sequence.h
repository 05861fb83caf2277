#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "framework/process.h"
#include "framework/scene_value.h"

namespace framework {

class ISceneHost;

}  // namespace framework

struct ProcessMailItem;

/// A process that takes part in the call stack of screens.
///
/// Its requests take effect at the end of the frame, and the first one of a frame stands. One that cannot be carried
/// out changes nothing and returns false.
class CSequence : public CProcess {
public:
    bool Attach() final;
    void Detach() final;
    void Update() final;
    void Draw() final;

    /// Replaces this sequence by another, which will return to the same caller.
    bool GoTo(framework::SceneId id, framework::SceneValue param = {});
    /// Calls a child, and is suspended until that returns.
    bool ChangeChild(framework::SceneId id, framework::SceneValue param = {}, bool keepDrawing = false,
                     bool keepUpdating = false);
    /// Ends this sequence and wakes its caller.
    bool Return(framework::SceneValue result = {});
    /// Ends this sequence and all between it and the ancestor, without updating them.
    bool ReturnTo(framework::SceneId ancestor, framework::SceneValue result = {});

    framework::SceneId GetId() const { return GetProcessInfo().GetId(); }
    framework::SceneId GetCallerId() const { return m_record.caller; }
    /// None before the first child, and 0 once a child has returned.
    framework::SceneId GetChildId() const { return m_record.child; }
    bool IsWaitingForChild() const { return GetProcessInfo().GetState() == framework::ProcessState::Suspended; }

protected:
    virtual bool OnAttach(const framework::SceneValue& param) = 0;
    virtual void OnDetach() = 0;
    virtual void OnUpdate(bool childReturned, const framework::SceneValue& result) = 0;
    virtual void OnDraw() = 0;

    /// `OnDraw` is called only while this is on, as it is at first.
    void SetDrawEnabled(bool enabled) { m_drawEnabled = enabled; }
    framework::ISceneHost& GetHost() const;

private:
    struct SequenceRecord {
        framework::SceneId caller = framework::SceneId::None;
        framework::SceneId child = framework::SceneId::None;
        framework::SceneId previous = framework::SceneId::None;
    };
    struct SequenceRequest;

    bool AttachOnRequest(const framework::SceneValue& param);
    bool HasRequested() const;
    bool PostRequest(std::span<const ProcessMailItem> mails);
    bool WakeCaller(const SequenceRequest& request);

    SequenceRecord m_record;
    bool m_drawEnabled = true;
    std::optional<std::uint64_t> m_requestFrame;
};

/// The sequence that attached last. Loads that name no owner are charged to it. Any thread may ask.
framework::SceneId CurrentSequenceId();

namespace framework {

/// The number of sequences on the call stack, and of updates since the last attach: for the debug dump.
int GetSequenceAttachDepth();
int GetSequenceUpdateCount();

}  // namespace framework
