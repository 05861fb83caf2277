#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/events/pools.h"
#include "game/core/events/sound_event.h"
#include "game/world/loading_job.h"
#include "sound/banks/overstride_sound.h"

class CNylFile;

namespace Game {

/// Chooses the layer of the track that is heard: the FX lane pressed last, with or without a laser.
class MusicVariantSelector {
public:
    int Select(bool fxLeft, bool fxRight, bool laser);

private:
    bool m_left = false;
    bool m_right = false;
    int m_fx = 0;
};

/// The music and the sounds of one play. The three loads may run on a load thread; all else is for the main thread.
/// Whatever touches the music first waits until it is loaded.
class GameAudio final : public IEventProcessor<SoundEvent> {
public:
    explicit GameAudio(std::shared_ptr<const LaneConverter> lanes);
    ~GameAudio() override;

    /// Returns at once. `chart` may be null.
    void LoadMusic(const std::string& path, int volume, std::shared_ptr<const CNylFile> chart);
    void LoadExtraSamples(const std::string& path);
    /// The chips' usual samples come back when the play is over.
    void LoadSampler(const std::string& path);
    /// Slams are heard on the game clock, whatever the judgement's offset.
    void SetOffsets(std::shared_ptr<const GameOffsetParams> offsets) { m_offsets = std::move(offsets); }

    bool IsReady() const { return !m_loadJob || m_loadJob->IsFinished(); }
    /// Once ready: false when the music could not be read.
    bool HasMusic() const;
    void PlayMusic();
    void StopMusic();
    void FadeOutMusic();
    void SeekMusic(std::uint32_t milliseconds);
    void SetMusicVolume(int volume, bool force);
    // These three read as no music while it loads, and when it could not be loaded.
    bool IsMusicPlaying() const;
    double GetMusicPositionMs() const;
    /// How much later than now a seek made now is heard.
    double GetMusicLeadMs() const;
    int GetMusicLengthMs() const;

    void Process(const std::vector<SoundEvent>& events) override;

private:
    struct FilterSample {
        float value = 0.0f;
        bool bypass = false;
        std::int64_t timeMs = 0;
    };
    struct PendingSlam {
        int index;
        std::int64_t dueMs;
    };

    void FinishLoading();
    void PlayChartSound(const Event::ChartSound& sound);
    void UpdateFilter(const std::optional<FilterSample>& sample, std::int64_t nowMs);
    void PlayDueSlams(std::int64_t nowMs);

    std::shared_ptr<const LaneConverter> m_lanes;
    std::shared_ptr<const GameOffsetParams> m_offsets;
    int m_musicVolume = 0;
    MusicVariantSelector m_variant;
    /// Oldest first; they keep their room, so that a track's frames allocate nothing.
    std::vector<FilterSample> m_filterQueue;
    std::vector<PendingSlam> m_slamQueue;
    std::optional<Sound::SoundBank> m_savedSamplerVoices;
    std::map<Sound::VoicePtr, float> m_priorVolumes;
    Sound::SoundBank m_extraSamples;
    std::optional<LoadingJob> m_loadJob;
};

}  // namespace Game
