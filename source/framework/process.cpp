#include "framework/process.h"

#include "framework/process_dispatcher.h"
#include "platform/text/format.h"

CProcess* CProcessInfo::GetProcess(SceneId id) const {
    return m_dispatcher->GetProcess(id);
}

CProcessMail& CProcess::GetMail() const {
    return GetDispatcher().GetMail();
}

CProcess* FindProcess(SceneId id) {
    const CProcessDispatcher* dispatcher = CProcessDispatcher::Current();
    return dispatcher ? dispatcher->GetProcess(id) : nullptr;
}

std::string GetProcessName(SceneId id) {
    const CProcessDispatcher* dispatcher = CProcessDispatcher::Current();
    const ProcessRow* row = dispatcher ? dispatcher->FindRow(id) : nullptr;
    return row ? row->name : FormatString("UnKnown Processid = %d", ToNumber(id));
}
