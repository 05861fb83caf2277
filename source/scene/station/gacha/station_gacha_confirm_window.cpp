/*
 * Shows a yes/no window as one layer whose labelled sections play in turn: an opening, a loop for
 * the choice and a closing section after the decision. `Open` starts the sequence, and the loop
 * repeats until the owner calls `Decide`. The window reads no input itself, so the owner moves the
 * highlight. `Open` clears `m_done`, and the end of the closing section sets it.
 */
#include "scene/station/gacha/station_gacha_confirm_window.h"

#include "scene/station/station_assets.h"

namespace {

constexpr int kDigits = 7;
constexpr const char* kDigitClips[kDigits] = {"sta_6_usr", "sta_5_usr", "sta_4_usr", "sta_3_usr",
                                              "sta_2_usr", "sta_1_usr", "sta_0_usr"};
constexpr QZ2D::Priority kWindowOffset = 40;
constexpr int kLoopLead = 2;

}  // namespace

bool CStationMenuGachaConfirmWindow::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    const CLayerSet::Row row{station::kStationPackage, "gacha_confirmation", kWindowOffset,
                             GraphicUtility::kCreateDefault, false};
    if (!m_layers.Create({&row, 1}, 0))
        return false;
    m_layers.SetScaleOneAndHalf();
    m_layers.Stop();
    // The textures and the number bind to clips of the layer, so this must follow its creation.
    m_choiceTextures[0].Init(GetLayer(), "yes_decide");
    m_choiceTextures[1].Init(GetLayer(), "no_decide");
    m_number.Init(GetLayer(), kDigits, false, false, kDigitClips, "num_%d");
    m_runner.Start(this, &CStationMenuGachaConfirmWindow::StateEmpty);
    return true;
}

void CStationMenuGachaConfirmWindow::Release() {
    m_number.Release();
    for (CULTexture& texture : m_choiceTextures)
        texture.Detach();
    CLayeredComponent::Release();
}

void CStationMenuGachaConfirmWindow::Update() {
    m_runner.Update();
    m_number.Update();
}

void CStationMenuGachaConfirmWindow::Draw() {
    for (CULTexture& texture : m_choiceTextures) {
        texture.ResetApplied();
        texture.Update();
    }
    const QZ2D::CLayerBase* layer = GetLayer();
    if (layer && layer->IsShown())
        m_number.Draw();
}

void CStationMenuGachaConfirmWindow::SetChoice(int choice) {
    m_choiceTextures[0].SetVisible(choice != kNo);
    m_choiceTextures[1].SetVisible(choice == kNo);
}

void CStationMenuGachaConfirmWindow::Open() {
    m_done = false;
    m_runner.ChangeState(&CStationMenuGachaConfirmWindow::StateOpen);
}

void CStationMenuGachaConfirmWindow::StateOpen() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (m_runner.IsFirstFrameOfState()) {
        SetChoice(kYes);
        ui::ShowLayerFrom(layer, "gacha_choice_in");
    }
    if (ui::HasLayerReached(layer, "gacha_choice_loop"))
        m_runner.ChangeState(&CStationMenuGachaConfirmWindow::StateChoice);
}

void CStationMenuGachaConfirmWindow::StateChoice() {
    QZ2D::CLayerBase* layer = GetLayer();
    // The jump back comes two frames ahead of "gacha_decide", so the closing section doesn't start
    // to play before a decision. With that label at frame 100, the loop turns back at about 98.
    if (layer && layer->IsPastLabel("gacha_decide", -kLoopLead))
        layer->SetFrameLabel("gacha_choice_loop", true, true);
}

void CStationMenuGachaConfirmWindow::StateDecide() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(layer, "gacha_decide");
    // A missing layer counts as finished, so an owner that waits for `IsDone` isn't held up.
    if (!layer || layer->RootClip().IsLastFrame()) {
        m_layers.SetVisible(false);
        m_done = true;
        m_runner.ChangeState(&CStationMenuGachaConfirmWindow::StateEmpty);
    }
}
