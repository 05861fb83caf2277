#pragma once

#include <array>
#include <string>

#include "host/ulm/system.h"
#include "scene/test_menu/test_menu_base.h"

namespace test_menu {

/// The reachability of a hop: "answered/sent(percent Percent)".
std::string FormatReachability(const KeepAliveTestResult::Hop& hop);
/// "---" with ">" at the link of a reachable hop.
std::string FormatLink(const KeepAliveTestResult::Hop& hop);

}  // namespace test_menu

/// "NETWORK CHECK": the keep-alive test in a loop, and the cabinet's network parameters.
class CNetworkCheckMenuScene final : public CBaseTestMenuScene {
public:
    static constexpr int kLines = 17;

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void RefreshNetworkInfo();
    void UpdateKeepAlive();
    void DrawRoute() const;

    static constexpr int kWaiting = -1;
    int m_keepAliveState = kWaiting;
    KeepAliveTestResult m_result;
    std::array<std::string, kLines> m_lines;
};
