/*
 * Keeps a player's parameter records by type and id, each with a copy of its values as loaded,
 * which tells the save what has changed. A load reply waits apart until TakeOverLoadedParams makes
 * it the working set, the one that lookups and saves use. The mutex guards the maps, not the
 * values behind a reference or pointer that a lookup has given out.
 */
#include "gamedata/player/player_param_game_data.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/property.h"

namespace PlayerParamGameData {

bool CParamData::Contains(std::int32_t value) const {
    return std::ranges::find(values, value) != values.end();
}

int CParamData::CountNonZero() const {
    return gamedata::kParamValueCount - static_cast<int>(std::ranges::count(values, 0));
}

bool CParamData::AddValue(std::int32_t value) {
    const auto place = std::ranges::find(values, 0);
    if (place == values.end())
        return false;
    *place = value;
    return true;
}

// Pushing 9 onto 5, 0, 9, 7 gives 9, 5, 7. The value must not be 0, and kParamValueCount must be
// at least kMaxRecentValues for the list to fit.
bool CParamData::PushFront(std::int32_t value) {
    Values list{value};
    int length = 1;
    for (const std::int32_t other : values) {
        if (other != 0 && other != value && length < kMaxRecentValues)
            list[length++] = other;
    }
    values = list;
    return true;
}

int CParamData::RemoveValue(std::int32_t value) {
    const auto count = std::ranges::count(values, value);
    std::ranges::replace(values, value, 0);
    return static_cast<int>(count);
}

int CParamData::GetUsedLength() const {
    int length = gamedata::kParamValueCount;
    // The values 4, 0, 6 and then zeros give 3. Stopping at 1 lets a record that was emptied still
    // be saved, as a single 0.
    while (length > 1 && values[length - 1] == 0)
        --length;
    return length;
}

}  // namespace PlayerParamGameData

void CPlayerParamGameData::Clear() {
    const std::lock_guard lock(m_mutex);
    m_working.clear();
}

void CPlayerParamGameData::Reset() {
    const std::lock_guard lock(m_mutex);
    m_working.clear();
    // Clear leaves a waiting reply in place; a reset drops it too.
    m_pending.reset();
}

bool CPlayerParamGameData::ReadLoadReply(platform::PropertyNode reply) {
    if (!reply.Has("param"))
        return true;
    Records records;
    for (platform::PropertyNode info : reply.All("param/info")) {
        gamedata::ParamKey key;
        if (!info.Read("type", key.type) || !info.Read("id", key.id) || !info.Has("param"))
            continue;
        CParamData::Values values{};
        info.ReadArray("param", values);
        records[key] = {values, values};
    }
    const std::lock_guard lock(m_mutex);
    m_pending = std::move(records);
    return true;
}

bool CPlayerParamGameData::TakeOverLoadedParams() {
    const std::lock_guard lock(m_mutex);
    if (!m_pending)
        return false;
    m_working = std::move(*m_pending);
    // A moved-from optional still holds a value; without this, a second call would replace the
    // working records again.
    m_pending.reset();
    return true;
}

bool CPlayerParamGameData::WriteSaveRequest(platform::PropertyNode request) const {
    const platform::PropertyNode list = request.Child("param");
    const std::lock_guard lock(m_mutex);
    for (const auto& [key, record] : m_working) {
        // A record that GetParam has just made is all zeros in both copies, so it is not sent.
        if (record.values == record.loadedValues)
            continue;
        const auto used = std::span(record.values).first(record.GetUsedLength());
        if (!list.Append("info").Put("type", key.type).Put("id", key.id).PutArray("param", used))
            return false;
    }
    return static_cast<bool>(list);
}

CPlayerParamGameData::CParamData& CPlayerParamGameData::GetParam(gamedata::ParamKey key) {
    const std::lock_guard lock(m_mutex);
    // Map nodes stay in place, so adding other keys does not disturb the reference.
    return m_working[key];
}

const CPlayerParamGameData::CParamData* CPlayerParamGameData::FindParam(gamedata::ParamKey key) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_working.find(key);
    return found == m_working.end() ? nullptr : &found->second;
}
