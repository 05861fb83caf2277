#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scene/music_select/model/folder_statistics.h"
#include "scene/music_select/model/hidden_command.h"
#include "scene/music_select/model/panel_parameter.h"

namespace MusicSelect {

/// The states of the music list that its model needs to know.
enum class ListState { Idle, In, Main, ChangeDifficulty, SortWait, Out };

/// What the model asks of the list's views; the list component implements it, tests record it.
class IMusicListEvents {
public:
    virtual ~IMusicListEvents() = default;
    /// The info panel shows this chart; `notify` tells it that the player moved there.
    virtual void ShowChartInfo(const ChartSelection& chart, bool notify) = 0;
    virtual void SetInfoVisible(bool visible) = 0;
    virtual void SetInfoRestricted(bool restricted) = 0;
    virtual void RequestPreview(const ChartSelection& chart) = 0;
    /// Asks for a state; `afterOut` is where the out state leads.
    virtual void RequestState(ListState state, ListState afterOut) = 0;
    virtual void PlaySound(int bank, int sound) = 0;
    /// After a hidden command opened a chart: the touch screen's page shows the list's state.
    virtual void RefreshSubMonitorPage() = 0;
};

/// The music list without its views: the folders, the panels in display order, the cursor and what it remembers.
/// Main thread only.
class MusicListModel {
public:
    explicit MusicListModel(IMusicListEvents& events) : m_events(events) {}
    /// Leaves its folder statistics to the loaders' worker to free.
    virtual ~MusicListModel();

    /// Settles the start chart and the start folder, and computes every folder's statistics. The list is idle
    /// afterwards until it is shown.
    void CreateModel(std::uint32_t folderId, std::uint32_t sort, bool startOpen);
    /// Statistics computed ahead, which the next CreateModel takes instead of computing them itself.
    void AdoptFolderStatistics(FolderStatisticsTable statistics);
    void ReleaseModel();

    /// Builds the panels anew and puts the cursor back where it belongs.
    void BuildPanels();
    /// Rebuilds as the next in would (`PrepareRebuild`, then `BuildPanels`), in a frame with time to spare while the
    /// list waits to come in.
    void BuildPanelsAhead();
    /// Whether the panels built ahead are those that a rebuild would make now, as nothing that they are built from
    /// has changed since; forgets them either way. The game's records are taken to stay as they were meanwhile.
    bool TakePanelsBuiltAhead();
    bool MoveCursor(std::int32_t step, bool groupJump);
    bool SelectRandom();
    bool SelectMusic(std::uint32_t musicId);
    bool ChangeDifficulty(std::int32_t step);
    /// False on a folder without contents (the scene then refuses with a sound) and on a music panel.
    bool ToggleFolder();
    bool CloseFolder();
    void SetSelection(const ChartSelection& chart, bool notifyInfo);
    void ChangeSort(std::uint32_t sort);
    void SetSortNow(std::uint32_t sort);
    void SetSortIfAllowed(std::uint32_t sort);
    /// Whether the favourites changed.
    bool ToggleFavorite();
    void SetMixSlots(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& slots);
    bool IsInMixSlots(std::uint32_t musicId) const;
    /// Recomputes the has-contents flags of the folder panels.
    void RefreshFolderContents();

    std::shared_ptr<const FolderStatistics> FindFolderStatistics(std::uint32_t folderId) const;
    std::uint32_t GetFolderMusicCount(std::uint32_t folderId) const;
    void UpdateFolderStatistics(std::uint32_t folderId);
    void RequeueFolderStatistics();
    /// One queued folder per call.
    void RunPendingStatistics();

    /// Feeds the hidden-command matchers the frame's chart and pressed switches, and handles completed commands.
    void UpdateHiddenCommands(std::uint32_t triggeredSwitches);
    HiddenCommandMatcherList* GetHiddenCommands() { return m_hiddenCommands.get(); }

    /// The name of the open folder at a depth, outermost 0; empty past the stack.
    std::string_view GetOpenFolderName(std::size_t depth) const;
    /// The sort in force: the sort index, or the innermost open folder's when it is 0.
    std::uint32_t GetEffectiveSort() const;
    bool IsFolderOpen(const FolderDescriptor& folder) const;
    bool CanEnter(const FolderDescriptor& folder) const;

    const PanelParameter& GetCurrentPanel() const { return m_current; }
    const std::vector<PanelParameter>& GetPanels() const { return m_panels; }
    std::int32_t GetCursor() const { return m_cursor; }
    std::uint32_t GetFolderIndex() const { return m_folderId; }
    std::uint32_t GetSortIndex() const { return m_sort; }
    std::uint32_t GetRequestedSort() const { return m_requestedSort; }
    void SetRequestedSort(std::uint32_t sort) { m_requestedSort = sort; }
    std::uint32_t GetFolderSort() const { return m_folderSort; }
    std::uint32_t GetDisplayDifficulty() const { return m_displayDifficulty; }
    const ChartSelection& GetRememberedChart() const { return m_remembered; }
    const ChartSelection& GetRememberedTrackChart() const { return m_rememberedTrack; }
    /// The remembered chart of the folder class in force.
    const ChartSelection& GetRememberedChartHere() const;
    std::size_t GetOpenDepth() const { return m_openFolders.size(); }
    const std::deque<FolderDescriptor>& GetOpenFolders() const { return m_openFolders; }
    bool IsShowContentsRequested() const { return m_showContentsRequest; }
    bool IsContentsShown() const { return m_contentsShown; }
    bool IsRestrictedDifficulty() const { return m_restricted; }
    bool IsFirstShowing() const { return m_firstShowing; }
    void EndFirstShowing() { m_firstShowing = false; }
    const std::vector<std::uint32_t>& GetMixSlots() const { return m_mixSlots; }
    const std::vector<std::uint32_t>& GetAllowedSortList() const { return m_allowedSorts; }
    std::uint32_t GetDifficultyMemory() const { return m_difficultyMemory; }

    /// Marked musics, written by the scene.
    void SetMarkedMusics(std::vector<std::pair<std::uint32_t, std::uint32_t>> marked) { m_marked = std::move(marked); }
    bool IsMarked(std::uint32_t musicId) const;

    ScrollTween& CursorFollower() { return m_cursorFollower; }
    ScrollTween& PositionFollower() { return m_positionFollower; }
    std::uint32_t GetPositionCount() const { return m_positionCount; }

    /// The state of the list, which the component keeps up to date.
    void SetListState(ListState state) { m_state = state; }
    ListState GetListState() const { return m_state; }

    /// Closes folders that cannot be entered any more, and puts the remembered chart into its normal form.
    void PrepareRebuild();
    void RecomputeRestricted();

private:
    /// What a rebuild reads of the model and what it leaves there.
    struct BuildState {
        std::uint32_t folderId = 0;
        std::uint32_t sort = 0;
        std::uint32_t folderSort = 0;
        std::uint32_t displayDifficulty = 0;
        ChartSelection remembered;
        ChartSelection rememberedTrack;
        PanelKind currentKind{};
        ChartSelection currentChart;
        FolderDescriptor currentFolder;
        std::deque<FolderDescriptor> openFolders;
        std::vector<std::uint32_t> mixSlots;
        std::size_t ownMixKeys = 0;
        std::int32_t cursor = -1;
        std::size_t panels = 0;
        bool showContentsRequest = false;
        bool contentsShown = false;

        bool IsSameAs(const BuildState& other) const;
    };
    BuildState CurrentBuildState() const;

    void CollectFolderStatistics();
    void ChooseStartFolder(bool startOpen);
    void AppendFolderPanels();
    void AddFolderPanel(const FolderDescriptor& folder, const FolderDescriptor* parent);
    void SelectMatchingFolder(const FolderDescriptor& target);
    void AddMusicPanels(const FolderDescriptor& folder);
    std::int32_t FindRestorePanel() const;
    FolderChartContext MakeChartContext() const;
    bool HasEntries(const FolderDescriptor& folder) const;
    bool HasEntries(std::uint32_t folderId) const;
    ChartSelection& RememberedHere();
    void SetPanelDifficulty(std::int32_t index, std::uint32_t difficulty);
    void ApplyDifficultyToPanels();
    void FocusMusicPanel(std::int32_t oldCursor);
    /// A locked chart gives way to the default music's NOVICE; what remains is remembered for the folder.
    ChartSelection SettleFocusedChart(ChartSelection chart, std::int32_t oldCursor);
    void RestoreOldPanelDifficulty(std::int32_t oldCursor);
    std::uint32_t AllowedSort(std::uint32_t sort) const;
    void FeedCursorDirection(std::int32_t direction);
    void FeedDifficultyDirection(std::int32_t direction);
    void ResetHiddenMatchers();
    void RecomputeFolderSort();
    bool SearchMusic(std::uint32_t musicId, std::int32_t oldCursor);
    std::optional<bool> IsRestrictedChartAllowed(std::uint32_t musicId, std::uint32_t chart) const;

    IMusicListEvents& m_events;
    ListState m_state = ListState::Idle;
    std::uint32_t m_displayDifficulty = gamedata::kNoChart;
    PanelParameter m_current;
    ChartSelection m_remembered;
    ChartSelection m_rememberedTrack{gamedata::kGeneratedMusicId, gamedata::kNoChart};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_marked;
    std::vector<PanelParameter> m_panels;
    std::int32_t m_cursor = -1;
    std::uint32_t m_folderId = 0xFFFFFFFF;
    std::uint32_t m_sort = 0xFFFFFFFF;
    std::uint32_t m_requestedSort = 0xFFFFFFFF;
    std::uint32_t m_folderSort = 1;
    std::uint32_t m_difficultyMemory = gamedata::kNoChart;
    std::deque<FolderDescriptor> m_openFolders;
    bool m_showContentsRequest = false;
    bool m_contentsShown = false;
    FolderStatisticsTable m_statistics;
    std::deque<std::uint32_t> m_pendingStatistics;
    bool m_firstShowing = true;
    bool m_restricted = false;
    std::vector<std::uint32_t> m_mixSlots;
    std::vector<MixKey> m_ownMixKeys;
    std::vector<std::uint32_t> m_allowedSorts;
    std::unique_ptr<HiddenCommandMatcherList> m_hiddenCommands;
    ScrollTween m_cursorFollower;
    ScrollTween m_positionFollower;
    std::uint32_t m_positionCount = 0;
    std::optional<BuildState> m_builtAhead;
};

/// What the cursor predicates read of the list while it is rebuilt.
struct RestoreContext {
    const MusicListModel& list;
    PanelKind currentKind;         ///< Of the panel that was under the cursor.
    std::int32_t rememberedGroup;  ///< Of the remembered chart, grouped, under the list's sort.
};

/// Whether a panel of the new list is where the cursor belongs; tried in this order, each over all panels.
using CursorPredicate = bool (*)(const RestoreContext& context, const PanelParameter& candidate);
bool MatchRememberedEntry(const RestoreContext& context, const PanelParameter& candidate);
bool MatchCurrentFolder(const RestoreContext& context, const PanelParameter& candidate);
bool MatchEntryGroup(const RestoreContext& context, const PanelParameter& candidate);
bool MatchPathSubFolder(const RestoreContext& context, const PanelParameter& candidate);
bool MatchPathTopFolder(const RestoreContext& context, const PanelParameter& candidate);

}  // namespace MusicSelect
