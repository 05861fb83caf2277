/*
 * Asks a yes/no question and holds the answer for the caller to poll. Open stores the question and
 * the first choice; the states then run from Update through the opening animation, the wait for an
 * answer and the closing animation back to idle. m_choice is Moving while the cursor travels,
 * until a label of the cursor clip settles it. m_decided notes that the answer was given, and the
 * window closes once it is set and the cursor rests.
 */
#include "ui/windows/yes_no_window.h"

#include "host/zel/log.h"
#include "io/input.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr char kCursorClip[] = "yes_no_usr";

constexpr ui::SoundCue kOpenSound{Sound::Bank::TransitionIn, 2};
constexpr ui::SoundCue kCursorSound{Sound::Bank::Cursor, 0};
constexpr ui::SoundCue kYesSounds[] = {{Sound::Bank::Decide, 1}, {Sound::Bank::Big, 0}, {Sound::Bank::Short, 9}};
constexpr ui::SoundCue kNoSound{Sound::Bank::Decide, 0};

}  // namespace

bool CYesNoWindow::Initialize(QZ2D::Priority priority) {
    const bool created = CreateHiddenLayer({WidgetPackage::kWindow, "win_yes_no"}, priority);
    GraphicUtility::SetClipSymbol(GetLayer(), kCursorClip, WidgetPackage::kYesNo, "yes_no");
    m_text.SetupOnClip(GetLayer(), "text_usr", priority - 1);
    m_runner.Start(this, &CYesNoWindow::StateIdle);
    SetVisible(false);
    return created;
}

void CYesNoWindow::Release() {
    m_text = {};
    CLayeredComponent::Release();
}

void CYesNoWindow::Update() {
    m_runner.Update();
    m_text.Update();
}

void CYesNoWindow::Open(std::string_view question, Choice initial) {
    if (!IsIdle())
        return;
    m_text.SetText(question);
    m_choice = initial;
    m_decided = false;
    m_runner.ChangeState(&CYesNoWindow::StateOpen);
}

void CYesNoWindow::Select(bool forceNo) {
    if (!m_runner.Is(&CYesNoWindow::StateWaitAnswer) || m_decided)
        return;
    // From Yes, or from a cursor still on its way, the move to NO is played first: m_choice
    // becomes Moving, and StateWaitAnswer closes the window only after the clip reaches "no_loop".
    if (forceNo && m_choice != Choice::No)
        MoveCursor("yes_no");
    m_decided = true;
}

void CYesNoWindow::StateOpen() {
    if (m_runner.IsFirstFrameOfState()) {
        SetVisible(true);
        ui::PlayLayerFrom(GetLayer(), "in");
        kOpenSound.Play();
    }
    // Without a layer no label could be reached, so the question is answered No at once instead of
    // leaving the caller waiting.
    if (!GetLayer()) {
        m_choice = Choice::No;
        Finish();
    } else if (ui::HasLayerReached(GetLayer(), "in_end")) {
        zel_log_info("YesNoWindow", "the window takes the answer");
        PlayCursor(m_choice == Choice::Yes ? "yes_loop" : "no_loop");
        m_runner.ChangeState(&CYesNoWindow::StateWaitAnswer);
    }
}

void CYesNoWindow::StateWaitAnswer() {
    const int turn = IOUtility::GetKnobDelta(IO::Knob::Both);
    // YES lies on the left, so a negative turn leads there. While the cursor is Moving neither
    // case holds, and turns are ignored until it rests.
    if (m_choice == Choice::No && turn < 0)
        MoveCursor("no_yes");
    else if (m_choice == Choice::Yes && turn > 0)
        MoveCursor("yes_no");

    if (m_choice == Choice::Moving) {
        const QZ2D::CMovieClip* cursor = FindClip(kCursorClip);
        // A missing cursor clip counts as resting on NO, since Moving would otherwise never end.
        if (!cursor || cursor->IsAtLabel("no_loop"))
            m_choice = Choice::No;
        else if (cursor->IsAtLabel("yes_loop"))
            m_choice = Choice::Yes;
    }
    if (IsStartTriggered())
        m_decided = true;
    // START pressed during a move is kept in m_decided, so the answer is the side on which the
    // cursor comes to rest.
    if (m_decided && m_choice != Choice::Moving)
        m_runner.ChangeState(&CYesNoWindow::StateClose);
}

void CYesNoWindow::StateClose() {
    const QZ2D::CMovieClip* cursor = FindClip(kCursorClip);
    if (!cursor) {
        Finish();
        return;
    }
    if (m_runner.IsFirstFrameOfState() && m_choice == Choice::Yes) {
        PlayCursor("decide_yes");
        for (const ui::SoundCue& sound : kYesSounds)
            sound.Play();
    } else if (m_runner.IsFirstFrameOfState()) {
        PlayCursor("decide_no");
        kNoSound.Play();
    }
    if (cursor->IsAtLabel("end_decide_yes") || cursor->IsAtLabel("end_decide_no")) {
        ui::PlayLayerFrom(GetLayer(), "out");
        PlayCursor("choice_in");
    }
    if (ui::HasLayerReached(GetLayer(), "out_end") || cursor->IsLastFrame())
        Finish();
}

void CYesNoWindow::PlayCursor(std::string_view label) {
    GraphicUtility::SetClipFrameLabel(GetLayer(), kCursorClip, label, true, true);
}

void CYesNoWindow::MoveCursor(std::string_view label) {
    PlayCursor(label);
    m_choice = Choice::Moving;
    kCursorSound.Play();
}

void CYesNoWindow::Finish() {
    SetVisible(false);
    m_runner.ChangeState(&CYesNoWindow::StateIdle);
}
