/*
 * Keeps the list as one flat vector of panels, derived from the folder tree, a stack of open
 * folders and the statistics of each folder. ToggleFolder and CloseFolder change only the stack,
 * the current panel and some flags; the panels follow when BuildPanels runs, after PrepareRebuild
 * has closed folders that became empty. A rebuild walks the tree, adds the musics of an open
 * folder without children, then searches the new panels for the cursor's place. Whether a folder
 * counts as empty depends on the statistics and the display difficulty, so both must be set before
 * any folder is tested.
 */
#include "scene/music_select/model/music_list_model.h"

#include <algorithm>
#include <map>
#include <utility>

#include "gamedata/music/chart_availability.h"
#include "gamedata/progress/music_folders.h"
#include "platform/worker_pool.h"
#include "scene/music_select/model/chart_facts.h"
#include "scene/music_select/model/folder_tree.h"
#include "scene/music_select/model/save_ids.h"
#include "scene/music_select/model/sort_groups.h"
#include "scene/music_select/model/sort_orders.h"
#include "scene/music_select/model/start_chart.h"

namespace MusicSelect {

namespace {

/// The fourth level column shows either of the two top charts.
std::uint32_t DisplayDifficultyOf(int chart) {
    return static_cast<std::uint32_t>(chart == gamedata::kChartMaximum ? gamedata::kChartFourthTier : chart);
}

// The caller's wish opens any folder kind but a generated track. The ZudaRozud kind and the weekly
// folder open whatever the caller asked.
bool OpensAtStart(std::uint32_t folderId, bool startOpen) {
    const gamedata::MusicFolderKind kind = GetMusicFolderKind(static_cast<int>(folderId));
    return (startOpen && kind != gamedata::MusicFolderKind::GeneratedTrack) ||
           kind == gamedata::MusicFolderKind::ZudaRozud || folderId == FolderId::kWeekly;
}

}  // namespace

MusicListModel::~MusicListModel() {
    // With thousands of musics, the sets of every folder take more than a millisecond to free, in the frame that
    // ends the scene.
    if (!m_statistics.empty())
        GetBackgroundWorkerPool().Post([statistics = std::move(m_statistics)]() mutable { statistics.clear(); });
}

// The order matters: AllowedSort searches m_allowedSorts, and GetFolderMusicCount reads the
// statistics at the display difficulty, giving 0 for a folder without statistics. Testing the
// start folder any earlier would reject it as empty.
void MusicListModel::CreateModel(std::uint32_t folderId, std::uint32_t sort, bool startOpen) {
    ReleaseModel();
    m_folderId = folderId;
    m_allowedSorts = GetAllowedSorts();
    m_sort = AllowedSort(sort);

    m_remembered = WithoutMix(ChooseStartChart(static_cast<int>(folderId)));
    m_displayDifficulty = DisplayDifficultyOf(m_remembered.chart);

    CollectFolderStatistics();
    if (!GetFolderAvailability(static_cast<int>(m_folderId)).selectable || GetFolderMusicCount(m_folderId) == 0)
        m_folderId = 0;
    ChooseStartFolder(startOpen);
    // ChooseStartFolder searches the tree for m_folderId, so the id of a generated track folder
    // may be dropped only after the cursor's panel has been chosen with it.
    if (GetMusicFolderKind(static_cast<int>(m_folderId)) == gamedata::MusicFolderKind::GeneratedTrack)
        m_folderId = 0;

    m_showContentsRequest = true;
    RefreshFolderContents();
    ReraiseHiddenCommandUnlocks();
    m_hiddenCommands = std::make_unique<HiddenCommandMatcherList>();
    m_state = ListState::Idle;
}

// Leaves m_statistics alone, because CreateModel begins with this call and would otherwise lose
// what AdoptFolderStatistics had just handed over.
void MusicListModel::ReleaseModel() {
    m_builtAhead.reset();
    m_difficultyMemory = gamedata::kNoChart;
    m_cursor = -1;
    m_panels.clear();
    m_displayDifficulty = gamedata::kNoChart;
    m_current = PanelParameter();
    m_mixSlots.clear();
    m_allowedSorts.clear();
}

// merge only moves over folders that the new table lacks, so the new statistics win. Adopting
// folders 3 and 5 while 5 and 7 are held gives 3 and 5 from the new table and 7 from the old.
void MusicListModel::AdoptFolderStatistics(FolderStatisticsTable statistics) {
    m_builtAhead.reset();
    statistics.merge(m_statistics);
    m_statistics = std::move(statistics);
}

void MusicListModel::CollectFolderStatistics() {
    const FolderChartContext context = MakeChartContext();
    ForEachShownFolder(GetFolderTree(), nullptr, [&](const FolderDescriptor& folder, const FolderDescriptor*) {
        // Folders adopted beforehand are skipped, so only the gaps are computed here.
        if (!m_statistics.contains(folder.folderId))
            m_statistics[folder.folderId] = ComputeFolderStatistics(context, folder.folderId);
    });
}

// Takes the first available top folder that is the start folder or has it as a child. The folder
// is either opened, with the cursor meant for the remembered chart, or left closed under the
// cursor; a child left closed still has its parent opened, as its panel would not exist otherwise.
// Without a match the current panel stays as it was.
void MusicListModel::ChooseStartFolder(bool startOpen) {
    for (const FolderDescriptor& top : GetFolderTree()) {
        if (!top.available)
            continue;
        const FolderDescriptor* child = nullptr;
        if (top.folderId != m_folderId) {
            const auto found = std::ranges::find(top.children, m_folderId, &FolderDescriptor::folderId);
            if (found == top.children.end())
                continue;
            child = &*found;
        }
        if (OpensAtStart(m_folderId, startOpen)) {
            // The parent goes in before the child: the stack runs from outermost to innermost, and
            // its back decides the folder sort.
            m_openFolders.push_back(top);
            if (child)
                m_openFolders.push_back(*child);
            RecomputeFolderSort();
            m_showContentsRequest = true;
            // A music panel with the remembered chart is what lets MatchRememberedEntry and
            // MatchEntryGroup place the cursor in the first rebuild.
            m_current = PanelParameter();
            m_current.kind = PanelKind::Music;
            m_current.chart = m_remembered;
        } else if (child) {
            m_openFolders.push_back(top);
            m_current = MakeFolderPanel(*child);
        } else {
            m_current = MakeFolderPanel(top);
        }
        return;
    }
}

FolderChartContext MusicListModel::MakeChartContext() const {
    return {m_mixSlots, m_ownMixKeys, m_folderSort};
}

// The innermost open folder decides; 1 stands in when nothing is open or that folder names no
// sort. Call it after every change of the stack, since GetEffectiveSort relies on the stored
// result.
void MusicListModel::RecomputeFolderSort() {
    m_folderSort = 1;
    if (!m_openFolders.empty() && m_openFolders.back().sortType != kNoFolderSort)
        m_folderSort = m_openFolders.back().sortType;
}

std::uint32_t MusicListModel::GetEffectiveSort() const {
    return m_sort == 0 ? m_folderSort : m_sort;
}

// An index out of range or not in the allowed list becomes 0, which makes GetEffectiveSort fall
// back to the folder's own sort.
std::uint32_t MusicListModel::AllowedSort(std::uint32_t sort) const {
    const std::uint32_t value = sort >= kSortCount ? 0 : sort;
    return std::ranges::find(m_allowedSorts, value) != m_allowedSorts.end() ? value : 0;
}

bool MusicListModel::IsFolderOpen(const FolderDescriptor& folder) const {
    return std::ranges::any_of(m_openFolders, [&](const FolderDescriptor& open) { return IsSameFolder(open, folder); });
}

bool MusicListModel::HasEntries(std::uint32_t folderId) const {
    return GetFolderAvailability(static_cast<int>(folderId)).selectable && GetFolderMusicCount(folderId) > 0;
}

bool MusicListModel::HasEntries(const FolderDescriptor& folder) const {
    return HasEntries(folder.folderId);
}

bool MusicListModel::CanEnter(const FolderDescriptor& folder) const {
    return HasEntries(folder);
}

ChartSelection& MusicListModel::RememberedHere() {
    return IsGeneratedTrackFolder(static_cast<int>(m_folderId)) ? m_rememberedTrack : m_remembered;
}

const ChartSelection& MusicListModel::GetRememberedChartHere() const {
    return IsGeneratedTrackFolder(static_cast<int>(m_folderId)) ? m_rememberedTrack : m_remembered;
}

void MusicListModel::PrepareRebuild() {
    m_remembered.Normalize();
    // Each CloseFolder removes one entry, so the loop ends at the first innermost folder with
    // musics or at an empty stack. It also moves the current panel to the folder closed, where the
    // cursor then belongs.
    while (!m_openFolders.empty() && !HasEntries(m_openFolders.back()))
        CloseFolder();
}

void MusicListModel::RecomputeRestricted() {
    m_restricted = IsRestrictedDifficultyFolder(static_cast<int>(m_folderId));
}

void MusicListModel::BuildPanels() {
    m_cursorFollower.Reset();
    m_positionFollower.Reset();
    // The request must be taken over before the panels are appended, because AddMusicPanels adds
    // nothing while m_contentsShown is false.
    m_contentsShown = m_contentsShown || m_showContentsRequest;

    AppendFolderPanels();
    m_cursorFollower.count = static_cast<std::uint32_t>(m_panels.size());
    m_positionCount = static_cast<std::uint32_t>(m_panels.size());
    m_positionFollower.count = m_positionCount;

    if (const std::int32_t found = FindRestorePanel(); found >= 0) {
        m_current = m_panels[static_cast<std::size_t>(found)];
        m_cursor = found;
        m_difficultyMemory = static_cast<std::uint32_t>(m_remembered.chart);
        m_positionFollower.JumpTo(m_current.position);
        m_cursorFollower.JumpTo(m_cursor);
    }
    // Lowered only now, since MatchRememberedEntry still reads the request during the search
    // above.
    if (m_contentsShown)
        m_showContentsRequest = false;
}

void MusicListModel::BuildPanelsAhead() {
    PrepareRebuild();
    BuildPanels();
    // The snapshot comes last because building itself changes the cursor, the current panel and
    // the request flag; one taken earlier would not match even if nothing else happened.
    m_builtAhead = CurrentBuildState();
}

// The exchange empties the snapshot, so one build ahead can be claimed once. The result is false
// when there was none.
bool MusicListModel::TakePanelsBuiltAhead() {
    const std::optional<BuildState> builtAhead = std::exchange(m_builtAhead, std::nullopt);
    return builtAhead && builtAhead->IsSameAs(CurrentBuildState());
}

// Own mix keys and panels are recorded by count only, and the statistics and the panels'
// selectable flags not at all. Code that changes those must reset m_builtAhead itself, as
// UpdateFolderStatistics and RefreshFolderContents do.
MusicListModel::BuildState MusicListModel::CurrentBuildState() const {
    return {.folderId = m_folderId,
            .sort = m_sort,
            .folderSort = m_folderSort,
            .displayDifficulty = m_displayDifficulty,
            .remembered = m_remembered,
            .rememberedTrack = m_rememberedTrack,
            .currentKind = m_current.kind,
            .currentChart = m_current.chart,
            .currentFolder = m_current.folder,
            .openFolders = m_openFolders,
            .mixSlots = m_mixSlots,
            .ownMixKeys = m_ownMixKeys.size(),
            .cursor = m_cursor,
            .panels = m_panels.size(),
            .showContentsRequest = m_showContentsRequest,
            .contentsShown = m_contentsShown};
}

// A field added to BuildState has to be compared here too, or a change in it would go unnoticed
// and outdated panels would be kept. Folders are compared by identity through IsSameFolder.
bool MusicListModel::BuildState::IsSameAs(const BuildState& other) const {
    return folderId == other.folderId && sort == other.sort && folderSort == other.folderSort &&
           displayDifficulty == other.displayDifficulty && remembered == other.remembered &&
           rememberedTrack == other.rememberedTrack && currentKind == other.currentKind &&
           currentChart == other.currentChart && IsSameFolder(currentFolder, other.currentFolder) &&
           std::ranges::equal(openFolders, other.openFolders, IsSameFolder) && mixSlots == other.mixSlots &&
           ownMixKeys == other.ownMixKeys && cursor == other.cursor && panels == other.panels &&
           showContentsRequest == other.showContentsRequest && contentsShown == other.contentsShown;
}

void MusicListModel::AppendFolderPanels() {
    m_panels.clear();
    ForEachShownFolder(GetFolderTree(), nullptr, [&](const FolderDescriptor& folder, const FolderDescriptor* parent) {
        AddFolderPanel(folder, parent);
    });
}

void MusicListModel::SelectMatchingFolder(const FolderDescriptor& target) {
    ForEachShownFolder(GetFolderTree(), nullptr, [&](const FolderDescriptor& folder, const FolderDescriptor*) {
        if (IsSameFolder(folder, target))
            m_current = MakeFolderPanel(folder);
    });
}

void MusicListModel::AddFolderPanel(const FolderDescriptor& folder, const FolderDescriptor* parent) {
    // The largest count over all difficulties decides, unlike HasEntries, which looks at the
    // display difficulty alone. A folder with charts only at another difficulty therefore keeps
    // its panel. Without any charts, a listed folder disappears and an unlisted one stays but
    // cannot be selected; missing statistics count as no charts.
    std::uint32_t largest = 0;
    if (const auto statistics = FindFolderStatistics(folder.folderId)) {
        for (const auto& result : statistics->byDifficulty)
            largest = std::max(largest, result->GetCount());
    }
    if (largest == 0 && folder.listed)
        return;
    if (parent && !IsFolderOpen(*parent))
        return;
    PanelParameter panel = MakeFolderPanel(folder);
    if (largest == 0)
        panel.folder.selectable = false;
    panel.position = static_cast<std::int32_t>(m_panels.size());
    m_panels.push_back(std::move(panel));
    // An open folder with children adds no musics itself; its children pass the parent test above
    // and get panels of their own.
    if (IsFolderOpen(folder) && folder.children.empty())
        AddMusicPanels(folder);
}

// The map orders the groups by ascending key, while charts within a group keep the order in which
// they were collected. Keys 3, 1, 3 put the second chart first, then the first and the third. The
// key from the call with false does not affect the order and is only stored in the panel.
void MusicListModel::AddMusicPanels(const FolderDescriptor& folder) {
    const std::uint32_t sort = GetEffectiveSort();
    const std::vector<ChartSelection> charts =
        CollectFolderCharts(MakeChartContext(), folder.folderId, sort, m_displayDifficulty);
    if (!m_contentsShown)
        return;
    // Each chart's records are read once, for both of its keys.
    std::map<std::int32_t, std::vector<std::pair<const ChartSelection*, std::int32_t>>> groups;
    for (const ChartSelection& chart : charts) {
        const ChartFacts facts = GetChartFacts(chart);
        groups[GetSortGroupKey(facts, sort, folder.folderId, true)].emplace_back(
            &chart, GetSortGroupKey(facts, sort, folder.folderId, false));
    }
    m_panels.reserve(m_panels.size() + charts.size());
    for (const auto& [key, members] : groups) {
        for (const auto& [chart, fineKey] : members) {
            PanelParameter& panel = m_panels.emplace_back();
            panel.kind = PanelKind::Music;
            panel.chart = *chart;
            if (panel.chart.chart != gamedata::kNoChart && !gamedata::IsChartSlot(panel.chart.chart))
                panel.chart.chart = gamedata::kChartNovice;
            // The panel is already in the vector here, hence the minus one; AddFolderPanel takes
            // the size before its push.
            panel.position = static_cast<std::int32_t>(m_panels.size() - 1);
            panel.group = fineKey;
        }
    }
}

// A stronger predicate wins wherever its panel stands. After opening a folder without children,
// the remembered chart is taken if the folder has it, otherwise the folder's own panel. If no
// predicate fits, the open folders are tried from the innermost outwards, and -1 means that none
// has a panel.
std::int32_t MusicListModel::FindRestorePanel() const {
    const RestoreContext context{*this, m_current.kind,
                                 GetSortGroupKey(GetRememberedChartHere(), GetEffectiveSort(), m_folderId, true)};
    constexpr CursorPredicate kPredicates[] = {MatchRememberedEntry, MatchCurrentFolder, MatchEntryGroup,
                                               MatchPathSubFolder, MatchPathTopFolder};
    for (const CursorPredicate predicate : kPredicates) {
        const auto found =
            std::ranges::find_if(m_panels, [&](const PanelParameter& p) { return predicate(context, p); });
        if (found != m_panels.end())
            return static_cast<std::int32_t>(found - m_panels.begin());
    }
    for (auto open = m_openFolders.rbegin(); open != m_openFolders.rend(); ++open) {
        const auto found =
            std::ranges::find_if(m_panels, [&](const PanelParameter& p) { return IsSameFolder(p.folder, *open); });
        if (found != m_panels.end())
            return static_cast<std::int32_t>(found - m_panels.begin());
    }
    return -1;
}

bool MatchRememberedEntry(const RestoreContext& context, const PanelParameter& candidate) {
    // The request lets the cursor jump to the remembered chart right after a folder was opened,
    // when the current panel is still a folder.
    return (context.currentKind == PanelKind::Music || context.list.IsShowContentsRequested()) &&
           candidate.chart == context.list.GetRememberedChartHere();
}

bool MatchCurrentFolder(const RestoreContext& context, const PanelParameter& candidate) {
    return context.currentKind == PanelKind::Folder &&
           IsSameFolder(candidate.folder, context.list.GetCurrentPanel().folder);
}

bool MatchEntryGroup(const RestoreContext& context, const PanelParameter& candidate) {
    // Folders without a sort are left out, as their sortGroup could equal the remembered group by
    // chance.
    return context.currentKind == PanelKind::Music && candidate.folder.sortType != kNoFolderSort &&
           static_cast<std::int32_t>(candidate.folder.sortGroup) == context.rememberedGroup;
}

// Tried before MatchPathTopFolder, so with both levels open the cursor lands on the inner one.
bool MatchPathSubFolder(const RestoreContext& context, const PanelParameter& candidate) {
    const FolderType type = candidate.folder.type;
    return context.currentKind == PanelKind::Folder && context.list.IsFolderOpen(candidate.folder) &&
           (type == FolderType::SubFolder || type == FolderType::ZudaRozudCourse);
}

bool MatchPathTopFolder(const RestoreContext& context, const PanelParameter& candidate) {
    return context.currentKind == PanelKind::Folder && context.list.IsFolderOpen(candidate.folder) &&
           candidate.folder.type == FolderType::TopLevel;
}

bool MusicListModel::ToggleFolder() {
    if (!m_current.IsFolder())
        return false;
    // Refers into m_current, so it must not be read once the loop near the end has assigned a new
    // panel there.
    FolderDescriptor& folder = m_current.folder;
    const bool isSwitch = folder.type == FolderType::Switch;
    const bool closing = IsFolderOpen(folder) || (isSwitch && m_contentsShown);
    // Closing is allowed even without entries, or a folder that became empty while open could not
    // be closed.
    folder.selectable = HasEntries(folder) || closing;
    if (!folder.selectable)
        return false;

    if (closing) {
        m_contentsShown = false;
        if (!isSwitch) {
            // Everything opened inside the folder goes first, then the folder itself: with A, B
            // and C open, closing A removes C, B and A.
            while (!m_openFolders.empty() && !IsSameFolder(m_openFolders.back(), folder))
                m_openFolders.pop_back();
            if (!m_openFolders.empty())
                m_openFolders.pop_back();
        }
        m_events.PlaySound(12, 3);
    } else {
        if (isSwitch) {
            m_contentsShown = true;
        } else {
            m_contentsShown = false;
            // Closes whatever is open beside the new folder. With A and B open, opening C under A
            // removes B and leaves A and C; a parent name that is not on the stack empties it
            // first.
            while (!m_openFolders.empty() && m_openFolders.back().name != folder.parentName)
                m_openFolders.pop_back();
            m_openFolders.push_back(folder);
            if (folder.children.empty())
                m_showContentsRequest = true;
        }
        m_events.PlaySound(11, 4);
    }
    RecomputeFolderSort();

    if (m_openFolders.empty()) {
        m_folderId = 0;
        m_showContentsRequest = true;
        return true;
    }
    m_folderId = m_openFolders.back().folderId;
    // A folder can have a panel and still hold nothing at the display difficulty, so empty ones
    // are closed again from the inside out, and the last one closed becomes the current panel.
    while (!m_openFolders.empty() && !HasEntries(m_openFolders.back())) {
        m_folderId = m_openFolders.back().folderId;
        m_current = MakeFolderPanel(m_openFolders.back());
        m_openFolders.pop_back();
    }
    RecomputeFolderSort();
    m_showContentsRequest = true;
    return true;
}

bool MusicListModel::CloseFolder() {
    if (m_openFolders.empty())
        return false;
    m_contentsShown = false;
    // The argument refers to the stack's last entry, so the panel has to be chosen before that
    // entry is popped.
    SelectMatchingFolder(m_openFolders.back());
    m_openFolders.pop_back();
    m_folderId = m_openFolders.empty() ? 0 : m_openFolders.back().folderId;
    RecomputeFolderSort();
    return true;
}

// The view points into the stack's own string and ends with that folder's time on the stack.
std::string_view MusicListModel::GetOpenFolderName(std::size_t depth) const {
    return depth < m_openFolders.size() ? std::string_view(m_openFolders[depth].name) : std::string_view();
}

void MusicListModel::RefreshFolderContents() {
    m_builtAhead.reset();
    for (PanelParameter& panel : m_panels) {
        // Switches and the folder in force keep their flag, whatever their contents.
        if (panel.IsFolder() && panel.folder.type != FolderType::Switch && panel.folder.folderId != m_folderId)
            panel.folder.selectable = HasEntries(panel.folder);
    }
}

// Returns a share in the statistics, so a caller can go on reading them after
// UpdateFolderStatistics has put new ones in their place.
std::shared_ptr<const FolderStatistics> MusicListModel::FindFolderStatistics(std::uint32_t folderId) const {
    const auto found = m_statistics.find(folderId);
    return found == m_statistics.end() ? nullptr : found->second;
}

std::uint32_t MusicListModel::GetFolderMusicCount(std::uint32_t folderId) const {
    const auto statistics = FindFolderStatistics(folderId);
    return statistics ? statistics->At(m_displayDifficulty).GetCount() : 0;
}

void MusicListModel::UpdateFolderStatistics(std::uint32_t folderId) {
    m_builtAhead.reset();
    // Only folders already in the table are recomputed; an unknown id adds nothing.
    if (const auto found = m_statistics.find(folderId); found != m_statistics.end())
        found->second = ComputeFolderStatistics(MakeChartContext(), folderId);
}

// Queues ids only and leaves the computing to RunPendingStatistics, which spreads the cost over
// many calls.
void MusicListModel::RequeueFolderStatistics() {
    for (const auto& [folderId, statistics] : m_statistics)
        m_pendingStatistics.push_back(folderId);
}

void MusicListModel::RunPendingStatistics() {
    if (m_pendingStatistics.empty())
        return;
    const std::uint32_t folderId = m_pendingStatistics.back();
    m_pendingStatistics.pop_back();
    // Each run also discards panels built ahead, so building ahead pays off only once the queue is
    // empty.
    UpdateFolderStatistics(folderId);
}

bool MusicListModel::IsMarked(std::uint32_t musicId) const {
    return std::ranges::any_of(m_marked, [&](const auto& entry) { return entry.first == musicId; });
}

}  // namespace MusicSelect
