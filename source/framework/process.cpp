#include "framework/process.h"

#include "framework/process_dispatcher.h"
#include "platform/text/format.h"

CProcess* CProcessInfo::GetProcess(framework::SceneId id) const {
    return m_dispatcher->GetProcess(id);
}

CProcessMail& CProcess::GetMail() const {
    return GetDispatcher().GetMail();
}

namespace framework {

CProcess* FindProcess(SceneId id) {
    const CProcessDispatcher* dispatcher = CProcessDispatcher::Current();
    return dispatcher ? dispatcher->GetProcess(id) : nullptr;
}

}  // namespace framework

std::string GetProcessName(framework::SceneId id) {
    const CProcessDispatcher* dispatcher = CProcessDispatcher::Current();
    const framework::ProcessRow* row = dispatcher ? dispatcher->FindRow(id) : nullptr;
    return row ? row->name : FormatString("UnKnown Processid = %d", framework::ToNumber(id));
}
