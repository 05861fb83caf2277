#include "framework/process_mail.h"

#include <algorithm>

#include "host/zel/log.h"

namespace {

void WarnOfFullBox(const char* box, const ProcessMailItem& mail) {
    zel_log_warning("CProcessMail", "The %s box is full: no mail of kind %d for process %d.", box,
                    static_cast<int>(mail.kind), framework::ToNumber(mail.id));
}

std::optional<ProcessMailItem> TakeOut(std::vector<ProcessMailItem>& box, std::vector<ProcessMailItem>::iterator mail) {
    if (mail == box.end())
        return std::nullopt;
    ProcessMailItem taken = std::move(*mail);
    box.erase(mail);
    return taken;
}

}  // namespace

bool CProcessMail::PostAll(std::span<const ProcessMailItem> mails) {
    const auto isBlank = [](const ProcessMailItem& mail) {
        return mail.kind == ProcessMailKind::None || mail.id == framework::SceneId::None;
    };
    if (std::ranges::any_of(mails, isBlank))
        return false;
    if (m_commands.size() + mails.size() > kBoxCapacity) {
        for (const ProcessMailItem& mail : mails)
            WarnOfFullBox("command", mail);
        return false;
    }
    m_commands.insert(m_commands.end(), mails.begin(), mails.end());
    return true;
}

std::optional<ProcessMailItem> CProcessMail::Receive() {
    return TakeOut(m_deliveries, std::ranges::find(m_deliveries, m_owner, &ProcessMailItem::id));
}

std::optional<ProcessMailItem> CProcessMail::TakeCommand() {
    return TakeOut(m_commands, m_commands.begin());
}

void CProcessMail::Deliver(ProcessMailItem mail) {
    if (m_deliveries.size() < kBoxCapacity)
        m_deliveries.push_back(std::move(mail));
    else
        WarnOfFullBox("delivery", mail);
}

void CProcessMail::Purge(framework::SceneId id) {
    for (CMailBox* box : {&m_commands, &m_deliveries})
        std::erase_if(*box, [id](const ProcessMailItem& mail) { return mail.id == id; });
}

void CProcessMail::Clear() {
    m_commands.clear();
    m_deliveries.clear();
}
