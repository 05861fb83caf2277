/*
 * Shows two seven-digit numbers on one animated layer. `SetNumbers` hands over new values, and
 * `Update` advances both the open or close state and the numbers. Opening plays "in" and goes idle
 * at "possession_loop"; closing plays "out" and raises `m_done` at the last frame, which the
 * station menu waits for before it finishes itself.
 */
#include "scene/station/station_balance_window.h"

#include "scene/station/station_assets.h"

namespace {

constexpr int kDigits = 7;
// Both tables run from clip 7 down to clip 1. A list shorter than `kDigits` would still compile
// and leave null names at its end.
constexpr const char* kFirstClips[kDigits] = {"now_num_7_g", "now_num_6_g", "now_num_5_g", "now_num_4_g",
                                              "now_num_3_g", "now_num_2_g", "now_num_1_g"};
constexpr const char* kSecondClips[kDigits] = {"now_num_7_p", "now_num_6_p", "now_num_5_p", "now_num_4_p",
                                               "now_num_3_p", "now_num_2_p", "now_num_1_p"};
constexpr int kLeadingAlphaPercent = 50;
constexpr float kLeadingShade = 0.7f;

}  // namespace

bool CStationBalanceWindow::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    const CLayerSet::Row row{station::kStationPackage, "possession_window", 41};
    if (!m_layers.Create({&row, 1}, 0))
        return false;
    m_layers.SetScaleOneAndHalf();
    m_layers.Stop();
    const char* const* clips[] = {kFirstClips, kSecondClips};
    for (int i = 0; i < 2; ++i) {
        m_numbers[i].InitStyled(GetLayer(), kDigits, true, {clips[i], kDigits}, "num_%d");
        m_numbers[i].SetStyleB(kLeadingAlphaPercent, kLeadingShade, kLeadingShade, kLeadingShade);
    }
    m_done = false;
    // Starts in `StateIn`, so the next `Update()` begins the opening even if nobody calls
    // `Open()`.
    m_runner.Start(this, &CStationBalanceWindow::StateIn);
    return true;
}

void CStationBalanceWindow::Release() {
    for (CULNumberTexture& number : m_numbers)
        number.Release();
    CLayeredComponent::Release();
}

void CStationBalanceWindow::SetNumbers(int first, int second) {
    m_numbers[0].SetNumber(first, station::kRollFrames);
    m_numbers[1].SetNumber(second, station::kRollFrames);
}

void CStationBalanceWindow::Update() {
    m_runner.Update();
    for (CULNumberTexture& number : m_numbers)
        number.Update();
}

void CStationBalanceWindow::Draw() {
    for (CULNumberTexture& number : m_numbers) {
        number.ResetApplied();
        number.Draw();
    }
}

void CStationBalanceWindow::Reset() {
    for (CULNumberTexture& number : m_numbers)
        number.ResetApplied();
}

void CStationBalanceWindow::StateIn() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (m_runner.IsFirstFrameOfState()) {
        // The menu calls `Close()` and tests `IsDone()` in the same frame; a flag left from an
        // earlier closing would end that wait at once.
        m_done = false;
        m_visible = true;
        ui::ShowLayerFrom(layer, "in");
    }
    if (ui::HasLayerReached(layer, "possession_loop"))
        m_runner.ChangeState(&CStationBalanceWindow::StateEmpty);
}

void CStationBalanceWindow::StateOut() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(layer, "out");
    // A null layer counts as finished, so an owner waiting on `IsDone()` does not hang.
    if (!layer || layer->RootClip().IsLastFrame()) {
        m_done = true;
        m_layers.SetVisible(false);
        CMenuComponentBase::SetVisible(false);
        m_runner.ChangeState(&CStationBalanceWindow::StateEmpty);
    }
}
