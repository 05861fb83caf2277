/*
 * Moves the focus along a flat row of panels and keeps the remembered chart, the shown difficulty,
 * the info display and the preview in step with it. A move onto a music, or a search, copies the
 * panel into m_current, settles which chart to remember and then tells m_events what to show and
 * play. Difficulty changes step that remembered chart, and like sort changes they request a list
 * state when the rows have to follow. Cursor and difficulty directions also go into the hidden
 * command matchers, whose other inputs UpdateHiddenCommands fills in before it evaluates them.
 */
#include <algorithm>

#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_choice.h"
#include "platform/math/numbers.h"
#include "platform/math/random.h"
#include "scene/music_select/model/folder_tree.h"
#include "scene/music_select/model/music_list_model.h"
#include "scene/music_select/model/sort_orders.h"
#include "scene/music_select/model/static_tables.h"

// How the player moves through the music list: the cursor, the difficulty, the sorts and the favourites.

namespace MusicSelect {

namespace {

// ToggleFavorite scans this many slots to remove a track; how many may be filled is a separate
// player limit that can be lower.
constexpr int kFavouriteTrackSlots = 256;

// The 64-bit parameters let a caller add a step to the cursor without overflowing first. With 10
// panels, 9 + 1 gives 0 and 0 - 1 gives 9.
int Wrap(std::int64_t value, std::int64_t count) {
    return static_cast<int>(WrapIndex(value, count));
}

// The maximum chart has no display difficulty of its own and shares that of the fourth tier; other
// charts pass through unchanged.
std::uint32_t DisplayDifficultyOf(int chart) {
    return static_cast<std::uint32_t>(chart == gamedata::kChartMaximum ? gamedata::kChartFourthTier : chart);
}

/// The panel's chart as the list hands it on: a real chart, and a mix only on the generated-track music.
ChartSelection ReadPanelChart(const PanelParameter& panel) {
    ChartSelection chart;
    chart.Assign(panel.chart);
    if (chart.musicId == gamedata::kNoMusic)
        chart.Normalize();
    return chart;
}

// A restricted list looks for the nearest chart that is still to be unlocked, an ordinary one for
// the nearest that is already open. The result is kNoChart when the search finds none, so callers
// must check it.
int NearestAvailable(int chart, int musicId, bool restricted) {
    return FindOpenDifficulty(chart, musicId,
                              restricted ? gamedata::ChartSearch::StillToUnlock : gamedata::ChartSearch::Unlocked);
}

// One music whose entry has none of the masked lock flags is enough. ChangeDifficulty uses this to
// avoid moving the whole list to a difficulty that nobody could pick on any music.
bool IsMusicWithUnlockedChart(int chart) {
    return std::ranges::any_of(gamedata::GameData<CMusicInfoGameData>().GetMusics(), [&](const MusicInfoEntry* music) {
        return (GetChartEntryLockFlags(music, chart) & LockFlag::kLockedOrNeedsCard) == 0;
    });
}

}  // namespace

// Returns true only when the cursor lands on another panel. A one-panel list, or a step that is a
// multiple of the panel count, wraps back to the same index and sends no events.
bool MusicListModel::MoveCursor(std::int32_t step, bool groupJump) {
    if (step == 0 || m_panels.empty() || m_state == ListState::Idle)
        return false;
    const std::int32_t old = m_cursor;
    const auto count = static_cast<std::int64_t>(m_panels.size());
    // With no cursor yet, the first move lands on panel 0 whatever the step, and the followers are
    // placed there directly instead of being given a target to move to.
    if (m_cursor < 0) {
        m_cursor = 0;
        m_cursorFollower.JumpTo(0);
        m_positionFollower.JumpTo(m_panels[0].position);
    } else if (groupJump) {
        // A group jump uses only the sign of the step, not its size.
        const int direction = step > 0 ? 1 : -1;
        int cursor = Wrap(old + direction, count);
        const auto groupOf = [&](int index) { return m_panels[static_cast<std::size_t>(index)].group; };
        // Stops on the first panel of a group, the one whose predecessor belongs to another group.
        // With groups A A B B B, going back from index 4 passes 3 and stops at 2, the start of the
        // same group; going forward from 2 wraps round to 0. If all panels share one group, the
        // comparison with old ends the loop.
        while (groupOf(cursor) == groupOf(Wrap(cursor - 1, count)) && cursor != old)
            cursor = Wrap(cursor + direction, count);
        m_cursor = cursor;
        if (m_cursor != old) {
            m_cursorFollower.target = m_cursor;
            m_positionFollower.target = m_panels[static_cast<std::size_t>(m_cursor)].position;
        }
    } else {
        m_cursor = Wrap(static_cast<std::int64_t>(old) + step, count);
        m_cursorFollower.target = m_cursor;
        // The count is raised to at least 1 so that wrapping never works with a count of zero.
        m_positionFollower.target = static_cast<std::int32_t>(
            Wrap(m_panels[static_cast<std::size_t>(m_cursor)].position, std::max<std::int64_t>(m_positionCount, 1)));
    }
    if (m_cursor == old)
        return false;
    // This is a copy, so later writes to the row in m_panels do not reach m_current;
    // ChangeDifficulty has to update both.
    m_current = m_panels[static_cast<std::size_t>(m_cursor)];
    if (m_current.IsMusic())
        FocusMusicPanel(old);
    m_events.SetInfoVisible(m_current.IsMusic());
    if (!groupJump)
        FeedCursorDirection(step > 0 ? 1 : -1);
    return true;
}

// In a chart folder each row stands for one particular chart, so a difficulty chosen while the
// cursor was on a row is undone when it leaves. If the row came in with difficulty 2 and was
// stepped to 3, the memory still holds 2 and the row goes back to it, as far as SetPanelDifficulty
// finds it available. A memory above kChartMaximum or an index outside the list means there is
// nothing to restore.
void MusicListModel::RestoreOldPanelDifficulty(std::int32_t oldCursor) {
    if (!IsChartFolder(static_cast<int>(m_folderId)) || m_difficultyMemory > gamedata::kChartMaximum || oldCursor < 0 ||
        oldCursor >= static_cast<std::int32_t>(m_panels.size()))
        return;
    const PanelParameter& old = m_panels[static_cast<std::size_t>(oldCursor)];
    if (old.IsMusic() && static_cast<std::uint32_t>(old.chart.chart) != m_difficultyMemory) {
        SetPanelDifficulty(oldCursor, m_difficultyMemory);
        if (m_state != ListState::Idle)
            m_events.RequestState(ListState::ChangeDifficulty, ListState::Idle);
    }
}

// Decides which chart the list remembers for the newly focused panel, stores it and returns it for
// the preview. Outside the generated-track folder, a chart that is still locked is replaced by the
// default music on NOVICE.
ChartSelection MusicListModel::SettleFocusedChart(ChartSelection chart, std::int32_t oldCursor) {
    // The memory is the difficulty that the panel itself had, not that of the stand-in for a chart still locked:
    // the energy folder lists only locked charts, and each row would fall back to NOVICE once the cursor left it.
    const int panelDifficulty = chart.chart;
    if (!IsGeneratedTrackFolder(static_cast<int>(m_folderId)) && !IsChartUnlocked(chart.musicId, chart.chart))
        chart = ChartSelection(GetDefaultMusicId(), gamedata::kChartNovice);
    // Must run before the memory is overwritten below, because it still needs the difficulty of
    // the row being left.
    RestoreOldPanelDifficulty(oldCursor);
    if (IsChartFolder(static_cast<int>(m_folderId)))
        m_difficultyMemory = static_cast<std::uint32_t>(panelDifficulty);
    RememberedHere() = chart;
    return chart;
}

void MusicListModel::FocusMusicPanel(std::int32_t oldCursor) {
    ChartSelection chart = ReadPanelChart(m_current);
    // The info is sent before settling, so it describes the panel's own chart even when that is
    // locked, while the preview below gets the settled one.
    m_events.ShowChartInfo(chart, true);
    chart = SettleFocusedChart(chart, oldCursor);
    m_events.RequestPreview(chart);
}

// Draws among the music panels other than the current one, so a successful draw always changes the
// focus. Folders are left out, and the result is false when no other music is listed.
bool MusicListModel::SelectRandom() {
    std::vector<std::int32_t> candidates;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_panels.size()); ++i) {
        if (m_panels[static_cast<std::size_t>(i)].IsMusic() && i != m_cursor)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return false;
    const std::int32_t drawn = candidates[GetRandomEngine().Below(static_cast<std::uint32_t>(candidates.size()))];
    ResetHiddenMatchers();
    // The draw goes through MoveCursor as a relative step, so it gets the same focus handling as a
    // manual move: from cursor 7, drawing 3 gives a step of -4.
    return MoveCursor(drawn - std::max(m_cursor, 0), false) || m_cursor == drawn;
}

// Focuses the first panel of the given music in the current list. oldCursor is the row being left,
// which SettleFocusedChart needs to restore its difficulty. When nothing matches, the followers
// and m_current stay as they were.
bool MusicListModel::SearchMusic(std::uint32_t musicId, std::int32_t oldCursor) {
    if (m_cursor < 0 && !m_panels.empty())
        m_cursor = 0;
    const auto found = std::ranges::find_if(m_panels, [&](const PanelParameter& panel) {
        return panel.IsMusic() && panel.chart.musicId == static_cast<int>(musicId);
    });
    if (found == m_panels.end())
        return false;
    m_cursor = static_cast<std::int32_t>(found - m_panels.begin());
    m_cursorFollower.target = m_cursor;
    m_positionFollower.target = found->position;
    m_current = *found;

    ChartSelection chart = ReadPanelChart(m_current);
    // Prefers an unlocked difficulty near the panel's own. If the music has none, the panel's
    // chart is kept and SettleFocusedChart decides what to remember instead.
    const int open = FindOpenDifficulty(chart.chart, chart.musicId, gamedata::ChartSearch::Unlocked);
    if (open != gamedata::kNoChart)
        chart.chart = open;
    chart = SettleFocusedChart(chart, oldCursor);
    if (!IsGeneratedTrackFolder(static_cast<int>(m_folderId)))
        m_events.ShowChartInfo(chart, false);
    ResetHiddenMatchers();
    m_displayDifficulty = static_cast<std::uint32_t>(m_remembered.chart);
    // m_restricted has to be recomputed before it is sent on the next line.
    RecomputeRestricted();
    m_events.SetInfoRestricted(m_restricted);
    m_events.SetInfoVisible(true);
    m_events.RequestPreview(m_remembered);
    return true;
}

// Tries the open list first and falls back to the top folder. It does nothing while the list is
// Idle.
bool MusicListModel::SelectMusic(std::uint32_t musicId) {
    if (m_state == ListState::Idle)
        return false;
    const std::int32_t oldCursor = m_cursor;
    if (SearchMusic(musicId, oldCursor))
        return true;
    // Not in this list: open the top folder once and search there.
    if (m_folderId == 0 && !m_openFolders.empty() && m_cursor == oldCursor)
        return false;
    m_folderId = 0;
    CloseFolder();
    const auto top = std::ranges::find_if(
        m_panels, [](const PanelParameter& panel) { return panel.IsFolder() && panel.folder.folderId == 0; });
    if (top == m_panels.end())
        return false;
    // ToggleFolder takes no argument, so the top folder's row is made the current one first; the
    // panels are then rebuilt before the second search reads them.
    m_cursor = static_cast<std::int32_t>(top - m_panels.begin());
    m_current = *top;
    ToggleFolder();
    BuildPanels();
    return SearchMusic(musicId, oldCursor);
}

// Empty means that the restriction says nothing about this music, and ChangeDifficulty then lets
// the step through. Otherwise the chart must be allowed by the folder's source and still be
// locked. In the kZevuzovIzod folder the difficulty has to match too: a music with entries for
// difficulties 1 and 2 is listed for 3 but not allowed.
std::optional<bool> MusicListModel::IsRestrictedChartAllowed(std::uint32_t musicId, std::uint32_t chart) const {
    const auto music = static_cast<int>(musicId);
    bool listed = false;
    bool allowed = false;
    if (m_folderId == FolderId::kZevuzovIzod) {
        for (const BlasterEntry& entry : gamedata::GameData<CBlasterInfoGameData>().GetEntries()) {
            if (entry.musicId != music)
                continue;
            listed = true;
            allowed = allowed || entry.difficulty == static_cast<int>(chart);
        }
    } else {
        const int group = GetPanelGroupOfFolder(static_cast<int>(m_folderId));
        for (int index = 0; index < gamedata::kMusicPanelCount; ++index) {
            const MusicPanelEntry* entry = GetPanelMusicEntry(index);
            // Group 0 accepts panel entries of every group. The entry does not name a difficulty
            // here, so the unlock state below is what tells the charts apart.
            if (entry && entry->musicId == music && (group == 0 || entry->group == group))
                listed = allowed = true;
        }
    }
    if (!listed)
        return std::nullopt;
    return allowed && GetChartUnlockState(music, static_cast<int>(chart)) == gamedata::UnlockState::Locked;
}

// Sets the nearest available difficulty, which may differ from the one asked for. Folders, indexes
// outside the list and musics with no available chart are left untouched.
void MusicListModel::SetPanelDifficulty(std::int32_t index, std::uint32_t difficulty) {
    if (index < 0 || index >= static_cast<std::int32_t>(m_panels.size()))
        return;
    PanelParameter& panel = m_panels[static_cast<std::size_t>(index)];
    if (!panel.IsMusic())
        return;
    const int nearest = NearestAvailable(static_cast<int>(difficulty), panel.chart.musicId, m_restricted);
    if (nearest == gamedata::kNoChart)
        return;
    panel.chart.chart = gamedata::IsChartSlot(nearest) ? nearest : gamedata::kChartNovice;
}

void MusicListModel::ApplyDifficultyToPanels() {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_panels.size()); ++i)
        SetPanelDifficulty(i, m_displayDifficulty);
}

// Steps the focused chart and, outside chart folders, the difficulty of the whole list. Returns
// true when either changed. While the list is coming in, only a difficulty sort accepts a step.
bool MusicListModel::ChangeDifficulty(std::int32_t step) {
    if (step == 0 || (m_state == ListState::In && !IsDifficultySort(m_sort)))
        return false;
    ChartSelection& remembered = RememberedHere();
    const int next = StepDifficulty(remembered.chart, step, m_remembered.musicId);
    if (m_restricted) {
        if (const auto allowed = IsRestrictedChartAllowed(static_cast<std::uint32_t>(m_remembered.musicId),
                                                          static_cast<std::uint32_t>(next));
            allowed && !*allowed)
            return false;
    }
    bool changed = false;
    bool displayChanged = false;
    if (next != remembered.chart) {
        remembered.Set(remembered.musicId, next);
        m_current.chart.chart = remembered.chart;
        changed = true;
        if (m_displayDifficulty != static_cast<std::uint32_t>(next)) {
            m_displayDifficulty = DisplayDifficultyOf(next);
            displayChanged = true;
        }
    }
    const bool chartFolder = IsChartFolder(static_cast<int>(m_folderId));
    // Only the focused row follows in a chart folder, since its neighbours are listed for their
    // own charts.
    if (chartFolder) {
        if (changed && m_cursor >= 0) {
            SetPanelDifficulty(m_cursor, static_cast<std::uint32_t>(next));
            if (m_state != ListState::Idle)
                m_events.RequestState(ListState::ChangeDifficulty, ListState::Idle);
        }
    } else {
        // The focused music may have no further chart while others do. The shown difficulty then
        // steps on by itself, provided some music has that chart unlocked.
        if (!changed) {
            const int stepped = StepDifficulty(static_cast<int>(m_displayDifficulty), step, gamedata::kNoMusic);
            if (static_cast<std::uint32_t>(stepped) != m_displayDifficulty && IsMusicWithUnlockedChart(stepped)) {
                m_displayDifficulty = DisplayDifficultyOf(stepped);
                displayChanged = true;
            }
        }
        if (displayChanged) {
            const gamedata::MusicFolderKind kind = GetMusicFolderKind(static_cast<int>(m_folderId));
            // These sorts and folders take the Out and In route below, while other lists keep
            // their rows and only get new difficulties.
            const bool rebuildsInPlace =
                !IsDifficultySort(m_sort) && kind != gamedata::MusicFolderKind::CloudLink &&
                kind != gamedata::MusicFolderKind::SkillAverage && kind != gamedata::MusicFolderKind::SkillAverageEx &&
                kind != gamedata::MusicFolderKind::Rival && kind != gamedata::MusicFolderKind::RivalEx;
            if (m_state == ListState::Idle) {
                ApplyDifficultyToPanels();
            } else if (rebuildsInPlace) {
                ApplyDifficultyToPanels();
                m_events.RequestState(ListState::ChangeDifficulty, ListState::Idle);
            } else {
                m_events.RequestState(ListState::Out, ListState::In);
            }
        }
    }
    // The info is refreshed even when the step changed nothing and the result is false.
    m_events.ShowChartInfo(GetRememberedChartHere(), false);
    if (!changed && !displayChanged)
        return false;
    FeedDifficultyDirection(step > 0 ? 1 : -1);
    return true;
}

// Only one of the two memories is written, depending on the folder. A generated track sends no
// chart info, so notifyInfo has no effect there.
void MusicListModel::SetSelection(const ChartSelection& chart, bool notifyInfo) {
    if (IsGeneratedTrackFolder(static_cast<int>(m_folderId))) {
        m_rememberedTrack.Assign(chart);
    } else {
        m_remembered.Assign(chart);
        m_events.ShowChartInfo(m_remembered, notifyInfo);
    }
    ResetHiddenMatchers();
    m_displayDifficulty = static_cast<std::uint32_t>(m_remembered.chart);
}

void MusicListModel::SetSortIfAllowed(std::uint32_t sort) {
    m_sort = AllowedSort(sort);
}

// Unlike SetSortIfAllowed, this also updates the requested sort and asks for the list to come in
// at once.
void MusicListModel::SetSortNow(std::uint32_t sort) {
    m_sort = m_requestedSort = AllowedSort(sort);
    m_events.RequestState(ListState::In, ListState::Idle);
}

void MusicListModel::ChangeSort(std::uint32_t sort) {
    if (m_state == ListState::Idle) {
        SetSortNow(sort);
        return;
    }
    // The deepest open folder shows musics when it has no child folders.
    const bool showsMusics = !m_openFolders.empty() && m_openFolders.back().children.empty();
    // While folders are on show, a different sort is only stored for later. Passing the current
    // sort skips this branch and forces a reload, which UpdateHiddenCommands relies on.
    if (sort != m_sort && !showsMusics) {
        m_sort = AllowedSort(sort);
        return;
    }
    m_sort = AllowedSort(sort);
    m_events.RequestState(ListState::Out, ListState::In);
}

// Ordinary musics go to ToggleFavoriteMusic; a generated track is kept by its mix id in player
// parameter slots where 0 means empty. Returns whether the list of favourites changed for a track.
bool MusicListModel::ToggleFavorite() {
    if ((m_state == ListState::In && !IsDifficultySort(m_sort)) || !m_current.IsMusic())
        return false;
    const ChartSelection& chart = m_current.chart;
    if (chart.musicId != gamedata::kGeneratedMusicId || !chart.HasMix())
        return ToggleFavoriteMusic(chart.musicId);
    if (!gamedata::GameData<CAutomationTrackGameData>().HasTrack(chart.mix))
        return false;
    const std::int32_t mixId = *chart.mix;
    bool removed = false;
    // Clears every slot that holds the mix, so duplicates go together. This runs before the limit
    // is read, so a track can be removed even with a limit of 0.
    for (int slot = 0; slot < kFavouriteTrackSlots; ++slot) {
        const gamedata::ParamIndex place{gamedata::ParamRecord::FavouriteGeneratedTracks, slot};
        if (gamedata::GetPlayerParam(place) == mixId) {
            gamedata::SetPlayerParam(place, 0);
            removed = true;
        }
    }
    if (removed)
        return true;
    const int limit = GetPlayerOptionParam(gamedata::Param::FavouriteTrackLimit, 0);
    if (limit < 1)
        return false;
    for (int slot = 0; slot < kFavouriteTrackSlots; ++slot) {
        const gamedata::ParamIndex place{gamedata::ParamRecord::FavouriteGeneratedTracks, slot};
        if (gamedata::GetPlayerParam(place) != 0)
            continue;
        // The first empty slot lies past the limit, so all permitted slots are taken: with a limit
        // of 3 and slots 0 to 2 filled, slot 3 is refused.
        if (slot >= limit)
            return false;
        gamedata::SetPlayerParam(place, mixId);
        return true;
    }
    return false;
}

// Keeps only the music ids of the pairs. Both the member and the shared list are replaced before
// the folder statistics are updated, so the update cannot meet the previous slots.
void MusicListModel::SetMixSlots(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& slots) {
    m_mixSlots.clear();
    for (const auto& [musicId, value] : slots)
        m_mixSlots.push_back(musicId);
    MixSlotMusicIds() = m_mixSlots;
    UpdateFolderStatistics(FolderId::kMixSlot);
}

bool MusicListModel::IsInMixSlots(std::uint32_t musicId) const {
    return std::ranges::find(m_mixSlots, musicId) != m_mixSlots.end();
}

// Only stores the input in each matcher; it is evaluated when UpdateHiddenCommands runs Update.
void MusicListModel::FeedCursorDirection(std::int32_t direction) {
    if (!m_hiddenCommands)
        return;
    for (HiddenCommandMatcher& matcher : m_hiddenCommands->Matchers())
        matcher.Inputs().cursorDirection = direction;
}

void MusicListModel::FeedDifficultyDirection(std::int32_t direction) {
    if (!m_hiddenCommands)
        return;
    for (HiddenCommandMatcher& matcher : m_hiddenCommands->Matchers())
        matcher.Inputs().difficultyDirection = direction;
}

void MusicListModel::ResetHiddenMatchers() {
    if (m_hiddenCommands)
        m_hiddenCommands->ResetUnfinished();
}

// Fills in the remembered chart and the switches, evaluates the matchers and opens the charts of
// the commands completed by this call. Without completed commands it stops after the evaluation.
void MusicListModel::UpdateHiddenCommands(std::uint32_t triggeredSwitches) {
    if (!m_hiddenCommands)
        return;
    for (HiddenCommandMatcher& matcher : m_hiddenCommands->Matchers()) {
        matcher.Inputs().musicId = static_cast<std::uint32_t>(m_remembered.musicId);
        matcher.Inputs().chart = static_cast<std::uint32_t>(m_remembered.chart);
        matcher.Inputs().switchMask = triggeredSwitches;
    }
    m_hiddenCommands->Update();
    // A reference to the matchers' own list, so it must be cleared below or the same commands
    // would be handled again on the next call.
    std::vector<HiddenCommandDefinition>& done = m_hiddenCommands->UnlockedNow();
    if (done.empty())
        return;
    for (const HiddenCommandDefinition& command : done)
        RaiseChartUnlockState(static_cast<int>(command.musicId), static_cast<int>(command.chart),
                              gamedata::UnlockState::Opened);
    RequeueFolderStatistics();
    // If several commands finish together, all their charts are opened but the last one becomes
    // the selection. This reads done and so has to come before the clear.
    SetSelection(ChartSelection(static_cast<int>(done.back().musicId), static_cast<int>(done.back().chart)), true);
    done.clear();
    // Passing the unchanged sort makes the list reload with the opened charts.
    ChangeSort(m_sort);
    m_events.RefreshSubMonitorPage();
    m_events.PlaySound(3, 82);
}

}  // namespace MusicSelect
