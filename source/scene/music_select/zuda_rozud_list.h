#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/music_select/model/chart_selection.h"
#include "scene/music_select/model/zuda_rozud_course.h"
#include "ui/component/menu_component.h"

class CmnSysOverlay;

namespace MusicSelectComponent {

/// The panel that stands in for the music list while a Zuda Rozud course is open: the course's entries as a
/// carousel of characters, the chosen one with its speech, its charts and the points it has left, and two windows
/// of its own, the rank window in which the player sets the play's rank and the window that announces entries that
/// have opened. The scene creates it once, feeds it the player's input by its state and takes the chosen chart from
/// it. Main thread only.
class CZudaRozudList final : public CMenuComponentBase {
public:
    CZudaRozudList();
    ~CZudaRozudList() override;

    bool Create();
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Prepares the course of a folder; unless `skipIn` the panel plays in.
    void Setup(int folderId, int difficulty, bool skipIn);
    /// Only while the player chooses an entry.
    void Close();
    bool MoveCursor(int direction);
    bool ChangeDifficulty(int direction);
    bool ChangeRank(int direction);
    /// With the entry under the cursor open; at the time-up on a closed one, the last open entry and difficulty.
    bool OpenRankWindow(bool timeUp);
    void CloseRankWindow();
    void Refresh(int direction);

    /// No music (-1) and no difficulty without an entry.
    MusicSelect::ChartSelection GetSelection() const;
    int GetCurrentEntry() const { return m_cursor.GetCurrentEntry(); }
    int GetRank() const { return m_rank; }
    int GetCourse() const { return m_course; }
    int GetCursor() const { return m_cursor.GetCursor(); }
    int GetDifficulty() const { return m_difficulty; }
    int GetLastValidCursor() const { return m_lastValidCursor; }
    int GetLastValidDifficulty() const { return m_lastValidDifficulty; }

    bool IsIdle() const { return m_runner.Is(&CZudaRozudList::StateFuncIdle); }
    /// Playing in, or announcing: the scene takes no input for it.
    bool IsOpening() const;
    bool IsChoosing() const { return m_runner.Is(&CZudaRozudList::StateFuncMain); }
    bool IsChoosingRank() const { return m_runner.Is(&CZudaRozudList::StateFuncRankSelect); }

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncMusicGet();
    void StateFuncMain() {}
    void StateFuncRankOpen();
    void StateFuncRankSelect() {}
    void StateFuncRankClose();
    void StateFuncOut();

private:
    enum Layer { kList, kRankWindow, kMusicGetWindow };
    QZ2D::CLayerBase* GetLayer(Layer layer) const { return m_layers.GetLayer(layer); }
    void ReplaceTexts();
    bool LoadCoursePackages();
    void CreateLayers();
    void BindListTexts();
    bool PlayDifficultyTransition(int from, int to);
    void UpdateTimer();

    // The panel's contents, in zuda_rozud_refresh.cpp.
    void ShowCarousel(int direction);
    void ShowEntry(int entry, bool open, bool noviceOpen);
    void ShowDifficultyPanels(int entry, int musicId);
    void ShowSpeech(int entry, bool open);
    void RememberLastValid(int entry);
    void FillRankWindow();
    void UpdateRankGauge();
    void ShowAnnouncement(const std::vector<int>& entries);

    StateFuncRunner<CZudaRozudList> m_runner;
    CLayerSet m_layers;
    CmnSysOverlay* m_overlay = nullptr;
    MusicSelect::ZudaRozudCursor m_cursor;
    std::vector<int> m_newlyOpened;
    int m_lastValidCursor = 0;
    int m_lastValidDifficulty = 0;
    int m_difficulty = 0;
    int m_course = -1;
    int m_rank = MusicSelect::kHighestZudaRozudRank;
    int m_layoutPackage = 0;
    std::vector<std::unique_ptr<CULKazariFontMcOff>> m_texts;
    std::vector<std::unique_ptr<CULKazariFontMcOff>> m_bubbleNames;
    std::vector<std::unique_ptr<CULKazariFontMcOff>> m_bubbleTexts;
};

}  // namespace MusicSelectComponent
