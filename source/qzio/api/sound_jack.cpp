#include "qzio/api/sound_jack.h"

#include <utility>

#include "qzio/hal.h"

namespace qzio::api {

std::shared_ptr<SoundJack> SoundJack::Create(hal::ISoundJack* device) {
    auto object = std::make_shared<SoundJack>();
    if (device)
        Subscribe(device->GetInputCallback(), object, &SoundJack::OnInput);
    return object;
}

void SoundJack::Update() {
    const std::scoped_lock lock(m_mutex);
    for (std::size_t i = 0; i < m_jacks.size(); ++i) {
        Jack& jack = m_jacks[i];
        jack.previous = std::exchange(jack.current, m_latest.jack[i]);
        jack.any.Update(jack.current != JackState::None);
        jack.first.Update(jack.current == JackState::First);
        jack.second.Update(jack.current == JackState::Second);
    }
}

void SoundJack::OnInput(const SoundJackRecord& input) {
    const std::scoped_lock lock(m_mutex);
    m_latest = input;
}

}  // namespace qzio::api
