/*
 * Plays menu music, navigator lines, previews and chat stamps from small generated files and
 * checks what sounds, how loud and from which file. The samples are constant, so a measured level
 * shows the volume directly, while the number or length of the sounds tells which file a bank
 * holds. Background reads go to the worker pool and take effect in a later step, such as Update,
 * FinishReading or ApplyLoaded, and the tests choose when that step comes.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "assets/sound/chat_stamp_voice_player.h"
#include "assets/sound/sound_control.h"
#include "gamedata/customize/custom_bgm.h"
#include "gamedata/player/player_params.h"
#include "host/zel/fs.h"
#include "host/zel/missing.h"
#include "host/zel/thread.h"
#include "platform/worker_pool.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/sound_rig.h"

namespace {

using CtrlSound::BgmPlayer;
using CtrlSound::CrewVoiceKey;
using CtrlSound::SoundAddress;
using test::Xml;
namespace Bank = Sound::Bank;

constexpr int kFrameMs = 10;
constexpr CrewVoiceKey kOtherCrew{118, 2};
// A set of voices is told by the length of its lines.
constexpr int kDefaultLineMs = 100;
constexpr int kOtherLineMs = 200;

std::string Pack(std::size_t sounds, int milliseconds) {
    return test::MakeS3pPack(std::vector(sounds, test::PackedSound{test::ConstantSamples(0.25f, milliseconds)}));
}

class SoundPlayersTest : public test::GameDataTest {
protected:
    // The files have to be in the sandbox before Boot and the preload look for them. Their sizes
    // matter to the tests: 14 sounds give the menu bank a sound 13, only piece 4 has a third
    // sound, and piece 5 names a file that is not there.
    SoundPlayersTest() {
        sandbox.Put("/data/sound/ver6/bgm_00.s3p", Pack(14, 1000));
        sandbox.Put("/data/sound/custom/custom_00_default.s3p", Pack(2, 100));
        sandbox.Put("/data/sound/custom/custom_03_a.s3p", Pack(2, 1000));
        sandbox.Put("/data/sound/custom/custom_04_b.s3p", Pack(3, 1000));
        sandbox.Put("/data/others/custom_bgm.xml", R"(<custom_bgm><piece id="3" file="custom_03_a.s3p" bpm="240"/>
            <piece id="4" file="custom_04_b.s3p"/><piece id="5" file="custom_05_gone.s3p"/></custom_bgm>)");
        sandbox.Put("/data/others/crew_voice.xml",
                    R"(<crew_voice><voice crew="118" costume="2" folder="vo002_b"/></crew_voice>)");
        for (const CtrlSound::VoiceCategoryBank& row : CtrlSound::GetVoiceCategories()) {
            const std::string ending = std::string(row.name) + ".s3p";
            sandbox.Put("/data/sound/voice/vo001_pelko/vo001_" + ending, Pack(2, kDefaultLineMs));
            sandbox.Put("/data/sound/voice/vo002_b/vo002_" + ending, Pack(2, kOtherLineMs));
        }
        Boot();
        rig.Boot();
        CtrlSound::LoadSystemSoundBanks(control);
        bgm.FinishReading();
        // The preload reports the files that the sandbox lacks; they are cleared here, so that a
        // test sees only the reports it causes itself.
        zel::ClearMissingReports();
    }

    ~SoundPlayersTest() override {
        platform::ReleaseBackgroundWorkerPool();
        CtrlSound::ReleaseInstance();
    }

    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            control.Update();
            zel_thread_sleep(kFrameMs);
        }
    }

    /// Frames, and then whatever piece they started reading put in place.
    void RunFramesAndRead(int count) {
        RunFrames(count);
        bgm.FinishReading();
    }

    static int LineMs(int bank) { return CtrlSound::GetLengthMs(bank, 0); }

    test::SoundRig rig;
    // Members are set up in this order before the constructor's body runs, so control has to stay
    // above bgm and voices, which are taken from it.
    CtrlSound::SoundControl& control = CtrlSound::GetInstance();
    BgmPlayer& bgm = control.GetBgmPlayer();
    CtrlSound::ExclusiveVoicePlayer& voices = control.GetVoicePlayer();
};

TEST_F(SoundPlayersTest, ThePreloadAsksForEveryBankButTrackAndPreview) {
    CtrlSound::SoundControl fresh;
    // With the sound folder empty, each bank that is asked for leaves one report, so the reports
    // count the banks. FinishReading comes before the count, since the custom piece is read in the
    // background.
    ASSERT_GE(zel_fs_clean_dir("/data/sound"), 0);
    CtrlSound::LoadSystemSoundBanks(fresh);
    fresh.GetBgmPlayer().FinishReading();
    EXPECT_EQ(zel::MissingReports().size(), Bank::kCount - 2u);
}

TEST_F(SoundPlayersTest, MenuMusicFadesInAndOutWithoutRestarting) {
    bgm.Play();
    zel_thread_sleep(1300);
    EXPECT_NEAR(rig.SettledLevel(), 0.25f * 1.5f * 0.33f, 0.002f);
    bgm.FadeOut();
    zel_thread_sleep(1900);
    EXPECT_EQ(rig.SettledLevel(), 0.0f);
    bgm.Resume();
    // The loop is 1000 ms long and ran on while it was silent; a restart by Resume would put the
    // position near 0.
    EXPECT_NEAR(CtrlSound::GetPositionMs(Bank::MenuMusic, 1), 600, 6);

    bgm.PlayJingle();
    EXPECT_FALSE(bgm.IsPlaying());
    EXPECT_TRUE(CtrlSound::IsPlaying(Bank::CustomMusic, 1));
}

TEST_F(SoundPlayersTest, PieceAndModeChooseTheLoop) {
    using enum BgmPlayer::Mode;
    // An address is a bank and a sound. Bank 8 holds the menu music and bank 25 the custom piece:
    // piece 4 plays its third sound in Entry mode and its first in Fixed mode, and number 90,
    // which no piece has, falls back to the menu bank.
    const struct {
        int number;
        BgmPlayer::Mode mode;
        SoundAddress music, jingle;
    } cases[] = {
        {90, Entry, {8, 0}, {18, 4}},      {0, MusicSelect, {8, 1}, {25, 1}}, {0, BattleMusicSelect, {8, 13}, {25, 1}},
        {3, EntryFixed, {25, 0}, {25, 1}}, {4, Entry, {25, 2}, {25, 1}},      {4, Fixed, {25, 0}, {25, 1}},
    };
    for (const auto& c : cases) {
        bgm.SetMode(c.mode);
        bgm.LoadCustomMusic(c.number, true);
        bgm.FinishReading();
        EXPECT_EQ(bgm.GetMusic(), c.music) << &c - cases;
        EXPECT_EQ(bgm.GetJingle(), c.jingle) << &c - cases;
    }
    EXPECT_EQ(log.Count("Bank[25] doesn't have Voice[2]."), 1);
    EXPECT_THAT(zel::MissingReports(), testing::IsEmpty());
}

TEST_F(SoundPlayersTest, MenuMusicFollowsThePlayersChoice) {
    bgm.Play();
    gamedata::SetPlayerParam(gamedata::Param::CustomBgm, 3);
    RunFramesAndRead(1);
    EXPECT_EQ(bgm.GetCustomMusicNumber(), 0) << "not in this mode";

    bgm.SetMode(BgmPlayer::Mode::MusicSelect);
    RunFramesAndRead(1);
    EXPECT_TRUE(CtrlSound::IsPlaying(Bank::CustomMusic, 0));
    EXPECT_FALSE(CtrlSound::IsPlaying(Bank::MenuMusic, 1));
    EXPECT_GT(rig.SettledLevel(), 0.0f);

    // The fade outlives a change of piece: once the event switches piece 3 off, the menu loop
    // plays again, but at level 0.
    bgm.FadeOut();
    AddEventParam(EventSwitchId::CUSTOMBGM_DISABLE, "3");
    RunFramesAndRead(1);
    EXPECT_TRUE(CtrlSound::IsPlaying(Bank::MenuMusic, 1));
    EXPECT_EQ(rig.SettledLevel(), 0.0f);

    gamedata::SetPlayerParam(gamedata::Param::CustomBgm, 5);
    // Ten frames, yet one line in the log: a piece whose file is missing is not tried again in
    // each frame.
    RunFramesAndRead(10);
    EXPECT_EQ(log.Count("custom_05_gone.s3p"), 1);
    gamedata::SetPlayerParam(gamedata::Param::CustomBgm, 0);
    RunFramesAndRead(1);
    EXPECT_EQ(CtrlSound::GetSoundBank(Bank::CustomMusic).size(), 2u);
}

TEST_F(SoundPlayersTest, APieceIsReadOnTheLoaderAndStartsOnceWhenItIsThere) {
    // The loaders' one worker is held, so that each piece is read only when the test lets it.
    zel::Event release;
    // Reset comes before Post, or the job would run straight through an event still set from the
    // round before. Each hold needs a letTheLoaderRead after it, which frees the worker before it
    // waits for the pool.
    const auto holdTheLoader = [&] {
        release.Reset();
        GetBackgroundWorkerPool().Post([&release] { release.Wait(); });
    };
    const auto letTheLoaderRead = [&] {
        release.Set();
        GetBackgroundWorkerPool().WaitUntilIdle();
    };
    const auto pieceSounds = [] { return CtrlSound::IsPlaying(Bank::CustomMusic, 0); };
    gamedata::SetPlayerParam(gamedata::Param::CustomBgm, 3);
    bgm.SetMode(BgmPlayer::Mode::MusicSelect);

    holdTheLoader();
    bgm.LoadCustomMusic(GetSelectedCustomBgm());
    bgm.Play();
    bgm.Resume();
    RunFrames(3);
    EXPECT_TRUE(bgm.IsPlaying()) << "asked for";
    EXPECT_FALSE(pieceSounds());
    EXPECT_FALSE(CtrlSound::IsPlaying(Bank::MenuMusic, 1)) << "the piece before it stays silent";
    letTheLoaderRead();
    RunFrames(1);
    ASSERT_TRUE(pieceSounds());
    EXPECT_EQ(bgm.GetFadeState(), BgmPlayer::FadeState::FadedIn);
    RunFrames(20);
    // The frames take 200 ms in all; a piece started again in a later frame would fall short of
    // that.
    EXPECT_GE(CtrlSound::GetPositionMs(Bank::CustomMusic, 0), 20 * kFrameMs) << "started once";

    // The player chooses another piece: the one that plays goes on until the new one has been read.
    holdTheLoader();
    gamedata::SetPlayerParam(gamedata::Param::CustomBgm, 4);
    RunFrames(3);
    EXPECT_EQ(bgm.GetCustomMusicNumber(), 3);
    EXPECT_TRUE(pieceSounds());
    EXPECT_GT(rig.SettledLevel(), 0.0f);
    letTheLoaderRead();
    RunFrames(1);
    EXPECT_EQ(bgm.GetCustomMusicNumber(), 4);
    // Three sounds can only be piece 4, and a position below 50 ms shows that it began at its
    // start and did not take over the position of piece 3.
    EXPECT_EQ(CtrlSound::GetSoundBank(Bank::CustomMusic).size(), 3u);
    EXPECT_TRUE(pieceSounds());
    EXPECT_LT(CtrlSound::GetPositionMs(Bank::CustomMusic, 0), 5 * kFrameMs);

    // What is asked while waiting is done as it was last asked: a stop leaves the piece silent, a jingle plays it.
    const struct {
        bool stop, jingle, fadeOut;
        bool music, jingleSounds;
    } cases[] = {
        {true, false, false, false, false},
        {false, true, false, false, true},
        {false, false, true, true, false},
    };
    for (const auto& c : cases) {
        holdTheLoader();
        // Forced, because piece 4 is already in the bank and there has to be a read to hold back.
        bgm.LoadCustomMusic(GetSelectedCustomBgm(), true);
        bgm.PlayLoop();
        if (c.stop)
            bgm.Stop();
        if (c.jingle)
            bgm.PlayJingle();
        if (c.fadeOut)
            bgm.FadeOut();
        letTheLoaderRead();
        RunFrames(1);
        EXPECT_EQ(pieceSounds(), c.music) << &c - cases;
        EXPECT_EQ(CtrlSound::IsPlaying(Bank::CustomMusic, 1), c.jingleSounds) << &c - cases;
        if (c.fadeOut) {
            EXPECT_EQ(rig.SettledLevel(), 0.0f) << "playing, silently";
        }
    }
}

TEST_F(SoundPlayersTest, AForcedLoadReadsThePieceAgainEvenWhileItIsBeingRead) {
    bgm.LoadCustomMusic(4);
    // The first read is done on the worker but not yet put in place. The forced load must drop
    // that result: five sounds come from the new file, three would be the old one.
    GetBackgroundWorkerPool().WaitUntilIdle();
    sandbox.Put("/data/sound/custom/custom_04_b.s3p", Pack(5, 100));
    bgm.LoadCustomMusic(4, true);
    bgm.FinishReading();
    EXPECT_EQ(bgm.GetCustomMusicNumber(), 4);
    EXPECT_EQ(CtrlSound::GetSoundBank(Bank::CustomMusic).size(), 5u);
}

TEST_F(SoundPlayersTest, CountsTheBeatsOfTheTrack) {
    sandbox.Put("/data/track.s3p", Pack(1, 2000));
    CtrlSound::LoadBank(Bank::Music, "/data/track.s3p");
    CtrlSound::Play(Bank::Music, 0);
    // UpdateBeat runs ten times at one position, so the count has to settle there and not grow
    // with each call.
    const auto beatAt = [&](int milliseconds) {
        CtrlSound::Seek(Bank::Music, 0, milliseconds);
        for (int frame = 0; frame < 10; ++frame)
            control.UpdateBeat();
        return control.GetBeatCount();
    };
    EXPECT_EQ(beatAt(1599), 0u) << "no tempo yet";
    // At 150 beats per minute a beat lasts 400 ms and the first one counts as 1: 1599 ms hold 3
    // whole beats, so the count is 4, and 1600 ms begin the fifth.
    control.SetTempo(150);
    EXPECT_EQ(beatAt(1599), 4u);
    EXPECT_EQ(beatAt(1600), 5u);
}

TEST_F(SoundPlayersTest, MenuMusicHasItsOwnTempoAndRestartsTheCount) {
    // No tempo is set for menu music: the count follows the piece's own.
    bgm.LoadCustomMusic(3);
    bgm.FinishReading();
    bgm.Play();
    // Piece 3 has 240 beats per minute, which makes 250 ms a beat and four beats in its 1000 ms.
    // After 900 ms the fourth is running; 200 ms later the loop has wrapped and the count is back
    // at 1.
    RunFrames(90);
    EXPECT_EQ(control.GetBeatCount(), 4u);
    RunFrames(20);
    EXPECT_EQ(control.GetBeatCount(), 1u);
}

TEST_F(SoundPlayersTest, NavigatorLinesNeverOverlap) {
    voices.Play(assets::VoiceCategory::vo001_01_title, 0);
    voices.Play(assets::VoiceCategory::vo001_12_end, 7);
    voices.Play(assets::VoiceCategory::vo001_12_end, 1, {.delayMs = 30, .durationMs = 50});
    std::string heard;
    while (voices.IsBusy()) {
        control.Update();
        // 0 is silence, 1 the title line, 2 the end line and 3 both at once, which would show as
        // an exclamation mark. The end line is cut after 50 of its 100 ms, hence five b against
        // ten a.
        const int speakers = CtrlSound::IsPlaying(Bank::VoiceTitle, 0) + 2 * CtrlSound::IsPlaying(Bank::VoiceEnd, 1);
        heard += ".ab!"[speakers];
        zel_thread_sleep(kFrameMs);
    }
    // The gap: one frame to end the first line, one for the missing one, three of delay.
    EXPECT_EQ(heard, "aaaaaaaaaa.....bbbbb.");

    voices.Play(assets::VoiceCategory::vo001_01_title, 0);
    voices.Play(assets::VoiceCategory::vo001_01_title, 1);
    RunFrames(1);
    // PlayNow cuts the line that speaks and drops the one waiting behind it, so the queue holds
    // the new line alone.
    voices.PlayNow(assets::VoiceCategory::vo001_12_end, 0);
    EXPECT_FALSE(CtrlSound::IsPlaying(Bank::VoiceTitle, 0));
    EXPECT_EQ(voices.GetQueueLength(), 1u);
    CtrlSound::ExclusiveVoicePlayer titleOnly(CtrlSound::GetVoiceCategories().first(1));
    EXPECT_FALSE(titleOnly.Play(assets::VoiceCategory::vo001_12_end, 0));
}

TEST_F(SoundPlayersTest, AWaitOnTheNavigatorHearsQueuedLinesOutAndCutsOnlyTheLast) {
    EXPECT_TRUE(voices.IsWaitOver(false));
    voices.Play(assets::VoiceCategory::vo001_13_system, 0);
    voices.Play(assets::VoiceCategory::vo001_13_system, 1);
    voices.Update();
    // The first line speaks and another waits behind it: no skip ends the wait.
    EXPECT_FALSE(voices.IsWaitOver(true));
    voices.Stop();
    // A single line with nothing behind it: the wait lasts as long as the line does, unless a skip
    // is asked for.
    voices.Play(assets::VoiceCategory::vo001_13_system, 0);
    voices.Update();
    ASSERT_TRUE(voices.IsActive());
    EXPECT_FALSE(voices.IsWaitOver(false));
    EXPECT_TRUE(voices.IsWaitOver(true));
}

TEST_F(SoundPlayersTest, EachBankKnowsWhoseVoicesItHolds) {
    // The first load finds every bank empty: it has no volume to keep, and says so once for each.
    EXPECT_EQ(log.Count("doesn't have Voice[0]."), CtrlSound::GetVoiceCategories().size());
    const auto title = CtrlSound::GetSound(Bank::VoiceTitle, 0);
    voices.MuteBanks();
    EXPECT_EQ(voices.LoadCategory(118, 2, Bank::VoiceCustomize), kOtherCrew);
    EXPECT_EQ(voices.LoadCategory(118, 2, Bank::VoiceTutorial), std::nullopt);
    EXPECT_EQ(LineMs(Bank::VoiceCustomize), kOtherLineMs);
    EXPECT_EQ(CtrlSound::GetSound(Bank::VoiceCustomize, 1)->GetVolume(), 0.0f);
    EXPECT_EQ(voices.GetCurrent(), CtrlSound::kDefaultCrewVoice);

    // Costume 0 of crew 118 has no row in crew_voice.xml, so the default set goes in and its key
    // is returned.
    EXPECT_EQ(voices.LoadCategory(118, 0, Bank::VoiceCustomize), CtrlSound::kDefaultCrewVoice);
    EXPECT_EQ(LineMs(Bank::VoiceCustomize), kDefaultLineMs);

    voices.LoadCategory(118, 2, Bank::VoiceSystem);
    // Crew 999 is unknown and becomes the default set. The system bank holds other voices and is
    // read again, while the title bank already has the right ones and keeps the very same sound
    // object.
    voices.Load(999, 0);
    EXPECT_EQ(LineMs(Bank::VoiceSystem), kDefaultLineMs);
    EXPECT_EQ(CtrlSound::GetSound(Bank::VoiceTitle, 0), title) << "it was loaded again";
}

TEST_F(SoundPlayersTest, OnlyTheNewestBackgroundLoadIsApplied) {
    EXPECT_FALSE(voices.ApplyLoaded());
    CtrlSound::SetBankVolume(Bank::VoiceArena, 0);
    CtrlSound::Play(Bank::VoiceEnd, 0, true);
    // Neither load touches the banks before ApplyLoaded. The second replaces the first, so the 200
    // ms lines of the other crew go in, at the volume of 0 that the bank had.
    voices.LoadAsync(113, 0);
    voices.LoadAsync(118, 2);
    EXPECT_EQ(LineMs(Bank::VoiceArena), kDefaultLineMs);

    EXPECT_TRUE(voices.ApplyLoaded());
    EXPECT_EQ(voices.GetCurrent(), kOtherCrew);
    EXPECT_EQ(LineMs(Bank::VoiceArena), kOtherLineMs);
    EXPECT_EQ(CtrlSound::GetSound(Bank::VoiceArena, 1)->GetVolume(), 0.0f);
    EXPECT_EQ(rig.SettledLevel(), 0.0f);
    EXPECT_FALSE(voices.ApplyLoaded());
}

TEST_F(SoundPlayersTest, AReadAheadServesOnlyTheLoadOfItsOwnSet) {
    constexpr int kRewrittenLineMs = 300;
    // Waits for the pool first, so that a read ahead has taken the old lines before the files
    // change. From then on the length tells the source: 200 ms was read ahead, 300 ms was read
    // anew.
    const auto rewrite = [&] {
        GetBackgroundWorkerPool().WaitUntilIdle();
        for (const CtrlSound::VoiceCategoryBank& row : CtrlSound::GetVoiceCategories())
            sandbox.Put("/data/sound/voice/vo002_b/vo002_" + std::string(row.name) + ".s3p", Pack(2, kRewrittenLineMs));
    };
    CtrlSound::SetBankVolume(Bank::VoiceArena, 0);
    voices.ReadAhead(118, 2);
    rewrite();
    voices.Load(118, 2);
    EXPECT_EQ(voices.GetCurrent(), kOtherCrew);
    EXPECT_EQ(LineMs(Bank::VoiceArena), kOtherLineMs) << "the files were read again";
    EXPECT_EQ(CtrlSound::GetSound(Bank::VoiceArena, 1)->GetVolume(), 0.0f);

    // A bank that already holds the wanted set would not be loaded again, so the default set goes
    // in first. What is read ahead next belongs to crew 113 and must not serve the load of crew
    // 118.
    voices.Load(113, 0);
    voices.ReadAhead(113, 0);
    voices.Load(118, 2);
    EXPECT_EQ(LineMs(Bank::VoiceArena), kRewrittenLineMs) << "another set's voices were put in";
}

TEST_F(SoundPlayersTest, APreviewPlaysAtItsMusicsVolume) {
    sandbox.Put("/vudo/music/0012_abc/0012_abc_pre.s3v", test::MakeS3vFile({test::ConstantSamples(0.5f, 50)}));
    BootWithMusics(test::MusicXml(12, Xml({{"ascii", "abc"}, {"volume", 100}})) +
                   test::MusicXml(13, Xml({{"ascii", "gone"}})));
    EXPECT_TRUE(CtrlSound::PlayMusicPreview(12, 2, true));
    // Music 14 is not in the list: the call fails and the preview of 12 goes on at 0.5 * 100 / 127
    // = 0.394. Music 13 is listed but has no preview file, and its failed call leaves silence.
    EXPECT_FALSE(CtrlSound::PlayMusicPreview(14, 2, true));
    EXPECT_NEAR(rig.SettledLevel(), 0.5f * 100 / 127, 1e-4f);
    EXPECT_FALSE(CtrlSound::PlayMusicPreview(13, 2, true));
    EXPECT_EQ(rig.SettledLevel(), 0.0f);
}

TEST_F(SoundPlayersTest, StampsSpeakOneAtATimeAndOnlyFromTheirFolder) {
    // These ids lie above the 11 stamps that have a sound. outside.wav does exist one folder up,
    // so silence for kEscaping shows that the name is refused, not that the file is missing;
    // kBeyondFile asks for sound 1 of a file that has only sound 0.
    constexpr int kSilent = 20, kEscaping = 21, kBeyondFile = 22, kGone = 23;
    const auto stamp = [](int id, const std::string& name, int index = 0) {
        return Xml("info", {{"id", id}, {"filename_se", name}, {"se_index", index}});
    };
    std::string stamps =
        stamp(kSilent, "") + stamp(kEscaping, "../outside") + stamp(kBeyondFile, "s1", 1) + stamp(kGone, "x");
    const std::string sound = test::MakeWavFile(test::ConstantSamples(0.25f, 300));
    for (int id = 1; id <= 11; ++id) {
        stamps += stamp(id, "s" + std::to_string(id));
        sandbox.Put("/data/sound/stamp/s" + std::to_string(id) + ".wav", sound);
    }
    sandbox.Put("/data/sound/outside.wav", sound);
    sandbox.Put("/data/others/chat_stamp.xml", Xml({{"chat_stamp_data", stamps}}));
    // The constructor booted before the stamp table was written, so a second Boot is needed to
    // read it.
    Boot();

    const auto stampPlayer = ChatStampVoicePlayer::Create();
    // Plays one stamp to its end and returns the level it had. The closing loop runs Update until
    // the player is free, as the next Play would otherwise be dropped.
    const auto levelOf = [&](int id) {
        EXPECT_TRUE(stampPlayer->Play(id));
        EXPECT_TRUE(stampPlayer->Play(2)) << "accepted, and dropped";
        GetBackgroundWorkerPool().WaitUntilIdle();
        stampPlayer->Update();
        const float level = rig.SettledLevel();
        for (; stampPlayer->IsBusy(); stampPlayer->Update())
            zel_thread_sleep(kFrameMs);
        return level;
    };
    EXPECT_FALSE(stampPlayer->Play(kSilent));
    EXPECT_FALSE(stampPlayer->Play(99));
    EXPECT_EQ(levelOf(kEscaping), 0.0f);
    EXPECT_EQ(levelOf(kGone), 0.0f);
    EXPECT_EQ(levelOf(kBeyondFile), 0.0f);

    // The first stamp's file is in the cache now, until ten others have followed it.
    zel_fs_remove("/data/sound/stamp/s1.wav");
    // Ids 2 to 11 bring ten other files. Stamp 1 is played again before each of them, yet it is
    // gone after the tenth: playing a cached file does not renew its place.
    for (int id = 2; id <= 11; ++id) {
        EXPECT_NEAR(levelOf(1), 0.25f, 1e-4f);
        levelOf(id);
    }
    EXPECT_EQ(levelOf(1), 0.0f);
}

}  // namespace
