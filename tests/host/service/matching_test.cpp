#include <gtest/gtest.h>

#include <span>
#include <string>

#include "host/service/line.h"
#include "host/service/service.h"
#include "host/zel/net_info.h"
#include "host/zel/property.h"
#include "tests/support/sandbox.h"

namespace {

constexpr std::uint16_t kPort = 5730;

/// A cabinet's match entry as it starts its search: how many hosts the service names it, whom it may join.
int EntryStart(service::Service& service, const char* cabinet, int filter, int level) {
    const service::Message request = service::Message()
                                         .With("k@", std::string(32, 'a'))
                                         .With("c_ver", std::uint8_t{1})
                                         .With("p_num", std::uint8_t{1})
                                         .With("p_rest", std::uint8_t{1})
                                         .With("filter", static_cast<std::uint8_t>(filter))
                                         .With("mid", static_cast<std::uint32_t>(level))
                                         .With("sec", std::uint32_t{90})
                                         .With("port", kPort)
                                         .With("claim", std::uint8_t{0})
                                         .With("entry_id", std::uint32_t{0});
    for (const char* address : {"gip", "lip"}) {
        const ZelAddress loopback{127, 0, 0, 2};
        zel_property_node_create(request.Get(), ZelType::Address, address, std::as_bytes(std::span(&loopback, 1)));
    }
    const service::Message reply;
    EXPECT_EQ(service.Answer({"game.qm6_entry_s", cabinet, ""}, request.Get(), reply.Get()), service::kSucceeded);
    int hosts = 0;
    for (const ZelNode* entry = zel_property_search(reply.Get(), "entry"); entry;
         entry = zel_property_node_traverse(entry, ZelStep::NextOfSameName))
        ++hosts;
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
        int hosts;
    } cases[] = {
        {31, 1, 31, 1, 1}, {32, 1, 31, 1, 1}, {31, 1, 32, 1, 1}, {19, 4, 17, 4, 1}, {17, 4, 18, 4, 1},
        {32, 1, 34, 1, 0}, {32, 1, 31, 2, 0}, {21, 1, 23, 1, 0}, {35, 3, 34, 3, 1}, {39, 2, 36, 2, 0},
    };
    for (const auto& c : cases) {
        const test::TemporaryFolder folder;
        service::Service service((folder.Path() / "service.db").string());
        EXPECT_EQ(EntryStart(service, "HOST", c.hostFilter, c.hostLevel), 0);
        EXPECT_EQ(EntryStart(service, "JOINER", c.joinerFilter, c.joinerLevel), c.hosts)
            << c.hostFilter << " " << c.joinerFilter;
    }
}

}  // namespace
