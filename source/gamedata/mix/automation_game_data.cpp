#include "gamedata/mix/automation_game_data.h"

#include <algorithm>

#include "gamedata/music/play_context.h"
#include "platform/property.h"

namespace {

constexpr int kPickedTagBit = 2;

}  // namespace

bool CAutomationTrackGameData::ReadTracks(platform::PropertyNode reply) {
    bool allUsable = true;
    for (platform::PropertyNode node : reply.All("automation")) {
        const auto track = std::make_shared<const AutomaMusicData>(ReadAutomaMusicData(node));
        if (gamedata::GetPlayContext().CanGenerateTrack(*track))
            m_tracks[track->mix_id] = track;
        else
            allUsable = false;
    }
    return allUsable;
}

std::shared_ptr<const AutomaMusicData> CAutomationTrackGameData::GetTrack(MixKey key) const {
    const auto found = m_tracks.find(key);
    return found != m_tracks.end() ? found->second : nullptr;
}

std::vector<MixKey> CAutomationTrackGameData::GetTaggedMixIds() const {
    std::vector<MixKey> keys;
    for (const auto& [key, track] : m_tracks) {
        if ((track->tag_bit & kPickedTagBit) != 0)
            keys.push_back(key);
    }
    return keys;
}

bool CAutomationRecordGameData::ReadRecords(platform::PropertyNode reply) {
    for (platform::PropertyNode node : reply.All("automation/record")) {
        const std::vector<std::uint32_t> param = node.GetArray<std::uint32_t>("param");
        if (param.empty())
            continue;
        AutomaRecordData record{static_cast<std::int32_t>(param.front())};
        std::copy_n(param.begin() + 1, std::min(param.size() - 1, record.values.size()), record.values.begin());
        m_records[record.id] = std::make_shared<AutomaRecordData>(record);
    }
    return true;
}

std::shared_ptr<AutomaRecordData> CAutomationRecordGameData::GetRecord(MixKey key) {
    std::shared_ptr<AutomaRecordData>& record = m_records[key];
    if (!record)
        record = std::make_shared<AutomaRecordData>(AutomaRecordData{key});
    return record;
}
