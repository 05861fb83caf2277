/*
 * Turns each frame's sound events into calls on the sound banks, and looks after the play's music
 * and samples from loading to teardown. The music is loaded by a job: functions that steer it go
 * through FinishLoading first, while the queries merely report no music until the job is done.
 * Process first gathers the frame's events, then chooses the music layer, sets the filter and
 * plays the slams that are due. Filter samples and slams wait in queues across frames, so it has
 * to run even in frames without events.
 */
#include "game/world/audio/game_audio.h"

#include <algorithm>
#include <chrono>

#include "assets/track/music_load_job.h"
#include "chart/model/fumen_records.h"
#include "game/core/context_records.h"
#include "game/core/playback/lane_converter.h"
#include "gamedata/rules/player_options.h"
#include "host/zel/fs.h"
#include "host/zel/time.h"
#include "platform/files.h"
#include "sound/banks/sound_file.h"
#include "sound/ctrl_sound.h"
#include "sound/track_music.h"

namespace Game {
namespace {

namespace Bank = Sound::Bank;

constexpr int kNoSample = 255;
constexpr int kLaserVariants = 3;
constexpr std::int64_t kFilterLagMs = 80;
/// More than the frames of the filter's lag, and the slams that may wait at once.
constexpr std::size_t kRoomForFilterSamples = 64;
constexpr std::size_t kRoomForSlams = 16;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

// Returns 0 for no FX, 1 for left and 2 for right, with 3 added for a laser. Holding left gives 1,
// pressing right as well gives 2, and letting go of right gives 1 again. If both are pressed in
// the same call, right wins, as it is tested last. The previous states are stored on each call, so
// a skipped call could hide a press.
int MusicVariantSelector::Select(bool fxLeft, bool fxRight, bool laser) {
    if (std::exchange(m_left, fxLeft) != fxLeft)
        m_fx = fxLeft ? 1 : 2;
    if (std::exchange(m_right, fxRight) != fxRight)
        m_fx = fxRight ? 2 : 1;
    if (!fxLeft && !fxRight)
        m_fx = 0;
    return m_fx + (laser ? kLaserVariants : 0);
}

GameAudio::GameAudio(std::shared_ptr<const LaneConverter> lanes) : m_lanes(std::move(lanes)) {
    m_filterQueue.reserve(kRoomForFilterSamples);
    m_slamQueue.reserve(kRoomForSlams);
}

GameAudio::~GameAudio() {
    // Comes first because it also ends the load job, which must not be filling the music bank
    // while that is taken away.
    StopMusic();
    Sound::COverstrideSoundImpl::GetInstance().ReleaseLater(std::exchange(CtrlSound::GetSoundBank(Bank::Music), {}));
    // Set only if LoadSampler replaced the bank; otherwise the bank is left as it is.
    if (m_savedSamplerVoices)
        CtrlSound::GetSoundBank(Bank::Sampler) = std::move(*m_savedSamplerVoices);
    for (const auto& [voice, volume] : m_priorVolumes)
        voice->SetVolume(volume);
}

// The volume is only stored here and is sent by FinishLoading. With an empty path there is no job,
// so IsReady is true at once and no volume is sent by that route.
void GameAudio::LoadMusic(const std::string& path, int volume, std::shared_ptr<const CNylFile> chart) {
    m_musicVolume = volume;
    // A play of nothing has no track to load.
    if (!path.empty())
        m_loadJob.emplace("AudioResourceLoader", MusicLoadJob{path, std::move(chart)}, true);
}

void GameAudio::LoadExtraSamples(const std::string& path) {
    m_extraSamples.clear();
    if (path.empty())
        return;
    if (auto names = zel_fs_readdir(path)) {
        // Chart sounds pick these samples by index, so the order must not depend on how the
        // directory happens to be listed.
        std::ranges::sort(*names);
        for (const std::string& name : *names) {
            if (Contains(name, "s3v") || Contains(name, "wav"))
                std::ranges::copy(Sound::LoadSoundFile(path + "/" + name).voices, std::back_inserter(m_extraSamples));
        }
    } else if (FileExists(path) && Contains(path, "s3p")) {
        m_extraSamples = Sound::LoadSoundFile(path).voices;
    }
}

void GameAudio::LoadSampler(const std::string& path) {
    if (path.empty())
        return;
    // Only the first call saves the bank. A second one would otherwise save this play's own
    // samples over the usual ones.
    if (!m_savedSamplerVoices)
        m_savedSamplerVoices = std::exchange(CtrlSound::GetSoundBank(Bank::Sampler), {});
    CtrlSound::LoadBank(Bank::Sampler, path);
}

void GameAudio::FinishLoading() {
    if (!m_loadJob)
        return;
    // Clearing the job makes later calls return at once, so the volume is sent once per load.
    m_loadJob.reset();
    CtrlSound::SetMusicSendGain(m_musicVolume);
}

bool GameAudio::HasMusic() const {
    // Readiness is tested first, so the bank is not searched while the job may still be filling
    // it.
    return IsReady() && CtrlSound::FindSound(Bank::Music, 0);
}

void GameAudio::PlayMusic() {
    FinishLoading();
    if (HasMusic())
        CtrlSound::PlayBgm(Bank::Music, 0);
}

void GameAudio::StopMusic() {
    FinishLoading();
    CtrlSound::StopBank(Bank::Music);
}

void GameAudio::FadeOutMusic() {
    FinishLoading();
    for (const Sound::VoicePtr& voice : CtrlSound::GetSoundBank(Bank::Music)) {
        if (voice)
            voice->FadeTo(0.0f);
    }
}

void GameAudio::SeekMusic(std::uint32_t milliseconds) {
    FinishLoading();
    // A block that fell between two of the seeks would leave the layers out of step.
    const Sound::SoundDevice::RenderLock lock(Sound::GetSoundDevice());
    for (const Sound::VoicePtr& voice : CtrlSound::GetSoundBank(Bank::Music)) {
        if (voice)
            voice->SeekMs(milliseconds);
    }
}

void GameAudio::SetMusicVolume(int volume, bool force) {
    FinishLoading();
    // The exchange stands before the `||`, so the new volume is stored even when `force` is set.
    if (std::exchange(m_musicVolume, volume) != volume || force)
        CtrlSound::SetMusicSendGain(volume);
}

bool GameAudio::IsMusicPlaying() const {
    return HasMusic() && CtrlSound::IsPlaying(Bank::Music, 0);
}

double GameAudio::GetMusicPositionMs() const {
    return HasMusic() ? CtrlSound::GetPositionMs(Bank::Music, 0) : 0;
}

double GameAudio::GetMusicLeadMs() const {
    return std::chrono::duration<double, std::milli>(Sound::GetSoundDevice().GetTimeToNextBlock()).count();
}

int GameAudio::GetMusicLengthMs() const {
    return HasMusic() ? CtrlSound::GetLengthMs(Bank::Music, 0) : 0;
}

void GameAudio::Process(const std::vector<SoundEvent>& events) {
    // Picks up a finished load without waiting for an unfinished one. A fade-out command further
    // down does wait.
    if (IsReady())
        FinishLoading();
    const std::int64_t nowMs = zel_time_tick_msec();
    bool fxLeft = false;
    bool fxRight = false;
    std::optional<FilterSample> laser;

    for (const SoundEvent& event : events) {
        if (const auto* hold = event.As<Event::HoldSound>()) {
            const std::int32_t lane = m_lanes->GetChartLane(event.sourceId, hold->lane);
            fxLeft |= lane == kLaneFxL;
            fxRight |= lane == kLaneFxR;
        } else if (const auto* knob = event.As<Event::LaserSound>()) {
            // The right knob is mirrored, so both sides grow in the same sense: right at 0.25
            // counts as 0.75. With several laser events in a frame the largest value is kept, but
            // the bypass flag is that of the last event.
            const float value = knob->side == kSideRight ? 1.0f - knob->position : knob->position;
            laser = FilterSample{std::max(value, laser ? laser->value : 0.0f), knob->effect != 0, nowMs};
        } else if (const auto* chip = event.As<Event::ChipSound>()) {
            if (chip->sample >= 1 && chip->sample != kNoSample)
                CtrlSound::Play(Bank::Sampler, chip->sample);
        } else if (const auto* cue = event.As<Event::ChartSound>()) {
            PlayChartSound(*cue);
        } else if (const auto* slam = event.As<Event::SlamSound>()) {
            // Offsets are in seconds. With 0.030 against a judge offset of 0.010 the slam is about
            // 20 ms late, so its due time has passed and it plays this frame; with -0.010 it waits
            // about 20 ms.
            const float late = slam->offset - (m_offsets ? m_offsets->judgeOffset : 0.0f);
            m_slamQueue.push_back({static_cast<int>(slam->soundIndex), nowMs - static_cast<std::int64_t>(late * 1000)});
        } else if (const auto* command = event.As<Event::MusicCommand>()) {
            if (command->code == Event::MusicCommand::Code::FadeOut)
                FadeOutMusic();
        }
    }

    // Called even without music, so that the selector sees each press and release.
    const int variant = m_variant.Select(fxLeft, fxRight, laser.has_value());
    // A track that was loaded without its effects has only the plain layer.
    if (HasMusic())
        CtrlSound::SelectMusicLayer(CtrlSound::FindSound(Bank::Music, variant) ? variant : 0);
    UpdateFilter(laser, nowMs);
    PlayDueSlams(nowMs);
}

void GameAudio::PlayChartSound(const Event::ChartSound& sound) {
    if (sound.isNavigatorVoice && !IsSystemVoiceOn())
        return;
    const int index = static_cast<int>(sound.soundIndex);
    // The clamp needs a list that is not empty, which the condition ensures. With three samples,
    // index 7 plays the last and -1 the first.
    const Sound::VoicePtr voice = sound.bank < 0 && !m_extraSamples.empty()
                                      ? m_extraSamples[std::clamp<int>(index, 0, std::ssize(m_extraSamples) - 1)]
                                      : CtrlSound::GetSound(sound.bank, index);
    if (!voice)
        return;
    // Keeps the volume from before the first play only, since later calls would read the one set
    // below.
    m_priorVolumes.try_emplace(voice, voice->GetVolume());
    voice->SetVolume(sound.volume);
    voice->Play();
}

void GameAudio::UpdateFilter(const std::optional<FilterSample>& sample, std::int64_t nowMs) {
    if (sample)
        m_filterQueue.push_back(*sample);
    // A bypass at the front drops everything queued behind it. One that is still behind older
    // samples silences the filter through the last line of this function.
    if (!m_filterQueue.empty() && m_filterQueue.front().bypass)
        m_filterQueue.clear();
    float value = 0.0f;
    // At most one sample leaves per frame, and only after more than 80 ms: one from 1000 is used
    // at 1081 at the earliest. In a frame where none is due, the value stays 0.
    if (!m_filterQueue.empty() && nowMs - m_filterQueue.front().timeMs > kFilterLagMs) {
        value = m_filterQueue.front().value;
        m_filterQueue.erase(m_filterQueue.begin());
    }
    if (HasMusic())
        CtrlSound::SetBgmFilter(Bank::Music, sample && sample->bypass ? 0.0f : value * CtrlSound::kFullVolume);
}

void GameAudio::PlayDueSlams(std::int64_t nowMs) {
    // The predicate also plays the sound; it runs once for each slam, and a played one is erased
    // in the same pass. A slam due exactly now waits for a later frame.
    std::erase_if(m_slamQueue, [nowMs](const PendingSlam& slam) {
        if (slam.dueMs < nowMs)
            CtrlSound::Play(Bank::ShotExtra, slam.index);
        return slam.dueMs < nowMs;
    });
}

}  // namespace Game
