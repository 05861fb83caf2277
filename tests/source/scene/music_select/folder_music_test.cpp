/*
 * Checks that a music list starts its folder loop when switched on, keeps it playing when switched
 * on again, and stops it when switched off. The test boots the sound rig and loads a bank of
 * constant samples before it makes the list.
 */
#include <gtest/gtest.h>

#include "scene/music_select/music_list.h"
#include "sound/ctrl_sound.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace MusicSelectComponent {
namespace {

constexpr int kLoopBank = Sound::Bank::ZudaRozud;
constexpr int kLoop = 17;

TEST(FolderMusic, AFolderWithItsOwnLoopPlaysItAtFullLevelAndGivesWayAgain) {
    test::Sandbox sandbox;
    test::SoundRig rig;
    rig.Boot();
    // Sounds are numbered from zero, so the pack needs kLoop + 1 = 18 of them for number 17 to
    // exist.
    sandbox.Put("/data/loops.wpk",
                test::MakeWpkPack(std::vector<test::PackedSound>(kLoop + 1, {test::ConstantSamples(0.25f, 500)})));
    ASSERT_TRUE(CtrlSound::LoadBank(kLoopBank, "/data/loops.wpk"));
    CMusicList list({});

    list.SwitchFolderMusic(true);
    EXPECT_TRUE(CtrlSound::IsPlaying(kLoopBank, kLoop));
    EXPECT_FLOAT_EQ(CtrlSound::GetSound(kLoopBank, kLoop)->GetLevel(), 1.0f);
    list.SwitchFolderMusic(true);
    EXPECT_TRUE(CtrlSound::IsPlaying(kLoopBank, kLoop));

    list.SwitchFolderMusic(false);
    EXPECT_FALSE(CtrlSound::IsPlaying(kLoopBank, kLoop));
}

}  // namespace
}  // namespace MusicSelectComponent
