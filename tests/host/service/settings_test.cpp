/*
 * Checks what the service does with a settings file that is damaged, missing or whole. Each case
 * puts its file in a new sandbox, forgets the settings read before and asks for terms_version with
 * a default of 7, which differs from the 3 in the files, so the answer shows whether the file was
 * taken.
 */
#include "host/service/settings.h"

#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

TEST(ServiceSettings, ASettingsFileThatCannotBeReadIsLoggedAndEachSettingKeepsItsDefault) {
    const struct {
        const char* damage;
        // Null makes a folder in the file's place.
        const char* content;
        const char* logged;
    } cases[] = {
        {"cut short", "<service><terms_version __type=\"s32\">3</terms_v", "/data/service/service.xml: line 1"},
        {"empty", "", "/data/service/service.xml: line 1: No document element found"},
        {"random", "\x8e\x01<\xff\x10", "/data/service/service.xml: line 1"},
        {"a folder", nullptr, "/data/service/service.xml: cannot be read"},
        // Whole, it would not fit in memory, so it is not read.
        {"too large", "<service><terms_version __type=\"s32\">3</terms_version></service>",
         "/data/service/service.xml: is 68719476736 bytes, more than the 67108864 that a document may have"},
    };
    for (const auto& c : cases) {
        const test::Sandbox sandbox;
        const test::LogCapture log;
        if (c.content)
            sandbox.Put("/data/service/service.xml", c.content);
        // Growing the file to 68719476736 bytes leaves its valid text at the start, and is 1024
        // times the limit of 67108864. The size alone must turn it down.
        if (c.content && std::string_view(c.damage) == "too large")
            std::filesystem::resize_file(sandbox.HostPath("/data/service/service.xml"), test::kLargerThanMemory);
        else if (!c.content)
            sandbox.Put("/data/service/service.xml/inside", "");
        service::ForgetSettings();
        EXPECT_EQ(service::GetSetting("terms_version", 7), 7) << c.damage;
        // Counted, not just found: one unreadable file gives one such line.
        EXPECT_EQ(log.Count(c.logged), 1) << c.damage;
        EXPECT_TRUE(log.Contains("every setting of the service keeps its default")) << c.damage;
    }
    // Without this, what was kept from the last sandbox would pass to the tests that run next.
    service::ForgetSettings();
}

// A settings file that reads is taken, and a missing one leaves the defaults: neither is logged.
TEST(ServiceSettings, AReadableOrMissingSettingsFileIsNotLogged) {
    for (const auto& [content, termsVersion] :
         {std::pair<const char*, int>{nullptr, 7},
          {"<service><terms_version __type=\"s32\">3</terms_version></service>", 3}}) {
        const test::Sandbox sandbox;
        const test::LogCapture log;
        if (content)
            sandbox.Put("/data/service/service.xml", content);
        service::ForgetSettings();
        EXPECT_EQ(service::GetSetting("terms_version", 7), termsVersion);
        EXPECT_FALSE(log.Contains("service.xml")) << termsVersion;
    }
    service::ForgetSettings();
}
