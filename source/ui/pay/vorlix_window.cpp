/*
 * Runs the e-money window through idle, opening, shown and closing. Four layers, one per colour,
 * are created together at the first Open, and the colour selects the one that plays. A single text
 * object serves them all and is bound anew to the current layer whenever the colour changes. The
 * states wait for frame labels on that layer, so Update has to run each frame for the window to
 * open or close.
 */
#include "ui/pay/vorlix_window.h"

#include "ui/component/widget_assets.h"

namespace CoinConsumeComponents {

namespace {

// The order must follow VorlixColour, whose value is used as the layer index.
constexpr CLayerSet::Row kColourRows[kVorlixColourCount] = {
    {WidgetPackage::kWindow, "win_vorlix_gray"},
    {WidgetPackage::kWindow, "win_vorlix_green"},
    {WidgetPackage::kWindow, "win_vorlix_red"},
    {WidgetPackage::kWindow, "win_vorlix_yellow"},
};

constexpr char kTextClip[] = "text_usr";

}  // namespace

bool CVorlixWindow::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_runner.Start(this, &CVorlixWindow::StateFuncIdle);
    return true;
}

// The text goes first, since it is bound to a clip of one of the layers. Clearing m_created lets a
// later Open create them again.
void CVorlixWindow::Release() {
    m_text = {};
    m_layers.Release();
    m_created = false;
    m_runner.Start(this, &CVorlixWindow::StateFuncIdle);
}

void CVorlixWindow::Update() {
    m_runner.Update();
    m_text.Update();
}

void CVorlixWindow::Draw() {
    const QZ2D::CLayerBase* layer = GetColourLayer();
    if (IsShown() && layer && layer->IsShown())
        m_text.Draw();
}

// Hiding stops all four layers, but showing plays just the current colour's.
void CVorlixWindow::SetVisible(bool visible) {
    m_visible = visible;
    if (!visible) {
        m_layers.Stop();
    } else if (QZ2D::CLayerBase* layer = GetColourLayer()) {
        layer->Play(true);
    }
}

void CVorlixWindow::Open(int message, int a, int b) {
    if (!m_created) {
        m_created = true;
        m_layers.Create(kColourRows, m_priority);
        // Needed here because SetColour returns early when the first message has the colour
        // already set, and would then leave the text unbound.
        BindText();
        SetVisible(false);
    }
    SetMessage(message, a, b);
    m_runner.ChangeState(&CVorlixWindow::StateFuncOpening);
}

// Keeping the colour does not restart the animation; a new one plays its layer from "in", even
// while the window is shown.
void CVorlixWindow::SetColour(VorlixColour colour) {
    if (colour == m_colour)
        return;
    if (QZ2D::CLayerBase* old = GetColourLayer())
        old->Stop(false);
    m_colour = colour;
    if (QZ2D::CLayerBase* layer = GetColourLayer()) {
        layer->SetFrameLabel("in", true, true);
        layer->Play(true);
    }
    BindText();
}

void CVorlixWindow::SetMessage(int message, int a, int b) {
    const std::optional<VorlixText> text = MakeVorlixText(message, a, b);
    if (!text)
        return;
    if (text->colour)
        SetColour(*text->colour);
    m_text.SetText(text->text);
}

void CVorlixWindow::Close() {
    if (!IsIdle())
        m_runner.ChangeState(&CVorlixWindow::StateFuncClosing);
}

void CVorlixWindow::BindText() {
    // A copy, because the same object is set up again on the new clip and must get its old text
    // back.
    const std::string text = m_text.GetText();
    m_text.SetupOnClip(GetColourLayer(), kTextClip, m_priority - 1, text);
}

void CVorlixWindow::StateFuncOpening() {
    // Fetched every frame, since a message set during the animation can switch to another layer.
    QZ2D::CLayerBase* layer = GetColourLayer();
    if (m_runner.IsFirstFrameOfState()) {
        SetVisible(true);
        ui::PlayLayerFrom(layer, "in");
    }
    if (ui::HasLayerReached(layer, "in_end"))
        m_runner.ChangeState(&CVorlixWindow::StateFuncShown);
}

void CVorlixWindow::StateFuncClosing() {
    QZ2D::CLayerBase* layer = GetColourLayer();
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(layer, "out");
    // The layer stays visible until "out_end"; the text is no longer drawn once the state leaves
    // shown.
    if (ui::HasLayerReached(layer, "out_end")) {
        SetVisible(false);
        m_runner.ChangeState(&CVorlixWindow::StateFuncIdle);
    }
}

}  // namespace CoinConsumeComponents
