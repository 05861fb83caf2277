/*
 * Counts the beat of whichever music is sounding, and fills the fixed banks and the preview bank,
 * using files read in advance on a worker where there are any. A read-ahead function posts a job
 * that writes voices into a global holder; the matching load later waits for that job, takes the
 * voices and hands them to FillBank, or loads the file itself when nothing suitable was posted.
 * The holders have no lock: the voices belong to the job until Wait returns.
 */
#include "assets/sound/sound_control.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_paths.h"
#include "platform/worker_pool.h"
#include "sound/banks/sound_file.h"
#include "sound/track_music.h"

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

namespace Bank = Sound::Bank;

// Below this a tempo counts as not set, which also keeps the division in UpdateBeat away from
// zero.
constexpr float kLowestTempo = 0.1f;
constexpr float kSystemMusicTempo = 147.0f;
constexpr float kMillisecondsPerMinute = 60000.0f;

constexpr SoundAddress kTrack{Bank::Music, 0};
constexpr SoundAddress kTitleMusic{Bank::TitleMusic, 0};
constexpr SoundAddress kSystemBankLoop{Bank::System, 128};

// The position of a row is also its index in ReadAhead::banks: the job writes and
// LoadSystemSoundBanks reads by it. A row without flags is loaded with kLoadPlain.
constexpr struct {
    int bank;
    const char* path;
    std::uint32_t flags = Sound::kLoadPlain;
} kFirstBanks[] = {
    {Bank::Credit, "/data/sound/sys_sd_credit.wpk", Sound::kLoadOutsideGroup},
    {Bank::Operator, "/data/sound/sys_sd_sram.wpk"},
    {Bank::System, "/data/sound/sys_sd.wpk"},
    {Bank::TitleMusic, "/data/sound/ver6/00_title_bgm_06.s3p"},
    {Bank::MenuMusic, "/data/sound/ver6/bgm_00.s3p"},
    {Bank::Shot, "/data/sound/sys_sd_shotfx.wpk"},
    {Bank::SystemExtra, "/data/sound/sys_sd_virtical.wpk"},
    {Bank::Sampler, "/data/sound/ver5/general_sampler.s3p"},
    {Bank::ShotExtra, "/data/sound/ver5/virtical_shot.s3p"},
    {Bank::SpecialNavigator, "/data/sound/ver5/voice_kestral_00.s3p"},
    {Bank::AdventureNavigator, "/data/sound/ver5/voice_paw_00.s3p"},
    {Bank::ZudaRozud, "/data/sound/ver5/hexa.s3p"},
    {Bank::Short, "/data/sound/ver6/se_01_short.s3p"},
    {Bank::TransitionIn, "/data/sound/ver6/se_02_in.s3p"},
    {Bank::TransitionOut, "/data/sound/ver6/se_03_out.s3p"},
    {Bank::Cursor, "/data/sound/ver6/se_04_cursor.s3p"},
    {Bank::Decide, "/data/sound/ver6/se_05_decide.s3p"},
    {Bank::Rank, "/data/sound/ver6/se_06_rank.s3p"},
    {Bank::Completion, "/data/sound/ver6/se_07_comp.s3p"},
    {Bank::Big, "/data/sound/ver6/se_08_big.s3p"},
    {Bank::Loop, "/data/sound/ver6/se_09_loop.s3p"},
    {Bank::VoiceEffect, "/data/sound/ver6/se_10_vo.s3p"},
    {Bank::SkillAnalyzer, "/data/sound/ver6/se_11_skiana.s3p"},
    {Bank::Adventure, "/data/sound/ver6/se_14_adv.s3p"},
    {Bank::VoiceTutorial, "/data/sound/voice/vo001_pelko/vo001_06_tutorial.s3p"},
};

std::unique_ptr<SoundControl> g_instance;

/// The first banks' sounds, read on a background worker while the rest of the start-up goes on.
struct ReadAhead {
    platform::BackgroundJob job;
    // The job holds a reference to this vector, so it must not be resized, moved from or cleared
    // before the job has been waited for.
    std::vector<Sound::SoundFileVoices> banks;
};
ReadAhead g_readAhead;

using PreviewVoices = std::vector<QZSoundLib2017::VoicePtr>;

/// A preview, read while the cursor rests on its music. The job fills the voices, which it shares.
struct PreviewReadAhead {
    std::string path;
    platform::BackgroundJob job;
    // Shared so that a job whose request has been replaced or released still has somewhere valid
    // to write.
    std::shared_ptr<PreviewVoices> voices = std::make_shared<PreviewVoices>();
};
std::optional<PreviewReadAhead> g_preview;

std::string FindPreviewPath(int musicId, int chart) {
    const MusicInfoEntry* music = FindMusic(musicId);
    return music ? GetMusicPreviewPath(*music, chart) : std::string();
}

/// What was read ahead of the preview at the path; nothing when another was.
std::optional<PreviewVoices> TakePreviewReadAhead(std::string_view path) {
    // A preview of another path stays where it is, and may still be taken by a later call.
    if (!g_preview || g_preview->path != path)
        return std::nullopt;
    g_preview->job->Wait();
    // Moved only after the wait, when the job no longer writes. The result holds a value even if
    // the read gave no voices, so PlayMusicPreview does not then read the file a second time.
    PreviewVoices voices = std::move(*g_preview->voices);
    g_preview.reset();
    return voices;
}

/// Empty when nothing was read ahead.
std::vector<Sound::SoundFileVoices> TakeReadAhead() {
    if (!g_readAhead.job)
        return {};
    g_readAhead.job->Wait();
    g_readAhead.job.reset();
    // Leaves an empty vector behind, so together with the job's reset the holder is ready for
    // another read-ahead.
    return std::exchange(g_readAhead.banks, {});
}

/// Without a warning: most of the sounds that the beat may come from are not loaded most of the time.
bool IsSounding(SoundAddress sound) {
    const QZSoundLib2017::VoicePtr voice = FindSound(sound.bank, sound.index);
    return voice && voice->IsPlaying();
}

}  // namespace

void SoundControl::Update() {
    UpdateBeat();
    m_bgmPlayer.Update();
    m_voicePlayer.Update();
}

void SoundControl::UpdateBeat() {
    struct Loop {
        SoundAddress sound;
        float tempo;
        // A reference into m_lastPositions, so that storing through the temporary table is
        // remembered until the next frame.
        int& lastPosition;
    };
    // The order is the priority: when several loops sound at once, the first one here gives the
    // beat.
    const Loop loops[] = {
        {BgmPlayer::kSystemSelectLoop, kSystemMusicTempo, m_lastPositions[0]},
        {m_bgmPlayer.GetMusic(), GetCustomBgmEntry(m_bgmPlayer.GetCustomMusicNumber()).bpm, m_lastPositions[1]},
        {kSystemBankLoop, kSystemMusicTempo, m_lastPositions[2]},
    };

    int position = 0;
    float tempo = m_tempo;
    // The track outranks every loop, and title music keeps the loops from being counted. If
    // neither the track nor a loop is chosen, the position stays 0 and the tempo is the track's.
    if (IsSounding(kTrack)) {
        position = GetPositionMs(kTrack.bank, kTrack.index);
    } else if (const Loop* loop = std::ranges::find_if(loops, IsSounding, &Loop::sound);
               loop != std::end(loops) && !IsSounding(kTitleMusic)) {
        position = GetPositionMs(loop->sound.bank, loop->sound.index);
        tempo = loop->tempo;
        // The position moves backwards when the loop has started again. The exchange stores the
        // new position in either case, so each restart is noticed once.
        if (position < std::exchange(loop->lastPosition, position)) {
            m_beatCount = 1;
            return;
        }
    }
    // Menu music brings its own tempo; the track is counted only once its tempo is set.
    if (tempo < kLowestTempo)
        return;
    // The position at which the count may rise again. At 147 beats a minute a beat lasts about 408
    // ms, so with a count of 3 the next one is due at 1224 ms, and a position of 1230 makes it 4.
    // A count of 0 is due at once, which makes the first beat number 1.
    const auto nextBeat = static_cast<std::int64_t>(kMillisecondsPerMinute / tempo * static_cast<float>(m_beatCount));
    if (static_cast<std::uint32_t>(position) >= nextBeat)
        ++m_beatCount;
}

SoundControl& GetInstance() {
    if (!g_instance)
        g_instance = std::make_unique<SoundControl>();
    return *g_instance;
}

// Both jobs are waited for before anything is destroyed, because they write into the global
// holders' voices. What they read is thrown away.
void ReleaseInstance() {
    TakeReadAhead();
    if (g_preview)
        g_preview->job->Wait();
    g_preview.reset();
    g_instance.reset();
}

void ReadSystemSoundBanksAhead() {
    if (g_readAhead.job)
        return;
    // Sized before the job is posted, so the worker only assigns to elements that exist and the
    // vector's storage does not move under it.
    g_readAhead.banks.resize(std::size(kFirstBanks));
    g_readAhead.job = GetBackgroundWorkerPool().Post([&banks = g_readAhead.banks] {
        for (std::size_t i = 0; i < std::size(kFirstBanks); ++i)
            banks[i] = Sound::LoadSoundFile(kFirstBanks[i].path, kFirstBanks[i].flags);
    });
    // Creates the SoundControl if this is its first use, so the voice player that reads ahead here
    // is the one GetInstance returns later.
    GetInstance().GetVoicePlayer().ReadAhead(kDefaultCrewVoice.crewId, kDefaultCrewVoice.costume);
}

void LoadSystemSoundBanks(SoundControl& control) {
    // Either empty, when nothing was read ahead, or one element for each row of kFirstBanks. The
    // banks are therefore filled all from the read-ahead or all from their files.
    std::vector<Sound::SoundFileVoices> read = TakeReadAhead();
    for (std::size_t i = 0; i < std::size(kFirstBanks); ++i) {
        const auto& file = kFirstBanks[i];
        if (read.empty())
            LoadBank(file.bank, file.path, file.flags);
        else
            FillBank(file.bank, file.path, file.flags, std::move(read[i].voices));
    }
    gamedata::LoadCustomBgmTable();
    // The boot fills every bank before the first scene, the menu music's among them.
    control.GetBgmPlayer().LoadCustomMusic(gamedata::kDefaultCustomBgm);
    control.GetBgmPlayer().FinishReading();
    control.GetVoicePlayer().Load(kDefaultCrewVoice.crewId, kDefaultCrewVoice.costume);
    LoadBank(Bank::Arena, "/data/sound/ver6/se_12_arenaadd.s3p");
    SetBgmFilter(Bank::Music, 0.0f);
    LoadBank(Bank::LaneSpeed, "/data/sound/ver6/lanespeed.s3v");
}

void ReadMusicPreviewAhead(int musicId, int chart) {
    std::string path = FindPreviewPath(musicId, chart);
    // The same path is left alone even while its job is still running, so calling this repeatedly
    // for one chart reads the file once.
    if (path.empty() || (g_preview && g_preview->path == path))
        return;
    PreviewReadAhead& preview = g_preview.emplace();
    preview.path = std::move(path);
    // The path and the pointer to the voices are captured by value, so the job does not depend on
    // g_preview, which the next request replaces.
    preview.job = GetBackgroundWorkerPool().Post(
        [path = preview.path, voices = preview.voices] { *voices = Sound::LoadSoundFile(path).voices; });
}

bool PlayMusicPreview(int musicId, int chart, bool loop) {
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music)
        return false;
    const std::string path = GetMusicPreviewPath(*music, chart);
    std::optional<PreviewVoices> read = TakePreviewReadAhead(path);
    // An absent read-ahead and one that was made for another path both end in LoadBank. A failure
    // of either way leaves before the volume is set or anything is played.
    if (!(read ? FillBank(Bank::Preview, path, Sound::kLoadPlain, std::move(*read)) : LoadBank(Bank::Preview, path)))
        return false;
    SetVolume(Bank::Preview, 0, music->volume);
    return Play(Bank::Preview, 0, loop);
}

}  // namespace CtrlSdNameSpace2::CtrlSound
