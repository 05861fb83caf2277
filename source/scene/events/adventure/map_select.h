#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/events/adventure/map_card_pictures.h"
#include "scene/events/adventure/map_select_parts.h"
#include "scene/events/adventure/unlock_window.h"
#include "ui/adventure/adventure_character.h"
#include "ui/component/clip_frame_counter.h"

// The adventure's map select, which the room opens: a scrolling row of map cards, a panel about the one under the
// cursor, the player's character, and before that a first-time tutorial and the pages of what is new. Confirming a
// map makes it the one that the next plays walk on. Main thread only.

namespace PawletAdventure {

class CMapSelectComponent {
public:
    static constexpr QZ2D::Priority kBasePriority = 33;
    static constexpr int kListSlots = 7;
    static constexpr std::uint32_t kTutorialGuardMs = 2500;
    static constexpr std::uint32_t kTutorialCloseMs = 15000;
    // A press counts once more than this has passed since the last accepted one: just under 250 ms, so
    // that a press falling on the 250 ms frame by the stepped clock's rounding still counts.
    static constexpr double kStartGuardMs = 249.9999;

    CMapSelectComponent();
    ~CMapSelectComponent();

    /// Once, right after construction: what the room found newly unlocked.
    void Init(const std::vector<int>& newMapIds, const std::vector<int>& newCharacterIds);
    /// Stays idle when there is no map to show.
    void Open();
    void Update();
    void Draw();
    bool IsIdle() const { return m_runner.Is(&CMapSelectComponent::StateFuncIdle); }
    bool IsSelecting() const { return m_runner.Is(&CMapSelectComponent::StateFuncSelect); }

    const std::vector<MapSelectEntry>& GetEntries() const { return m_entries; }
    int GetCursor() const { return m_cursor; }
    int GetSelectedMapId() const { return m_selectedMapId; }
    const MapSelectLists& GetLists() const { return m_lists; }
    const PawletAdventureUnlockWindow& GetUnlockWindow() const { return *m_unlockWindow; }
    /// One of the seven cards, 0 the leftmost; the middle one shows the entry under the cursor.
    const MapListSlot& GetListSlot(int slot) const { return *m_listSlots[slot]; }
    QZ2D::CLayerBase* GetMainLayer() const { return m_mainLayer; }
    QZ2D::CLayerBase* GetCursorLayer() const { return m_cursorLayer; }
    QZ2D::CLayerBase* GetFrameLayer() const { return m_layers.GetLayer(3); }
    const CULKazariFontMcOff& GetTitleText() const { return m_titleText; }

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncTutorial();
    void StateFuncNewCharacters();
    void StateFuncNewMaps();
    void StateFuncSelect();
    void StateFuncOut();

private:
    enum class InStep { Opening, SoundPlayed };

    // The list: map_list.cpp.
    void BuildEntries();
    void Rebuild(int focusGroup);
    void MoveCursor();
    void RefreshListSlots();
    void UpdateScrollBar();
    int GetScrollStep() const;
    int GetTopIndex() const;
    qz2d::VemTexturePtr GetCardImage(const std::string& name);

    // The detail panel: map_detail.cpp.
    void RefreshDetail();

    void ResetDailyMissions();
    void HandleStart();
    QZ2D::CLayerBase* GetTutorialLayer() const { return m_layers.GetLayer(2); }

    QZ2D::CLayerBase* m_mainLayer = nullptr;
    QZ2D::CLayerBase* m_cursorLayer = nullptr;
    StateFuncRunner<CMapSelectComponent> m_runner;
    CLayerSet m_layers;
    CULKazariFontMcOff m_titleText;
    CULKazariFontMcOff m_subtitleText;
    CULKazariFontMcOff m_messageText;
    std::vector<std::unique_ptr<MapListSlot>> m_listSlots;
    bool m_tutorialPending = false;
    /// Whether the tutorial page has logged, since it opened, that it takes START.
    bool m_tutorialTakesStart = false;
    std::vector<int> m_newMapIds;
    std::vector<int> m_newCharacterIds;
    bool m_characterPageShown = false;
    int m_selectedMapId = kNoMap;
    int m_openGroupId = kNoGroup;
    std::vector<MapSelectEntry> m_entries;
    int m_cursor = 0;
    std::unique_ptr<CMapGroupStrip> m_groupStrip;
    std::unique_ptr<CMapMissionPanel> m_missionPanel;
    std::unique_ptr<ClipFrameCounter> m_scrollClip;
    int m_scrollMax = 0;
    std::unique_ptr<PawletAdventureUnlockWindow> m_unlockWindow;
    std::map<std::string, qz2d::VemTexturePtr> m_imageCache;
    MapCardPictures m_cardPictures;
    MapSelectLists m_lists;
    std::unique_ptr<PawletAdventureCharacter> m_character;
};

}  // namespace PawletAdventure
