#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "qz2d/layers/primitives.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/text/text_types.h"
#include "scene/music_select/folder_panel_view.h"
#include "scene/music_select/model/music_list_model.h"
#include "scene/music_select/music_list_parts.h"
#include "ui/component/menu_component.h"
#include "ui/preview/music_preview_player.h"

namespace MusicSelectComponent {

/// One slot of the visible wheel: 0 to 6 the positions from the scroll position on, 7 to 12 the six before.
struct ViewEntry {
    std::uint32_t slot = 0;
    MusicSelect::ChartSelection chart;
    /// The panel's own, which lives as long as the list's panels: the wheel is laid out every frame.
    const MusicSelect::FolderDescriptor* folder = &MusicSelect::EmptyFolderDescriptor();
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t group = MusicSelect::kNoPanelGroup;
};

/// Which panel each of the 13 slots shows, and where, with the wheel scrolled to `scroll` of `positions`.
std::array<ViewEntry, kVisiblePanelCount> BuildViewEntries(std::span<const MusicSelect::PanelParameter> panels,
                                                           std::uint32_t positions, float scroll);
/// How much of a slot shows at this height: the slots that pass under the information panel at the top of the screen
/// fade out, so that the panel stays readable.
float SlotAlphaAt(std::int32_t y);
/// Where the group label's box lies beside the bar's knob, for the label's measured bounds; none for a label that
/// is empty or starts off the screen. A wide label moves up and right, clear of the knob.
std::optional<QZ2D::Rect> GetLabelBox(const qz2d::TextBounds& bounds, std::int32_t barFrame);
/// The bar's next frame, as its knob closes half of the way each frame towards the cursor's share of the list.
std::int32_t NextScrollBarFrame(std::int32_t frame, const MusicSelect::ScrollTween& cursor, std::size_t panelCount);

/// The wheel of folder and music panels on the main screen, with its scroll bar, group label and mix-slot counter.
/// The scene may prepare its display in the frame that sees the load end, creates it after loading, feeds it the
/// player's input while it is in its main state, and reads back the folder, the sort and the chosen chart. Main thread
/// only.
class CMusicList final : public CMenuComponentBase,
                         public MusicSelect::MusicListModel,
                         private MusicSelect::IMusicListEvents {
public:
    explicit CMusicList(MusicListPartsFactory makeParts);
    ~CMusicList() override;

    /// Makes its layers, panels and info ahead of Create, which otherwise makes them.
    void PrepareDisplay();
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
    /// While inactive, as under a window of the scene, the slots hide their selection frames.
    void SetActive(bool active) override;
    void SetMixSlots(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& slots);
    /// As the model's, and a folder that opened or closed plays the list out and back in rebuilt.
    bool ToggleFolder();
    bool CloseFolder();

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
    MusicPreviewPlayer* GetPreview() const { return m_preview.get(); }

private:
    using State = StateFuncRunner<CMusicList>::State;
    static constexpr int kBarLayerIndex = 0;
    static constexpr int kCursorLayerIndex = 1;

    void StateFuncIdle();
    void StateFuncIn();
    void StateFuncMain() {}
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
    void RefreshSubMonitorPage() override;

    State StateOf(MusicSelect::ListState state);
    void GoTo(State state, State afterOut = nullptr);
    void CreateDisplay();
    void LayOutSlots(bool fromIn);
    void UpdatePanelSlots();
    void UpdateScrollBar();
    void UpdateCursorSymbol();
    std::array<ViewEntry, kVisiblePanelCount> MakeViewEntries();
    void FillLabelBox();
    void SetMixSlotText(std::size_t count);
    bool AreSlotsIn() const;
    bool AreSlotsOut() const;
    void ShowFolderOnView(FolderPanelView& view, const ViewEntry& entry, bool keepCount, bool force);
    std::uint32_t TriggeredSwitches() const;

    MusicListPartsFactory m_makeParts;
    MusicListParts m_parts;
    std::unique_ptr<MusicPreviewPlayer> m_preview;
    StateFuncRunner<CMusicList> m_runner;
    State m_afterOut = nullptr;
    CLayerSet m_layers;
    std::array<std::unique_ptr<FolderPanelView>, kVisiblePanelCount> m_views;
    std::array<bool, kVisiblePanelCount> m_marked{};
    std::unique_ptr<QZ2D::CBoxFillPrim> m_labelBox;
    std::optional<CULKazariFontMcOff> m_mixSlotText;
    float m_alpha = 1.0f;
    bool m_hideSelect = false;
    bool m_displayPrepared = false;
};

}  // namespace MusicSelectComponent
