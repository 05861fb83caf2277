/*
 * Runs the yes-or-no window for a new skill name through the states open, select, decide and
 * close, and back to idle. The owner calls `Initialize`, `SetParams` and `Open`, ends the choice
 * with `Decide`, and reads `GetChoice` when the window is idle again. The states follow the labels
 * of the window's layer and of its cursor clip, so the timing lies in the animation and not in
 * this code. A cursor clip that is missing while opening, selecting or deciding ends the window
 * with a no.
 */
#include "scene/result/total/skill_name_dialog.h"

#include "gamedata/course/skill_records.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/text/localized_text.h"
#include "io/input.h"
#include "qz2d/layers/layer_utility.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr char kCursor[] = "yes_no_usr";
constexpr ui::SoundCue kMoveSound{Sound::Bank::System, 71};
constexpr ui::SoundCue kDecideSound{Sound::Bank::System, 62};

enum class DecideStep { Sound, WaitCursor };

CSkillPanelComponent::Params PlateOf(const scene::SkillName& name, gamedata::SkillRecordKind kind) {
    return {static_cast<std::uint32_t>(name.level), static_cast<std::uint32_t>(name.nameId),
            static_cast<std::uint32_t>(name.type),
            static_cast<std::uint32_t>(GetSkillAnalyzerCourseValue(name.level, name.type, kind))};
}

}  // namespace

CTotalResultSkillNameDialog::CTotalResultSkillNameDialog() {
    // Started here as well as in `Initialize`, so that `IsIdle` has a state to compare with from
    // the beginning.
    m_runner.Start(this, &CTotalResultSkillNameDialog::StateFuncIdle);
}

bool CTotalResultSkillNameDialog::Initialize(QZ2D::Priority priority) {
    if (!CreateHiddenLayer({WidgetPackage::kWindow, "win_skill_change"}, priority))
        return false;
    m_choice = Choice::Yes;
    m_question.SetupOnClip(GetLayer(), "text_usr", 0, GetLocalizedText(gamedata::TextId::ChangeSkillName));
    m_before.Create(GetLayer(), "skill_before_usr", true);
    m_after.Create(GetLayer(), "skill_after_usr", true);
    m_runner.Start(this, &CTotalResultSkillNameDialog::StateFuncIdle);
    return true;
}

void CTotalResultSkillNameDialog::Release() {
    // The question was set up on a clip of the layer, so it is let go before the base class
    // releases the layer.
    m_question = {};
    CLayeredComponent::Release();
}

void CTotalResultSkillNameDialog::Update() {
    m_question.Update();
    m_runner.Update();
    m_before.Update();
    m_after.Update();
}

void CTotalResultSkillNameDialog::SetParams(const scene::SkillName& before, const scene::SkillName& after) {
    // The held name shows the value from before this credit and the offered one the value reached
    // now, even if both are the same course.
    m_before.SetParams(PlateOf(before, gamedata::SkillRecordKind::Stored));
    m_after.SetParams(PlateOf(after, gamedata::SkillRecordKind::Current));
    // A type other than 0 on either side is enough to ask about the plate instead of the name.
    const bool plate = before.type != 0 || after.type != 0;
    m_question.SetText(
        GetLocalizedText(plate ? gamedata::TextId::ChangeSkillPlate : gamedata::TextId::ChangeSkillName));
}

void CTotalResultSkillNameDialog::Open() {
    if (!IsIdle())
        return;
    // Clears a `Decide` from before the window opened. One that comes during the opening animation
    // is kept and takes effect as soon as the selection starts. The choice is not reset: a window
    // opened again starts on its last answer.
    m_decided = false;
    m_runner.ChangeState(&CTotalResultSkillNameDialog::StateFuncOpen);
}

void CTotalResultSkillNameDialog::StateFuncOpen() {
    if (m_runner.IsFirstFrameOfState()) {
        if (!FindClip(kCursor)) {
            GiveUp();
            return;
        }
        GraphicUtility::SetClipSymbol(GetLayer(), kCursor, WidgetPackage::kYesNo, "yes_no");
        SetVisible(true);
        PlayCursor(m_choice == Choice::Yes ? "yes_loop" : "no_loop");
    }
    if (ui::HasLayerReached(GetLayer(), "in_end"))
        m_runner.ChangeState(&CTotalResultSkillNameDialog::StateFuncSelect);
}

void CTotalResultSkillNameDialog::StateFuncSelect() {
    const QZ2D::CMovieClip* cursor = FindClip(kCursor);
    if (!cursor) {
        GiveUp();
        return;
    }
    if (!m_decided) {
        const int turn = IOUtility::GetKnobDelta(IO::Knob::Both, IOUtility::KnobResolution::Fine);
        // A turn to the negative side is yes, to the positive side no, and no turn keeps the
        // choice. Turning further towards the answer already chosen is no change and makes no
        // sound.
        const Choice choice = turn < 0 ? Choice::Yes : turn > 0 ? Choice::No : m_choice;
        if (choice != m_choice) {
            // The labels name the way the cursor goes: "yes_no" moves it from yes to no.
            PlayCursor(choice == Choice::No ? "yes_no" : "no_yes");
            kMoveSound.Play();
        }
        m_choice = choice;
        return;
    }
    // From here the knobs are no longer read, so the answer cannot change while the cursor
    // finishes its move.
    switch (m_runner.GetStep<DecideStep>()) {
        case DecideStep::Sound:
            kDecideSound.Play();
            m_runner.ChangeStep(DecideStep::WaitCursor);
            break;
        case DecideStep::WaitCursor:
            // A cursor that is still moving between the answers comes to rest first.
            if (cursor->IsAtLabel("yes_loop") || cursor->IsAtLabel("no_loop"))
                m_runner.ChangeState(&CTotalResultSkillNameDialog::StateFuncDecide);
            break;
    }
}

void CTotalResultSkillNameDialog::StateFuncDecide() {
    const QZ2D::CMovieClip* cursor = FindClip(kCursor);
    if (!cursor) {
        GiveUp();
        return;
    }
    if (m_runner.IsFirstFrameOfState())
        PlayCursor(m_choice == Choice::Yes ? "decide_yes" : "decide_no");
    const std::uint32_t frame = cursor->GetCurrentFrame();
    // Either end label will do, as only the animation of the chosen answer was started.
    if (frame == cursor->GetLabelFrame("end_decide_yes") || frame == cursor->GetLabelFrame("end_decide_no"))
        m_runner.ChangeState(&CTotalResultSkillNameDialog::StateFuncClose);
}

void CTotalResultSkillNameDialog::StateFuncClose() {
    // The first frame only starts the way out; its end is looked for from the next frame on.
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(GetLayer(), "out", false);
        return;
    }
    if (ui::HasLayerReached(GetLayer(), "out_end")) {
        SetVisible(false);
        m_runner.ChangeState(&CTotalResultSkillNameDialog::StateFuncIdle);
    }
}

void CTotalResultSkillNameDialog::GiveUp() {
    // The owner finds an idle window with the answer no, just as after a refusal by the player,
    // and needs no separate error path.
    m_choice = Choice::No;
    SetVisible(false);
    m_runner.ChangeState(&CTotalResultSkillNameDialog::StateFuncIdle);
}

void CTotalResultSkillNameDialog::PlayCursor(std::string_view label) {
    GraphicUtility::SetClipFrameLabel(GetLayer(), kCursor, label, true, true);
}
