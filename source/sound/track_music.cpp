/*
 * Fills the music bank with filtered voices, exchanges them while the track plays, and drives the
 * music filter. Loading and exchanging both build their voices through CreateLayerVoices, but only
 * the exchange carries playback state across, in TakeOver, while rendering is held off. The filter
 * turns a position into a table step, and the step into an equalizer band and a track level. The
 * band goes to the device, the level to the voices in the bank, where an entry may be null.
 */
#include "sound/track_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "sound/banks/overstride_sound.h"

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

using QZSoundLib2017::LevelFade;
using QZSoundLib2017::Voice;
using QZSoundLib2017::VoicePtr;
using QZSoundLib2017::WavePtr;
namespace Bank = Sound::Bank;

constexpr int kMusicEqualizer = 0;
constexpr int kLastFilterStep = 127;
/// Below this step the filter is flat.
constexpr int kFirstAudibleFilterStep = 4;

/// The filter's centre in Hz for each step: straight stretches, each up to the next, and a curve at the top.
constexpr std::array<int, kLastFilterStep + 1> kFilterCenters = [] {
    // Each stretch fills the table to its end and the next overwrites it from its own first step,
    // so the rows must stay in rising order. Step 40 ends as 522 + 50 x 3 = 672.
    constexpr struct {
        int firstStep, firstHz, hzPerStep;
    } kStretches[] = {{0, 0, 6}, {10, 100, 6}, {28, 232, 30}, {37, 522, 50}, {101, 3852, 180}};
    constexpr std::array kTop = {7400, 7700, 8000, 8400, 8800, 9270, 9750, 10240, 10800};

    std::array<int, kLastFilterStep + 1> centers{};
    for (const auto& stretch : kStretches) {
        for (int step = stretch.firstStep; step <= kLastFilterStep; ++step)
            centers[step] = stretch.firstHz + stretch.hzPerStep * (step - stretch.firstStep);
    }
    // Replaces steps 119 to 127; step 118 still comes from the last stretch, at 6912 Hz.
    std::ranges::copy(kTop, centers.end() - kTop.size());
    return centers;
}();

float FilterLevel(int step) {
    constexpr float kAtTheEnds = 0.8f;
    constexpr float kInTheDip = 0.57f;
    if (step < kFirstAudibleFilterStep)
        return 1.0f;
    // The slope runs into the dip without a jump: the same line would give 0.57 at step 95.
    if (step < 95)
        return kAtTheEnds - 0.0025274728f * static_cast<float>(step - kFirstAudibleFilterStep);
    if (step < 100)
        return kInTheDip;
    if (step < 120)
        return kInTheDip + 0.0115f * static_cast<float>(step - 100);
    return kAtTheEnds;
}

Sound::SoundBank CreateLayerVoices(std::span<const WavePtr> waves) {
    Sound::SoundBank voices;
    for (const WavePtr& wave : waves) {
        // A null wave leaves a null entry, so that each voice keeps the index of its wave.
        if (const VoicePtr& voice = voices.emplace_back(Sound::GetSoundDevice().CreateFilteredVoice(wave)))
            voice->SetGroupMask(Sound::kGameSoundGroup);
    }
    return voices;
}

/// The old voice is stopped in the same block, so it falls silent over the frames in which the successor rises. A
/// fade goes on in the successor: a track regenerated while it fades out at the end still ends.
void TakeOver(Voice& successor, const Voice& old) {
    // Started before the fade is handed on, because FadeOutAndStop on a stopped voice rewinds it
    // instead of fading.
    if (old.IsPlaying())
        successor.PlayRisingIfStopped();
    successor.SetVolume(old.GetVolume());
    successor.SetPan(old.GetPan());
    // Has to precede the fade, since SetLevel ends one.
    successor.SetLevel(old.GetLevel());
    if (const std::optional<LevelFade> fade = old.GetFade(); fade && fade->thenStop)
        successor.FadeOutAndStop();
    else if (fade)
        successor.FadeTo(fade->target);
    successor.SeekMs(old.GetPositionMs());
    for (std::size_t i = 0; i < std::min(successor.GetConnectionCount(), old.GetConnectionCount()); ++i)
        successor.GetConnection(i).SetGain(old.GetConnection(i).GetGain());
}

}  // namespace

bool LoadEffectedMusic(std::string_view path, const LayerRenderer& render) {
    if (!LoadBank(Bank::Music, path))
        return false;
    Sound::SoundBank& bank = GetSoundBank(Bank::Music);
    bank = CreateLayerVoices(render(bank[0]->GetWave(), bank.size() > 1 ? bank[1]->GetWave() : nullptr));
    return true;
}

bool ReplaceMusicWaves(std::span<const WavePtr> waves) {
    Sound::SoundBank& bank = GetSoundBank(Bank::Music);
    Sound::SoundBank voices = CreateLayerVoices(waves);
    {
        // Taking over must come before StopBank, which rewinds the old voices, restores their
        // level and drops their fade.
        const Sound::SoundDevice::RenderLock lock(Sound::GetSoundDevice());
        for (std::size_t i = 0; i < std::min(voices.size(), bank.size()); ++i) {
            if (voices[i] && bank[i])
                TakeOver(*voices[i], *bank[i]);
        }
        StopBank(Bank::Music);
    }
    Sound::COverstrideSoundImpl::GetInstance().ReleaseLater(std::exchange(bank, std::move(voices)));
    return true;
}

BgmFilterSetting GetBgmFilterSetting(float value) {
    constexpr float kPeak = 15.0f;
    // A NaN becomes step 0 here, and fractions are dropped: 63.9 is step 63.
    const int step = static_cast<int>(std::fmin(std::fmax(value, 0.0f), static_cast<float>(kLastFilterStep)));
    const float center = std::clamp(static_cast<float>(kFilterCenters[step]), 80.0f, 16000.0f);
    BgmFilterSetting setting{center, kPeak, kPeak, FilterLevel(step)};
    // Both branches meet the peak without a jump: 0.075 x 200 = 15, and the reduction starts from
    // nothing at 1000 Hz. At 10800 Hz the bandwidth is 12.06 and the gain 10.1.
    if (center < 200.0f) {
        setting.bandwidth = setting.gain = 0.075f * center;
    } else if (center >= 1000.0f) {
        setting.bandwidth -= 0.0003f * (center - 1000.0f);
        setting.gain -= 0.0005f * (center - 1000.0f);
    }
    if (step < kFirstAudibleFilterStep)
        setting.gain = 0.0f;
    return setting;
}

bool SetBgmFilter(int bank, float value) {
    if (!IsBankCreated(bank))
        return false;
    const BgmFilterSetting setting = GetBgmFilterSetting(value);
    Sound::GetSoundDevice().SetEqualizer(kMusicEqualizer, setting.center, setting.bandwidth, setting.gain);
    if (bank != Bank::Music)
        return true;
    for (const VoicePtr& voice : GetSoundBank(bank)) {
        if (voice)
            voice->SetLevel(setting.level);
    }
    return true;
}

}  // namespace CtrlSdNameSpace2::CtrlSound
