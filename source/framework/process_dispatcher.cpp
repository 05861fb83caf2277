#include "framework/process_dispatcher.h"

#include <algorithm>

#include "host/zel/log.h"
#include "platform/diagnostics/debug_dump.h"

namespace {

constexpr const char* kLogCategory = "CProcessDispatcher";

CProcessDispatcher* g_current = nullptr;

}  // namespace

CProcessDispatcher::CProcessDispatcher(std::span<const framework::ProcessRow> registry, framework::ISceneHost& host)
    : m_registry(registry), m_host(host) {
    g_current = this;
}

CProcessDispatcher::~CProcessDispatcher() {
    DestroyAll();
    g_current = nullptr;
}

CProcessDispatcher* CProcessDispatcher::Current() {
    return g_current;
}

bool CProcessDispatcher::Start() {
    for (const framework::ProcessRow& row : m_registry) {
        if (row.priority < 0 || row.priority >= kListCount || !row.factory || FindRow(row.id) != &row) {
            zel_log_warning(kLogCategory, "The registry's row for process %d is faulty.", framework::ToNumber(row.id));
            return false;
        }
    }
    return !FindRow(framework::SceneId::Boot) || CreateProcess(framework::SceneId::Boot);
}

bool CProcessDispatcher::CheckCreatable(framework::SceneId id) const {
    const framework::ProcessRow* row = FindRow(id);
    const char* obstacle = nullptr;
    if (!row)
        obstacle = "it is not in the registry";
    else if (GetProcess(id))
        obstacle = "it is alive already";
    else if (FindFreeSlot(row->priority) == kNoSlot)
        obstacle = "its priority list is full";
    if (obstacle)
        zel_log_warning(kLogCategory, "Cannot create process %d: %s.", framework::ToNumber(id), obstacle);
    return !obstacle;
}

bool CProcessDispatcher::CreateProcess(framework::SceneId id) {
    if (!CheckCreatable(id))
        return false;
    const framework::ProcessRow& row = *FindRow(id);
    std::unique_ptr<CProcess> process = row.factory();
    CProcessInfo& info = process->m_info;
    info.m_id = id;
    info.m_priority = row.priority;
    info.m_state = framework::ProcessState::Created;
    info.m_dispatcher = this;
    m_entries[FindFreeSlot(row.priority)] = {
        .process = std::move(process), .serial = ++m_createdCount, .updates = true, .draws = true};
    return true;
}

void CProcessDispatcher::UpdateAll() {
    for (ProcessEntry& entry : m_entries) {
        if (!entry.process)
            continue;
        m_mail.SetOwner(entry.process->m_info.m_id);
        // A process that was suspended before it could attach still does so.
        const bool ready = std::exchange(entry.attached, true) || entry.process->Attach();
        if (ready && entry.updates)
            entry.process->Update();
    }
    DebugDumpSetContextText("C:M out");
}

void CProcessDispatcher::DrawAll() {
    for (ProcessEntry& entry : m_entries) {
        if (!entry.attached || !entry.draws)
            continue;
        m_mail.SetOwner(entry.process->m_info.m_id);
        entry.process->Draw();
    }
}

void CProcessDispatcher::EndFrame() {
    for (ProcessEntry& entry : m_entries) {
        if (entry.process && entry.process->m_info.m_state != framework::ProcessState::Suspended)
            entry.process->m_info.m_state = framework::ProcessState::Running;
    }
    DispatchMails();
    ++m_frameNumber;
}

void CProcessDispatcher::DispatchMails() {
    while (std::optional<ProcessMailItem> mail = m_mail.TakeCommand())
        Execute(std::move(*mail));
}

void CProcessDispatcher::Execute(ProcessMailItem mail) {
    const framework::SceneId id = mail.id;
    const ProcessMailKind kind = mail.kind;
    if (kind == ProcessMailKind::DestroyAll)
        return DestroyAll();
    if (id == framework::SceneId::AboveCurrent || id == framework::SceneId::BelowCurrent)
        return;

    if (kind == ProcessMailKind::Create)
        CreateProcess(id);
    else if (const int slot = FindSlot(id); slot != kNoSlot)
        ApplyToProcess(m_entries[slot], std::move(mail));
    else if (kind == ProcessMailKind::Param || kind == ProcessMailKind::Resume)
        zel_log_warning(kLogCategory, "Process %d is not alive to take its mail.", framework::ToNumber(id));

    if (kind == ProcessMailKind::Kill)
        m_mail.Purge(id);
}

void CProcessDispatcher::ApplyToProcess(ProcessEntry& entry, ProcessMailItem mail) {
    framework::ProcessState& state = entry.process->m_info.m_state;
    switch (mail.kind) {
        case ProcessMailKind::Param: m_mail.Deliver(std::move(mail)); break;
        case ProcessMailKind::Kill: Destroy(entry); break;
        case ProcessMailKind::Suspend:
            state = framework::ProcessState::Suspended;
            entry.updates = entry.draws = false;
            break;
        case ProcessMailKind::Resume:
            if (state == framework::ProcessState::Suspended) {
                state = framework::ProcessState::Resumed;
                entry.updates = entry.draws = true;
            }
            break;
        case ProcessMailKind::UpdateOn:
        case ProcessMailKind::UpdateOff: entry.updates = mail.kind == ProcessMailKind::UpdateOn; break;
        case ProcessMailKind::DrawOn:
        case ProcessMailKind::DrawOff: entry.draws = mail.kind == ProcessMailKind::DrawOn; break;
        default: break;
    }
}

void CProcessDispatcher::Destroy(ProcessEntry& entry) {
    if (entry.attached)
        entry.process->Detach();
    // The slot is free before the destructor runs, so that nothing finds a process that is half gone.
    const ProcessEntry gone = std::exchange(entry, {});
}

void CProcessDispatcher::DestroyAll() {
    for (;;) {
        ProcessEntry& youngest = *std::ranges::max_element(m_entries, {}, &ProcessEntry::serial);
        if (!youngest.process)
            break;
        Destroy(youngest);
    }
    m_mail.Clear();
}

CProcess* CProcessDispatcher::GetProcess(framework::SceneId id) const {
    const int slot = FindSlot(id);
    return slot == kNoSlot ? nullptr : m_entries[slot].process.get();
}

const framework::ProcessRow* CProcessDispatcher::FindRow(framework::SceneId id) const {
    const auto row = std::ranges::find(m_registry, id, &framework::ProcessRow::id);
    return row == m_registry.end() ? nullptr : &*row;
}

int CProcessDispatcher::FindSlot(framework::SceneId id) const {
    for (int slot = 0; slot < std::ssize(m_entries); ++slot) {
        if (m_entries[slot].process && m_entries[slot].process->m_info.m_id == id)
            return slot;
    }
    return kNoSlot;
}

int CProcessDispatcher::FindFreeSlot(int priority) const {
    for (int slot = priority * kListCapacity; slot < (priority + 1) * kListCapacity; ++slot) {
        if (!m_entries[slot].process)
            return slot;
    }
    return kNoSlot;
}
