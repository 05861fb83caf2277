#pragma once

#include <cstdint>

#include "platform/state_machine.h"
#include "scene/test_menu/test_menu_base.h"

/// "IC CARD CHECK": keeps the reader reading and shows the kind of each card read.
class CICCardCheckTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncReading();
    void StateFuncAborted();

    StateFuncRunner<CICCardCheckTestMenuScene> m_runner;
    bool m_read = false;
    std::uint32_t m_kind = 0;
};
