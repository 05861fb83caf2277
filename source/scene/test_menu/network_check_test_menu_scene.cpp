/*
 * Shows the cabinet's network parameters and repeats a keep-alive test for as long as the page is
 * open. Each update refreshes the text lines from the host and from the last test result, then
 * advances the test, which alternates between waiting for an answer and pausing. Drawing only
 * reads the stored lines and result, so the page keeps showing the last answer while the next test
 * runs.
 */
#include "scene/test_menu/network_check_test_menu_scene.h"

#include <cstdio>

#include "host/zel/log.h"
#include "host/zel/net_info.h"
#include "qz2d/font/font_manager.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

// The pause counts from 0 up to this value, one step for each update, before the next test is
// requested.
constexpr int kPauseFrames = 61;
constexpr int kLinkCount = 3;
constexpr int kValueX = 600;
constexpr int kRouteY = 96;
constexpr int kParticipationY = 508;
constexpr float kPercent = 100.0f;

constexpr const char* kLabels[CNetworkCheckMenuScene::kLines] = {
    "", "",           "STATUS",      "GAME TO ROUTER",  "GAME TO CENTER", "GAME TO SERVER",
    "", "IP ADDRESS", "SUBNET MASK", "DEFAULT GATEWAY", "DOMAIN NAME",    "DNS SERVER",
    "", "",           "DHCP SERVER", "NTP SERVER",      "MAC ADDRESS"};
enum Line : int {
    kStatusLine = 2,
    kRouterLine,
    kCenterLine,
    kServerLine,
    kAddressLine = 7,
    kMaskLine,
    kGatewayLine,
    kDomainLine,
    kFirstDnsLine,
    kSecondDnsLine,
    kDhcpLine = 14,
    kNtpLine,
    kMacLine,
};

// An address that the host cannot give is shown as 0.0.0.0.
std::string FormatAddress(const std::optional<ZelAddress>& address) {
    const ZelAddress bytes = address.value_or(ZelAddress{});
    char text[32];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

std::string FormatMac(const ZelMacAddress& mac) {
    char text[32];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

const char* ParticipationText(UlmParticipation status) {
    switch (status) {
        case UlmParticipation::Disabled: return "DISABLE";
        case UlmParticipation::NotAvailable: return "NOT AVAILABLE";
        case UlmParticipation::Available: return "AVAILABLE";
        default: return "-";
    }
}

}  // namespace

namespace test_menu {

// The percentage is cut, not rounded: 2 answers of 3 give 66. Taking 0 when nothing was answered
// also avoids a division by zero before anything has been sent.
std::string FormatReachability(const KeepAliveTestResult::Hop& hop) {
    const int percent =
        hop.answered < 1 ? 0
                         : static_cast<int>(static_cast<float>(hop.answered) / static_cast<float>(hop.sent) * kPercent);
    char text[64];
    std::snprintf(text, sizeof(text), "%u/%u(%d Percent)", hop.answered, hop.sent, percent);
    return text;
}

// Links are numbered from 1, so a reachable hop with link 2 gives "->-". An unreachable hop, or a
// link outside 1 to 3, leaves the dashes alone, and the range check keeps the index inside the
// string.
std::string FormatLink(const KeepAliveTestResult::Hop& hop) {
    std::string link = "---";
    if (hop.reachable && hop.link >= 1 && hop.link <= kLinkCount)
        link[static_cast<std::size_t>(hop.link - 1)] = '>';
    return link;
}

}  // namespace test_menu

bool CNetworkCheckMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("NETWORK OPTIONS");
    SetCaption("NETWORK CHECK");
    SetHelpLines(kExitHelp);
    m_lines = {};
    m_result = {};
    // The test must be requested before the state says that an answer is awaited, since
    // UpdateKeepAlive polls from the first update.
    ulm_keepalive_test_request(true);
    m_keepAliveState = kWaiting;
    return true;
}

void CNetworkCheckMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    RefreshNetworkInfo();
    UpdateKeepAlive();
    if (IsExecuteTriggered())
        Return();
}

// m_keepAliveState is kWaiting while an answer is due and otherwise the number of updates paused
// so far, so one member holds both the phase and the counter.
void CNetworkCheckMenuScene::UpdateKeepAlive() {
    if (m_keepAliveState == kWaiting) {
        KeepAliveTestResult result;
        const UlmWait wait = ulm_keepalive_test_request_wait(result);
        // Until the host stops reporting Busy, m_result keeps the previous answer, so the page
        // does not flicker to an empty result during a test.
        if (wait != UlmWait::Busy) {
            m_result = result;
            m_keepAliveState = 0;
            zel_log_misc("test_menu", "keep-alive test: router %s, center %s, server %s",
                         test_menu::FormatReachability(result.router).c_str(),
                         test_menu::FormatReachability(result.center).c_str(),
                         test_menu::FormatReachability(result.server).c_str());
        }
    } else if (m_keepAliveState < kPauseFrames) {
        ++m_keepAliveState;
    } else {
        ulm_keepalive_test_request(false);
        m_keepAliveState = kWaiting;
    }
}

void CNetworkCheckMenuScene::RefreshNetworkInfo() {
    m_lines[kAddressLine] = FormatAddress(zel_net_query_info(ZelNetInfo::OwnAddress));
    m_lines[kMaskLine] = FormatAddress(zel_net_query_info(ZelNetInfo::SubnetMask));
    m_lines[kGatewayLine] = FormatAddress(zel_net_query_info(ZelNetInfo::Gateway));
    m_lines[kDhcpLine] = FormatAddress(zel_net_query_info(ZelNetInfo::DhcpServer));
    m_lines[kFirstDnsLine] = FormatAddress(zel_net_query_info(ZelNetInfo::FirstNameServer));
    m_lines[kSecondDnsLine] = FormatAddress(zel_net_query_info(ZelNetInfo::SecondNameServer));
    const std::uint32_t ntp = zel_net_query_ntp_server();
    // The lowest byte comes first: a value of 0x0100000A is shown as 10.0.0.1.
    m_lines[kNtpLine] =
        FormatAddress(ZelAddress{static_cast<std::uint8_t>(ntp), static_cast<std::uint8_t>(ntp >> 8),
                                 static_cast<std::uint8_t>(ntp >> 16), static_cast<std::uint8_t>(ntp >> 24)});
    m_lines[kMacLine] = FormatMac(zel_net_query_mac_address());
    m_lines[kDomainLine] = zel_net_query_domain_name().value_or("");
    // One unreachable hop is enough for DISCONNECTED; the three lines below then tell which one it
    // is.
    const bool connected = m_result.router.reachable && m_result.center.reachable && m_result.server.reachable;
    m_lines[kStatusLine] = connected ? "CONNECTED" : "DISCONNECTED";
    m_lines[kRouterLine] = FormatReachability(m_result.router);
    m_lines[kCenterLine] = FormatReachability(m_result.center);
    m_lines[kServerLine] = FormatReachability(m_result.server);
}

void CNetworkCheckMenuScene::DrawRoute() const {
    constexpr struct {
        const char* name;
        int x;
    } kStops[] = {{"GAME", 232}, {"ROUTER", 332}, {"CENTER", 432}, {"SERVER", 532}};
    constexpr int kLinkXs[] = {282, 382, 482};
    for (const auto& stop : kStops)
        FontManager::PrintEx(stop.x, kRouteY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kCenter,
                             "%s", stop.name);
    // The order matches the gaps between the stops drawn above: the first entry is drawn between
    // GAME and ROUTER, the last between CENTER and SERVER.
    const KeepAliveTestResult::Hop* hops[] = {&m_result.router, &m_result.center, &m_result.server};
    for (int link = 0; link < kLinkCount; ++link) {
        const KeepAliveTestResult::Hop& hop = *hops[link];
        // The text comes straight from m_result, not from m_lines, so a new answer shows here at
        // once while the lines follow at the next update.
        FontManager::PrintEx(kLinkXs[link], kRouteY, hop.reachable ? TestMenuColor::kDefault : TestMenuColor::kCursor,
                             FontManager::kDefaultFont, TextAlign::kCenter, "%s", FormatLink(hop).c_str());
    }
}

void CNetworkCheckMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    DrawRoute();
    for (int line = 0; line < kLines; ++line) {
        const int y = kListY + kLineHeight * line;
        FontManager::PrintEx(kListX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                             kLabels[line]);
        if (!m_lines[line].empty())
            FontManager::PrintEx(kValueX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                                 m_lines[line].c_str());
    }
    FontManager::PrintEx(kListX, kParticipationY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "orbinet participation");
    FontManager::PrintEx(kValueX, kParticipationY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "%s", ParticipationText(ulm_orb3_get_pp_status()));
}
