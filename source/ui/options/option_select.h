#pragma once

#include <memory>
#include <vector>

#include "platform/state_machine.h"
#include "ui/options/option_values.h"

namespace MusicSelectComponent {
class IMusicSelectLanePreview;
}
namespace QZ2D {
class CLayerBase;
}
class COptionPanel;

/// The window of play options before a track: a scrolling row of panels, the description of the option under the
/// cursor and a guide to the controls. VOL-L picks an option, VOL-R changes it at once, START or both FX close.
class COptionSelect {
public:
    /// `mode` 0 before a track, 1 before a course, 2 between tracks. The lane preview may be null.
    explicit COptionSelect(std::shared_ptr<MusicSelectComponent::IMusicSelectLanePreview> lanePreview, int mode = 0);
    ~COptionSelect();

    /// Loads the 22 description pictures. Those that open the window call it while they load, and release it after.
    static void CreateTextureCache();
    static void ReleaseTextureCache();

    void Update();
    void Draw();

    void Open();
    void RequestClose() { m_closeRequested = true; }
    bool IsIdle() const { return m_runner.Is(&COptionSelect::StateFuncIdle); }
    OptionKind GetCursorKind() const;

private:
    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncSelect();
    void StateFuncClose();

    void LayOutPanels();
    void SetInfo(OptionKind kind);
    void SetHelp(OptionKind kind);
    bool AreLayersPast(std::string_view label) const;

    StateFuncRunner<COptionSelect> m_runner;
    float m_scroll = 0;
    std::shared_ptr<QZ2D::CLayerBase> m_main;
    std::shared_ptr<QZ2D::CLayerBase> m_arrow;
    int m_cursor = 0;
    std::vector<std::shared_ptr<COptionPanel>> m_panels;
    bool m_closeRequested = false;
    std::shared_ptr<MusicSelectComponent::IMusicSelectLanePreview> m_lanePreview;
    ui::OptionValueCalculator m_calculator;
};
