/*
 * Keeps the campaign's values as text and accepts them only as the answer to a request.
 * MarkRequested comes first; ReadCampaign then replaces the values, and Clear returns to idle,
 * after which a new request can be marked.
 */
#include "gamedata/events/xrg_campaign_data.h"

#include "gamedata/node_reader.h"
#include "platform/text/characters.h"

void XrgCampaignData::MarkRequested() {
    if (m_state == State::Idle)
        m_state = State::Requested;
}

void XrgCampaignData::ReadCampaign(platform::PropertyNode reply) {
    // Taken before Clear, which sets the state back to Idle.
    const bool requested = m_state == State::Requested;
    Clear();
    if (!requested)
        return;
    for (platform::PropertyNode node : reply.Find("xrg_campaign").Children()) {
        if (!node.GetName().empty())
            m_values[std::string(platform::CutToBytes(node.GetName(), gamedata::kMaxTextBytes))] =
                ReadNodeValueText(node);
    }
    m_state = State::Answered;
}

void XrgCampaignData::Clear() {
    m_state = State::Idle;
    m_values.clear();
}

XrgCampaignData& GetXrgCampaignData() {
    static XrgCampaignData data;
    return data;
}

std::string ReadNodeValueText(platform::PropertyNode node) {
    return node.GetType() == ZelType::S32 ? std::to_string(node.Get("")) : gamedata::ReadStoredText(node, "");
}
