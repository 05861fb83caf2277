#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "qzio/api/held_count.h"
#include "qzio/hal_fwd.h"
#include "qzio/interface.h"
#include "qzio/records.h"

namespace qzio::api {

/// What is plugged into the headphone jacks.
class SoundJack final : public IUpdatable {
public:
    struct Jack {
        JackState previous = JackState::None;
        JackState current = JackState::None;
        HeldCount any;
        HeldCount first;
        HeldCount second;
    };

    static std::shared_ptr<SoundJack> Create(hal::ISoundJack* device);

    void Update() override;

    const Jack& GetJack(std::size_t index) const { return m_jacks.at(index); }

private:
    void OnInput(const SoundJackRecord& input);

    std::mutex m_mutex;
    SoundJackRecord m_latest;
    std::array<Jack, kJackCount> m_jacks;
};

}  // namespace qzio::api
