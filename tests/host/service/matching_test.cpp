#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/service/line.h"
#include "host/service/service.h"
#include "host/zel/net_info.h"
#include "host/zel/property.h"
#include "tests/support/sandbox.h"

namespace {

constexpr std::uint16_t kPort = 5730;

/// A host as the service names it: where a joiner reaches it.
struct Listed {
    std::uint16_t port = 0;
    ZelAddress global{};
    ZelAddress local{};
    bool operator==(const Listed&) const = default;
};

/// The place of a cabinet on the network: a port and its two addresses, told apart by the number.
Listed PlaceOf(std::uint8_t number) {
    return {static_cast<std::uint16_t>(kPort + number), {127, 0, 0, number}, {10, 0, 0, number}};
}

/// A cabinet's match entry as it starts its search, one that may host or join or, claiming it, one that hosts: the
/// hosts that the service names it, whom it may join, first the one that has waited longest.
std::vector<Listed> EntryStart(service::Service& service, const char* cabinet, int filter, int level,
                               std::uint8_t place = 2, bool claimsHost = false) {
    const Listed own = PlaceOf(place);
    const service::Message request = service::Message()
                                         .With("k@", std::string(32, 'a'))
                                         .With("c_ver", std::uint8_t{1})
                                         .With("p_num", std::uint8_t{1})
                                         .With("p_rest", std::uint8_t{1})
                                         .With("filter", static_cast<std::uint8_t>(filter))
                                         .With("mid", static_cast<std::uint32_t>(level))
                                         .With("sec", std::uint32_t{90})
                                         .With("port", own.port)
                                         .With("claim", static_cast<std::uint8_t>(claimsHost ? 1 : 0))
                                         .With("entry_id", std::uint32_t{0});
    for (const auto& [path, address] : {std::pair{"gip", &own.global}, std::pair{"lip", &own.local}})
        zel_property_node_create(request.Get(), ZelType::Address, path, std::as_bytes(std::span(*address)));
    const service::Message reply;
    EXPECT_EQ(service.Answer({"game.qm6_entry_s", cabinet, ""}, request.Get(), reply.Get()), service::kSucceeded);
    std::vector<Listed> hosts;
    for (const ZelNode* entry = zel_property_search(reply.Get(), "entry"); entry;
         entry = zel_property_node_traverse(entry, ZelStep::NextOfSameName)) {
        Listed& host = hosts.emplace_back();
        host.port = zel::ReadOr(entry, "port", std::uint16_t{0});
        for (const auto& [path, address] : {std::pair{"gip", &host.global}, std::pair{"lip", &host.local}})
            zel_property_node_read(entry, path, ZelType::Address, std::as_writable_bytes(std::span(*address)));
    }
    return hosts;
}

// A host whose search has widened still meets the players who begin where it began, and one who begins widened meets
// the hosts that have not widened; searches of other kinds or levels stay apart.
TEST(ServiceMatching, ASearchThatHasWidenedMeetsThoseWhoBeginWhereItBegan) {
    const struct {
        int hostFilter;
        int hostLevel;
        int joinerFilter;
        int joinerLevel;
        std::size_t hosts;
    } cases[] = {
        {31, 1, 31, 1, 1}, {32, 1, 31, 1, 1}, {31, 1, 32, 1, 1}, {19, 4, 17, 4, 1},
        {17, 4, 18, 4, 1}, {32, 1, 34, 1, 0}, {32, 1, 31, 2, 0}, {21, 1, 23, 1, 0},
        {35, 3, 34, 3, 1}, {39, 2, 36, 2, 0}, {39, 2, 38, 2, 1},
    };
    for (const auto& c : cases) {
        const test::TemporaryFolder folder;
        service::Service service((folder.Path() / "service.db").string());
        EXPECT_EQ(EntryStart(service, "HOST", c.hostFilter, c.hostLevel).size(), 0u);
        EXPECT_EQ(EntryStart(service, "JOINER", c.joinerFilter, c.joinerLevel).size(), c.hosts)
            << c.hostFilter << " " << c.joinerFilter;
    }
}

// A joiner is named at most sixteen hosts, those that have waited longest first, each where it can be reached.
TEST(ServiceMatching, NamesAtMostSixteenHostsTheLongestWaitingFirstWithTheirPlaces) {
    constexpr std::uint8_t kHosts = 17;
    const test::TemporaryFolder folder;
    service::Service service((folder.Path() / "service.db").string());
    for (std::uint8_t host = 1; host <= kHosts; ++host)
        EntryStart(service, ("HOST" + std::to_string(host)).c_str(), 31, 1, host, true);
    const std::vector<Listed> listed = EntryStart(service, "JOINER", 32, 1, 100);
    ASSERT_EQ(listed.size(), 16u);
    EXPECT_EQ(listed.front(), PlaceOf(1));
    EXPECT_EQ(listed.back(), PlaceOf(16));
}

}  // namespace
