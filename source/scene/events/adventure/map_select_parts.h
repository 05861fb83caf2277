#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gamedata/adventure/map_data.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"

// The pieces of the adventure's map select: the list's entries and cards, the missions and the strip of a group's
// maps. Main thread only.

namespace PawletAdventure {

inline constexpr int kMapSelectPackage = 388;

enum class MapSelectEntryKind : std::uint32_t {
    Map = 0,
    Group = 1,
    Exit = 2,  ///< Leaves the map select, from the top level.
    Back = 3,  ///< Returns from a group to the top level.
};

struct MapSelectEntry {
    int id = kNoMap;  ///< A map's or a group's; kNoMap for Exit and Back.
    MapSelectEntryKind kind = MapSelectEntryKind::Map;

    bool operator==(const MapSelectEntry&) const = default;
};

/// By the time of distribution, then by id; an id that no active table has counts as time 0.
bool MapSelectEntryLess(const MapSelectEntry& a, const MapSelectEntry& b);

/// What the map select may list: the distributed maps, those with rewards left, and the groups of those or of cleared
/// maps.
struct MapSelectLists {
    std::vector<int> activeMapIds;
    std::vector<int> selectableMapIds;
    std::set<int> groupIds;
};
/// The lists as they stand for the player now.
MapSelectLists CollectMapSelectLists();
/// The entries of a group, or of the top level for kNoGroup, in order, behind the one way out.
std::vector<MapSelectEntry> BuildMapSelectEntries(const MapSelectLists& lists, int openGroupId);
/// The focus group's entry, else the selected map's, else the second entry, within the list.
int FindEntryCursor(const std::vector<MapSelectEntry>& entries, int focusGroup, int selectedMapId);
/// The next entry in the direction, wrapping. With FX held it skips what has nothing left to do, in one pass round
/// the list; the cursor stays where it is when nothing qualifies.
int FindNextEntry(const std::vector<MapSelectEntry>& entries, int cursor, int direction, bool skipDone);
/// The map that the select opens on when the current one has nothing left: the furthest walked, else the newest.
int ChooseInitialMap(int currentMapId, const std::vector<int>& selectableMapIds);
int GetMapGroupId(int mapId);
/// True for a group without distributed maps.
bool AreAllGroupMapsCleared(int groupId);
/// The picture of an entry's card.
std::string GetEntryPictureName(const MapSelectEntry& entry);
/// What the event character says about the entry.
std::string GetMapSelectMessage(MapSelectEntryKind kind, int id);

/// One of the seven cards of the list.
class MapListSlot {
public:
    MapListSlot(QZ2D::CLayerBase* parentLayer, std::string placeholder, QZ2D::Priority priority);

    void Apply();
    void Draw();
    QZ2D::CLayerBase* GetLayer() const { return m_layers.GetLayer(0); }

    int mapId = kNoMap;
    bool selected = false;
    bool complete = false;
    bool locked = false;
    MapSelectEntryKind kind = MapSelectEntryKind::Map;
    qz2d::VemTexturePtr image;

private:
    CLayerSet m_layers;
    QZ2D::CLayerBase* m_parentLayer;
    std::string m_placeholder;
};

/// Shows a value on a number clip's five digit children, with dim leading zeros.
void SetPawAdvDigits(QZ2D::CLayerBase* layer, const std::string& numberClip, int value);
/// Decimal digits, 1 for 0.
int CountDigits(int value);

struct MissionLine {
    bool cleared = false;
    std::string text;
};
/// The detail panel's rows of a map's missions, each with its progress: those of an open map not yet finished, of a
/// loop map while it has rewards to give and of the long loop always; none of any other.
std::vector<MissionLine> BuildMissionLines(int mapId);

/// What the detail panel holds under its heading.
enum class MissionPanelContents {
    Missions,  ///< A map's missions.
    Maps,      ///< The strip of a group's maps.
    Locked,    ///< A map that is not open yet.
    Complete,  ///< A map with nothing left to walk for.
    None,      ///< A way out.
};
MissionPanelContents GetMissionPanelContents(MapSelectEntryKind kind, bool locked, bool listsMissions);

/// The five mission rows of the detail panel, and the footer of the daily missions.
class CMapMissionPanel {
public:
    static constexpr int kRows = 5;

    CMapMissionPanel(QZ2D::CLayerBase* parentLayer, std::string panel, QZ2D::Priority priority);

    void SetMissions(const std::vector<MissionLine>& lines, bool loopMap);
    /// The panel's heading and art follow it; its clip "contents_usr" rests on the label of each.
    void ShowContents(MissionPanelContents contents);
    void Update();
    void Draw();

private:
    struct Row {
        std::string path;
        CULKazariFontMcOff text;
    };
    std::array<Row, kRows> m_rows;
    QZ2D::CLayerBase* m_parentLayer;
    std::string m_panel;
    CULKazariFontMcOff m_footer;
};

struct MapGroupStripItem {
    bool cleared = false;
    bool unlocked = false;
    qz2d::VemTexturePtr image;
};

/// Small cards of a group's maps, centred on a placeholder and overlapping.
class CMapGroupStrip {
public:
    static constexpr int kCards = 10;
    static constexpr float kCardScale = 0.32f;
    static constexpr int kOverlap = 34;

    CMapGroupStrip(QZ2D::CLayerBase* parentLayer, std::string placeholder, QZ2D::Priority priority);

    void SetMaps(const std::vector<MapGroupStripItem>& items);
    void Draw();
    int GetOffsetX(int card) const { return m_offsetX[card]; }

private:
    CLayerSet m_layers;
    std::string m_placeholder;
    QZ2D::CLayerBase* m_parentLayer;
    std::array<int, kCards> m_offsetX{};
    int m_originX = 0;
    int m_offsetY = 0;
    int m_cardWidth = 0;
};

/// Where the strip's cards lie: cards overlap and the row is centred.
int StripCardOffset(int card, int count, int cardWidth, int originX);

}  // namespace PawletAdventure
