#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/cabinet/wex.h"
#include "qzio/interface.h"

namespace qzio::native::wex {

struct NodeStatus {
    /// The state of an object that is missing or flagged in error.
    static constexpr std::int32_t kBroken = -1000;

    std::int32_t state = 0;
    bool ready = false;

    bool IsError() const { return state < 0; }
};

NodeStatus GetNodeStatus(const WEX_OBJECT* object);

/// The driver of one node. Its bus runs the two passes only while the node is ready.
class WexNodeControl : public virtual Interface {
public:
    virtual const WEX_NODE_CTL* GetHandle() const = 0;
    NodeStatus GetStatus() const { return GetNodeStatus(GetHandle()); }
    virtual void UpdateOutputs() = 0;
    virtual void UpdateInputs() = 0;
};

/// A link, its node manager and the drivers of the nodes on it.
class WexBus {
public:
    using CreateManager = WexHandle<WEX_NODE_MGR> (*)(WEX_SCI&, int);

    /// Null without a link or when no manager can be made for it.
    static std::unique_ptr<WexBus> Open(WexHandle<WEX_SCI> link, CreateManager createManager);

    WexBus(WexHandle<WEX_SCI> link, WexHandle<WEX_NODE_MGR> manager);

    /// The driver lives as long as the bus.
    template <class Driver>
    Driver* AddNode() {
        auto driver = std::make_unique<Driver>(*m_manager);
        Driver* added = driver.get();
        m_nodes.push_back(std::move(driver));
        return added;
    }

    void Start() { m_manager->Start(); }
    /// As of the last input pass.
    NodeStatus GetStatus() const { return m_status; }

    void UpdateOutputs();
    void UpdateInputs();

private:
    void RunPass(void (WexNodeControl::*pass)());

    WexHandle<WEX_SCI> m_link;
    WexHandle<WEX_NODE_MGR> m_manager;
    NodeStatus m_status;
    std::vector<std::unique_ptr<WexNodeControl>> m_nodes;
};

}  // namespace qzio::native::wex
