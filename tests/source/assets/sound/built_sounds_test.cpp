/*
 * Checks that the built data set fits together: banks are filled, voices and custom pieces have
 * their files, tracks outlast their charts, and two hands can play the charts. The fixture boots
 * the game data; a test that loads or plays sound boots the rig as well, while those that only
 * read charts do without it. The sound control is one shared instance, so it is released after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/sound/chat_stamp_voice_player.h"
#include "assets/sound/crew_voice_loader.h"
#include "assets/sound/exclusive_voice_player.h"
#include "assets/sound/sound_control.h"
#include "chart/model/fumen_data.h"
#include "gamedata/customize/custom_bgm.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/player/player_settings.h"
#include "host/audio/decoder.h"
#include "platform/property.h"
#include "platform/worker_pool.h"
#include "sound/banks/sound_file.h"
#include "sound/ctrl_sound.h"
#include "sound/track_music.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/sound_rig.h"

// The data that ships, through the game's own readers.

namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
namespace Bank = Sound::Bank;

class BuiltSounds : public test::GameDataTest {
protected:
    BuiltSounds() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
    ~BuiltSounds() override { CtrlSound::ReleaseInstance(); }

    /// The songs of the data set. The generated track's sound and charts are made only when it is played.
    static std::vector<const MusicInfoEntry*> Musics() {
        auto musics = gamedata::GameData<CMusicInfoGameData>().GetMusics();
        std::erase_if(musics, [](const MusicInfoEntry* music) { return music->id == gamedata::kGeneratedMusicId; });
        return musics;
    }

    test::SoundRig rig;
};

/// A chip or a hold.
struct Press {
    float start, end;
    int lane;

    int Side() const {
        const bool isLeft = lane == Game::kLaneBtA || lane == Game::kLaneBtB || lane == Game::kLaneFxL;
        return isLeft ? Game::kSideLeft : Game::kSideRight;
    }
};

// Puts chips and holds into one list ordered by start; a chip ends when it starts. ExpectPlayable
// needs the order, since it compares a press with the one before it on the same side.
std::vector<Press> PressesOf(const Game::IFumenData& chart) {
    std::vector<Press> presses;
    for (const auto& chip : chart.GetButtonNotes())
        presses.push_back({chip.time, chip.time, chip.lane});
    for (const auto& hold : chart.GetLongButtonNotes())
        presses.push_back({hold.startTime, hold.endTime, hold.lane});
    std::ranges::sort(presses, {}, &Press::start);
    return presses;
}

/// Each hand does one thing at a time, and has `reach` seconds between its knob and its buttons.
void ExpectPlayable(const Game::IFumenData& chart, float reach) {
    std::map<int, float> busyUntil;
    for (const Press& press : PressesOf(chart)) {
        // std::exchange hands back the end of the side's previous press and stores this one's. A
        // left hold until 1.5 s lets the next left press start only after 1.56 s, and two left
        // presses at the same time fail. A side without a press yet counts from 0, the map's
        // default value.
        EXPECT_GT(press.start, std::exchange(busyUntil[press.Side()], press.end) + 0.06f);
        EXPECT_LT(press.end, chart.GetEndTime() - 0.2f);
        for (const auto& laser : chart.GetTumamiNotes()) {
            // The gap between two stretches of time, negative when they overlap. A laser from 2.0
            // to 3.0 s and a chip at 3.4 s give max(-1.4, 0.4) = 0.4, enough for a reach of 0.3.
            const float apart = std::max(laser.points.front().time - press.end, press.start - laser.points.back().time);
            EXPECT_TRUE(laser.side != press.Side() || apart > reach) << press.start;
        }
    }
}

TEST_F(BuiltSounds, ThePreloadFillsEveryBankAsFarAsTheGameCounts) {
    rig.Boot();
    CtrlSound::LoadSystemSoundBanks(CtrlSound::GetInstance());
    for (int bank = 0; bank < Bank::kCount; ++bank)
        EXPECT_TRUE(bank == Bank::Music || bank == Bank::Preview || CtrlSound::IsSoundLoaded(bank, 0)) << bank;
    // Sound numbers start at 0, so {Bank::Credit, 2} asks for a third sound. A bank that was
    // filled only in part passes the loop above but fails here.
    const std::pair<int, int> highest[] = {
        {Bank::Credit, 2},     {Bank::Operator, 10},   {Bank::System, 205},
        {Bank::MenuMusic, 15}, {Bank::ZudaRozud, 19},  {Bank::Big, 10},
        {Bank::Short, 10},     {Bank::VoiceEntry, 14}, {Bank::VoiceCompletion, 21},
    };
    for (const auto& [bank, index] : highest)
        EXPECT_TRUE(CtrlSound::IsSoundLoaded(bank, index)) << bank;
    // Sixteen beats at 130 per minute. Multiplying first gives 960000 / 130 = 7384; dividing first
    // would round to 461 and end at 7376.
    EXPECT_EQ(CtrlSound::GetLengthMs(Bank::LaneSpeed, 0), 16 * 60000 / 130);
}

TEST_F(BuiltSounds, EveryNavigatorVoiceSetHasEveryCategory) {
    rig.Boot();
    // The default set is added by hand, so the 23 keys expected below are that one and 22 rows of
    // crew_voice.xml.
    std::vector<CtrlSound::CrewVoiceKey> keys{CtrlSound::kDefaultCrewVoice};
    const auto tree = CZelProperty::Load("/data/others/crew_voice.xml");
    for (platform::PropertyNode node : tree.All("crew_voice/voice"))
        keys.push_back({node.Get("crew@"), node.Get("costume@")});
    EXPECT_EQ(keys.size(), 23u);

    const CtrlSound::CrewVoiceTable table;
    const std::string firstCategory = CtrlSound::GetVoiceCategories().front().name;
    int ownCostumeFolders = 0, sharedCostumeFolders = 0;
    for (const CtrlSound::CrewVoiceKey key : keys) {
        SCOPED_TRACE(testing::Message() << key.crewId << " " << key.costume);
        EXPECT_TRUE(key.crewId >= 113 && key.crewId <= 164);
        // The same key coming back shows that no other set was chosen in its place; otherwise the
        // files checked next could be those of the other set.
        EXPECT_EQ(table.Resolve(key), key);
        for (const CtrlSound::VoiceCategoryBank& category : CtrlSound::GetVoiceCategories())
            EXPECT_FALSE(Sound::LoadSoundFile(table.GetPath(key, category.name)).voices.empty()) << category.name;
        if (key.costume != 0) {
            const bool shares = table.GetPath(key, firstCategory) == table.GetPath({key.crewId, 0}, firstCategory);
            ++(shares ? sharedCostumeFolders : ownCostumeFolders);
        }
    }
    EXPECT_EQ(std::pair(ownCostumeFolders, sharedCostumeFolders), std::pair(1, 1));
}

TEST_F(BuiltSounds, EveryChatStampSpeaks) {
    rig.Boot();
    for (const auto& [key, stamp] : gamedata::GameData<ChatStampGameData>().GetStamps()) {
        // A player drops what is asked of it while it is busy, so each stamp gets a player of its
        // own.
        const auto player = ChatStampVoicePlayer::Create();
        EXPECT_TRUE(player->Play(key)) << stamp.filename;
        // Play returning true means only that the stamp was accepted. Its file is read on the
        // worker pool and the voice starts in the Update after that, so being busy then is what
        // shows that the file was found.
        GetBackgroundWorkerPool().WaitUntilIdle();
        player->Update();
        EXPECT_TRUE(player->IsBusy()) << stamp.filename << ": its voice " << stamp.filename_se << " does not sound";
    }
}

TEST_F(BuiltSounds, EveryCustomPieceHasItsLoopAndJingleAndEveryMusicOneOwnPiece) {
    rig.Boot();
    gamedata::LoadCustomBgmTable();
    std::set<int> musics;
    for (int number = 1; number < gamedata::kCustomBgmCount; ++number) {
        const CustomBgmEntry& entry = GetCustomBgmEntry(number);
        ASSERT_EQ(entry.id, number);
        EXPECT_GE(Sound::LoadSoundFile("/data/sound/custom/" + entry.fileName).voices.size(), 2u) << entry.fileName;
        // The game's own menu music has no song of its own, and neither has the seasonal piece.
        const bool own = (number >= 9 && number <= 14) || number == gamedata::kCustomBgmCount - 1;
        // Compares two truths, so it fails both ways: when one of the pieces 9 to 14 or the last
        // one names a song, and when any other piece names none.
        EXPECT_EQ(entry.musicId == gamedata::kNoMusic, own) << number;
        if (!own) {
            EXPECT_NE(FindMusic(entry.musicId), nullptr) << number;
            EXPECT_TRUE(musics.insert(entry.musicId).second) << number;
        }
    }
}

TEST_F(BuiltSounds, ASongsOwnSamplesLieBesideItsTrack) {
    rig.Boot();
    const MusicInfoEntry& music = *gamedata::GameData<CMusicInfoGameData>().FindMusic(1610);
    const std::string folder = gamedata::GetMusicFolderPath(music);
    EXPECT_EQ(Sound::LoadSoundFile(folder + "/extend_sampler.s3p").voices.size(), 2u);
    const std::string sampler = GetMusicSamplerPath(music, gamedata::kChartExhaust);
    EXPECT_EQ(sampler, folder + "/general_sampler_3e.s3p");
    EXPECT_EQ(Sound::LoadSoundFile(sampler).voices.size(), 16u);
    EXPECT_EQ(GetMusicSamplerPath(music, gamedata::kChartNovice), "");
}

TEST_F(BuiltSounds, EverySongOutlastsItsChartWithoutClippingAndHasAPreview) {
    rig.Boot();
    // An empty song list would let the loop below pass without checking anything.
    ASSERT_GE(Musics().size(), 12u);
    for (const MusicInfoEntry* music : Musics()) {
        SCOPED_TRACE(music->ascii);
        const auto track = audio::DecodeAsf(Sound::ReadWholeFile(GetMusicSoundPath(*music, gamedata::kChartNovice)));
        const auto chart = Game::LoadFumenData(GetMusicChartPath(*music, gamedata::kChartNovice));
        ASSERT_TRUE(track && chart);
        // The samples alternate between two channels of 44100 per second: 5,292,000 of them make
        // 60 seconds.
        EXPECT_GT(static_cast<float>(track->samples.size()) / 2 / 44100, chart->GetEndTime());
        // From the short songs that show a background theme to the full-length ones.
        EXPECT_GT(chart->GetEndTime(), 25);
        EXPECT_LT(chart->GetEndTime(), 120);
        int peak = 0;
        for (const int sample : track->samples)
            peak = std::max(peak, std::abs(sample));
        // Far enough under the cabinet's clip level of 0.708 that the effect versions, 1.2 times as loud, the knob's
        // filter, which can raise a loud passage 4 times, and the key sounds fit beside it.
        EXPECT_NEAR(peak, 5800, 450);
        EXPECT_TRUE(CtrlSound::PlayMusicPreview(music->id, gamedata::kChartNovice, true));
    }
}

TEST_F(BuiltSounds, ChartsArePlayableWithTwoHandsAndGrowWithTheirLevel) {
    // Seconds for ExpectPlayable, indexed by chart slot: the first slot gives a hand the most time
    // between knob and buttons.
    constexpr float kReachBySlot[] = {0.3f, 0.25f, 0.2f, 0.15f, 0.15f};
    std::multimap<int, float> notesPerSecond;
    for (const MusicInfoEntry* music : Musics()) {
        for (int slot = 0; slot < gamedata::kChartCount; ++slot) {
            if (music->level[slot] == gamedata::kNoLevel)
                continue;
            SCOPED_TRACE(GetMusicChartPath(*music, slot));
            const auto chart = Game::LoadFumenData(GetMusicChartPath(*music, slot));
            ASSERT_TRUE(chart);
            ExpectPlayable(*chart, kReachBySlot[slot]);
            notesPerSecond.emplace(music->level[slot],
                                   static_cast<float>(chart->GetObjectCount()) / chart->GetEndTime());
        }
    }
    for (int level = 0; level <= gamedata::kMaxChartLevel; ++level)
        EXPECT_TRUE(notesPerSecond.contains(level)) << level;
    for (const auto& [level, rate] : notesPerSecond) {
        // Compares a chart with those at least three levels above it: level 5 must have fewer
        // notes per second than level 8 and up, while levels 6 and 7 may overlap with it. Near the
        // top lower_bound finds nothing and the loop is skipped.
        for (auto harder = notesPerSecond.lower_bound(level + 3); harder != notesPerSecond.end(); ++harder)
            EXPECT_LT(rate, harder->second) << level << " against " << harder->first;
    }
}

TEST_F(BuiltSounds, TheTutorialHasNotesOnlyWhereItsGuideAsksForPractice) {
    const auto chart = Game::LoadFumenData("/data/music/9001_tutorial_ver06/9001_tutorial_ver06_1n.nyl");
    ASSERT_TRUE(chart);
    constexpr float kBeat = 60.0f / 130;
    // Beats from the start of the chart, one pair for each practice part, in the order of the
    // expected lessons below. Beat 44 falls at 44 * 60 / 130 = 20.31 s.
    constexpr std::pair<float, float> kPracticeBeats[] = {{44, 80}, {92, 111}, {124, 144}, {172, 192}, {220, 256}};
    std::vector<std::set<std::string>> lessons(std::size(kPracticeBeats));
    // Finds the part that holds the whole note, with a hundredth of a beat to spare for rounding,
    // and adds the kind to it. A note outside all parts leaves the lambda at the ASSERT, before
    // its place would be used as an index.
    const auto note = [&](float start, float end, const char* kind) {
        const auto* practice = std::ranges::find_if(kPracticeBeats, [&](const auto& beats) {
            return start / kBeat > beats.first - 0.01f && end / kBeat < beats.second + 0.01f;
        });
        ASSERT_NE(practice, std::end(kPracticeBeats)) << start / kBeat;
        lessons[practice - kPracticeBeats].insert(kind);
    };
    for (const Press& press : PressesOf(*chart))
        note(press.start, press.end, press.lane >= Game::kLaneFxL ? "fx" : "bt");
    for (const auto& laser : chart->GetTumamiNotes()) {
        // Two points at the same time mean that the knob jumps; only the first two points of a
        // laser are looked at.
        const bool slams = laser.points[0].time == laser.points[1].time;
        note(laser.points.front().time, laser.points.back().time, slams ? "slam" : "laser");
    }
    const std::vector<std::set<std::string>> expected = {{"bt"}, {"fx"}, {"laser"}, {"slam"}, {"bt", "fx", "laser"}};
    EXPECT_EQ(lessons, expected);
    EXPECT_GT(chart->GetEndTime() / kBeat, 270);
}

TEST_F(BuiltSounds, TheKnobsFilterHeldOnTheDefaultSongKeepsItUnderTheClipLevel) {
    // The band raises the lows and mids by 15 dB; held still through the whole song, it comes nearest to the
    // cabinet's clip level around step 48, on the song's loudest passage.
    constexpr float kClipLevel = 0.708f;
    constexpr int kSongMs = 150'000, kStretchMs = 5'000;
    rig.Boot();
    rig.OpenLimiters();
    const MusicInfoEntry& music = *gamedata::GameData<CMusicInfoGameData>().FindMusic(PlayerSettings::kDefaultMusicId);
    // Keeps the plain track as the only layer and ignores the second wave, so that the filter is
    // measured without an effect version beside it.
    const auto plainLayer = [](const QZSoundLib2017::WavePtr& plain, const QZSoundLib2017::WavePtr&) {
        return std::vector{plain};
    };
    ASSERT_TRUE(CtrlSound::LoadEffectedMusic(GetMusicSoundPath(music, gamedata::kChartAdvanced), plainLayer));
    for (const int step : {42, 48, 54}) {
        // The order keeps the steps apart: stop, set the filter, let one stretch pass unmeasured
        // so that the step before leaves nothing in the peak, and only then play.
        CtrlSound::Stop(Bank::Music, 0);
        CtrlSound::SetBgmFilter(Bank::Music, static_cast<float>(step));
        rig.Listen(kStretchMs);
        CtrlSound::Play(Bank::Music, 0);
        float peak = 0;
        for (int heard = 0; heard < kSongMs; heard += kStretchMs) {
            rig.Listen(kStretchMs);
            // The projection compares magnitudes, but ranges::max returns the signed sample: of
            // -0.6 and 0.5 it picks -0.6, which the outer fabs turns into 0.6.
            for (int channel = 0; channel < 2; ++channel)
                peak = std::max(peak, std::fabs(std::ranges::max(rig.Heard(channel), {}, ::fabsf)));
        }
        EXPECT_LT(peak, kClipLevel) << step;
    }
}

}  // namespace
