#include "host/service/settings.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

TEST(ServiceSettings, ASettingsFileThatCannotBeReadIsLoggedAndEachSettingKeepsItsDefault) {
    const struct {
        const char* damage;
        const char* content;
        const char* logged;
    } cases[] = {
        {"cut short", "<service><terms_version __type=\"s32\">3</terms_v", "/data/service/service.xml: line 1"},
        {"empty", "", "/data/service/service.xml: line 1: No document element found"},
        {"random", "\x8e\x01<\xff\x10", "/data/service/service.xml: line 1"},
        {"a folder", nullptr, "/data/service/service.xml: cannot be read"},
    };
    for (const auto& c : cases) {
        const test::Sandbox sandbox;
        const test::LogCapture log;
        if (c.content)
            sandbox.Put("/data/service/service.xml", c.content);
        else
            sandbox.Put("/data/service/service.xml/inside", "");
        service::ForgetSettings();
        EXPECT_EQ(service::GetSetting("terms_version", 7), 7) << c.damage;
        EXPECT_EQ(log.Count(c.logged), 1) << c.damage;
        EXPECT_TRUE(log.Contains("every setting of the service keeps its default")) << c.damage;
    }
    service::ForgetSettings();
}
