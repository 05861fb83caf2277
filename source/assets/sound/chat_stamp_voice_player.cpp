/*
 * Turns a stamp's key into a sound in two steps: Play takes the file from the cache or posts a
 * read and notes the voice as pending, and Update starts that voice once the worker is done. Until
 * it has ended, further requests are dropped, so Update has to keep running for the player to
 * become free again.
 */
#include "assets/sound/chat_stamp_voice_player.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "gamedata/registry.h"
#include "host/zel/missing.h"
#include "platform/files.h"
#include "platform/worker_pool.h"
#include "sound/banks/sound_file.h"

namespace {

constexpr std::size_t kCacheSize = 10;
constexpr const char* kExtensions[] = {".s3v", ".wav"};

std::vector<QZSoundLib2017::VoicePtr> LoadVoices(const std::string& name) {
    const std::string stem = "/data/sound/stamp/" + name;
    // The name may have come from the service.
    if (platform::IsSafeRelativePath(name)) {
        for (const char* extension : kExtensions) {
            if (FileExists(stem + extension))
                return Sound::LoadSoundFile(stem + extension).voices;
        }
    }
    zel::ReportMissing("sound", stem);
    return {};
}

}  // namespace

// The flag is set after the voices are filled, and the main thread reads them only once it sees it
// set.
struct ChatStampVoicePlayer::VoiceLoadJob {
    std::string name;
    std::vector<QZSoundLib2017::VoicePtr> voices;  ///< The worker's own until `done`.
    std::atomic<bool> done = false;
};

bool ChatStampVoicePlayer::Play(StampKey key) {
    const std::optional<ChatStampInfo> stamp = gamedata::GameData<ChatStampGameData>().GetStamp(key);
    if (!stamp || stamp->filename_se.empty())
        return false;
    if (!IsBusy())
        m_pending = {FindOrLoad(stamp->filename_se), stamp->se_index};
    return true;
}

// A hit does not move up, so an eleventh name drops the one loaded longest ago; a pending play
// still holds its job. An empty result is cached as well.
std::shared_ptr<const ChatStampVoicePlayer::VoiceLoadJob> ChatStampVoicePlayer::FindOrLoad(const std::string& name) {
    if (const auto cached = std::ranges::find(m_cache, name, &VoiceLoadJob::name); cached != m_cache.end())
        return *cached;
    const auto job = std::make_shared<VoiceLoadJob>();
    job->name = name;
    m_cache.push_front(job);
    if (m_cache.size() > kCacheSize)
        m_cache.pop_back();
    GetBackgroundWorkerPool().Post([job] {
        job->voices = LoadVoices(job->name);
        job->done = true;
    });
    return job;
}

void ChatStampVoicePlayer::Update() {
    if (m_pending && m_pending->file->done) {
        const auto& [file, index] = *m_pending;
        // An empty result or an index past the end drops the request, which frees the player.
        if (index < file->voices.size() && !file->voices[index]->IsPlaying()) {
            m_playing = file->voices[index];
            m_playing->PlayIfStopped();
        }
        m_pending.reset();
    }
    if (m_playing && !m_playing->IsPlaying())
        m_playing.reset();
}
