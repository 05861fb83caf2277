#include "qzio/nativedevices/wex/wex_bus.h"

namespace qzio::native::wex {

NodeStatus GetNodeStatus(const WEX_OBJECT* object) {
    if (!object || object->HasError())
        return {NodeStatus::kBroken, false};
    return {object->GetState(), object->GetState() >= object->GetReadyThreshold()};
}

std::unique_ptr<WexBus> WexBus::Open(WexHandle<WEX_SCI> link, CreateManager createManager) {
    WexHandle<WEX_NODE_MGR> manager = link ? createManager(*link, 0) : nullptr;
    return manager ? std::make_unique<WexBus>(std::move(link), std::move(manager)) : nullptr;
}

WexBus::WexBus(WexHandle<WEX_SCI> link, WexHandle<WEX_NODE_MGR> manager)
    : m_link(std::move(link)), m_manager(std::move(manager)) {}

void WexBus::UpdateOutputs() {
    RunPass(&WexNodeControl::UpdateOutputs);
}

void WexBus::UpdateInputs() {
    m_status = GetNodeStatus(m_manager.get());
    RunPass(&WexNodeControl::UpdateInputs);
}

void WexBus::RunPass(void (WexNodeControl::*pass)()) {
    if (!m_status.ready)
        return;
    for (const auto& node : m_nodes) {
        if (node->GetStatus().ready)
            ((*node).*pass)();
    }
}

}  // namespace qzio::native::wex
