#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/mix/generate_param.h"
#include "gamedata/music/music_ids.h"
#include "sound/base/interface_class.h"
#include "sound/voice/voice.h"

// The one object that owns a generated track, from its generate param to the three in-memory files that the
// play scene loads: the track wave, the effect wave and the chart. The rest of the game knows the track as
// music 1259 and asks the generated-music view about it. Generate, BuildGameFiles and Reset exclude each
// other, so that a build posted to the worker pool never meets a reset.

namespace ZudorizidiRuzurazo {

inline constexpr const char* kGeneratedWavePath = "/mnt/zudorizidi_ruzurazo.wav";
inline constexpr const char* kGeneratedEffectWavePath = "/mnt/zudorizidi_ruzurazo_fx.wav";
inline constexpr const char* kGeneratedChartPath = "/mnt/zudorizidi_ruzurazo.nyl";

/// The length that a generated track aims at.
inline constexpr float kTrackTargetSeconds = 165.0f;

class CZudorizidiRuzurazoSystem : public QZSoundLib2017::InterfaceClass, QZSoundLib2017::IUncopyable {
public:
    /// What the game may ask of the generated music. Main thread, never while a build runs.
    class CGeneratedMusic : public QZSoundLib2017::InterfaceClass, QZSoundLib2017::IUncopyable {
    public:
        virtual std::uint32_t GetMusicId() const = 0;
        /// Null until the files are built.
        virtual const char* GetWavePath() const = 0;
        virtual const char* GetEffectWavePath() const = 0;
        virtual const char* GetChartPath() const = 0;
        /// As requested.
        virtual const std::vector<GenerateParam::Music>& GetSourceMusics() const = 0;
        /// One per source that the generation used, in name order.
        virtual const std::vector<GenerateParam::Music>& GetUsedSources() const = 0;
        virtual std::uint32_t GetSeed() const = 0;
        /// 1 to 20.
        virtual std::uint32_t GetLevel() const = 0;
        /// With the parameters that the track was actually made with.
        virtual const GenerateParam& GetGenerateParam() const = 0;
        /// The developer overlay of the route at a play position, from `top` down.
        virtual void DrawDebugStatus(double positionMs, float top) const = 0;
        /// A voice that plays the track wave; empty before the build.
        virtual QZSoundLib2017::VoicePtr CreatePreviewSound() const = 0;
    };

    /// Made on first use, on the main thread at boot.
    static CZudorizidiRuzurazoSystem* GetInstance();

    virtual void SetGenerateParam(const GenerateParam& param) = 0;
    /// Resets, then searches a route for the requested param; true when a track was kept.
    virtual bool Generate(float targetSeconds) = 0;
    /// Renders both waves and the chart and mounts them; without `force` nothing happens once they exist.
    virtual void BuildGameFiles(bool force) = 0;
    /// Null without a generated track.
    virtual CGeneratedMusic* GetGeneratedMusic() = 0;
    virtual void Reset() = 0;
    /// The availability class of a music in the version-12 data base; 0 for one it lacks.
    virtual std::int32_t GetWaveInfoValue(std::uint32_t musicId) const = 0;
};

/// Parses the wave info of every version on the background worker, so that the first use of the system, at boot,
/// only looks them up. At start-up, once the data tree is mounted.
void ReadWaveInfoTablesAhead();

/// Generates the requested track and builds its files: the work of a stage of the generated music, done on the
/// worker pool while the loading screen shows. Without a route the stage finds no files and plays nothing.
void BuildRequestedTrack();

}  // namespace ZudorizidiRuzurazo
