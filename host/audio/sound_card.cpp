#include "host/audio/sound_card.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "host/audio/desktop_output.h"
#include "host/zel/log.h"
#include "host/zel/time.h"

namespace audio {
namespace {

std::mutex g_mutex;
std::shared_ptr<const SoundCard> g_standIn;

std::shared_ptr<const SoundCard> ExchangeStandIn(std::shared_ptr<const SoundCard> card) {
    const std::scoped_lock lock(g_mutex);
    return std::exchange(g_standIn, std::move(card));
}

/// The main speakers play at most 19 dB below full scale at the factory volume: 16 dB of volume, and the output's
/// limit 3 dB under that. The machine's device plays that loudest sound just short of its full scale.
constexpr float kDesktopAmplifierDecibels = 18.9f;

SoundCard DescribeMachineCard() {
    SoundCard card;
    if (const std::optional<DesktopDevice> device = FindDesktopDevice()) {
        card.channels = device->channels;
        card.mixSampleRate = device->sampleRate;
        card.audible = true;
        card.amplifierGain = std::pow(10.0f, kDesktopAmplifierDecibels / 20.0f);
    } else {
        zel_log_warning("audio", "This machine has no sound device; the game runs silently.");
    }
    return card;
}

}  // namespace

std::shared_ptr<const SoundCard> CurrentSoundCard() {
    const std::scoped_lock lock(g_mutex);
    if (g_standIn)
        return g_standIn;
    if (zel::IsClockStepped())
        return std::make_shared<const SoundCard>();
    static const auto machineCard = std::make_shared<const SoundCard>(DescribeMachineCard());
    return machineCard;
}

ScopedSoundCard::ScopedSoundCard(SoundCard card)
    : m_previous(ExchangeStandIn(std::make_shared<const SoundCard>(std::move(card)))) {}

ScopedSoundCard::~ScopedSoundCard() {
    ExchangeStandIn(std::move(m_previous));
}

std::optional<float> GetMasterVolume() {
    const auto card = CurrentSoundCard();
    return card->present ? std::optional(card->masterVolume) : std::nullopt;
}

}  // namespace audio
