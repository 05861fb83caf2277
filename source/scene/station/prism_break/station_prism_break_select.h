/*
 * Declares a component that runs as a chain of states under one runner. `Open()` switches it to
 * `StateIn`, and the owner watches `IsDone()` before it reads `resultEntry`, `oldExp` and
 * `newExp`. The owner also sets the public `countdown`, whose overlay pointer is null until then.
 * Panels live in `m_panels`, with `m_selected` as the index that `GetSelectedPanel()` follows.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/binders/ul_composition.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/text/kazari_font.h"
#include "scene/station/station_lamps.h"
#include "ui/component/menu_component.h"

namespace station {
struct PrismBreakPanel;
}
namespace PleaseWaitFrame {
class CPleaseWaitFrame;
}

/// The carousel of prism-break events, the energy that a break would add, the confirmation and the save. It ends
/// with the event that was broken and its gauge before and after, or with -1.
class CStationPrismBreakSelect final : public CLayeredComponent {
public:
    static constexpr int kMostPanels = 64;
    static constexpr int kLeastPanels = 7;

    // Constructor and destructor are defined outside the header because the panel and wait-frame
    // types are incomplete here, and destroying a `unique_ptr` needs the full type.
    CStationPrismBreakSelect();
    ~CStationPrismBreakSelect() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    void Open() { m_runner.ChangeState(&CStationPrismBreakSelect::StateIn); }
    bool IsDone() const { return m_done; }
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }

    station::StationCountdown countdown;
    int resultEntry = -1;
    std::uint32_t oldExp = 0;
    std::uint32_t newExp = 0;

private:
    enum class SaveStep { Send = 0, Wait = 1, Failed = 2 };
    // Unscoped, so the names convert to int without a cast, from Bar = 0 to PowerMax = 7.
    // Inserting a name shifts the ones after it.
    enum Layer { Bar, TotalPower, Frame, Position, YesNo, Background, Power, PowerMax };

    void StateIdle() {}
    void StateIn();
    void StateSelect();
    void StateCheck();
    void StateConfirmIn();
    void StateConfirm();
    void StateConfirmOut();
    void StateSave();
    void StateOut();

    void BuildPanels();
    void LayOutPanels();
    void UpdateSelectedEvent();
    void RollNumbers();
    void SendSave();
    void WaitForSave();
    void ShowPower(bool full);
    QZ2D::CMovieClip* GetChoiceClip() const;
    // Indexes without a check: `m_panels` must not be empty and `m_selected` must stay within 0 to
    // `GetPanelCount()` - 1.
    station::PrismBreakPanel& GetSelectedPanel() const { return *m_panels[m_selected]; }

    StateFuncRunner<CStationPrismBreakSelect> m_runner;
    std::vector<std::unique_ptr<station::PrismBreakPanel>> m_panels;
    CULNumberTexture m_totalNumber;
    CULNumberTexture m_addNumber;
    CULNumberTexture m_restNumber;
    CULTexture m_logo;
    CULComposition m_totalPanel;
    CULComposition m_powerArt;
    CULKazariFont m_question;
    std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> m_pleaseWait;
    int m_selected = 0;
    int m_scrollSpeed = 0;
    int m_scrollOffset = 0;
    // Shown values and their targets are unsigned, so a difference taken in the wrong order wraps
    // to a huge number.
    std::uint32_t m_shownEnergy = 0;
    std::uint32_t m_shownAdd = 0;
    std::uint32_t m_shownRest = 0;
    std::uint32_t m_targetEnergy = 0;
    std::uint32_t m_targetAdd = 0;
    std::uint32_t m_targetRest = 0;
    std::uint32_t m_confirmChoice = 1;
    bool m_powerFull = false;
    bool m_saveSent = false;
    bool m_done = false;
};
