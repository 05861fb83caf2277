/*
 * Loads a track into the music bank, plainly when there is no chart and otherwise through a
 * generator built from the chart's effects. A failure is logged and returned.
 */
#include "assets/track/music_load_job.h"

#include "assets/track/chart_effects.h"
#include "chart/reader/nyl_file.h"
#include "host/zel/log.h"
#include "sound/track_music.h"

namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
using QZSoundLib2017::WavePtr;

bool LoadPlain(const std::string& path) {
    CtrlSound::SetBgmFilter(Sound::Bank::Music, 0);
    return CtrlSound::LoadBank(Sound::Bank::Music, path);
}

// Takes the chart by value, so whatever BuildEffectEventLists writes goes into this copy and not
// into the shared chart.
bool LoadWithEffects(const std::string& path, NYLTYPES::NylData chart) {
    BuildEffectEventLists(chart);
    return CtrlSound::LoadEffectedMusic(path, [&](const WavePtr& music, const WavePtr& companion) {
        // Each call builds a fresh generator and timeline for the music and companion it is given.
        return CreateChartEffectGenerator(chart)->Generate(music, companion,
                                                           assets::ToRenderTimeline(chart.effectTimeline));
    });
}

}  // namespace

bool MusicLoadJob::operator()() const {
    const bool loaded = chart ? LoadWithEffects(musicPath, chart->GetData()) : LoadPlain(musicPath);
    if (!loaded)
        zel_log_warning("MusicLoadJob", "Failed to load the music: %s", musicPath.c_str());
    return loaded;
}
