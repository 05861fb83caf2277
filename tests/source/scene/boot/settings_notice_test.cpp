/*
 * Checks the text that scene::BuildSettingsNotice makes from the cabinet settings and two flags.
 * The fixture boots the game data and then sets the settings so that no condition holds and the
 * notice is empty; each test switches conditions on from there. The settings are one object in the
 * registry, so they can be reached only after Boot, and a change stays for the later steps of the
 * same test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "scene/boot/config_check_scene.h"
#include "tests/support/game_data_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The dash and the break tag are part of the match, because other notices also mention COIN
// OPTIONS and VIRTUAL COIN in running text.
constexpr const char* kCoinLine = "  - COIN OPTIONS[br:4]";
constexpr const char* kVirtualCoinLine = "  - VIRTUAL COIN[br:4]";

class SettingsNotice : public test::GameDataTest {
protected:
    SettingsNotice() : GameDataTest(test::Sandbox::Data::Built) {
        SetRegion('A');
        Boot();
        // A maximum of 0 brings up the calibration notice, so a nonzero one keeps it away.
        Settings().io.maximum[0] = 1;
    }

    static CCabinetSettingGameData& Settings() { return gamedata::GameData<CCabinetSettingGameData>(); }
};

TEST_F(SettingsNotice, ListsOnlyTheSettingsThatAnUpdateResets) {
    const struct {
        std::uint32_t mask;
        bool coin, virtualCoin;
    } cases[] = {
        {SettingsUpdateRequest::kCoinOptions, true, false},
        {SettingsUpdateRequest::kVirtualCoin, false, true},
        {SettingsUpdateRequest::kCoinOptions | SettingsUpdateRequest::kVirtualCoin, true, true},
    };
    for (const auto& c : cases) {
        Settings().updateRequest = {c.mask, true};
        const std::string notice = scene::BuildSettingsNotice(Settings(), false, false);
        EXPECT_THAT(notice, HasSubstr("Please execute UPDATE SETTINGS in TEST MODE.")) << c.mask;
        // Comparing with the expected flag also proves absence: a mask of kCoinOptions alone must
        // not list the virtual coin.
        EXPECT_EQ(notice.find(kCoinLine) != std::string::npos, c.coin) << c.mask;
        EXPECT_EQ(notice.find(kVirtualCoinLine) != std::string::npos, c.virtualCoin) << c.mask;
        EXPECT_THAT(notice, testing::EndsWith("[br:-4]       TEST BUTTON = TEST MODE ")) << c.mask;
    }
}

// Conditions are added from the lowest rank up and the earlier ones are left set, so each step
// shows which one wins: the first flag, then the second flag, then an update request, then the
// missing calibration.
TEST_F(SettingsNotice, TellsTheFirstConditionThatHolds) {
    EXPECT_EQ(scene::BuildSettingsNotice(Settings(), false, false), "");

    Settings().io.maximum[0] = 0;
    EXPECT_EQ(scene::BuildSettingsNotice(Settings(), false, false),
              "[sz:20][f:7]Please execute CALIBRATION SETTINGS in TEST MODE.[br:12]       TEST BUTTON = TEST MODE ");

    Settings().updateRequest = {SettingsUpdateRequest::kCoinOptions, true};
    EXPECT_THAT(scene::BuildSettingsNotice(Settings(), false, false), HasSubstr(kCoinLine));
    EXPECT_THAT(scene::BuildSettingsNotice(Settings(), false, true), Not(HasSubstr(kCoinLine)));
    EXPECT_THAT(scene::BuildSettingsNotice(Settings(), false, true),
                HasSubstr("The standard Vorlix (VIRTUAL COIN) settings have been updated"));
    EXPECT_THAT(scene::BuildSettingsNotice(Settings(), true, true),
                HasSubstr("COIN OPTIONS and VIRTUAL COIN has been initialized with major\nversion-upgrade."));
}

}  // namespace
