#pragma once

#include <memory>

#include "framework/base_scene.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"

class CCardEntryWork;

/// The caution before a play, with the cabinet's lights pulsing red; only the newer cabinet shows it. Called from
/// card entry it keeps the work running beneath and closes its backdrop and the shutter before it returns.
class CCautionScene final : public CBaseScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncCaution();
    void StateFuncEnd();

    std::unique_ptr<StateFuncRunner<CCautionScene>> m_runner;
    CLayerSet m_layers;
    std::shared_ptr<CCardEntryWork> m_work;
};

namespace scene {

/// The red of the lights in a frame of the caution, 55 to 255 over 15 frames.
int GetCautionPulseBrightness(std::uint32_t frame);

}  // namespace scene
