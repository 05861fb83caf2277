/*
 * Fills a sheet's picture slots, or switches it to the frame without them, and loads the jacket
 * for a chart reward.
 */
#include "scene/result/total/stamps/stamp_sheet_pictures.h"

#include "assets/pictures/jacket_loader.h"
#include "qz2d/layers/layer.h"
#include "scene/result/total/stamps/stamp_rewards.h"

namespace scene {

void SetupStampSheetPictures(QZ2D::CLayerBase* sheet, const std::string& first, const std::string& second) {
    if (!sheet)
        return;
    // The first name alone decides for both slots, so a second picture without a first is not
    // shown. Both frames are set on each call, so exactly one is visible.
    const bool pictures = !first.empty();
    if (pictures) {
        sheet->SetClipTexture("bonus01_usr", first);
        sheet->SetClipTexture("bonus02_usr", second);
    }
    for (const char* slot : {"bonus01_usr", "bonus02_usr", "frame_pictures_usr"})
        sheet->SetClipVisible(slot, pictures);
    sheet->SetClipVisible("frame_usr", !pictures);
}

qz2d::VemTexturePtr LoadRewardJacket(std::uint32_t itemId) {
    return CIndividualJacketLoader::GetInstance().GetJacket(GetRewardMusic(itemId), GetRewardJacketChart(itemId),
                                                            assets::JacketSize::Normal);
}

}  // namespace scene
