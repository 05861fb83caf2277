/*
 * Reads arbitrary bytes as a sound file and pulls one block from each voice found, so that parsing
 * and feeding both run. The libFuzzer entry point repeats this for each input on a device booted
 * once.
 */
#include "tests/source/sound/fuzz/sound_fuzzer.h"

#include "sound/banks/sound_file.h"
#include "sound/voice/pcm_feeder.h"

std::size_t ExerciseSoundFile(std::span<const std::byte> file) {
    const Sound::SoundFileVoices loaded = Sound::ReadSoundFile(file);
    for (const QZSoundLib2017::VoicePtr& voice : loaded.voices) {
        QZSoundLib2017::PcmFeeder2chFloat feeder(voice->GetWave(), 0);
        QZSoundLib2017::F32Stereo block[256];
        QZSoundLib2017::StereoGains gains;
        // Looping makes a wave shorter than the block wrap around within it.
        feeder.SetLoop(true, {});
        feeder.Feed(std::as_writable_bytes(std::span(block)), gains);
    }
    return loaded.voices.size();
}

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION

#include <cstdint>

#include "host/audio/sound_card.h"
#include "sound/audio_boot.h"

/// The entry point for libFuzzer: see scripts/fuzz-sounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Statics are set up in order on the first call: the card must be in place before BootAudio
    // looks for one.
    static const audio::ScopedSoundCard silentCard;
    [[maybe_unused]] static const int booted = BootAudio();
    ExerciseSoundFile(std::as_bytes(std::span(data, size)));
    return 0;
}

#endif
