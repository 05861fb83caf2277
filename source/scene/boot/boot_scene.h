#pragma once

#include <memory>

#include "framework/sequence.h"

namespace qzio {
class BoardBootLoader;
}

/// The root process: brings the I/O board up, then replaces itself by the main flow.
class CBootScene final : public CSequence {
private:
    bool OnAttach(const SceneValue& param) override;
    void OnDetach() override {}
    void OnUpdate(bool childReturned, const SceneValue& result) override;
    void OnDraw() override {}

    std::shared_ptr<qzio::BoardBootLoader> m_board;
};
