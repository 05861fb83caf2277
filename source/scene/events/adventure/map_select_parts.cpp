/*
 * Turns a player's adventure progress into what the map select shows: pictures, lock and cleared
 * marks, step counts, mission rows and spoken lines. The free functions derive names, texts and
 * flags from map and group ids, and the three classes copy such results onto clips of their
 * layers. Each class is given its data first, through public fields and Apply or through
 * SetMissions and SetMaps, and its Draw then works with what is already set. The classes keep the
 * parent layer as a bare pointer, so it has to outlive them.
 */
#include "scene/events/adventure/map_select_parts.h"

#include <algorithm>
#include <map>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/text/translations.h"
#include "platform/math/random.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/text/text_types.h"
#include "qz2d/types.h"

namespace PawletAdventure {

namespace {

constexpr std::string_view kCardSymbol = "mapinfo_detail";
constexpr std::string_view kExitPicture = "pawadv_map_exit";
constexpr std::string_view kBackPicture = "pawadv_map_back";
constexpr float kLockedIconScale = 0.5f;
constexpr int kMostDigits = 5;
// The first %s takes a colour tag and the second the mission's text, so the tag stands before the
// words it colours.
constexpr char kMissionRowStyle[] = "[f:12][sz:16]%s%s";
constexpr char kClearedColour[] = "[c:16a887]";
constexpr char kOpenColour[] = "[c:1b1464]";
constexpr char kProgressFormat[] = " (%d / %d)";
constexpr std::string_view kDailyFooter = "※毎日5時にミッション内容が入れ替わります"_sjis;

/// The event character's own lines, by what the cursor is on, in Japanese: the translations give them elsewhere.
enum class LineCategory { GroupCleared = 1, Exit = 2, MapWithoutLines = 3, MapCleared = 4, MapLocked = 5, Back = 6 };

// The table is built on the first call and kept, so the returned reference stays valid afterwards.
// A new category needs an entry here as well, because at() throws for a missing key.
const std::vector<std::string>& CategoryLines(LineCategory category) {
    static const std::map<LineCategory, std::vector<std::string>> lines = {
        {LineCategory::GroupCleared,
         {"ここのマップは全部歩いたね！[br:8]おつかれさま！"_sjis, "全部クリア！[br:8]次はどこへ行こう？"_sjis}},
        {LineCategory::Exit,
         {"お部屋に戻る？[br:8]またね！"_sjis, "ひと休みする？[br:8]マップは待っててくれるよ。"_sjis}},
        {LineCategory::MapWithoutLines, {"このマップを歩いてみる？"_sjis, "1曲ごとに一歩前進！"_sjis}},
        {LineCategory::MapCleared,
         {"ここはゴールまで歩いたよ！[br:8]もう見つけるものはないね。"_sjis,
          "このマップはおしまい。[br:8]ほかのマップに行こう！"_sjis}},
        {LineCategory::MapLocked,
         {"このマップはまだ封がしてあるよ。[br:8]前のマップをクリアしてね！"_sjis,
          "まだだよ…[br:8]先に前のマップを終わらせよう。"_sjis}},
        {LineCategory::Back, {"マップの一覧に戻る？"_sjis, "ほかのグループも見てみよう。"_sjis}},
    };
    return lines.at(category);
}

// Translates just the line that was drawn. An empty list returns an empty string before the draw,
// since there would be no element to index.
std::string PickLine(const std::vector<std::string>& lines) {
    if (lines.empty())
        return {};
    return std::string(
        gamedata::TranslateText(lines[static_cast<std::size_t>(RandomRange(0, static_cast<int>(lines.size())))]));
}

std::string PickCategoryLine(LineCategory category) {
    return PickLine(CategoryLines(category));
}

// Kinds other than Map are looked up in the group table, Exit and Back included. The 0 for an
// unknown id places it ahead of dated entries in MapSelectEntryLess.
std::uint32_t EntryTime(const MapSelectEntry& entry) {
    const std::map<int, MapData>& table = entry.kind == MapSelectEntryKind::Map ? ActiveMapTable() : ActiveGroupTable();
    const auto found = table.find(entry.id);
    return found == table.end() ? 0 : found->second.distributionTime;
}

// Any one of three conditions is enough. The loop map clause asks neither for an unlocked map nor
// for an unreached goal, so a loop map keeps its missions after a lap as long as a reward is
// missing.
bool ListsMissions(int mapId) {
    return (IsMapUnlocked(mapId) && GetMapGoalCount(mapId) < 1) || (IsLoopMap(mapId) && !AreAllRewardsOwned(mapId)) ||
           mapId == kLongLoopMap;
}

}  // namespace

// The id settles equal times, which keeps the order definite: with the same time, id 3 comes
// before id 7. The kind is not compared, so a map and a group with equal time and id count as
// equivalent.
bool MapSelectEntryLess(const MapSelectEntry& a, const MapSelectEntry& b) {
    const std::uint32_t first = EntryTime(a);
    const std::uint32_t second = EntryTime(b);
    return first != second ? first < second : a.id < b.id;
}

// One reached goal is enough for a map to count, the same threshold that GetMapSelectMessage
// applies to a single map.
bool AreAllGroupMapsCleared(int groupId) {
    return std::ranges::all_of(GetActiveMapsInGroup(groupId), [](int map) { return GetMapGoalCount(map) >= 1; });
}

std::vector<MissionLine> BuildMissionLines(int mapId) {
    std::vector<MissionLine> lines;
    if (!ListsMissions(mapId))
        return lines;
    const std::vector<Mission> missions = IsLoopMap(mapId) ? BuildDailyMissionList() : GetMapMissionList(mapId);
    // The slot indexes the mission list and also the stored progress and cleared flag, so
    // filtering or reordering the list before this loop would pair missions with the wrong
    // progress.
    for (int slot = 0; slot < std::min<int>(static_cast<int>(missions.size()), kMissionSlotCount); ++slot) {
        const Mission& mission = missions[slot];
        // Progress beyond the target is cut, so 7 steps towards 5 read " (5 / 5)". The inner max
        // keeps the upper bound from falling below 0, as std::clamp requires ordered bounds.
        const int progress = std::clamp(GetMissionProgress(mapId, slot), 0, std::max(mission.targetCount, 0));
        lines.push_back(
            {IsMissionCleared(mapId, slot), MakeMissionText(mission.kind, mission.param, mission.paramText) +
                                                FormatString(kProgressFormat, progress, mission.targetCount)});
    }
    return lines;
}

std::string GetEntryPictureName(const MapSelectEntry& entry) {
    switch (entry.kind) {
        case MapSelectEntryKind::Map: return GetStageTextureName(entry.id);
        // Pads the id with zeros to three places: group 7 becomes "map007".
        case MapSelectEntryKind::Group: return FormatString("map%03d", entry.id);
        case MapSelectEntryKind::Exit: return std::string(kExitPicture);
        case MapSelectEntryKind::Back: return std::string(kBackPicture);
    }
    return {};
}

// The checks run from the strongest state to the weakest, and the first match speaks. A cleared
// map is recognised before the lock is looked at, and lines written for the map itself go ahead of
// those of its world.
std::string GetMapSelectMessage(MapSelectEntryKind kind, int id) {
    switch (kind) {
        case MapSelectEntryKind::Map: {
            if (GetMapGoalCount(id) >= 1)
                return PickCategoryLine(LineCategory::MapCleared);
            if (!IsMapUnlocked(id))
                return PickCategoryLine(LineCategory::MapLocked);
            if (const std::vector<std::string>& own = GetMapData(id).navigatorLines; !own.empty())
                return PickLine(own);
            if (const std::vector<std::string>& world = GetWorldNavigatorLines(GetMapWorldId(id)); !world.empty())
                return PickLine(world);
            return PickCategoryLine(LineCategory::MapWithoutLines);
        }
        case MapSelectEntryKind::Group: {
            // A group without active maps also ends here, because AreAllGroupMapsCleared holds for
            // an empty list.
            if (AreAllGroupMapsCleared(id))
                return PickCategoryLine(LineCategory::GroupCleared);
            const auto group = MapGroupTable().find(id);
            if (group != MapGroupTable().end() && !group->second.navigatorLines.empty())
                return PickLine(group->second.navigatorLines);
            // Unlike the map case there is no stock line behind this one: if the world has no
            // lines either, PickLine returns an empty string.
            return PickLine(GetWorldNavigatorLines(GetGroupWorldId(id)));
        }
        case MapSelectEntryKind::Exit: return PickCategoryLine(LineCategory::Exit);
        case MapSelectEntryKind::Back: return PickCategoryLine(LineCategory::Back);
    }
    return {};
}

// Counts the divisions by ten until nothing is left: 120 goes to 12, then 1, then 0, which gives
// 3. The sign is ignored.
int CountDigits(int value) {
    int digits = 1;
    for (int rest = std::abs(value) / 10; rest > 0; rest /= 10)
        ++digits;
    return digits;
}

void SetPawAdvDigits(QZ2D::CLayerBase* layer, const std::string& numberClip, int value) {
    // Ordered from the highest place to the lowest, with kMostDigits entries; the clip names must
    // match the children of the number clip.
    static constexpr const char* kDigitClips[kMostDigits] = {"10000_usr", "1000_usr", "100_usr", "10_usr", "1_usr"};
    if (layer)
        GraphicUtility::SetAdventureDigitClips(value, layer->GetMovieClip(numberClip), kDigitClips);
}

MapListSlot::MapListSlot(QZ2D::CLayerBase* parentLayer, std::string placeholder, QZ2D::Priority priority)
    : m_parentLayer(parentLayer), m_placeholder(std::move(placeholder)) {
    const CLayerSet::Row rows[] = {{kMapSelectPackage, kCardSymbol, 0}};
    // A single row, so the card is layer 0, which is what GetLayer returns.
    m_layers.Create(rows, priority);
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetVisible(false);
}

// Copies the public fields onto the card, so it has to be called again after any of them changes.
// Step counts are not fields: they are read from the map's progress during the call.
void MapListSlot::Apply() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    const bool isMap = kind == MapSelectEntryKind::Map;
    layer->SetClipVisible("locked_usr", isMap && locked);
    if (isMap && locked) {
        if (QZ2D::CMovieClip* icon = layer->GetMovieClip("locked_usr/icon_usr"))
            icon->SetScaleUniform(kLockedIconScale);
    }
    // For a map the lock wins over the cleared mark, while a group shows the mark whenever it is
    // complete, whatever its locked field says.
    layer->SetClipVisible("cleared_usr",
                          (isMap && complete && !locked) || (kind == MapSelectEntryKind::Group && complete));
    layer->SetClipVisible("selected_usr", isMap && selected);
    layer->SetClipVisible("progress_usr", isMap);
    // Without an image the clip keeps the texture it already has.
    if (image)
        layer->SetTextureOfClips("map_image_usr", image->GetBitmapInfo());
    if (!isMap)
        return;
    if (locked) {
        layer->SetClipVisible("progress_usr", false);
        return;
    }
    // Symbols are set from the outside in: first the progress clip, then the number clips inside
    // it, then their digits. Each later path leads into the symbol chosen before it.
    GraphicUtility::SetClipSymbol(layer, "progress_usr", kMapSelectPackage,
                                  mapId == kLongLoopMap ? "num_progress_infinity" : "num_progress_normal");
    layer->SetClipVisible("progress_usr", true);
    const int goal = GetGoalMasu(mapId);
    const int current = GetMapPosition(mapId);
    // Both numbers take the layout sized for the goal, so they line up: with a goal of 120 a
    // position of 7 also uses "num_3keta". Goals of more than five digits stay with the five digit
    // layout.
    const std::string digits = FormatString("num_%dketa", std::min(CountDigits(goal), kMostDigits));
    GraphicUtility::SetClipSymbol(layer, "progress_usr/bunshi_usr", kMapSelectPackage, digits);
    GraphicUtility::SetClipSymbol(layer, "progress_usr/bunbo_usr", kMapSelectPackage, digits);
    SetPawAdvDigits(layer, "progress_usr/bunshi_usr", current);
    SetPawAdvDigits(layer, "progress_usr/bunbo_usr", goal);
    if (mapId == kLongLoopMap) {
        // Counts the lap being walked rather than those finished: with no goal reached yet it
        // shows 1.
        const int laps = GetMapGoalCount(kLongLoopMap) + 1;
        GraphicUtility::SetClipSymbol(layer, "progress_usr/laps_usr", kMapSelectPackage,
                                      FormatString("num_%dketa", std::min(CountDigits(laps), kMostDigits)));
        SetPawAdvDigits(layer, "progress_usr/laps_usr", laps);
    }
}

void MapListSlot::Draw() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer || !m_parentLayer)
        return;
    // The placeholder is looked up again on each call, so the card goes to wherever that clip is
    // at the time.
    if (QZ2D::CMovieClip* placeholder = m_parentLayer->GetMovieClip(m_placeholder))
        GraphicUtility::PlaceLayerAtClip(layer, placeholder, true);
}

CMapMissionPanel::CMapMissionPanel(QZ2D::CLayerBase* parentLayer, std::string panel, QZ2D::Priority priority)
    : m_parentLayer(parentLayer), m_panel(std::move(panel)) {
    for (int r = 0; r < kRows; ++r) {
        Row& row = m_rows[r];
        // Rows are numbered from 1 in the art, so row 0 is "info_01_usr" inside the panel. The
        // path is stored because SetMissions addresses the same clips later.
        row.path = FormatString("%s/info_0%d_usr", m_panel.c_str(), r + 1);
        row.text.SetupOnClip(parentLayer, row.path + "/text_usr", priority, {}, vem::kWhite, true);
        row.text.SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
        row.text.SetOffset(0, -1.0f);
    }
    m_footer.SetupOnClip(parentLayer, m_panel + "/text_usr", priority, {}, vem::kWhite, true);
    m_footer.SetAlign(TextAlign::kRight | TextAlign::kMiddle);
    m_footer.SetOffset(0, -2.0f);
    m_footer.SetVisible(false);
    // The text is set once here; afterwards SetMissions just switches its visibility.
    m_footer.SetText("[f:12][sz:14][c:0d574a]" + std::string(gamedata::TranslateText(kDailyFooter)));
}

void CMapMissionPanel::SetMissions(const std::vector<MissionLine>& lines, bool loopMap) {
    if (!m_parentLayer)
        return;
    for (int r = 0; r < kRows; ++r) {
        Row& row = m_rows[r];
        // Rows past the end of the list are hidden, and lines past the last row are dropped. The
        // clip and its text are separate objects, so both have to be switched.
        const bool shown = r < static_cast<int>(lines.size());
        m_parentLayer->SetClipVisible(row.path, shown);
        row.text.SetVisible(shown);
        if (!shown)
            continue;
        const MissionLine& line = lines[r];
        m_parentLayer->SetClipTexture(row.path + "/check_usr",
                                      line.cleared ? "adv_mission_check_on" : "adv_mission_check_off");
        row.text.SetTextF(kMissionRowStyle, line.cleared ? kClearedColour : kOpenColour, line.text.c_str());
    }
    m_parentLayer->SetClipTexture(m_panel + "/waku_usr", loopMap ? "waku_pawadv_ushiro_yellow" : "waku_pawadv_ushiro");
    m_parentLayer->SetVisibleOfClipsNamed("icon_usr", loopMap);
    m_footer.SetVisible(loopMap);
}

MissionPanelContents GetMissionPanelContents(MapSelectEntryKind kind, bool locked, bool listsMissions) {
    switch (kind) {
        case MapSelectEntryKind::Map:
            // Missions go before the lock, because ListsMissions can accept a loop map that is not
            // unlocked.
            if (listsMissions)
                return MissionPanelContents::Missions;
            return locked ? MissionPanelContents::Locked : MissionPanelContents::Complete;
        case MapSelectEntryKind::Group: return MissionPanelContents::Maps;
        case MapSelectEntryKind::Exit:
        case MapSelectEntryKind::Back: break;
    }
    return MissionPanelContents::None;
}

void CMapMissionPanel::ShowContents(MissionPanelContents contents) {
    // Indexed by the value of MissionPanelContents, so the labels must keep the order of that
    // enum, and a new value needs its label at the same position.
    static constexpr std::string_view kLabels[] = {"missions", "maps", "locked", "complete", "none"};
    GraphicUtility::SetClipFrameLabel(m_parentLayer, m_panel + "/contents_usr", kLabels[static_cast<int>(contents)],
                                      false, false);
}

// Brings the texts in line with their clips; it belongs before Draw in a frame, or the texts are
// drawn where the clips were earlier.
void CMapMissionPanel::Update() {
    for (Row& row : m_rows)
        row.text.UpdateFromClip();
    m_footer.UpdateFromClip();
}

void CMapMissionPanel::Draw() {
    for (Row& row : m_rows)
        row.text.Draw();
    m_footer.Draw();
}

// Shifts the whole row left by half a pitch for each card after the first. With a width of 96 the
// pitch is 62; two cards and an origin of -48 give -79 and -17, so the row reaches from -79 to 79
// around the centre.
int StripCardOffset(int card, int count, int cardWidth, int originX) {
    const int pitch = cardWidth - CMapGroupStrip::kOverlap;
    return pitch * card + originX - (count - 1) * (pitch / 2);
}

CMapGroupStrip::CMapGroupStrip(QZ2D::CLayerBase* parentLayer, std::string placeholder, QZ2D::Priority priority)
    : m_placeholder(std::move(placeholder)), m_parentLayer(parentLayer) {
    std::array<CLayerSet::Row, kCards> rows;
    rows.fill({kMapSelectPackage, kCardSymbol, 0});
    m_layers.Create(rows, priority);
    for (int card = 0; card < kCards; ++card) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(card)) {
            layer->SetClipVisible("progress_usr", false);
            layer->SetClipVisible("selected_usr", false);
            layer->SetLayerScale(kCardScale);
            layer->SetEffectFilter(QZ2D::kSmoothFilter);
            layer->SetVisible(false);
        }
    }
    const QZ2D::CLayerBase* first = m_layers.GetLayer(0);
    // Measured on card 0 for all, since every card uses the same symbol. It has to be known before
    // the origin, which is half of it.
    m_cardWidth = first ? static_cast<int>(static_cast<float>(first->GetWidth()) * kCardScale) : 0;
    if (QZ2D::CMovieClip* clip = parentLayer ? parentLayer->GetMovieClip(m_placeholder) : nullptr) {
        // Moves the placeholder's pivot to its middle, so the offsets count from there; minus half
        // a card then centres a lone card on it.
        clip->SetPivotF(static_cast<float>(clip->GetWidth()) / 2, static_cast<float>(clip->GetHeight()) / 2);
        m_originX = -(m_cardWidth / 2);
        m_offsetY = first ? static_cast<int>(-static_cast<float>(first->GetHeight()) * (kCardScale / 2)) : 0;
    }
}

// The count is capped at kCards before the offsets are worked out, so surplus maps neither appear
// nor push the row off centre.
void CMapGroupStrip::SetMaps(const std::vector<MapGroupStripItem>& items) {
    const int count = std::min(static_cast<int>(items.size()), kCards);
    for (int card = 0; card < kCards; ++card) {
        QZ2D::CLayerBase* layer = m_layers.GetLayer(card);
        // Cards left over from a longer group are hidden and their offsets reset, so a switch to a
        // smaller group leaves none of them behind.
        if (card >= count) {
            m_offsetX[card] = 0;
            if (layer)
                layer->SetVisible(false);
            continue;
        }
        m_offsetX[card] = StripCardOffset(card, count, m_cardWidth, m_originX);
        if (!layer)
            continue;
        const MapGroupStripItem& item = items[card];
        layer->SetClipVisible("locked_usr", !item.unlocked);
        layer->SetClipVisible("cleared_usr", item.cleared);
        if (item.image)
            layer->SetTextureOfClips("map_image_usr", item.image->GetBitmapInfo());
        layer->SetPlayRate(1.0f);
        layer->Play(true);
    }
}

void CMapGroupStrip::Draw() {
    QZ2D::CMovieClip* placeholder = m_parentLayer ? m_parentLayer->GetMovieClip(m_placeholder) : nullptr;
    if (!placeholder)
        return;
    // Goes through all cards, used or not; the unused ones have an offset of 0 and were hidden by
    // SetMaps.
    for (int card = 0; card < kCards; ++card) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(card))
            GraphicUtility::PlaceLayerAtClip(layer, placeholder, true, m_offsetX[card], m_offsetY);
    }
}

}  // namespace PawletAdventure
