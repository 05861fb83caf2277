/*
 * Declares the main menu scene, whose state runner handles the keys while the members below carry
 * the cursor, the download progress and the hidden gesture from frame to frame.
 */
#pragma once

#include <cstdint>

#include "platform/state_machine.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/test_menu_base.h"

/// "MAIN MENU": lists the operator pages and starts the chosen one; the mode rows end the test mode.
class CMainTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncAbortOrbcoin();
    void StateFuncSelect();

    void UpdateItemFlags(bool rebuild);
    void UpdateModeItems();
    void UpdateQcGesture();
    void MoveCursor(int direction);
    void SetProgressVisible(bool visible);
    void DrawNotices(int row, int y) const;
    void DrawProgress();

    StateFuncRunner<CMainTestMenuScene> m_runner;
    int m_rowCount = 0;
    int m_cursor = 0;
    // In percent; below 0 nothing has been reported and no bar is drawn, and a value above 100
    // marks a completed update.
    float m_progress = -1;
    QZ2D::CBoxFillPrim m_progressBar;
    QZ2D::CBoxPrim m_progressFrame;
    bool m_forceDemoLoop = false;
    bool m_showQcRow = false;
    int m_gestureStep = 0;
    // Frames since the last counted TEST press, advanced only while the gesture's keys are held.
    std::uint32_t m_gestureFrames = 0;
};
