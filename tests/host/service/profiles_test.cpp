#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/service/line.h"
#include "host/service/service.h"
#include "host/service/settings.h"
#include "host/zel/property.h"
#include "tests/support/sandbox.h"

namespace {

constexpr std::int32_t kExisting = 0;
constexpr std::int32_t kNew = 1;
constexpr std::int32_t kInheritable = 2;

constexpr const char* kEarlierPlayer = "<service><earlier_profile_name>VELLUM</earlier_profile_name></service>";

/// The load of a card, with the settings file given, as its result and the name that it answers with.
std::pair<std::int32_t, std::string> Load(const char* settings, bool hasProfile = false) {
    const test::Sandbox sandbox;
    if (settings)
        sandbox.Put("/data/service/service.xml", settings);
    service::ForgetSettings();
    const test::TemporaryFolder folder;
    service::Service service((folder.Path() / "service.db").string());
    service.GetDatabase().Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'C', 'R', 'D', 0)");
    if (hasProfile)
        service.GetDatabase().Run("INSERT INTO profiles VALUES (1, 'CODE', 'OWN')");
    const service::Message request =
        service::Message().With("k@", std::string(32, 'a')).With("refid", "R").With("dataid", "D").With("cardno", "C");
    const service::Message reply;
    EXPECT_EQ(service.Answer({"game.qm6_load", "", ""}, request.Get(), reply.Get()), service::kSucceeded);
    service::ForgetSettings();
    return {zel::ReadOr<std::int32_t>(reply.Get(), "result", -1), zel::ReadText(reply.Get(), "name")};
}

TEST(ServiceProfiles, ACardWithoutAProfileIsOfferedThePlayerOfAnEarlierVersionWhereTheServiceKeepsOne) {
    const struct {
        const char* settings;
        std::int32_t result;
        const char* name;
    } kCases[] = {
        {nullptr, kNew, ""},
        {"<service><terms_version>3</terms_version></service>", kNew, ""},
        {kEarlierPlayer, kInheritable, "VELLUM"},
        // The name is cut to what a profile's name holds.
        {"<service><earlier_profile_name>PARCHMENTS</earlier_profile_name></service>", kInheritable, "PARCHMEN"},
    };
    for (const auto& c : kCases) {
        const auto [result, name] = Load(c.settings);
        EXPECT_EQ(result, c.result) << (c.settings ? c.settings : "no settings");
        EXPECT_EQ(name, c.name) << (c.settings ? c.settings : "no settings");
    }
    // A card's own profile holds over the one kept from the earlier version.
    EXPECT_EQ(Load(kEarlierPlayer, true), std::pair(kExisting, std::string("OWN")));
}

}  // namespace
