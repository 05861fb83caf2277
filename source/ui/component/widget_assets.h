#pragma once

#include "sound/banks/bank_ids.h"

/// The catalogue numbers of the packages that the common widgets are drawn from.
namespace WidgetPackage {
inline constexpr int kSystem = 8;
/// The mode select's and the payment's panels.
inline constexpr int kModeCredit = 57;
inline constexpr int kAppealCard = 71;
inline constexpr int kSkill = 75;
inline constexpr int kConnect = 78;
inline constexpr int kNews = 80;
inline constexpr int kKelvance = 191;
inline constexpr int kYesNo = 214;
inline constexpr int kDrama = 305;
inline constexpr int kPlayData = 319;
inline constexpr int kPlayDataText = 320;
inline constexpr int kWindow = 322;
inline constexpr int kLoading = 330;
inline constexpr int kArenaRank = 352;
}  // namespace WidgetPackage

namespace ui {

/// A sound of a bank that is played once.
struct SoundCue {
    void Play() const;

    Sound::Bank::Id bank;
    int index;
};

}  // namespace ui

namespace WidgetSound {
inline constexpr ui::SoundCue kUnlock{Sound::Bank::System, 59};
inline constexpr ui::SoundCue kWindowOpen{Sound::Bank::System, 89};
inline constexpr ui::SoundCue kWindowClose{Sound::Bank::System, 93};
}  // namespace WidgetSound
