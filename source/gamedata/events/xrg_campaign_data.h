#pragma once

#include <functional>
#include <map>
#include <string>

namespace platform {
class PropertyNode;
}

/// The player's values in the pro-league campaign, such as "get_ticket" and "total_ticket". They are asked for with the
/// event save and shown in the total result. Main thread only.
class XrgCampaignData {
public:
    using Values = std::map<std::string, std::string, std::less<>>;
    enum class State { Idle = 0, Requested = 1, Answered = 2 };

    /// Has no effect unless idle.
    void MarkRequested();
    /// An answer that was not asked for clears the data.
    void ReadCampaign(platform::PropertyNode reply);
    void Clear();

    State GetState() const { return m_state; }
    /// Empty until answered.
    const Values& GetValues() const { return m_values; }

private:
    State m_state = State::Idle;
    Values m_values;
};

XrgCampaignData& GetXrgCampaignData();
/// A node's text, or its 32-bit integer in decimal.
std::string ReadNodeValueText(platform::PropertyNode node);
