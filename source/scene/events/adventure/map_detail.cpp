/*
 * Fills the map select's detail panel from the entry under the cursor. RefreshDetail sets the
 * title, subtitle and message, then gathers missions for a map or a strip of maps for a group, and
 * passes both on together. It keeps nothing of the previous entry, so it has to run again whenever
 * the cursor or the entries change.
 */
#include <algorithm>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/text/translations.h"
#include "platform/text/format.h"
#include "scene/events/adventure/map_select.h"

// The panel about the entry under the cursor: its names, the character's line, and missions or a group's maps.

namespace PawletAdventure {

namespace {

constexpr char kTitleStyle[] = "[f:12][sz:22][c:1b1464]%s";
constexpr char kSubtitleStyle[] = "[f:12][sz:18][c:ffffff]";
constexpr char kMessageStyle[] = "[f:0][ol:3][olc:ffffff][ds:2][dsc:DD000000][c:b0d600:2ea300][sz:24][lfh:8]%s";
constexpr std::string_view kMaskedTitle = "???";

std::string EntryTitle(const MapSelectEntry& entry, bool masked) {
    // The mask comes before the kind, so the real name of a locked map is not even looked up.
    if (masked)
        return std::string(kMaskedTitle);
    switch (entry.kind) {
        case MapSelectEntryKind::Map: return GetMapName(entry.id);
        case MapSelectEntryKind::Group: {
            const auto group = MapGroupTable().find(entry.id);
            // A group missing from the table gets an empty title.
            return group == MapGroupTable().end() ? std::string()
                                                  : std::string(gamedata::TranslateText(group->second.name));
        }
        case MapSelectEntryKind::Exit: return std::string(gamedata::TranslateText(kBackToRoomLabel));
        case MapSelectEntryKind::Back: return std::string(gamedata::TranslateText(kBackLabel));
    }
    return {};
}

}  // namespace

void CMapSelectComponent::RefreshDetail() {
    if (m_entries.empty())
        return;
    // Only an empty list is caught above; the cursor must already lie within the entries.
    const MapSelectEntry& entry = m_entries[m_cursor];
    const bool isMap = entry.kind == MapSelectEntryKind::Map;
    const bool isGroup = entry.kind == MapSelectEntryKind::Group;
    const bool masked = isMap && !IsMapUnlocked(entry.id);
    m_titleText.SetTextF(kTitleStyle, EntryTitle(entry, masked).c_str());
    if (m_mainLayer)
        m_mainLayer->SetClipVisible("map_title_sub_usr", isMap || isGroup);
    m_subtitleText.SetVisible(isMap || isGroup);
    m_messageText.SetTextF(kMessageStyle, GetMapSelectMessage(entry.kind, entry.id).c_str());
    if (QZ2D::CMovieClip* balloon = m_mainLayer ? m_mainLayer->GetMovieClip("player_info_usr/message_usr") : nullptr)
        balloon->SetFrameLabel("in", false, true);

    // Both start empty and are handed over whatever the kind, so that moving from a group to a map
    // clears the strip, and an exit or back entry clears both.
    std::vector<MissionLine> missions;
    std::vector<MapGroupStripItem> strip;
    bool loopMap = false;
    if (isMap) {
        m_subtitleText.SetText(kSubtitleStyle + GetWorldName(GetMapWorldId(entry.id)));
        missions = BuildMissionLines(entry.id);
        loopMap = IsLoopMap(entry.id);
    } else if (isGroup) {
        m_subtitleText.SetText(kSubtitleStyle + GetWorldName(GetGroupWorldId(entry.id)));
        // Each item tells whether the map has goals and whether it is unlocked, and carries its
        // stage's picture.
        for (const int map : GetActiveMapsInGroup(entry.id))
            strip.push_back({GetMapGoalCount(map) > 0, IsMapUnlocked(map), GetCardImage(GetStageTextureName(map))});
    }
    m_groupStrip->SetMaps(strip);
    m_missionPanel->SetMissions(missions, loopMap);
    m_missionPanel->ShowContents(GetMissionPanelContents(entry.kind, masked, !missions.empty()));
}

}  // namespace PawletAdventure
