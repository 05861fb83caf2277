/*
 * Starts a sheet's way in and its way out, each with its sound; the caller polls CloseStampSheet
 * until the way out has ended.
 */
#include "scene/result/total/stamps/stamp_sheet_opening.h"

#include "scene/result/total/total_result_sounds.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kOpenSound = 55;

}  // namespace

namespace scene {

void OpenStampSheet(CLayerSet& layers, QZ2D::CLayerBase& sheet, CULKazariFont& title, CULKazariFont& explanation) {
    layers.SetSmoothFilter();
    sheet.SetPlayRate(1.0f);
    sheet.SetFrame(0, false, true);
    sheet.Play(true);
    title.SetVisible(true);
    explanation.SetVisible(true);
    CtrlSound::Play(Sound::Bank::System, kOpenSound);
}

// Pass `first` on one frame only: each time it is true the way out starts again from its label and
// the sound plays again.
bool CloseStampSheet(QZ2D::CLayerBase& sheet, bool first) {
    if (first) {
        sheet.SetFrameLabel("out", true, true);
        CtrlSound::Play(Sound::Bank::System, TotalResultSound::kLeave);
    }
    return sheet.IsPastLabel("out_end");
}

}  // namespace scene
