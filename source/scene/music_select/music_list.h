#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "scene/music_select/folder_panel_view.h"
#include "scene/music_select/model/music_list_model.h"
#include "scene/music_select/music_list_parts.h"
#include "ui/component/menu_component.h"

namespace MusicSelectComponent {

/// The wheel of folder and music panels on the main screen, with its scroll bar, group label and mix-slot counter.
/// The scene creates it after loading, feeds it the player's input while it is in its main state, and reads back
/// the folder, the sort and the chosen chart. Main thread only.
class CMusicList final : public CMenuComponentBase,
                         public MusicSelect::MusicListModel,
                         private MusicSelect::IMusicListEvents {
public:
    explicit CMusicList(MusicListPartsFactory makeParts);
    ~CMusicList() override;

    /// Hidden and idle afterwards; RequestIn shows it.
    bool Create(std::uint32_t folderId, std::uint32_t sort, bool startOpen);
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Between ordinary folders and folders that play a loop of their own, and at the start and end of music select.
    void SwitchFolderMusic(bool special);
    void ResetMusic(bool special, bool reset);
    /// Recomputes the folders' contents and redraws the visible panels.
    void RefreshPanels();

    void RequestIn();
    /// Plays out, then goes idle, or rebuilds when `rebuild`.
    void RequestOut(bool rebuild);
    /// Applies the sort after a short wait, so that a fast turn of the sort select rebuilds once.
    void RequestSortWait(std::uint32_t sort);

    bool IsIdle() const { return m_runner.Is(&CMusicList::StateFuncIdle); }
    bool IsInMainState() const { return m_runner.Is(&CMusicList::StateFuncMain); }
    bool IsInInState() const { return m_runner.Is(&CMusicList::StateFuncIn); }
    bool IsInOutState() const { return m_runner.Is(&CMusicList::StateFuncOut); }

    IMusicListInfo* GetInfo() const { return m_parts.info.get(); }
    IMusicListPreview* GetPreview() const { return m_parts.preview.get(); }
    QZ2D::CLayerBase* GetCursorLayer() const { return m_layers.GetLayer(kCursorLayer); }

    /// One slot of the visible wheel, 0 to 6 the positions from the scroll position on, 7 to 12 the six before.
    struct ViewEntry {
        std::uint32_t slot = 0;
        MusicSelect::ChartSelection chart;
        MusicSelect::FolderDescriptor folder = MusicSelect::EmptyFolderDescriptor();
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t group = MusicSelect::kNoPanelGroup;
    };
    std::array<ViewEntry, kVisiblePanelCount> BuildViewEntries() const;

private:
    static constexpr int kBarLayer = 0;
    static constexpr int kCursorLayer = 1;

    void StateFuncIdle();
    void StateFuncIn();
    void StateFuncMain();
    void StateFuncChangeDifficulty();
    void StateFuncSortWait();
    void StateFuncOut();

    // IMusicListEvents
    void ShowChartInfo(const MusicSelect::ChartSelection& chart, bool notify) override;
    void SetInfoVisible(bool visible) override;
    void SetInfoRestricted(bool restricted) override;
    void RequestPreview(const MusicSelect::ChartSelection& chart) override;
    void RequestState(MusicSelect::ListState state, MusicSelect::ListState afterOut) override;
    void PlaySound(int bank, int sound) override;

    void CreateDisplay();
    void LayOutSlots();
    void UpdateScrollBar();
    void StartSlotsIn();
    void FillLabelBox();
    void SetMixSlotText(std::uint32_t count);
    bool AreSlotsIn() const;
    bool AreSlotsOut() const;
    void SyncStateToModel();

    MusicListPartsFactory m_makeParts;
    MusicListParts m_parts;
    StateFuncRunner<CMusicList> m_runner;
    StateFuncRunner<CMusicList>::State m_afterOut = nullptr;
    CLayerSet m_layers;
    std::array<std::unique_ptr<FolderPanelView>, kVisiblePanelCount> m_views;
    std::array<bool, kVisiblePanelCount> m_marked{};
    struct Display;
    std::unique_ptr<Display> m_display;
    float m_alpha = 1.0f;
};

}  // namespace MusicSelectComponent
