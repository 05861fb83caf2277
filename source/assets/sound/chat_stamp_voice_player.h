#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "gamedata/catalog/custom_items.h"
#include "sound/voice/voice.h"

/// Plays the voices of chat stamps, one at a time. Their files are read in the background, and the last ten are kept.
/// For the main thread.
class ChatStampVoicePlayer {
public:
    static std::shared_ptr<ChatStampVoicePlayer> Create() { return std::make_shared<ChatStampVoicePlayer>(); }

    /// False for a stamp that is unknown or has no voice. While the player is busy, a request is accepted and dropped.
    bool Play(StampKey key);
    /// Once a frame.
    void Update();
    bool IsBusy() const { return m_pending || m_playing; }

private:
    struct VoiceLoadJob;

    struct PendingPlay {
        std::shared_ptr<const VoiceLoadJob> file;
        std::size_t index;
    };

    std::shared_ptr<const VoiceLoadJob> FindOrLoad(const std::string& name);

    std::deque<std::shared_ptr<const VoiceLoadJob>> m_cache;  ///< The newest first.
    std::optional<PendingPlay> m_pending;
    QZSoundLib2017::VoicePtr m_playing;
};
