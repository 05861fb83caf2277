/*
 * Checks how the application config is filled and read back. Build derives settings from the soft
 * id and the boot parameters, the Import calls add further sources, and GetInt falls back when a
 * text is no number. The region test takes its soft id from the environment string instead of a
 * config.
 */
#include "platform/config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/zel/env.h"
#include "platform/property.h"
#include "platform/region.h"
#include "tests/support/sandbox.h"

TEST(Config, TakesTheCabinetFromTheSoftId) {
    // The fifth character settles the mode: F gives QXR, G and H give WLK, and an id too short to
    // have one counts as QXR with the printer disabled.
    const struct {
        const char* softId;
        bool wlk;
        bool printerDisabled;
    } cases[] = {{"QXRAFA", false, false}, {"QXRJFA", false, true}, {"QXRAGA", true, true},
                 {"QXRKHA", true, true},   {"QXR", false, true},    {"", false, true}};
    for (const auto& c : cases) {
        CApplicationConfig config;
        config.Build(c.softId, nullptr);
        EXPECT_EQ(IsAppModeWLK(config), c.wlk) << c.softId;
        EXPECT_EQ(IsAppModeQXR(config), !c.wlk) << c.softId;
        // An enabled printer leaves the key unset instead of writing 0, so the fallback of -1
        // comes back.
        EXPECT_EQ(config.GetInt("DisablePrinter", -1), c.printerDisabled ? 1 : -1) << c.softId;
    }
}

TEST(Config, ReadsOnlyAWholeDecimalNumber) {
    constexpr int kFallback = 99;
    // A leading space and a single sign are accepted, but nothing may follow the digits.
    // 2147483648 is one past the largest 32-bit int, so it gives the fallback and does not wrap.
    const std::pair<const char*, int> cases[] = {{" 42", 42},        {"+7", 7},           {"-2147483648", INT32_MIN},
                                                 {"42 ", kFallback}, {"", kFallback},     {"4a", kFallback},
                                                 {"+-1", kFallback}, {"0x10", kFallback}, {"2147483648", kFallback}};
    CApplicationConfig config;
    for (const auto& [text, expected] : cases) {
        config.SetString("key", text);
        EXPECT_EQ(config.GetInt("key", kFallback), expected) << text;
        // The text stays readable where it is no number, and an empty one still counts as set.
        EXPECT_EQ(config.GetString("key", "fallback"), text);
    }
}

TEST(Config, GathersItsSourcesAndKeepsSecretsOutOfTheLog) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    setenv("QUILLMARROW_TEST_TOKEN", "hunter2", 1);
    setenv("APP_REBOOT_COUNT", "2", 1);
    zel::SetConfigOverrides({{"AppMode", "WLK"}});
    const auto boot = CZelProperty::Parse("<param><soft_code>other</soft_code></param>");

    CApplicationConfig config;
    config.Build("QXRAFA", boot.Find("param").Raw());
    config.ImportEnvironment();
    config.ImportFactoryFlags();
    config.ImportOverrides();
    config.LogAll();
    unsetenv("QUILLMARROW_TEST_TOKEN");
    unsetenv("APP_REBOOT_COUNT");

    EXPECT_EQ(config.GetString("env/QUILLMARROW_TEST_TOKEN"), "hunter2");
    EXPECT_FALSE(log.Contains("hunter2"));
    EXPECT_TRUE(log.Contains("[env/APP_REBOOT_COUNT]=2"));
    EXPECT_TRUE(log.Contains("[boot_param/soft_code]=other"));
    // Build chose QXR from the F in the soft id; the override imported later replaces that.
    EXPECT_TRUE(IsAppModeWLK(config));
    EXPECT_FALSE(IsQcMode(config));

    sandbox.Put("/drive/g/wlkfact00.txt", "");
    config.ImportFactoryFlags();
    EXPECT_TRUE(IsQcMode(config));
}

TEST(Region, IsTheFifthCharacterOfTheSoftIdOrElseJapan) {
    // Colons count as characters, so the fifth of QXR:K:G is K. Z names no region here and QXR:
    // ends after four characters, so both give J.
    const std::pair<const char*, platform::RegionCode> cases[] = {{"QXR:K:G", platform::RegionCode::K},
                                                                  {"QXR:U", platform::RegionCode::U},
                                                                  {"QXR:Z:G", platform::RegionCode::J},
                                                                  {"QXR:", platform::RegionCode::J}};
    const test::Sandbox sandbox;
    for (const auto& [softId, region] : cases) {
        zel::SetEnvString("/env/profile/soft_id_code", softId);
        EXPECT_EQ(GetRegionCode(), region) << softId;
    }
}
