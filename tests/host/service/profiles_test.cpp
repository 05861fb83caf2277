/*
 * Checks what the service answers to game.qm6_load for a card with and without a profile of its
 * own, under several settings files. Load gives each case a fresh sandbox, database and request,
 * then hands back the reply's fields together with the login that the opened play was stored with,
 * so the tests have nothing to do but compare.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/service/line.h"
#include "host/service/service.h"
#include "host/service/settings.h"
#include "host/zel/property.h"
#include "tests/support/sandbox.h"

namespace {

constexpr std::int32_t kExisting = 0;
constexpr std::int32_t kNew = 1;
constexpr std::int32_t kInheritable = 2;

constexpr const char* kEarlierPlayer =
    "<service><earlier_profile_name>VELLUM</earlier_profile_name>"
    "<championship><enter_members>1</enter_members></championship></service>";

/// What the load of a card answers, and whether the play that it opened counts as a login.
struct Loaded {
    // Stays at -1 where the reply holds no result, so a missing one matches none of the three
    // answers above.
    std::int32_t result = -1;
    std::string name;
    std::string code;
    std::string playerId;
    std::string championshipId;
    // Empty where the load stored no play.
    std::optional<std::int64_t> login;
};

/// The load of a card, with the settings file given.
Loaded Load(const char* settings, bool hasProfile = false) {
    const test::Sandbox sandbox;
    if (settings)
        sandbox.Put("/data/service/service.xml", settings);
    // Drops settings that an earlier case may have read, so that this sandbox's file is the one in
    // force; the second call below does the same for whatever runs next.
    service::ForgetSettings();
    const test::TemporaryFolder folder;
    service::Service service((folder.Path() / "service.db").string());
    // Carries the R, D and C that the request sends, and the id 1 to which the profile row below
    // belongs.
    service.GetDatabase().Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'C', 'R', 'D', 0)");
    if (hasProfile)
        service.GetDatabase().Run("INSERT INTO profiles VALUES (1, 'CODE', 'OWN')");
    const service::Message request =
        service::Message().With("k@", std::string(32, 'a')).With("refid", "R").With("dataid", "D").With("cardno", "C");
    const service::Message reply;
    EXPECT_EQ(service.Answer({"game.qm6_load", "", ""}, request.Get(), reply.Get()), service::kSucceeded);
    service::ForgetSettings();
    return {zel::ReadOr<std::int32_t>(reply.Get(), "result", -1),
            zel::ReadText(reply.Get(), "name"),
            zel::ReadText(reply.Get(), "code"),
            zel::ReadText(reply.Get(), "qmrw_id"),
            zel::ReadText(reply.Get(), "ztc_id"),
            service.GetDatabase().Number("SELECT login FROM plays")};
}

TEST(ServiceProfiles, ACardWithoutAProfileIsOfferedThePlayerOfAnEarlierVersionWhereTheServiceKeepsOne) {
    // Settings that hold no earlier name, as in the second case, leave the card new. PARCHMENTS
    // has ten letters and comes back as its first eight.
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
        const Loaded loaded = Load(c.settings);
        const char* label = c.settings ? c.settings : "no settings";
        EXPECT_EQ(loaded.result, c.result) << label;
        EXPECT_EQ(loaded.name, c.name) << label;
        EXPECT_EQ(loaded.code, "") << label;
        EXPECT_FALSE(loaded.login.has_value()) << label << ": a card without a profile opens no play";
    }
}

TEST(ServiceProfiles, ACardsOwnProfileHoldsOverThePlayerOfAnEarlierVersion) {
    // The settings still offer VELLUM here, and the stored row wins over it.
    const Loaded loaded = Load(kEarlierPlayer, true);
    EXPECT_EQ(loaded.result, kExisting);
    EXPECT_EQ(loaded.name, "OWN");
    EXPECT_EQ(loaded.code, "CODE");
    EXPECT_EQ(loaded.playerId, "CODE");
    EXPECT_EQ(loaded.championshipId, "CODE");
    EXPECT_EQ(loaded.login, 1);
}

}  // namespace
