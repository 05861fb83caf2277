#pragma once

#include <array>
#include <cstdint>

#include "scene/test_menu/knob_gauges.h"
#include "scene/test_menu/test_menu_base.h"

/// "INPUT CHECK": every input of the cabinet with its live state, and a gauge per knob that shows OK once the knob
/// has been turned slowly through its whole range.
class CIOInputCheckTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    std::array<CAnalogVolumeRegionPass, 4> m_gauges;
    std::uint32_t m_coinFrames = 0;
    bool m_extended = false;
};
