/*
 * Runs the name panel through four states: idle, the opening animation, a loop that takes input,
 * and the closing animation, after which it is idle again. In the loop each frame's decide, back
 * and knob values edit the record or move the cursor. Drawing is separate: UpdateDisplay rebuilds
 * the ring, the scroll clip, the name and the mark from the cursor and record that the states
 * leave behind. Create has to run first, as the layers come from it.
 */
#include "scene/card_entry/name_entry/name_entry_component.h"

#include "platform/text/format.h"
#include "ui/component/menu_component.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr int kCardEntryPackage = 51;
// The row order matters: GetPanel takes layer 0 and GetMark takes layer 1.
constexpr CLayerSet::Row kRows[] = {
    {kCardEntryPackage, "entry_09", 39, 1, true},
    {kCardEntryPackage, "name_eff", 36, 0, false},
};
constexpr char kScrollClip[] = "entry_09_scroll_usr";

// Offsets are relative to the cursor, and the clip without a number is the centre. With the cursor
// at 10, moji1 shows cell 5 and moji10 shows cell 15.
constexpr struct {
    const char* clip;
    int offset;
} kRing[] = {
    {"moji1_frame_select_usr", -5}, {"moji2_frame_select_usr", -4}, {"moji3_frame_select_usr", -3},
    {"moji4_frame_select_usr", -2}, {"moji5_frame_select_usr", -1}, {"moji_frame_select_usr", 0},
    {"moji6_frame_select_usr", 1},  {"moji7_frame_select_usr", 2},  {"moji8_frame_select_usr", 3},
    {"moji9_frame_select_usr", 4},  {"moji10_frame_select_usr", 5},
};

constexpr ui::SoundCue kTakeSound{Sound::Bank::System, 10};
constexpr ui::SoundCue kTurnSound{Sound::Bank::System, 11};
constexpr ui::SoundCue kDeleteSound{Sound::Bank::System, 12};
constexpr ui::SoundCue kConfirmSound{Sound::Bank::System, 13};

}  // namespace

NameEntryComponent::NameEntryComponent() {
    m_runner.Start(this, &NameEntryComponent::StateFuncIdle);
}

void NameEntryComponent::Create() {
    m_layers.Create(kRows, 0);
    if (QZ2D::CLayerBase* mark = GetMark())
        mark->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    m_runner.Start(this, &NameEntryComponent::StateFuncIdle);
}

void NameEntryComponent::Update() {
    m_runner.Update();
}

// Spreads the cells evenly between the clip's "min" and "max" labels, multiplying before dividing
// to keep integer precision. With labels at 10 and 102 and 47 cells, cell 23 gives 10 + 92 * 23 /
// 46 = 56. Without the clip the result is 0.
int NameEntryComponent::GetScrollFrame(int cell) const {
    const QZ2D::CLayerBase* panel = GetPanel();
    const QZ2D::CMovieClip* scroll = panel ? panel->GetMovieClip(kScrollClip) : nullptr;
    const int low = scroll ? static_cast<int>(scroll->GetLabelFrame("min")) : 0;
    const int high = scroll ? static_cast<int>(scroll->GetLabelFrame("max")) : 0;
    return low + (high - low) * cell / (NameEntryCells::kCount - 1);
}

void NameEntryComponent::MoveScroll() {
    m_scroll.Start(GetScrollFrame(cursor));
}

void NameEntryComponent::Finish() {
    if (!IsInLoop())
        return;
    // The OK branch of the loop has checked the name already; this covers calls from outside it.
    if (!scene::IsAcceptableName(record.GetName()))
        record.SetDefault();
    kConfirmSound.Play();
    cursor = NameEntryCells::kOk;
    m_runner.ChangeState(&NameEntryComponent::StateFuncOut);
}

void NameEntryComponent::StateFuncIn() {
    QZ2D::CLayerBase* panel = GetPanel();
    if (m_runner.IsFirstFrameOfState()) {
        if (panel) {
            panel->Play(true);
            panel->SetFrame(0, true, true);
            panel->SetFrameLabel("in", true, true);
        }
        // A name that is already filled in opens on OK, so one press can confirm it. The scroll
        // frame is computed afterwards because it depends on the cursor.
        if (record.length != 0)
            cursor = NameEntryCells::kOk;
        m_scroll.Reset(GetScrollFrame(cursor));
    }
    if (ui::HasLayerReached(panel, "in_end")) {
        if (QZ2D::CLayerBase* mark = GetMark())
            mark->Play(true);
        m_runner.ChangeState(&NameEntryComponent::StateFuncLoop);
    }
}

// Handles one input a frame: decide wins over back, and back over the knob.
void NameEntryComponent::StateFuncLoop() {
    if (decide) {
        if (cursor == NameEntryCells::kOk) {
            if (scene::IsAcceptableName(record.GetName())) {
                Finish();
                return;
            }
            // The state stays in the loop, so the default is shown and closing takes another
            // decide.
            record.SetDefault();
            kTakeSound.Play();
        } else if (cursor == NameEntryCells::kDelete) {
            record.Delete();
            kDeleteSound.Play();
        } else {
            record.AddCell(cursor);
            kTakeSound.Play();
            // A full name sends the cursor to OK, so the next decide confirms instead of adding.
            if (record.GetCount() == NameEntryRecord::kMaxLength) {
                cursor = NameEntryCells::kOk;
                MoveScroll();
            }
        }
    } else if (back) {
        record.Delete();
        kDeleteSound.Play();
    } else if (knob != 0) {
        kTurnSound.Play();
        cursor = NameEntryCells::Wrap(cursor + knob);
        MoveScroll();
    }
}

void NameEntryComponent::StateFuncOut() {
    QZ2D::CLayerBase* panel = GetPanel();
    if (m_runner.IsFirstFrameOfState()) {
        if (QZ2D::CLayerBase* mark = GetMark())
            mark->Stop(false);
        ui::PlayLayerFrom(panel, "out");
    }
    if (ui::HasLayerReached(panel, "out_end")) {
        if (panel)
            panel->Stop(false);
        m_runner.ChangeState(&NameEntryComponent::StateFuncIdle);
    }
}

void NameEntryComponent::UpdateDisplay() {
    QZ2D::CLayerBase* panel = GetPanel();
    if (!panel)
        return;
    for (const auto& [clip, offset] : kRing) {
        panel->SetClipVisible(clip, true);
        panel->SetClipTexture(clip, scene::GetCellTexture(cursor + offset));
    }

    // The tween advances once per call, so its pace follows how often the display is updated.
    const int frame = m_scroll.Step();
    if (QZ2D::CMovieClip* scroll = panel->GetMovieClip(kScrollClip)) {
        // Clamped first, since a negative frame would become a huge unsigned number.
        scroll->SetFrame(static_cast<std::uint32_t>(std::max(frame, 0)), false, false);
        QZ2D::CMovieClip::StopAll(scroll->Id());
    }
    for (int i = 0; i < NameEntryRecord::kMaxLength; ++i) {
        const std::string clip = FormatString("moji_%02d_usr", i + 1);
        panel->SetClipVisible(clip, true);
        panel->SetClipTexture(clip, scene::GetNameCharTexture(record.name[i]));
        // These clips stay hidden; they only supply positions for the mark.
        panel->SetClipVisible(FormatString("name_eff_%02d_usr", i + 1), false);
    }
    QZ2D::CLayerBase* mark = GetMark();
    // Clip numbers start at 1, so a length of 3 looks up name_eff_04_usr, the fourth place.
    const QZ2D::CMovieClip* place = panel->GetMovieClip(FormatString("name_eff_%02d_usr", record.length + 1));
    if (mark && place) {
        const QZ2D::PointF at = place->GetScreenPositionF();
        // Adding 0.5 before the cast rounds to the nearest pixel: 12.6 becomes 13.
        mark->SetPosition(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
    } else if (mark) {
        mark->SetPosition(0, 0);
    }
}
