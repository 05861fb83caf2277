#include "framework/sequence.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "framework/memory_marks.h"
#include "framework/process_dispatcher.h"
#include "framework/scene_host.h"
#include "host/zel/log.h"
#include "platform/clock.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"

/// Travels in the Param mail of a request.
struct CSequence::SequenceRequest {
    enum class Kind { GoTo = 1, ChangeChild, Return, ReturnTo };

    Kind kind;
    framework::SceneValue param;
    /// What a new sequence takes over. For ReturnTo, `caller` is the ancestor.
    SequenceRecord record;
};

namespace {

using enum ProcessMailKind;

constexpr std::uint32_t kSlowAttachMs = 20000;
constexpr std::uint32_t kSlowDetachMs = 4000;

std::atomic<framework::SceneId> g_currentId = framework::SceneId::Boot;
std::atomic<int> g_attachDepth = 0;
std::atomic<int> g_updateCount = 0;

void LeaveBreadcrumb(const std::string& text) {
    DebugDumpPrintf("%s", text.c_str());
    CrashReportPrintf("%s", text.c_str());
}

void DumpIfSlow(const std::string& name, std::uint32_t startMs, std::uint32_t limitMs, char mark) {
    const std::uint32_t elapsedMs = platform::GetTickMs() - startMs;
    if (elapsedMs <= limitMs)
        return;
    DebugDumpPrintf("%s%dms%c", name.c_str(), static_cast<int>(elapsedMs), mark);
    DebugDumpWrite();
}

framework::SceneId ResolveTarget(framework::SceneId id, framework::SceneId previous) {
    switch (id) {
        case framework::SceneId::Previous: return previous;
        case framework::SceneId::BelowCurrent:
            return static_cast<framework::SceneId>(framework::ToNumber(CurrentSequenceId()) - 1);
        case framework::SceneId::AboveCurrent:
            return static_cast<framework::SceneId>(framework::ToNumber(CurrentSequenceId()) + 1);
        default: return id;
    }
}

}  // namespace

bool CSequence::Attach() {
    framework::GetMemoryMarks().Push();
    g_currentId = GetId();
    GetHost().OnSequenceAttach(GetId());

    const std::optional<ProcessMailItem> mail = GetMail().Receive();
    if (!mail)
        return OnAttach({});

    const auto request = mail->param.As<SequenceRequest>();
    if (!request || request->kind > SequenceRequest::Kind::ChangeChild)
        return AttachOnRequest({});
    m_record = request->record;
    return AttachOnRequest(request->param);
}

bool CSequence::AttachOnRequest(const framework::SceneValue& param) {
    const std::string name = GetProcessName(GetId());
    platform::SceneBreadcrumbClear();
    zel_log_info("Attach", "in %s", name.c_str());
    LeaveBreadcrumb("OA in " + name);
    ++g_attachDepth;
    g_updateCount = 0;

    const std::uint32_t startMs = platform::GetTickMs();
    const bool attached = OnAttach(param);
    // The main flow's attach is the second half of the boot, and may take its time.
    if (GetId() != framework::SceneId::MainFlow)
        DumpIfSlow(name, startMs, kSlowAttachMs, 'A');

    zel_log_info("Attach", "out %s", name.c_str());
    LeaveBreadcrumb("OA out " + name);
    GetHost().PrepareAttachedGraphics(GetId());
    GetHost().PreloadFollowerGraphics(GetId());
    return attached;
}

void CSequence::Detach() {
    const std::string name = GetProcessName(GetId());
    zel_log_info("Detach", "in %s", name.c_str());
    const std::uint32_t startMs = platform::GetTickMs();
    OnDetach();
    CrashReportPrintf("OD");
    DumpIfSlow(name, startMs, kSlowDetachMs, 'D');

    GetHost().ReleaseOwnedGraphics(GetId());
    DebugDumpPrintf("OD");
    g_attachDepth = std::max(g_attachDepth - 1, 0);
    framework::GetMemoryMarks().Pop();
    zel_log_info("Detach", "out %s", name.c_str());
}

void CSequence::Update() {
    std::optional<ProcessMailItem> answer;
    if (GetProcessInfo().GetState() == framework::ProcessState::Resumed)
        answer = GetMail().Receive();

    framework::SceneValue result;
    if (const auto request = answer ? answer->param.As<SequenceRequest>() : nullptr) {
        if (request->kind == SequenceRequest::Kind::ReturnTo) {
            ReturnTo(request->record.caller, request->param);
            return;
        }
        if (request->kind == SequenceRequest::Kind::Return) {
            m_record.child = framework::SceneId{};
            result = request->param;
        }
    }

    ++g_updateCount;
    OnUpdate(answer.has_value(), result);
    while (GetMail().Receive()) {
    }
}

void CSequence::Draw() {
    if (m_drawEnabled)
        OnDraw();
}

bool CSequence::GoTo(framework::SceneId id, framework::SceneValue param) {
    const framework::SceneId target = ResolveTarget(id, m_record.previous);
    if (HasRequested() || !GetDispatcher().CheckCreatable(target))
        return false;
    const SequenceRequest request = {
        SequenceRequest::Kind::GoTo, std::move(param), {m_record.caller, m_record.child, GetId()}};
    const ProcessMailItem mails[] = {
        {GetId(), Kill}, {target, Create}, {target, Param, framework::SceneValue::Of(request)}};
    return PostRequest(mails);
}

bool CSequence::ChangeChild(framework::SceneId id, framework::SceneValue param, bool keepDrawing, bool keepUpdating) {
    if (HasRequested() || !GetDispatcher().CheckCreatable(id))
        return false;
    const SequenceRequest request = {SequenceRequest::Kind::ChangeChild, std::move(param), {.caller = GetId()}};
    std::vector<ProcessMailItem> mails = {{GetId(), Suspend}};
    if (keepUpdating)
        mails.push_back({GetId(), UpdateOn});
    if (keepDrawing)
        mails.push_back({GetId(), DrawOn});
    mails.push_back({id, Create});
    mails.push_back({id, Param, framework::SceneValue::Of(request)});
    if (!PostRequest(mails))
        return false;
    m_record.child = id;
    return true;
}

bool CSequence::Return(framework::SceneValue result) {
    return WakeCaller({SequenceRequest::Kind::Return, std::move(result)});
}

bool CSequence::ReturnTo(framework::SceneId ancestor, framework::SceneValue result) {
    if (ancestor == m_record.caller)
        return Return(std::move(result));
    return WakeCaller({SequenceRequest::Kind::ReturnTo, std::move(result), {.caller = ancestor}});
}

bool CSequence::WakeCaller(const SequenceRequest& request) {
    if (HasRequested())
        return false;
    std::vector<ProcessMailItem> mails = {{GetId(), Kill}};
    if (m_record.caller != framework::SceneId::None) {
        mails.push_back({m_record.caller, Resume});
        mails.push_back({m_record.caller, Param, framework::SceneValue::Of(request)});
    }
    return PostRequest(mails);
}

bool CSequence::HasRequested() const {
    return m_requestFrame == GetDispatcher().GetFrameNumber();
}

bool CSequence::PostRequest(std::span<const ProcessMailItem> mails) {
    if (!GetMail().PostAll(mails))
        return false;
    m_requestFrame = GetDispatcher().GetFrameNumber();
    return true;
}

framework::ISceneHost& CSequence::GetHost() const {
    return GetDispatcher().GetHost();
}

framework::SceneId CurrentSequenceId() {
    return g_currentId;
}

namespace framework {

int GetSequenceAttachDepth() {
    return g_attachDepth;
}

int GetSequenceUpdateCount() {
    return g_updateCount;
}

}  // namespace framework
