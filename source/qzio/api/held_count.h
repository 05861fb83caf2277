#pragma once

#include <cstdint>

namespace qzio::api {

/// For how many frames a switch has been down: 0 while released, 1 on the first frame of a press.
class HeldCount {
public:
    void Update(bool pressed) { m_frames = pressed ? m_frames + 1 : 0; }

    std::uint32_t Frames() const { return m_frames; }
    bool IsHeld() const { return m_frames != 0; }
    bool IsTriggered() const { return m_frames == 1; }

private:
    std::uint32_t m_frames = 0;
};

}  // namespace qzio::api
