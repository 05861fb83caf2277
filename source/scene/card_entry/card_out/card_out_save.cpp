/*
 * Runs the window shown while the play data is saved, as a small state machine. Open plays the
 * entry animation and then holds the communicating text until ShowResult is called. The result
 * state shows the outcome, plays the exit animation and closes the shutter before it hides the
 * window and goes idle. CCardOutScene drives it and waits for each phase to be over.
 */
#include "scene/card_entry/card_out/card_out_save.h"

#include "gamedata/text/localized_text.h"
#include "qz2d/layers/layer.h"
#include "scene/card_entry/common/card_entry_packages.h"
#include "ui/transition/shutter.h"

namespace CardOutComponent {

namespace {

constexpr const char* kResultFormat = "[f:12][sz:22][c:ffffff]%s";
constexpr const char* kEndingFormat = "[f:12][sz:22][c:ffffff]%s\n%s";
/// The outcome stays longer than this before the window leaves.
constexpr std::uint32_t kResultMs = 1666;

enum class ResultStep { ShowText, Leave, CloseShutter };

}  // namespace

bool CCardOutSave::Initialize(QZ2D::Priority priority) {
    static constexpr CLayerSet::Row kRows[] = {{scene::CardEntryPackage::kWindow, "win_connect", 1, 1, false}};
    const bool created = CreateWindow(kRows, priority);
    m_text.SetupOnClip(GetLayer(), "text_usr", 0);
    // The waiting text is set up front, so it is already in place when the window opens;
    // ShowResult later replaces it in the same text object.
    m_text.SetText(GetLocalizedText(gamedata::TextId::Communicating));
    return created;
}

void CCardOutSave::Release() {
    m_text = {};
    CCardEntryWindow::Release();
}

void CCardOutSave::Update() {
    CCardEntryWindow::Update();
    m_text.Update();
}

// Entering the state begins again at its first step. The result is stored beforehand because that
// step picks its text from it.
void CCardOutSave::ShowResult(std::uint32_t result) {
    m_result = result;
    m_runner.ChangeState(&CCardOutSave::StateFuncResult);
}

void CCardOutSave::StateFuncSaveOpen() {
    if (m_runner.IsFirstFrameOfState()) {
        SetVisible(true);
        ui::PlayLayerFrom(GetLayer(), "in");
    }
    // The window counts as shown once the animation has reached its end label. The card-out scene
    // sends the save request only then, so the text is readable before the outcome can replace it.
    if (CardEntryComponent::HasRootReached(GetLayer(), "in_end", kName))
        m_runner.ChangeState(&CCardOutSave::StateFuncShown);
}

void CCardOutSave::StateFuncResult() {
    // Read once for the whole call. After a ChangeStep the new step does its setup on the next
    // call, when this is true again.
    const bool first = m_runner.IsFirstFrameOfStep();
    QZ2D::CLayerBase* layer = GetLayer();
    switch (m_runner.GetStep<ResultStep>()) {
        case ResultStep::ShowText:
            // A save that failed is said so before the ending, so that the player can tell the staff.
            if (first && m_result == kEnding)
                m_text.SetTextF(kEndingFormat, GetLocalizedText(gamedata::TextId::PlayDataNotSaved),
                                GetLocalizedText(gamedata::TextId::EndingGame));
            else if (first)
                m_text.SetTextF(kResultFormat, GetLocalizedText(gamedata::TextId::PlayDataSaved));
            else if (m_runner.GetMsInStep() > kResultMs)
                m_runner.ChangeStep(ResultStep::Leave);
            break;
        case ResultStep::Leave:
            if (first) {
                ui::PlayLayerFrom(layer, "out");
                if (layer)
                    layer->Play(true);
            } else if (CardEntryComponent::HasRootReached(layer, "out_end", kName)) {
                m_runner.ChangeStep(ResultStep::CloseShutter);
            }
            break;
        case ResultStep::CloseShutter:
            if (first) {
                ui::GetShutter().PlayIn(true, false);
            } else if (ui::GetShutter().IsClosed()) {
                SetVisible(false);
                m_runner.ChangeState(&CCardOutSave::StateFuncIdle);
            }
            break;
    }
}

}  // namespace CardOutComponent
